#include "detail/LevelHistory.h"

#include "detail/Engine.h"

#include <algorithm>
#include <cmath>

namespace platform::bass::detail {

LevelHistory::LevelHistory(uint32_t chans)
    : mChans(chans), mSlots(new Slot[kSlots]), mPeaks(new std::atomic<float>[std::size_t(kSlots) * chans]),
      mSums(new std::atomic<float>[std::size_t(kSlots) * chans]) {
  for (std::size_t i = 0; i < std::size_t(kSlots) * chans; ++i) {
    mPeaks[i].store(0.0f, std::memory_order_relaxed);
    mSums[i].store(0.0f, std::memory_order_relaxed);
  }
}

void LevelHistory::publish(const float* samples, uint32_t frames) noexcept {
  if (!frames) return;
  float peak[kMaxChannels] = {};
  float sum[kMaxChannels] = {};
  for (uint32_t f = 0; f < frames; ++f) {
    const float* frame = samples + std::size_t(f) * mChans;
    for (uint32_t c = 0; c < mChans; ++c) {
      const float v = frame[c];
      peak[c] = std::max(peak[c], std::fabs(v));
      sum[c] += v * v;
    }
  }
  // One writer at a time (the pulls' audio lock orders them), so plain
  // read-modify-write of the counters is enough.
  const uint64_t block = mPublished.load(std::memory_order_relaxed);
  Slot& s = mSlots[block % kSlots];
  const uint32_t seq = s.sequence.load(std::memory_order_relaxed);
  s.sequence.store(seq + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  s.block.store(block, std::memory_order_relaxed);
  s.frames.store(frames, std::memory_order_relaxed);
  s.atNs.store(monotonicNs(), std::memory_order_relaxed);
  std::atomic<float>* p = &mPeaks[std::size_t(block % kSlots) * mChans];
  std::atomic<float>* q = &mSums[std::size_t(block % kSlots) * mChans];
  for (uint32_t c = 0; c < mChans; ++c) {
    p[c].store(peak[c], std::memory_order_relaxed);
    q[c].store(sum[c], std::memory_order_relaxed);
  }
  s.sequence.store(seq + 2, std::memory_order_release);
  mPublished.store(block + 1, std::memory_order_release);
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
    const Slot& s = mSlots[k % kSlots];
    const uint32_t before = s.sequence.load(std::memory_order_acquire);
    if (before & 1u) break;  // being rewritten: the blocks before it are older still
    const uint64_t block = s.block.load(std::memory_order_relaxed);
    const uint32_t n = s.frames.load(std::memory_order_relaxed);
    const int64_t at = s.atNs.load(std::memory_order_relaxed);
    const std::atomic<float>* p = &mPeaks[std::size_t(k % kSlots) * mChans];
    const std::atomic<float>* q = &mSums[std::size_t(k % kSlots) * mChans];
    for (uint32_t c = 0; c < mChans; ++c) {
      peak[c] = p[c].load(std::memory_order_relaxed);
      sum[c] = q[c].load(std::memory_order_relaxed);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (s.sequence.load(std::memory_order_relaxed) != before || block != k) break;  // overwritten meanwhile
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
