#include "detail/LevelHistory.h"

#include "detail/Engine.h"
#include "detail/LevelLanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::bass::detail {

namespace {
// A record never straddles a line: half a line when it fits, else whole lines.
std::size_t recordBytes(std::size_t slotBytes, uint32_t chans) {
  const std::size_t bytes = slotBytes + 2 * sizeof(std::atomic<float>) * chans;
  return bytes <= 32 ? 32 : (bytes + 63) / 64 * 64;
}
}  // namespace

LevelHistory::LevelHistory(uint32_t chans)
    : mChans(chans), mStride(recordBytes(sizeof(Slot), chans)),
      mRecords(new (std::align_val_t(64)) std::byte[kSlots * mStride]) {
  for (uint64_t k = 0; k < kSlots; ++k) {
    new (&slot(k)) Slot;
    for (uint32_t c = 0; c < 2 * chans; ++c) new (&peaksOf(k)[c]) std::atomic<float>(0.0f);
  }
}

namespace {

// Peak and sum of squares per channel of `frames` interleaved frames. Every
// pulled block of every channel passes through here (a route's input, its
// split and the mixer each publish), so this runs over all the audio a pull
// moves. The sums run in kLanes independent lanes (lane j holds channel
// j mod chans) and are added lane by lane at the end: the compiler keeps the
// lanes in vector registers instead of waiting on one chain of additions per
// channel. The peaks are the same as a frame-by-frame pass (a maximum does
// not depend on its order); the sums differ from one only in rounding.
constexpr uint32_t kLanes = 16;
typedef float Lanes4 __attribute__((vector_size(16)));
typedef int32_t Bits4 __attribute__((vector_size(16)));

inline Lanes4 load4(const float* p) {
  Lanes4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline Lanes4 abs4(Lanes4 v) { return Lanes4(Bits4(v) & 0x7FFFFFFF); }
// As std::max(a, b): a NaN in b leaves a.
inline Lanes4 max4(Lanes4 a, Lanes4 b) { return a < b ? b : a; }

// `Chans` divides kLanes; 0: known only at run time (`chans`). Every pulled
// block passes here, most of them a few hundred frames of one or two
// channels, so the fixed part counts too: with the width known at compile
// time the lanes fold onto their channels without a division each.
template <uint32_t Chans>
void levelsInLanes(const float* samples, std::size_t n, uint32_t chans, float* peak, float* sum) {
  if constexpr (Chans != 0) chans = Chans;
  Lanes4 p0{}, p1{}, p2{}, p3{}, s0{}, s1{}, s2{}, s3{};
  std::size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    const Lanes4 v0 = load4(samples + i), v1 = load4(samples + i + 4), v2 = load4(samples + i + 8),
                 v3 = load4(samples + i + 12);
    p0 = max4(p0, abs4(v0));
    p1 = max4(p1, abs4(v1));
    p2 = max4(p2, abs4(v2));
    p3 = max4(p3, abs4(v3));
    s0 += v0 * v0;
    s1 += v1 * v1;
    s2 += v2 * v2;
    s3 += v3 * v3;
  }
  const Lanes4 lanePeaks[4] = {p0, p1, p2, p3}, laneSums[4] = {s0, s1, s2, s3};
  for (uint32_t j = 0; j < kLanes; ++j) {
    const uint32_t c = j % chans;
    peak[c] = std::max(peak[c], lanePeaks[j / 4][j % 4]);
    sum[c] += laneSums[j / 4][j % 4];
  }
  for (; i < n; ++i) {  // whole frames: i % chans is the channel
    const float v = samples[i];
    peak[i % chans] = std::max(peak[i % chans], std::fabs(v));
    sum[i % chans] += v * v;
  }
}

}  // namespace

void LevelHistory::publish(const float* samples, uint32_t frames) noexcept {
  if (!frames) return;
  // Only the channels in use start at zero (a whole kMaxChannels array
  // cleared per block costs more than a short block's levels).
  float peak[kMaxChannels];
  float sum[kMaxChannels];
  for (uint32_t c = 0; c < mChans; ++c) peak[c] = sum[c] = 0.0f;
  const std::size_t n = std::size_t(frames) * mChans;
  // The AVX2 pass halves the instructions of the one- and two-channel
  // blocks nearly every route moves, to the same bits.
  if (levelsInLanesAvx2(samples, n, mChans, peak, sum)) {
  } else if (mChans == 2) {
    levelsInLanes<2>(samples, n, 2, peak, sum);
  } else if (mChans == 1) {
    levelsInLanes<1>(samples, n, 1, peak, sum);
  } else if (kLanes % mChans == 0) {
    levelsInLanes<0>(samples, n, mChans, peak, sum);
  } else {
    for (uint32_t f = 0; f < frames; ++f) {
      const float* frame = samples + std::size_t(f) * mChans;
      for (uint32_t c = 0; c < mChans; ++c) {
        const float v = frame[c];
        peak[c] = std::max(peak[c], std::fabs(v));
        sum[c] += v * v;
      }
    }
  }
  publishMeasured(peak, sum, frames);
}

void LevelHistory::publishMeasured(const float* peak, const float* sum, uint32_t frames) noexcept {
  publishMeasuredAt(peak, sum, frames, PullScope::now());
}

uint64_t LevelHistory::collect(uint64_t frames, int64_t maxAgeNs, float* peaks, double* sums) const noexcept {
  std::fill(peaks, peaks + mChans, 0.0f);
  std::fill(sums, sums + mChans, 0.0);
  const uint64_t published = mPublished.load(std::memory_order_acquire);
  const int64_t oldestNs = monotonicNs() - maxAgeNs;
  uint64_t counted = 0;
  float peak[kMaxChannels];
  float sum[kMaxChannels];
  for (uint64_t k = published; k-- > 0 && published - k <= kSlots && counted < frames;) {
    const Slot& s = slot(k);
    const uint32_t before = s.sequence.load(std::memory_order_acquire);
    // Being rewritten, or holding a later block already: the blocks before
    // it are older still.
    if (before != sequenceAfter(k)) break;
    const uint32_t n = s.frames.load(std::memory_order_relaxed);
    const int64_t at = s.atNs.load(std::memory_order_relaxed);
    const std::atomic<float>* p = peaksOf(k);
    const std::atomic<float>* q = sumsOf(k);
    for (uint32_t c = 0; c < mChans; ++c) {
      peak[c] = p[c].load(std::memory_order_relaxed);
      sum[c] = q[c].load(std::memory_order_relaxed);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (s.sequence.load(std::memory_order_relaxed) != before) break;  // overwritten meanwhile
    if (at < oldestNs) break;
    for (uint32_t c = 0; c < mChans; ++c) {
      peaks[c] = std::max(peaks[c], peak[c]);
      sums[c] += sum[c];
    }
    counted += n;
  }
  return counted;
}

}  // namespace platform::bass::detail
