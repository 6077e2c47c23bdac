// A mixer source's own path in a clock-locked mixer (BASS_MIXER_CLOCKED):
// the source is read at its own clock, resampled to the mixer's, and every
// block of the mixer gets a full block of it whatever the other sources do.
//
// The path keeps a cushion of the source's frames queued upstream (its
// queue or split ring, with what its resampler holds): its delay. A control
// loop steers the resampler's ratio from that fill, as the Linux bridges
// between two sound cards' clocks do: the fill, low-passed twice, and its
// integral (the clocks' difference) set the ratio's correction, so the
// delay stays at its target with no slip however far the clocks differ
// (up to kMaxCorrection).
//
// The target is what the source's deliveries need: its largest delivery
// between two pulls plus the largest pull, and a margin. A path starts,
// and after running dry starts again, only once it holds its target; what
// it holds beyond that then (a backlog of a device that stalled) is dropped
// so that it joins at its normal delay, and a running path that finds a
// burst far beyond its target drops it too. A path that runs dry (its
// device stalled, stopped or died) gives silence for the rest of the block
// and waits, alone: no other source and no other mixer waits for it. The
// ratio it had learned is kept for its return.
//
// Audio side only, made on the API side; never allocates after that.
#pragma once

#include "detail/VariableResampler.h"

#include <cstdint>

namespace platform::bass::detail {

class Channel;

class ClockedPath {
public:
  ClockedPath(uint32_t inRate, uint32_t outRate, uint32_t chans, uint32_t maxFrames);

  /// Reads this block of the source into `out` (`frames` at the mixer's
  /// rate): `frames` when the path runs (silence after where it ran dry),
  /// 0 while it waits for its cushion.
  uint32_t pull(Channel& source, float* out, uint32_t frames);
  bool running() const { return mRunning; }
  /// The cushion it steers to, and the correction of the ratio now (for tests).
  double targetFrames() const { return mTarget; }
  double correction() const { return mCorrection; }

  /// Correction of the ratio either way (2 %: a third of a semitone, far
  /// beyond any two sound cards' difference).
  static constexpr double kMaxCorrection = 0.02;

private:
  void steer(double fill, uint32_t frames);
  /// Drops what the source holds beyond the target (a backlog); the frames dropped.
  uint32_t dropTo(Channel& source, double fill, double target);

  VariableResampler mResampler;
  const double mInRate, mOutRate, mNominal;
  bool mRunning = false;
  double mTarget = 0;            ///< frames of the source
  uint32_t mLargestArrival = 0;  ///< the largest delivery seen between two pulls
  uint32_t mLargestPull = 0;     ///< in source frames
  uint32_t mReadyAfter = 0;      ///< what the source still held after the last pull
  bool mSeen = false;            ///< mReadyAfter is known
  // The loop: two low-pass stages of the fill's error, its integral, the result.
  double mLow1 = 0, mLow2 = 0, mIntegral = 0, mCorrection = 0;
};

}  // namespace platform::bass::detail
