#include "detail/ClockedPath.h"

#include "detail/Channel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::bass::detail {
namespace {

/// A delivery larger than this between two pulls is a backlog (a device
/// that comes back with what it held), not the size the source delivers
/// in: an event-driven input hands over 100 ms at a time.
constexpr double kLargestDeliverySeconds = 0.15;
/// What the cushion holds beyond its deliveries and pulls: a late wake-up
/// of either side.
constexpr double kMarginSeconds = 0.003;
/// A device's request between two of its wake-ups, as the cushion counts
/// it (a PulseAudio output asks 10 to 25 ms at a time).
constexpr double kUsualPullSeconds = 0.025;
/// A request beyond this many usual ones is a device refilling its buffer.
constexpr double kLargestUsualPulls = 2.0;
/// At most this much silence leads a path's audio at its start.
constexpr double kLeadSeconds = 0.5;
/// The delivery the cushion is made for at least (a PulseAudio input
/// delivers 10 ms at a time, a pull may find two of them).
constexpr double kUsualDeliverySeconds = 0.010;
/// Deliveries seen before a path first joins: what the source delivers at a time.
constexpr uint32_t kLearningArrivals = 4;
/// A running path holding this much beyond its target and twice its
/// largest delivery has been handed a backlog: it drops it.
constexpr double kBacklogSeconds = 0.03;
/// The loop: each low-pass stage's time constant (far below the fill's
/// ripple, which the deliveries and pulls make), and the natural frequency
/// of the loop, critically damped. It starts wider, so that a clock 0.5 %
/// off is learned within some 15 s, and narrows over its first
/// kNarrowingSeconds, so that the slow swing of the fill (deliveries and
/// pulls beating against each other) hardly moves the ratio from then on.
constexpr double kLowPassSeconds = 0.5;
constexpr double kStartHz = 0.05, kSteadyHz = 0.03;
constexpr double kNarrowingSeconds = 10.0;
constexpr double kTwoPi = 6.283185307179586;
/// How far the smoothed fill may lie from its target before the loop
/// steers: the delay of a path on another clock stays within it.
constexpr double kDeadBandSeconds = 0.008;
/// How far it may lie from its target once the loop has steered (and the
/// target has been learned again).
constexpr double kHoldBandSeconds = 0.0005;
/// The fill settles over some seconds more than the first: after it has
/// settled, the target is learned again as the mean fill over this long,
/// from kRelearnAfterSeconds of running, while the loop steers no more than
/// the hold band (its clock learned).
constexpr double kRelearnAfterSeconds = 2.0;
constexpr double kRelearnSeconds = 6.0;
/// A backlog this many dead bands beyond the target, handed over by a
/// device's own stall, is more than the loop should take in slowly (the
/// delay would stay that much late meanwhile).
constexpr double kFarBeyondBands = 2.0;

}  // namespace

ClockedPath::ClockedPath(uint32_t inRate, uint32_t outRate, uint32_t chans, uint32_t maxFrames)
    : mResampler(inRate, outRate, chans, maxFrames, kMaxCorrection * 2), mInRate(inRate), mOutRate(outRate),
      mNominal(double(inRate) / double(outRate)) {}

void ClockedPath::steer(double errorFrames, uint32_t frames) {
  const double dt = double(frames) / mOutRate;
  const double k = 1.0 - std::exp(-dt / kLowPassSeconds);
  mLow1 += k * (errorFrames / mInRate - mLow1);
  mLow2 += k * (mLow1 - mLow2);
  // Inside the dead band the ratio stays as learned: a source on the
  // output's own clock keeps its pitch and phase exactly, whatever its
  // deliveries' ripple; the loop steers what lies beyond it. Once it has
  // had to steer (a clock of its own, or a fault that upset the fill) and
  // the target has been learned again where the fill settled, it steers to
  // within kHoldBandSeconds: a correction left a little off by the fault,
  // or a clock a little off, would otherwise let the delay wander unseen
  // to the dead band's edge.
  if (std::fabs(mLow2) > kDeadBandSeconds) mSteering = true;
  const double band = mSteering && mRelearned ? kHoldBandSeconds : kDeadBandSeconds;
  const double beyond = mLow2 > band ? mLow2 - band : mLow2 < -band ? mLow2 + band : 0.0;
  relearn(errorFrames, frames, std::fabs(beyond) <= kHoldBandSeconds);
  const double narrowed = std::min(1.0, mSteered / kNarrowingSeconds);
  mSteered += dt;
  const double omega = kTwoPi * (kStartHz + (kSteadyHz - kStartHz) * narrowed);
  mIntegral = std::clamp(mIntegral + omega * omega * beyond * dt, -kMaxCorrection, kMaxCorrection);
  slewTo(2.0 * omega * beyond + mIntegral, dt);
}

void ClockedPath::slewTo(double correction, double dt) {
  // A bounded slew bends the phase smoothly where a step would move it at once.
  const double most = kMaxSlewPerSecond * dt;
  mCorrection =
      std::clamp(std::clamp(correction, -kMaxCorrection, kMaxCorrection), mCorrection - most, mCorrection + most);
}

void ClockedPath::relearn(double errorFrames, uint32_t frames, bool steady) {
  if (mRelearned) return;
  mRelearnRun += frames;
  if (mRelearnRun < kRelearnAfterSeconds * mOutRate) return;
  if (!steady) {  // still learning its clock: the fill is not where it will stay
    mRelearnSum = mRelearnFrames = 0;
    return;
  }
  mRelearnSum += errorFrames * frames;
  mRelearnFrames += frames;
  if (mRelearnFrames < kRelearnSeconds * mOutRate) return;
  // The new target is where the fill has been on the mean; the loop's
  // filtered error moves with it, so the ratio does not jump.
  const double shift = mRelearnSum / mRelearnFrames;
  mTarget += shift;
  mLow1 -= shift / mInRate;
  mLow2 -= shift / mInRate;
  mRelearned = true;
}

bool ClockedPath::settle(double fill, uint32_t frames) {
  if (mSettled) return true;
  mSettleSum += fill * frames;
  mSettleFrames += frames;
  if (mSettleFrames < kSettleSeconds * mOutRate) return false;
  mTarget = mSettleSum / mSettleFrames;
  mSettled = true;
  mLow1 = mLow2 = 0;  // the fill has been at its target on the mean
  return true;
}

uint32_t ClockedPath::dropTo(Channel& source, double fill, double target) {
  if (fill <= target) return 0;
  const auto n = static_cast<uint32_t>(fill - target);
  source.skip(n);
  return n;
}

uint32_t ClockedPath::pull(Channel& source, float* out, uint32_t frames) {
  const uint32_t ready = source.readyFrames();
  const uint32_t largestDelivery = static_cast<uint32_t>(kLargestDeliverySeconds * mInRate);
  const uint32_t arrival = mSeen && ready > mReadyAfter ? ready - mReadyAfter : 0;
  // Far more than the largest delivery since the last pull, on a running
  // path: its device has not pulled for a while (it stalled itself) while
  // the source delivered on.
  const double farBeyond = kFarBeyondBands * kDeadBandSeconds * mInRate;
  const bool devicePaused = mRunning && !mStarting && double(arrival) > mLargestArrival + farBeyond;
  if (arrival && arrival <= largestDelivery && !devicePaused) {
    mLargestArrival = std::max(mLargestArrival, arrival);
    if (mArrivals < kLearningArrivals) ++mArrivals;
  }
  mSeen = true;
  const double pullIn = double(frames) * mNominal;
  uint32_t lead = 0;  // silence before the path's audio
  mLead = 0;
  uint32_t dropped = 0;  // frames of a backlog skipped
  double level = double(ready) + (mRunning ? mResampler.held() : 0.0);
  if (!mRunning) {
    // The cushion: twice the largest delivery (pulls between deliveries
    // come unevenly, so one pull may find two of them merged), a device's
    // usual request and the margin; never less than it was (a path back
    // from a stall joins at its former delay).
    if (mTarget == 0)
      mTarget = 2.0 * std::max<double>(mLargestArrival, kUsualDeliverySeconds * mInRate) +
                (kUsualPullSeconds + kMarginSeconds) * mInRate;
    if (mArrivals < kLearningArrivals || level - pullIn < mTarget) {
      mReadyAfter = ready;  // nothing read: the cushion grows
      return 0;
    }
    // Joins at its target: a backlog beyond it is dropped, not played late.
    dropped = dropTo(source, level, mTarget + pullIn);
    level = std::min(level, mTarget + pullIn);
    mResampler.reset();
    mLow1 = mLow2 = 0;  // the learned clock (mIntegral) is kept
    mRunning = mStarting = true;
    mLeadGiven = 0;
  } else if (level - pullIn > mTarget + 2.0 * mLargestArrival + kBacklogSeconds * mInRate) {
    dropped = dropTo(source, level, mTarget + pullIn);
    level = mTarget + pullIn;
  } else if (devicePaused && level - pullIn - mTarget > farBeyond) {
    // The device came back from a stall of its own (with a glitch anyway)
    // and finds what the source delivered meanwhile: more than the loop
    // may take back before the delay shows it. What came beyond a usual
    // delivery is dropped, so that the path goes on at its own delay, as
    // one back from a stall of its source does; the loop has not seen it.
    const double excess = std::min(double(arrival - mLargestArrival), level - pullIn - mTarget);
    dropped = dropTo(source, level, level - excess);
    level -= dropped;
  } else if (!mStarting && !mGrowing && level - pullIn < mTarget / 8 &&
             double(frames) <= kLargestUsualPulls * kUsualPullSeconds * mOutRate) {
    // This pull leaves less than an eighth of the cushion, which otherwise
    // keeps half of it between deliveries: the cushion grows by what it
    // lacks (the loop takes it in slowly), before the path runs dry; once,
    // until the fill has reached it. A device refilling its buffer after a
    // stall of its own asks far more than usual: that is no sign of the
    // source's deliveries, and a cushion grown by it would keep the path
    // late for good; the path may run dry and joins again at its delay.
    mTarget += mTarget / 8 - (level - pullIn);
    mGrowing = true;
  }
  if (level - pullIn >= mTarget) mGrowing = false;
  if (mStarting) {
    // A device filling its empty buffer asks far more than it will from
    // then on, maybe in several pulls: it gets silence (up to
    // kLeadSeconds), so that the path's audio starts with its cushion whole
    // and runs on unbroken from the first usual request.
    if (double(frames) > kUsualPullSeconds * mOutRate && mLeadGiven < kLeadSeconds * mOutRate) {
      lead = frames;
      mLeadGiven += frames;
    } else {
      mStarting = false;
    }
  }
  // What the pull leaves: the device has just been topped up to its own
  // buffer's length, so this and the delay from source to speaker move
  // together, whatever the device asked this time. Until the path has
  // settled, the ratio holds what it learned (its device's first requests,
  // given silence, do not count).
  if (!mStarting && settle(level - pullIn, frames))
    steer(level - pullIn - mTarget, frames);
  else
    slewTo(mIntegral, double(frames) / mOutRate);
  mResampler.setStep(mNominal * (1.0 + mCorrection));
  const std::size_t chans = source.chans;
  if (lead) std::memset(out, 0, std::size_t(lead) * chans * sizeof(float));
  mLead = lead;
  if (lead == frames) {
    mReadyAfter = ready > dropped ? ready - dropped : 0;
    return frames;
  }
  const uint32_t want = frames - lead;
  const uint32_t need = mResampler.inputNeeded(want);
  const uint32_t got = source.read(mResampler.writePointer(), need);
  mResampler.commit(got);
  const uint32_t made = mResampler.process(out + std::size_t(lead) * chans, want);
  const uint32_t taken = std::min(ready, std::min(got, need));
  mReadyAfter = ready > taken + dropped ? ready - taken - dropped : 0;
  if (made < want) {
    // Ran dry (its device stalled, stopped or died): silence for the rest
    // of the block, on this path only; it joins again once it holds its cushion.
    std::memset(out + std::size_t(lead + made) * chans, 0, std::size_t(want - made) * chans * sizeof(float));
    mRunning = false;
    mReadyAfter = 0;
    mArrivals = kLearningArrivals;  // what it learned stays
  }
  return frames;
}

}  // namespace platform::bass::detail
