#include "ViriroKernel.h"

#include "Wicker/Audio/DSP/SimdLevel.h"
#include "detail/ViriroSample.h"

#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PluginsFilters {

namespace detail {

namespace {

// The chunk both passes of the generic loops work through: the oscillator's
// halves of a chunk's samples first, then the lines' halves. Each pass's
// samples depend on one another only through the accumulator or the write
// index, so the core overlaps them, where sample by sample each waited on
// its own chain of latencies.
constexpr int kChunk = 64;

#if defined(__SSE2__)
// Four samples of a channel at once in SSE2 (the x86-64 baseline): every
// lane takes the operations of ViriroDelay and ViriroLineMix in their order,
// and the packed conversions round and truncate as the scalar ones do, so the
// bits are the per-sample step's. Processors without SSE2 run the scalar
// loop alone.
constexpr int kLanes = 4;

// Whether every lane of v lies in lo … hi.
inline bool AllWithin(__m128i v, int lo, int hi) {
  const __m128i outside =
      _mm_or_si128(_mm_cmpgt_epi32(_mm_set1_epi32(lo), v), _mm_cmpgt_epi32(v, _mm_set1_epi32(hi)));
  return _mm_movemask_epi8(outside) == 0;
}

// a where mask is set, else b.
inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

// What a channel's batches read besides its state, set up once per block.
struct CQuadConstants {
  __m128i maxDelay;
  __m128 depth, delay, dryGain, wetGain;
  __m128d offset;
  CQuadConstants() = default;
  explicit CQuadConstants(const CViriroKernelState& s)
      // A batch writes its four inputs to the line before any of its reads.
      // That equals the sample-by-sample order as long as no read reaches a
      // position written later in the batch, i.e. 0 <= m and m + 1 + 3 <
      // size; batches outside that (or whose delay is NaN) go sample by sample.
      : maxDelay(_mm_set1_epi32(s.LineMask + 1 - 5)), depth(_mm_set1_ps(s.Depth)), delay(_mm_set1_ps(s.Delay)),
        dryGain(_mm_set1_ps(s.DryGain)), wetGain(_mm_set1_ps(s.WetGain)), offset(_mm_set1_pd(s.Offset)) {}
};

// The oscillator's half of four samples (ViriroDelay per lane) from their
// accumulators a01 (lanes 0 and 1) and a23.
inline __m128 QuadDelay(const CViriroKernelState& s, const CQuadConstants& c, __m128d a01, __m128d a23) {
  const __m128d p01 = _mm_add_pd(a01, c.offset), p23 = _mm_add_pd(a23, c.offset);
  const __m128i k01 = _mm_cvttpd_epi32(p01), k23 = _mm_cvttpd_epi32(p23);
  const __m128 f = _mm_movelh_ps(_mm_cvtpd_ps(_mm_sub_pd(p01, _mm_cvtepi32_pd(k01))),
                                 _mm_cvtpd_ps(_mm_sub_pd(p23, _mm_cvtepi32_pd(k23))));
  const __m128i k = _mm_unpacklo_epi64(k01, k23);
  // While the oscillator moves less than a third of an entry per sample
  // (rates up to about 3.9 Hz at 48 kHz), the four positions lie on lane 0's
  // entry or the next one: three table reads and two selections, where the
  // scalar reads took eight (same values).
  const std::int32_t kFirst = _mm_cvtsi128_si32(k);
  const std::int32_t at = kFirst & s.TableMask;
  const __m128i dk = _mm_sub_epi32(k, _mm_set1_epi32(kFirst));
  __m128 t0, t1;
  if (at + 2 <= s.TableMask && AllWithin(dk, 0, 1)) {
    const __m128 e0 = _mm_set1_ps(s.Table[at]), e1 = _mm_set1_ps(s.Table[at + 1]);
    const __m128 e2 = _mm_set1_ps(s.Table[at + 2]);
    const __m128 next = _mm_castsi128_ps(_mm_cmpeq_epi32(dk, _mm_set1_epi32(1)));
    t0 = Select(next, e1, e0);
    t1 = Select(next, e2, e1);
  } else {
    alignas(16) std::uint32_t uk[kLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(uk), k);
    const std::uint32_t mask = static_cast<std::uint32_t>(s.TableMask);
    t0 = _mm_setr_ps(s.Table[uk[0] & mask], s.Table[uk[1] & mask], s.Table[uk[2] & mask], s.Table[uk[3] & mask]);
    t1 = _mm_setr_ps(s.Table[(uk[0] + 1u) & mask], s.Table[(uk[1] + 1u) & mask], s.Table[(uk[2] + 1u) & mask],
                     s.Table[(uk[3] + 1u) & mask]);
  }
  const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(t1, t0), f), t0);
  return _mm_mul_ps(_mm_add_ps(_mm_mul_ps(v, c.depth), _mm_set1_ps(1.0f)), c.delay);
}

// The line's half of four samples (ViriroLineMix per lane) at the delays
// d[0 … 3]: in[0 … 3] -> out[0 … 3] (in may be out).
inline void QuadLineMix(CViriroKernelState& s, const CQuadConstants& c, const float* d, const float* in, float* out) {
  const __m128 delays = _mm_load_ps(d);
  const __m128i m = _mm_cvttps_epi32(delays);
  if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), m), _mm_cmpgt_epi32(m, c.maxDelay))) !=
      0) {
    for (int l = 0; l < kLanes; ++l)
      out[l] = ViriroLineMix(s, d[l], in[l]);
    return;
  }
  const __m128 g = _mm_sub_ps(delays, _mm_cvtepi32_ps(m));
  const __m128 x = _mm_loadu_ps(in);
  const std::int32_t w = s.WriteIndex;
  const std::uint32_t lineMask = static_cast<std::uint32_t>(s.LineMask);
  if (w + kLanes <= s.LineMask + 1) {
    _mm_storeu_ps(s.Line + w, x);
  } else {
    for (int l = 0; l < kLanes; ++l)
      s.Line[(static_cast<std::uint32_t>(w) + l) & lineMask] = in[l];
  }
  // The delay moves slowly: the batch's whole delays are usually lane 0's,
  // and its reads two runs of consecutive line samples; else they differ
  // from lane 0's by at most one, and the reads come from four runs around
  // lane 0's, selected per lane (same values either way).
  const std::int32_t mFirst = _mm_cvtsi128_si32(m);
  const std::uint32_t at = (static_cast<std::uint32_t>(w) - static_cast<std::uint32_t>(mFirst)) & lineMask;
  const __m128i dm = _mm_sub_epi32(m, _mm_set1_epi32(mFirst));
  __m128 s0, s1;
  const bool inside = at >= 2 && at + 4 <= lineMask;
  if (inside && _mm_movemask_epi8(_mm_cmpeq_epi32(dm, _mm_setzero_si128())) == 0xffff) {
    s0 = _mm_loadu_ps(s.Line + at);
    s1 = _mm_loadu_ps(s.Line + at - 1);
  } else if (inside && AllWithin(dm, -1, 1)) {
    const float* p = s.Line + at;
    const __m128 before2 = _mm_loadu_ps(p - 2), before = _mm_loadu_ps(p - 1), here = _mm_loadu_ps(p);
    const __m128 after = _mm_loadu_ps(p + 1);
    const __m128 longer = _mm_castsi128_ps(_mm_cmpeq_epi32(dm, _mm_set1_epi32(1)));
    const __m128 shorter = _mm_castsi128_ps(_mm_cmpeq_epi32(dm, _mm_set1_epi32(-1)));
    s0 = Select(longer, before, Select(shorter, after, here));
    s1 = Select(longer, before2, Select(shorter, here, before));
  } else {
    alignas(16) std::uint32_t um[kLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(um), m);
    alignas(16) float lo[kLanes], hi[kLanes];
    for (int l = 0; l < kLanes; ++l) {
      const std::uint32_t r = static_cast<std::uint32_t>(w) + l - um[l];
      lo[l] = s.Line[r & lineMask];
      hi[l] = s.Line[(r - 1u) & lineMask];
    }
    s0 = _mm_load_ps(lo);
    s1 = _mm_load_ps(hi);
  }
  const __m128 dry = _mm_mul_ps(x, c.dryGain);
  const __m128 y = _mm_add_ps(_mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(s1, s0), g), s0), c.wetGain), dry);
  _mm_storeu_ps(out, y);
  // Lanes that left the float range (or became NaN) are mixed again as the
  // per-sample step does; ordinary batches pass one test.
  const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), y);
  if (_mm_movemask_ps(_mm_cmple_ps(magnitude, _mm_set1_ps(std::numeric_limits<float>::max()))) != 0xf) {
    alignas(16) float lo[kLanes], hi[kLanes], frac[kLanes], xs[kLanes];
    _mm_store_ps(lo, s0);
    _mm_store_ps(hi, s1);
    _mm_store_ps(frac, g);
    _mm_store_ps(xs, x);
    for (int l = 0; l < kLanes; ++l)
      if (!(std::fabs(out[l]) <= std::numeric_limits<float>::max()))
        out[l] = ViriroSaturatedMix(lo[l], hi[l], frac[l], xs[l], s.WetGain, s.DryGain);
  }
  s.WriteIndex = static_cast<std::int32_t>((static_cast<std::uint32_t>(w) + kLanes) & lineMask);
}

// The oscillators' halves of a chunk's batches batches into delays[ch],
// advancing each state's accumulator past them.
template <int Channels>
void RunQuadDelays(CViriroKernelState (&s)[Channels], const CQuadConstants (&c)[Channels],
                   float (&delays)[Channels][kChunk], int batches) {
  // The stereo viriro's oscillators differ only in their offsets: one set
  // of accumulators then serves both, and one test of the closed form.
  bool shared = Channels == 2;
  for (int ch = 1; ch < Channels; ++ch)
    shared = shared && s[ch].Accumulator == s[0].Accumulator && s[ch].Increment == s[0].Increment;
  double step[Channels] = {};
  bool closed = true;
  for (int ch = 0; ch < Channels; ++ch) {
    if (ch > 0 && shared)
      step[ch] = step[0];
    else
      closed = ViriroStepsInClosedForm(s[ch].Accumulator, s[ch].Increment, kLanes * batches, step[ch]) && closed;
  }
  if (!closed) {
    // By the running sum itself, exactly as the per-sample step adds.
    for (int b = 0; b < batches; ++b)
      for (int ch = 0; ch < Channels; ++ch) {
        const double i = s[ch].Increment;
        const double a0 = s[ch].Accumulator, a1 = a0 + i, a2 = a1 + i, a3 = a2 + i;
        s[ch].Accumulator = a3 + i;
        _mm_store_ps(delays[ch] + kLanes * b, QuadDelay(s[ch], c[ch], _mm_setr_pd(a0, a1), _mm_setr_pd(a2, a3)));
      }
    return;
  }
  // The running sum has a closed form of the same bits: each batch's
  // accumulators come from the chunk's start alone (every product and sum
  // is exact), so the batches do not wait on one another.
  __m128d start[Channels], steps[Channels];
  for (int ch = 0; ch < Channels; ++ch) {
    start[ch] = _mm_set1_pd(s[ch].Accumulator);
    steps[ch] = _mm_set1_pd(step[ch]);
  }
  __m128d n01 = _mm_setr_pd(0, 1), n23 = _mm_setr_pd(2, 3);
  const __m128d lanes = _mm_set1_pd(kLanes);
  for (int b = 0; b < batches; ++b) {
    __m128d a01 = _mm_add_pd(start[0], _mm_mul_pd(n01, steps[0]));
    __m128d a23 = _mm_add_pd(start[0], _mm_mul_pd(n23, steps[0]));
    for (int ch = 0; ch < Channels; ++ch) {
      if (ch > 0 && !shared) {
        a01 = _mm_add_pd(start[ch], _mm_mul_pd(n01, steps[ch]));
        a23 = _mm_add_pd(start[ch], _mm_mul_pd(n23, steps[ch]));
      }
      _mm_store_ps(delays[ch] + kLanes * b, QuadDelay(s[ch], c[ch], a01, a23));
    }
    n01 = _mm_add_pd(n01, lanes);
    n23 = _mm_add_pd(n23, lanes);
  }
  for (int ch = 0; ch < Channels; ++ch)
    s[ch].Accumulator += static_cast<double>(kLanes * batches) * step[ch];
}

// The stride-1 loops of Channels channels over count samples. The states,
// constants and delays are locals whose address never leaves: the stores to
// the lines and outputs cannot reach them, so they stay in registers. The
// channels' batches interleave so that their chains overlap.
template <int Channels>
void RunQuad(CViriroKernelState* const (&states)[Channels], const float* const (&ins)[Channels],
             float* const (&outs)[Channels], int count) {
  CViriroKernelState s[Channels];
  CQuadConstants c[Channels] = {};
  alignas(16) float delays[Channels][kChunk];
  for (int ch = 0; ch < Channels; ++ch) {
    s[ch] = ViriroLoadState(*states[ch]);
    c[ch] = CQuadConstants(s[ch]);
  }
  for (int j = 0; j < count; j += kChunk) {
    const int n = count - j < kChunk ? count - j : kChunk;
    const int batches = n / kLanes;
    RunQuadDelays(s, c, delays, batches);
    for (int ch = 0; ch < Channels; ++ch)
      for (int k = kLanes * batches; k < n; ++k)
        delays[ch][k] = ViriroDelay(s[ch]);
    for (int b = 0; b < batches; ++b)
      for (int ch = 0; ch < Channels; ++ch)
        QuadLineMix(s[ch], c[ch], delays[ch] + kLanes * b, ins[ch] + j + kLanes * b, outs[ch] + j + kLanes * b);
    for (int ch = 0; ch < Channels; ++ch)
      for (int k = kLanes * batches; k < n; ++k)
        outs[ch][j + k] = ViriroLineMix(s[ch], delays[ch][k], ins[ch][j + k]);
  }
  for (int ch = 0; ch < Channels; ++ch)
    ViriroTakeProgress(*states[ch], s[ch]);
}
#endif

} // namespace

void ProcessViriroBlockGeneric(CViriroKernelState& state, const float* in, int inStride, float* out,
                               int outStride, int count) {
#if defined(__SSE2__)
  if (inStride == 1 && outStride == 1) {
    CViriroKernelState* const states[1] = {&state};
    const float* const ins[1] = {in};
    float* const outs[1] = {out};
    RunQuad(states, ins, outs, count);
    return;
  }
#endif
  // A local copy keeps the state in registers across the loop; the two
  // passes per chunk as in the vector loops.
  CViriroKernelState s = ViriroLoadState(state);
  float delays[kChunk];
  for (int j = 0; j < count; j += kChunk) {
    const int n = count - j < kChunk ? count - j : kChunk;
    for (int k = 0; k < n; ++k)
      delays[k] = ViriroDelay(s);
    for (int k = 0; k < n; ++k)
      out[(j + k) * outStride] = ViriroLineMix(s, delays[k], in[(j + k) * inStride]);
  }
  ViriroTakeProgress(state, s);
}

void ProcessViriroStereoBlockGeneric(CViriroKernelState& left, CViriroKernelState& right, const float* inLeft,
                                     const float* inRight, float* outLeft, float* outRight, int count) {
#if defined(__SSE2__)
  CViriroKernelState* const states[2] = {&left, &right};
  const float* const ins[2] = {inLeft, inRight};
  float* const outs[2] = {outLeft, outRight};
  RunQuad(states, ins, outs, count);
#else
  CViriroKernelState l = ViriroLoadState(left), r = ViriroLoadState(right);
  float delaysLeft[kChunk], delaysRight[kChunk];
  for (int j = 0; j < count; j += kChunk) {
    const int n = count - j < kChunk ? count - j : kChunk;
    for (int k = 0; k < n; ++k) {
      delaysLeft[k] = ViriroDelay(l);
      delaysRight[k] = ViriroDelay(r);
    }
    for (int k = 0; k < n; ++k) {
      outLeft[j + k] = ViriroLineMix(l, delaysLeft[k], inLeft[j + k]);
      outRight[j + k] = ViriroLineMix(r, delaysRight[k], inRight[j + k]);
    }
  }
  ViriroTakeProgress(left, l);
  ViriroTakeProgress(right, r);
#endif
}

} // namespace detail

void ProcessViriroBlock(CViriroKernelState& state, const float* in, int inStride, float* out, int outStride,
                        int count) {
  if (count <= 0)
    return;
  if (Wicker::Audio::DSP::GetSimdLevel() == Wicker::Audio::DSP::SimdLevel::Avx2Fma && inStride == 1 &&
      outStride == 1)
    detail::avx2::ProcessViriroBlock(state, in, 1, out, 1, count);
  else
    detail::ProcessViriroBlockGeneric(state, in, inStride, out, outStride, count);
}

void ProcessViriroStereoBlock(CViriroKernelState& left, CViriroKernelState& right, const float* inLeft,
                              const float* inRight, float* outLeft, float* outRight, int count) {
  if (count <= 0)
    return;
  if (Wicker::Audio::DSP::GetSimdLevel() == Wicker::Audio::DSP::SimdLevel::Avx2Fma)
    detail::avx2::ProcessViriroStereoBlock(left, right, inLeft, inRight, outLeft, outRight, count);
  else
    detail::ProcessViriroStereoBlockGeneric(left, right, inLeft, inRight, outLeft, outRight, count);
}

} // namespace PluginsFilters
