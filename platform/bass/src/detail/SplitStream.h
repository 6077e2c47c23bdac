// Split streams. The splits of one source share one ring of the source's
// output (after its chain) with a read cursor per split. A master split that
// runs short fetches from the source into the ring; a slave split only reads
// what was already fetched. A split more than the ring behind loses the oldest
// data (its cursor jumps to the oldest frame kept).
#pragma once

#include "detail/Channel.h"
#include "detail/PushStream.h"

#include <algorithm>

namespace platform::bass::detail {

class SplitRing {
public:
  /// Two seconds of the source, at least four steps.
  SplitRing(uint32_t chans, uint32_t rate);
  /// Reads up to `frames` frames from `source` into the ring; returns the frames got.
  uint32_t fill(Channel& source, uint32_t frames);
  /// Copies `frames` frames from absolute frame `from` through `map` (source
  /// channel per output channel) into `out`.
  void copyOut(uint64_t from, uint32_t frames, const std::vector<int>& map, float* out) const;
  /// Frames [from, from + frames) in place, when they lie in one piece and
  /// well inside what the ring keeps (so fetches for the rest of a pull
  /// cannot overwrite them); else nullptr.
  const float* view(uint64_t from, uint32_t frames) const;
  /// The pull: `frames` frames went by the ring (read by the only split
  /// straight from the source); nothing older is wanted.
  void skip(uint32_t frames) {
    advance(frames);
    mBase = writePos();
  }
  /// Any thread (a new split starts its cursor here); moved by pulls only.
  uint64_t writePos() const { return mWritePos.load(std::memory_order_relaxed); }
  uint64_t oldest() const {
    const uint64_t w = writePos();
    return std::max(mBase, w > mCapacity ? w - mCapacity : 0);
  }

private:
  uint32_t mChans;
  uint32_t mCapacity;
  std::vector<float> mData;
  std::vector<float> mStep;
  std::atomic<uint64_t> mWritePos{0};
  // Only pulls write it (one at a time): a plain store, no locked add.
  void advance(uint32_t frames) {
    mWritePos.store(mWritePos.load(std::memory_order_relaxed) + frames, std::memory_order_relaxed);
  }
  // Frame `mBase` lies at the start of mData. Moved to the write position
  // when the only split has read everything (nothing older is wanted), so a
  // split that keeps up works in the same few cache lines.
  uint64_t mBase = 0;
  uint32_t slot(uint64_t pos) const { return static_cast<uint32_t>((pos - mBase) % mCapacity); }
};

class SplitStream : public Channel {
public:
  /// `map` has `chans` entries, each a channel of `source`. `ring`: the ring
  /// the caller made for a source without one (it puts it in place itself,
  /// with the cursor); nullptr: made here when missing.
  SplitStream(Channel& source, uint32_t flags, std::vector<int> map, SplitRing* ring = nullptr);
  /// Whether it only reads what other splits fetched: a slave split,
  /// unless it is in a clock-locked mixer (fetchesItself).
  bool isSlave() const;
  /// Set while the split is a source of a clock-locked mixer (API side,
  /// before the mixer publishes it): it fetches from its source itself, so
  /// that its path waits for no other split's reader.
  std::atomic<bool> fetchesItself{false};
  Channel* source;
  const std::vector<int> map;
  uint64_t cursor = 0;  ///< set before the split is published, then the pull's

  /// The pull, for a mixer: readView() with levels owed, taken the short
  /// way when this split is its push or recording stream's only reader,
  /// both without a chain or frames owed, nothing of the ring left to read
  /// and no reset asked: the frames come from the queue as readView() would
  /// hand them out, without its two levels of calls and checks (a mixer's
  /// every route takes this per block). False when that does not hold now;
  /// the caller takes readView().
  bool readSoleView(float* scratch, uint32_t frames, const float*& view, uint32_t& got, LevelHistory** owedLevels) {
    Channel& src = *source;
    if ((src.type != ChannelType::Push && src.type != ChannelType::Record) || !mIdentity || (flags & kSlaveFlag) ||
        publishesOwnLevels.load(std::memory_order_relaxed) || !viewsDirectly(frames) || !src.viewsDirectly(frames) ||
        mResetRequests.load(std::memory_order_acquire) != mResetsDone ||
        src.soleSplit.load(std::memory_order_seq_cst) != this)
      return false;
    SplitRing& ring = *mRing;
    if (cursor != ring.writePos()) return false;
    // As produceView()'s only split: straight from the source, which the
    // ring skips.
    view = viewQueueOf(static_cast<PushStream&>(src), scratch, frames, got, owedLevels);
    ring.skip(got);
    cursor += got;
    countViewed(got);
    return true;
  }

  uint32_t availableFrames() override;
  /// Moves the cursor to the newest data: the pull does it before it next
  /// reads (the cursor is the audio side's).
  void resetPosition() override;

protected:
  uint32_t produce(float* out, uint32_t frames) override;
  const float* produceView(float* scratch, uint32_t frames, uint32_t& got, LevelHistory** owedLevels) override;
  /// What the ring holds at the cursor and, for a master, what the source
  /// holds (it fetches that); a slave gets only what was fetched.
  uint32_t framesReady() override;

private:
  /// Fetches as a master split does; returns the frames ready at the cursor (<= frames).
  uint32_t fetch(uint32_t frames);
  void serveReset();
  static constexpr uint32_t kSlaveFlag = 0x1000;  ///< BASS_SPLIT_SLAVE (bass.h stays out of this header)
  SplitRing* mRing = nullptr;                     ///< source->ring, which lives as long as the source
  bool mIdentity = false;
  std::atomic<uint32_t> mResetRequests{0};
  uint32_t mResetsDone = 0;  ///< audio side  ///< the map is 0, 1, ... over all source channels
};

}  // namespace platform::bass::detail
