// Whether a mixer's block goes to its thread pool or stays on the pulling
// thread, block by block. Whether the pool pays off depends on what else the
// machine runs: spread over cores that are busy elsewhere, a group waits for
// a worker the scheduler put aside, and the block costs more than on the
// pulling thread alone. So the choice keeps the recent cost of both ways (a
// moving average of the way in use; the other way is tried for a few blocks
// now and then) and takes the cheaper. The groups and the order of their sums
// are the same either way, so the choice never changes a bit of the output.
//
// A trial costs what the other way costs more, and where the pool loses it
// loses by far (woken through the kernel, or on cores shared with the threads
// that feed it, its blocks took 5-30 times the pulling thread's): trials every
// 128 blocks made 4 threads slower than 1. So a trial the way in use wins
// doubles the wait for the next (up to kTrialEveryMost blocks), one it loses
// brings it back to kTrialEvery, and a trial ends at its first counted block
// that costs more than kGiveUp times the way in use. Audio side only.
#pragma once

#include <algorithm>
#include <cstdint>

namespace platform::bass::detail {

class MixWayChoice {
public:
  static constexpr uint32_t kTrialEvery = 128;       ///< blocks between trials, at first
  static constexpr uint32_t kTrialEveryMost = 2048;  ///< ... after trials the way in use kept winning
  static constexpr uint32_t kTrialBlocks = 8;        ///< blocks per trial
  static constexpr uint32_t kTrialWarm = 2;          ///< of those, not counted (workers waking, caches cold)
  static constexpr float kGiveUp = 2.0f;

  /// The way of the next block: true = the pool.
  bool next() {
    if (mTrialLeft == 0 && --mUntilTrial == 0) {
      mTrialLeft = kTrialBlocks;
      mTrialSum = 0.0f;
      mTrialCounted = 0;
    }
    return mTrialLeft ? !mPreferPool : mPreferPool;
  }

  /// What the block next() chose cost, per source frame.
  void note(bool pool, float x) {
    float& cost = mCost[pool ? 1 : 0];
    if (mTrialLeft) {
      const bool counted = kTrialBlocks - mTrialLeft >= kTrialWarm;
      if (counted) {
        mTrialSum += x;
        ++mTrialCounted;
      }
      --mTrialLeft;
      const float inUse = mCost[pool ? 0 : 1];
      if (counted && inUse > 0.0f && x > kGiveUp * inUse) mTrialLeft = 0;
      if (mTrialLeft == 0) {
        cost = mTrialSum / float(mTrialCounted);
        const bool won = inUse > 0.0f && cost < inUse;
        mTrialEvery = won ? kTrialEvery : std::min(mTrialEvery * 2, kTrialEveryMost);
        mUntilTrial = mTrialEvery;
      }
    } else if (cost == 0.0f) {
      cost = x;
    } else {
      // A block the scheduler held up counts, but not as much as a run of them.
      cost += (std::min(x, 4.0f * cost) - cost) * 0.125f;
    }
    if (mCost[0] > 0.0f && mCost[1] > 0.0f) mPreferPool = mCost[1] < mCost[0];
  }

  bool prefersPool() const { return mPreferPool; }
  /// Blocks from the end of one trial to the start of the next, now.
  uint32_t trialEvery() const { return mTrialEvery; }

private:
  // Recent cost on one thread ([0]) and on the pool ([1]), per source frame;
  // 0: not measured yet.
  float mCost[2] = {0.0f, 0.0f};
  bool mPreferPool = true;    ///< the cheaper of the two as last measured
  uint32_t mUntilTrial = 16;  ///< blocks until the other way is tried (the first time soon)
  uint32_t mTrialEvery = kTrialEvery;
  uint32_t mTrialLeft = 0;  ///< blocks left of the other way's trial
  float mTrialSum = 0.0f;   ///< its costs so far (counted blocks only)
  uint32_t mTrialCounted = 0;
};

}  // namespace platform::bass::detail
