// The levels of the newest blocks a channel delivered, for
// BASS_ChannelGetLevelEx. The pull that reads the channel publishes each
// block's peak and sum of squares per channel; a level query reads them from
// any thread without a lock and without reading the channel, so meters never
// hold anything a pull waits for. A sequence number per slot tells a slot
// being rewritten from a whole one; a reader that meets one stops there.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <cstdint>
#include <memory>

namespace platform::bass::detail {

class LevelHistory {
public:
  /// Blocks kept: at 48 kHz about 0.7 s of 128-frame device periods.
  static constexpr uint32_t kSlots = 256;

  /// Allocates everything (kSlots blocks of `chans` channels) up front.
  explicit LevelHistory(uint32_t chans);

  /// The pull (pulls run one at a time): records the levels of `frames`
  /// interleaved frames. Never allocates, never waits.
  void publish(const float* samples, uint32_t frames) noexcept;
  /// The same with the block's levels already measured (`chans` peaks and
  /// sums of squares, as publish() measures them).
  void publishMeasured(const float* peak, const float* sum, uint32_t frames) noexcept;
  /// The same, stamped `atNs` (the pull's PullScope::now(), which a caller
  /// publishing many blocks takes once). Inline: a mixer publishes one per
  /// route and block, and the call cost as much as the stores.
  void publishMeasuredAt(const float* peak, const float* sum, uint32_t frames, int64_t atNs) noexcept;
  uint32_t chans() const { return mChans; }

  /// Any thread. Over the newest blocks published in the last `maxAgeNs`,
  /// newest first, until at least `frames` frames are counted: each
  /// channel's peak (`peaks`) and sum of squares (`sums`), `chans` entries
  /// each. Returns the frames counted (0: nothing recent, all zero).
  uint64_t collect(uint64_t frames, int64_t maxAgeNs, float* peaks, double* sums) const noexcept;

private:
  // Which block a slot holds needs no field of its own: its sequence says
  // how many times it was written, and so which of the blocks that fall on
  // it it is (sequenceAfter()).
  struct Slot {
    std::atomic<uint32_t> sequence{0};  ///< odd while the pull rewrites the slot
    std::atomic<uint32_t> frames{0};
    std::atomic<int64_t> atNs{0};
  };
  /// A slot's sequence once block `k` is whole in it: 2 per publication into it.
  static uint32_t sequenceAfter(uint64_t k) { return uint32_t(2 * (k / kSlots) + 2); }
  // Each slot is a record of its own: the Slot, then its `chans` peaks, then
  // its `chans` sums. A publication writes one line (up to six channels),
  // where a slot apart from its peaks and sums wrote three, and a mixer's
  // every route publishes per block. A record that fits in half a line (up
  // to two channels) takes half a line, so every other publication finds
  // its line still in the cache from the one before, instead of fetching a
  // line untouched for kSlots blocks.
  struct FreeAligned {
    void operator()(std::byte* p) const { ::operator delete[](p, std::align_val_t(64)); }
  };
  Slot& slot(uint64_t k) const { return *reinterpret_cast<Slot*>(mRecords.get() + (k % kSlots) * mStride); }
  std::atomic<float>* peaksOf(uint64_t k) const {
    return reinterpret_cast<std::atomic<float>*>(mRecords.get() + (k % kSlots) * mStride + sizeof(Slot));
  }
  std::atomic<float>* sumsOf(uint64_t k) const { return peaksOf(k) + mChans; }
  const uint32_t mChans;
  const std::size_t mStride;  ///< bytes per record: 32 or a multiple of 64
  std::unique_ptr<std::byte[], FreeAligned> mRecords;
  std::atomic<uint64_t> mPublished{0};
};

inline void LevelHistory::publishMeasuredAt(const float* peak, const float* sum, uint32_t frames,
                                            int64_t atNs) noexcept {
  // One writer at a time (the pulls' audio lock orders them), so plain
  // read-modify-write of the counters is enough. The record's layout is
  // taken into locals first: the stores into it are atomic, and the
  // compiler would otherwise load the layout again after each of them.
  const uint64_t block = mPublished.load(std::memory_order_relaxed);
  const uint32_t chans = mChans;
  const std::size_t stride = mStride;
  std::byte* const records = mRecords.get();
  std::byte* const record = records + (block % kSlots) * stride;
  Slot& s = *reinterpret_cast<Slot*>(record);
  // The slot's sequence is 2 per publication into it so far, which the block
  // count gives: the record is only written, never read first. Its line was
  // last touched kSlots blocks ago, and a load of it stalled the pull on a
  // miss per route and block, where stores leave the fetch to the background.
  const uint32_t seq = sequenceAfter(block) - 2;
  s.sequence.store(seq + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  s.frames.store(frames, std::memory_order_relaxed);
  s.atNs.store(atNs, std::memory_order_relaxed);
  auto* const p = reinterpret_cast<std::atomic<float>*>(record + sizeof(Slot));  // peaksOf(block)
  std::atomic<float>* const q = p + chans;                                       // sumsOf(block)
  if (chans == 2) {  // nearly every route: the stores without a loop
    p[0].store(peak[0], std::memory_order_relaxed);
    p[1].store(peak[1], std::memory_order_relaxed);
    p[2].store(sum[0], std::memory_order_relaxed);
    p[3].store(sum[1], std::memory_order_relaxed);
  } else {
    for (uint32_t c = 0; c < chans; ++c) {
      p[c].store(peak[c], std::memory_order_relaxed);
      q[c].store(sum[c], std::memory_order_relaxed);
    }
  }
  s.sequence.store(seq + 2, std::memory_order_release);
  mPublished.store(block + 1, std::memory_order_release);
  // The next block's record was last written kSlots blocks ago and has left
  // the core's caches since (a mixer's routes cycle through far more than a
  // core keeps): fetched now, it is there when it comes instead of stalling
  // the pull on a miss per line.
  const std::byte* next = records + ((block + 1) % kSlots) * stride;
  for (std::size_t at = 0; at < stride; at += 64) __builtin_prefetch(next + at, 1);
}

}  // namespace platform::bass::detail
