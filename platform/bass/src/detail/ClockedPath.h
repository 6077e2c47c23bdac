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
// The cushion a path joins with is what the source's deliveries need,
// learned from its first deliveries: twice the largest delivery between two
// pulls, a device's usual pull and a margin. Where the fill then settles
// depends on how deliveries and pulls fall against each other, so the
// loop's target is not that cushion but the mean fill of the path's first
// kSettleSeconds of running, while the ratio holds: the loop never steers
// toward a fill the path has not settled at, and a source on the output's
// own clock keeps ratio 1 exactly. The fill goes on settling for some
// seconds after the first (several ms from that first mean), so the target
// is learned again over kRelearnSeconds once the loop runs steady. The loop
// steers what lies beyond a dead band around the target, and once it has
// had to (a clock of its own, however little off, a fault) and the target
// has been learned again, what lies beyond a far narrower one, so that the
// delay does not wander unseen to the dead band's edge. The target then stays while the path runs, so
// its delay stays; only a usual pull that leaves less than an eighth of it
// raises it (by what it lacks, which the loop takes in slowly); a device
// refilling its buffer after a stall of its own asks far more than usual,
// which says nothing of the source. The ratio's
// correction moves at most kMaxSlewPerSecond, so no correction steps a
// source's phase. A path starts, and after
// running dry starts again, only once it holds its target; what it holds
// beyond that then (a backlog of a device that stalled) is dropped so that
// it joins at its normal delay, and a running path that finds a burst far
// beyond its target drops it too, as it drops what its source delivered
// while the mixer's own device did not pull (beyond twice the dead band:
// more than the loop should take in slowly). A path that runs dry (its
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
  /// The silence that led the last pull's frames (a path's start): the
  /// source's audio, and what follows it (a route's fade), begins after it.
  uint32_t lead() const { return mLead; }
  /// The cushion it steers to, and the correction of the ratio now (for tests).
  double targetFrames() const { return mTarget; }
  double correction() const { return mCorrection; }

  /// Correction of the ratio either way (2 %: a third of a semitone, far
  /// beyond any two sound cards' difference).
  static constexpr double kMaxCorrection = 0.02;
  /// Seconds of running over which a path's settled fill is taken.
  static constexpr double kSettleSeconds = 1.0;
  /// How fast the correction may change: 0.5 % in 1.25 s, a phase bend of
  /// under 0.1 frame from one 20-ms window to the next.
  static constexpr double kMaxSlewPerSecond = 0.004;

private:
  void steer(double fill, uint32_t frames);
  /// Moves the correction toward `correction`, at most kMaxSlewPerSecond.
  void slewTo(double correction, double dt);
  /// Counts this pull's fill while the path settles; true once it has
  /// settled (its target is then the mean fill).
  bool settle(double fill, uint32_t frames);
  /// Counts this pull's error from the target while the loop runs steady
  /// after settling; once it has run so for kRelearnSeconds, moves the
  /// target to the mean fill.
  void relearn(double errorFrames, uint32_t frames, bool steady);
  /// Drops what the source holds beyond the target (a backlog); the frames dropped.
  uint32_t dropTo(Channel& source, double fill, double target);

  VariableResampler mResampler;
  const double mInRate, mOutRate, mNominal;
  bool mRunning = false;
  double mTarget = 0;            ///< frames of the source
  uint32_t mLargestArrival = 0;  ///< the largest delivery seen between two pulls
  uint32_t mArrivals = 0;        ///< deliveries seen (up to the learning's count)
  uint32_t mLead = 0;            ///< lead() of the last pull
  bool mGrowing = false;         ///< the target grew, the fill has not reached it yet
  bool mStarting = false;        ///< joined, its device's first requests not yet served
  double mLeadGiven = 0;         ///< silence given while starting, mixer frames
  uint32_t mReadyAfter = 0;      ///< what the source still held after the last pull
  bool mSeen = false;            ///< mReadyAfter is known
  bool mSettled = false;         ///< the target is the fill the path settled at
  double mSettleFrames = 0;      ///< mixer frames run while settling
  double mSettleSum = 0;         ///< the fill after each pull times its frames, while settling
  // The loop: two low-pass stages of the fill's error, its integral, the result.
  double mLow1 = 0, mLow2 = 0, mIntegral = 0, mCorrection = 0;
  double mSteered = 0;  ///< seconds the loop has run (it narrows over the first ones)
  bool mSteering = false;                      ///< the fill has left the dead band: the loop holds it closer
  bool mRelearned = false;                     ///< the target is the fill the path settled at later
  double mRelearnRun = 0;                      ///< mixer frames the loop has run, up to the relearning
  double mRelearnSum = 0, mRelearnFrames = 0;  ///< the error times frames, and frames, while relearning
};

}  // namespace platform::bass::detail
