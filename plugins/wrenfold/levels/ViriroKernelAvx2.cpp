// The AVX2+FMA form of the viriro's block loop. Compiled on its own with
// -mavx2 -mfma; only called after the processor was found to support both.
#if !defined(__AVX2__) || !defined(__FMA__)
#error "ViriroKernelAvx2.cpp must be compiled with -mavx2 -mfma"
#endif

#include "ViriroKernel.h"
#include "detail/ViriroSample.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace PluginsFilters::detail::avx2 {

namespace {

// Lane i of the 16 values lo:hi at index[i] (0 … 15).
inline __m256 Pick16(__m256 lo, __m256 hi, __m256i index) {
  const __m256 upper = _mm256_castsi256_ps(_mm256_cmpgt_epi32(index, _mm256_set1_epi32(7)));
  return _mm256_blendv_ps(_mm256_permutevar8x32_ps(lo, index), _mm256_permutevar8x32_ps(hi, index), upper);
}

// Whether every lane of v lies in lo … hi.
inline bool AllWithin(__m256i v, int lo, int hi) {
  const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(lo), v),
                                          _mm256_cmpgt_epi32(v, _mm256_set1_epi32(hi)));
  return _mm256_testz_si256(outside, outside) != 0;
}

// What a channel's batches read besides its state, set up once per block.
struct CBatchConstants {
  __m256i maxDelay, tableMask, lineMask;
  __m256 depth, delay, dryGain, wetGain;
  __m256d offset;
  explicit CBatchConstants(const CViriroKernelState& s)
      // Eight samples go at once: their eight inputs are written to the line
      // before any of them is read. That equals the sample-by-sample order as
      // long as no read of the batch reaches a position written later in it,
      // i.e. 0 <= m and m + 1 + 7 < size; batches outside that fall back.
      : maxDelay(_mm256_set1_epi32(s.LineMask + 1 - 10)), tableMask(_mm256_set1_epi32(s.TableMask)),
        lineMask(_mm256_set1_epi32(s.LineMask)), depth(_mm256_set1_ps(s.Depth)), delay(_mm256_set1_ps(s.Delay)),
        dryGain(_mm256_set1_ps(s.DryGain)), wetGain(_mm256_set1_ps(s.WetGain)), offset(_mm256_set1_pd(s.Offset)) {}
};

// The rare ways of a batch, kept out of line and given values, not the
// state's address: inlined, or with the state passed by reference, they kept
// the common path's state and constants in memory.

// Eight samples one by one from the accumulator start (a batch whose delay
// leaves the line); returns the write index after them.
__attribute__((noinline, cold)) std::int32_t RunBatchBySample(CViriroKernelState s, double start, const float* in,
                                                              float* out) {
  s.Accumulator = start;
  for (int l = 0; l < 8; ++l)
    out[l] = ViriroSample(s, in[l]);
  return s.WriteIndex;
}

// base[index[i] & mask] for each lane (every lane may be the same entry).
__attribute__((noinline, cold)) __m256 GatherMasked(const float* base, __m256i index, __m256i mask) {
  return _mm256_i32gather_ps(base, _mm256_and_si256(index, mask), 4);
}

// The batch's inputs written from w on, wrapping at the line's end.
__attribute__((noinline, cold)) void WriteAcrossTheEnd(float* line, std::int32_t lineMask, int w, __m256 x) {
  alignas(32) float xs[8];
  _mm256_store_ps(xs, x);
  for (int l = 0; l < 8; ++l)
    line[(w + l) & lineMask] = xs[l];
}

// Lanes whose float mix left the range, mixed again as the generic form does.
__attribute__((noinline, cold)) void MixAgainSaturated(__m256 s0, __m256 s1, __m256 g, __m256 x, float wetGain,
                                                       float dryGain, float* out) {
  alignas(32) float lo[8], hi[8], frac[8], xs[8];
  _mm256_store_ps(lo, s0);
  _mm256_store_ps(hi, s1);
  _mm256_store_ps(frac, g);
  _mm256_store_ps(xs, x);
  for (int l = 0; l < 8; ++l)
    if (!(std::fabs(out[l]) <= std::numeric_limits<float>::max()))
      out[l] = ViriroSaturatedMix(lo[l], hi[l], frac[l], xs[l], wetGain, dryGain);
}

// A batch's eight oscillator accumulators.
struct CAccumulatorChain {
  __m256d first, second;
};

// The accumulators of a chunk's batches, in order. Where the running sum
// of the increments has a closed form of the same bits (ViriroStepsInClosedForm:
// almost always), each batch's come from the chunk's start alone, so that the
// batches do not wait on one another; else by repeated addition exactly as
// the generic form adds (a closed form of other bits would not do: the delay
// amplifies a phase difference of one ulp into many at the output). The
// accumulators go to the vectors in registers: eight scalar stores read back
// as two vectors would stall the store forwarding.
class CChunkAccumulators {
public:
  CChunkAccumulators(double start, double increment, int batches)
      : mStart(start), mIncrement(increment), mNext(start), mBatches(batches),
        mClosed(ViriroStepsInClosedForm(start, increment, 8 * batches, mStep)), mStarts(_mm256_set1_pd(start)),
        mSteps(_mm256_set1_pd(mStep)), mLow(_mm256_setr_pd(0, 1, 2, 3)), mHigh(_mm256_setr_pd(4, 5, 6, 7)) {}

  /// The next batch's chain (the batch starts from lane 0 of first).
  CAccumulatorChain Next() {
    CAccumulatorChain chain;
    if (mClosed) {
      // Every product and sum is exact here, and so are the sample counts
      // carried from batch to batch.
      chain.first = _mm256_add_pd(mStarts, _mm256_mul_pd(mLow, mSteps));
      chain.second = _mm256_add_pd(mStarts, _mm256_mul_pd(mHigh, mSteps));
      const __m256d eight = _mm256_set1_pd(8.0);
      mLow = _mm256_add_pd(mLow, eight);
      mHigh = _mm256_add_pd(mHigh, eight);
    } else {
      const double a0 = mNext, i = mIncrement;
      const double a1 = a0 + i, a2 = a1 + i, a3 = a2 + i, a4 = a3 + i, a5 = a4 + i, a6 = a5 + i, a7 = a6 + i;
      chain.first = _mm256_setr_pd(a0, a1, a2, a3);
      chain.second = _mm256_setr_pd(a4, a5, a6, a7);
      mNext = a7 + i;
    }
    return chain;
  }
  /// The accumulator after the chunk, once all its batches were taken.
  double End() const { return mClosed ? mStart + (8.0 * mBatches) * mStep : mNext; }

private:
  double mStart, mIncrement, mNext;
  int mBatches;
  double mStep = 0.0;
  bool mClosed;
  __m256d mStarts, mSteps, mLow, mHigh;
};

// A block runs in chunks of up to kChunkBatches batches, in two passes: the
// oscillator and the modulated delay of every batch of the chunk first, then
// the delay line's writes, reads and the mix. Each pass's batches depend on
// one another only through the accumulator or the write index, so the core
// overlaps many of them; in one pass a batch's long chain of latencies (table
// read, delay, line read, mix) left it waiting at the start of every block
// and between batches. Same operations, same order per sample: same bits.
constexpr int kChunkBatches = 32;

// The first pass for eight samples of one channel: their delays in samples,
// from the accumulators in chain.
__attribute__((always_inline)) inline __m256 BatchDelay(const CViriroKernelState& s, const CBatchConstants& c,
                                                        const CAccumulatorChain& chain) {
  const __m256i one = _mm256_set1_epi32(1);
  const __m256 oneF = _mm256_set1_ps(1.0f);

  const __m256d p0 = _mm256_add_pd(chain.first, c.offset);
  const __m256d p1 = _mm256_add_pd(chain.second, c.offset);
  const __m128i k0 = _mm256_cvttpd_epi32(p0);
  const __m128i k1 = _mm256_cvttpd_epi32(p1);
  const __m256 f = _mm256_set_m128(_mm256_cvtpd_ps(_mm256_sub_pd(p1, _mm256_cvtepi32_pd(k1))),
                                   _mm256_cvtpd_ps(_mm256_sub_pd(p0, _mm256_cvtepi32_pd(k0))));
  const __m256i k = _mm256_set_m128i(k1, k0);
  // While the oscillator moves less than 6/7 of a table entry per sample
  // (rates up to about 10 Hz at 48 kHz), the eight positions and their
  // successors lie in the eight entries from lane 0's: one load and two
  // permutations read them faster than two gathers (same values).
  __m256 t0, t1;
  const int kFirst = _mm256_cvtsi256_si32(k);
  const int tableAt = kFirst & s.TableMask;
  const __m256i dk = _mm256_sub_epi32(k, _mm256_set1_epi32(kFirst));
  // The row serves the batches on one entry too (the permutations then
  // broadcast it): at slow rates about every third batch crosses an entry,
  // and a branch between the two would guess wrong on those.
  if (tableAt + 8 <= s.TableMask + 1 && AllWithin(dk, 0, 6)) {
    const __m256 row = _mm256_loadu_ps(s.Table + tableAt);
    t0 = _mm256_permutevar8x32_ps(row, dk);
    t1 = _mm256_permutevar8x32_ps(row, _mm256_add_epi32(dk, one));
  } else {
    t0 = GatherMasked(s.Table, k, c.tableMask);
    t1 = GatherMasked(s.Table, _mm256_add_epi32(k, one), c.tableMask);
  }
  // No fusing up to the delay: it must equal the generic form bit for bit.
  const __m256 v = _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(t1, t0), f), t0);
  const __m256 d = _mm256_mul_ps(_mm256_add_ps(_mm256_mul_ps(v, c.depth), oneF), c.delay);
  return d;
}

// The second pass for eight samples of one channel: in[0 … 7] -> out[0 … 7]
// at the delays d, which the first pass computed from the accumulator start.
__attribute__((always_inline)) inline void RunBatch(CViriroKernelState& s, const CBatchConstants& c, __m256 d,
                                                    double start, const float* in, float* out) {
  const int lineSize = s.LineMask + 1;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i one = _mm256_set1_epi32(1);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256 absMask = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
  const __m256 floatMax = _mm256_set1_ps(std::numeric_limits<float>::max());
  const __m256i m = _mm256_cvttps_epi32(d);
  const __m256i outside = _mm256_or_si256(_mm256_cmpgt_epi32(zero, m), _mm256_cmpgt_epi32(m, c.maxDelay));
  if (!_mm256_testz_si256(outside, outside)) {
    // The samples advance a copy of the accumulator from the batch's start
    // by the same additions as the chain; the chunk sets the state's.
    s.WriteIndex = RunBatchBySample(s, start, in, out);
    return;
  }
  const __m256 g = _mm256_sub_ps(d, _mm256_cvtepi32_ps(m));
  const __m256 x = _mm256_loadu_ps(in);
  const int w = s.WriteIndex;
  if (w + 8 <= lineSize)
    _mm256_storeu_ps(s.Line + w, x);
  else
    WriteAcrossTheEnd(s.Line, s.LineMask, w, x);
  // The delay changes slowly too: the read positions r - 1 … r of the
  // batch (r = w + lane - m) usually fit in the 16 line samples from lane
  // 0's r - 4, two loads and four permutations instead of two gathers (same
  // values). The lanes' positions are only formed when the batch's delays
  // differ.
  __m256 s0, s1;
  const int m0 = _mm256_cvtsi256_si32(m);
  const int rBase = w - m0 - 4;
  const int lineAt = rBase & s.LineMask;
  const __m256i dm = _mm256_sub_epi32(m, _mm256_set1_epi32(m0));
  if (_mm256_testz_si256(dm, dm) != 0 && lineAt + 12 <= lineSize) {
    // One whole delay for the batch (the common case): the positions are
    // consecutive, and two unaligned loads read them.
    s0 = _mm256_loadu_ps(s.Line + lineAt + 4);
    s1 = _mm256_loadu_ps(s.Line + lineAt + 3);
  } else {
    const __m256i r = _mm256_sub_epi32(_mm256_add_epi32(_mm256_set1_epi32(w), lanes), m);
    const __m256i dr = _mm256_sub_epi32(r, _mm256_set1_epi32(rBase));
    if (lineAt + 16 <= lineSize && AllWithin(dr, 1, 15)) {
      const __m256 lo = _mm256_loadu_ps(s.Line + lineAt);
      const __m256 hi = _mm256_loadu_ps(s.Line + lineAt + 8);
      s0 = Pick16(lo, hi, dr);
      s1 = Pick16(lo, hi, _mm256_sub_epi32(dr, one));
    } else {
      s0 = GatherMasked(s.Line, r, c.lineMask);
      s1 = GatherMasked(s.Line, _mm256_sub_epi32(r, one), c.lineMask);
    }
  }
  const __m256 wet = _mm256_fmadd_ps(_mm256_sub_ps(s1, s0), g, s0);
  const __m256 y = _mm256_fmadd_ps(wet, c.wetGain, _mm256_mul_ps(x, c.dryGain));
  _mm256_storeu_ps(out, y);
  // Lanes that left the float range (or became NaN: unordered) are mixed
  // again as the generic form does; ordinary batches pass one test.
  const __m256 overflowed = _mm256_cmp_ps(_mm256_and_ps(y, absMask), floatMax, _CMP_NLE_UQ);
  if (!_mm256_testz_ps(overflowed, overflowed))
    MixAgainSaturated(s0, s1, g, x, s.WetGain, s.DryGain, out);
  s.WriteIndex = (w + 8) & s.LineMask;
}

} // namespace

void ProcessViriroBlock(CViriroKernelState& state, const float* in, int, float* out, int, int count) {
  CViriroKernelState s = ViriroLoadState(state);
  const CBatchConstants c(s);
  alignas(32) float delays[kChunkBatches][8];
  double starts[kChunkBatches];
  int j = 0;
  while (j + 8 <= count) {
    const int batches = std::min((count - j) / 8, kChunkBatches);
    CChunkAccumulators accumulators(s.Accumulator, s.Increment, batches);
    for (int b = 0; b < batches; ++b) {
      const CAccumulatorChain chain = accumulators.Next();
      starts[b] = _mm256_cvtsd_f64(chain.first);
      _mm256_store_ps(delays[b], BatchDelay(s, c, chain));
    }
    for (int b = 0; b < batches; ++b, j += 8)
      RunBatch(s, c, _mm256_load_ps(delays[b]), starts[b], in + j, out + j);
    s.Accumulator = accumulators.End();
  }
  for (; j < count; ++j)
    out[j] = ViriroSample(s, in[j]);
  ViriroTakeProgress(state, s);
}

void ProcessViriroStereoBlock(CViriroKernelState& leftState, CViriroKernelState& rightState, const float* inLeft,
                              const float* inRight, float* outLeft, float* outRight, int count) {
  CViriroKernelState l = ViriroLoadState(leftState), r = ViriroLoadState(rightState);
  const CBatchConstants cl(l), cr(r);
  alignas(32) float delaysLeft[kChunkBatches][8], delaysRight[kChunkBatches][8];
  double startsLeft[kChunkBatches], startsRight[kChunkBatches];
  // The channels' oscillators differ only in their offsets (the spread):
  // one chain serves both, and stays shared, since every path advances
  // an accumulator by the same additions.
  const bool shared = l.Accumulator == r.Accumulator && l.Increment == r.Increment;
  int j = 0;
  while (j + 8 <= count) {
    const int batches = std::min((count - j) / 8, kChunkBatches);
    CChunkAccumulators left(l.Accumulator, l.Increment, batches);
    if (shared) {
      for (int k = 0; k < batches; ++k) {
        const CAccumulatorChain chain = left.Next();
        startsLeft[k] = startsRight[k] = _mm256_cvtsd_f64(chain.first);
        _mm256_store_ps(delaysLeft[k], BatchDelay(l, cl, chain));
        _mm256_store_ps(delaysRight[k], BatchDelay(r, cr, chain));
      }
      l.Accumulator = r.Accumulator = left.End();
    } else {
      CChunkAccumulators right(r.Accumulator, r.Increment, batches);
      for (int k = 0; k < batches; ++k) {
        const CAccumulatorChain chainLeft = left.Next(), chainRight = right.Next();
        startsLeft[k] = _mm256_cvtsd_f64(chainLeft.first);
        startsRight[k] = _mm256_cvtsd_f64(chainRight.first);
        _mm256_store_ps(delaysLeft[k], BatchDelay(l, cl, chainLeft));
        _mm256_store_ps(delaysRight[k], BatchDelay(r, cr, chainRight));
      }
      l.Accumulator = left.End();
      r.Accumulator = right.End();
    }
    for (int k = 0; k < batches; ++k, j += 8) {
      RunBatch(l, cl, _mm256_load_ps(delaysLeft[k]), startsLeft[k], inLeft + j, outLeft + j);
      RunBatch(r, cr, _mm256_load_ps(delaysRight[k]), startsRight[k], inRight + j, outRight + j);
    }
  }
  for (; j < count; ++j) {
    outLeft[j] = ViriroSample(l, inLeft[j]);
    outRight[j] = ViriroSample(r, inRight[j]);
  }
  ViriroTakeProgress(leftState, l);
  ViriroTakeProgress(rightState, r);
}

} // namespace PluginsFilters::detail::avx2
