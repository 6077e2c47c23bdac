// Split streams. The splits of one source share one ring of the source's
// output (after its chain) with a read cursor per split. A master split that
// runs short fetches from the source into the ring; a slave split only reads
// what was already fetched. A split more than the ring behind loses the oldest
// data (its cursor jumps to the oldest frame kept).
#pragma once

#include "detail/Channel.h"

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
  uint64_t writePos() const { return mWritePos; }
  uint64_t oldest() const { return mWritePos > mCapacity ? mWritePos - mCapacity : 0; }

private:
  uint32_t mChans;
  uint32_t mCapacity;
  std::vector<float> mData;
  std::vector<float> mStep;
  uint64_t mWritePos = 0;
};

class SplitStream : public Channel {
public:
  /// `map` has `chans` entries, each a channel of `source`. `ring`: the ring
  /// the caller made for a source without one (it puts it in place itself,
  /// with the cursor); nullptr: made here when missing.
  SplitStream(Channel& source, uint32_t flags, std::vector<int> map, SplitRing* ring = nullptr);
  bool isSlave() const;
  Channel* source;
  const std::vector<int> map;
  uint64_t cursor = 0;

  uint32_t availableFrames() override;
  /// Moves the cursor to the newest data.
  void resetPosition() override;

protected:
  uint32_t produce(float* out, uint32_t frames) override;
};

}  // namespace platform::bass::detail
