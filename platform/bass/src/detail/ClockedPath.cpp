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
/// What the cushion holds beyond the largest delivery and pull: a late
/// wake-up of either side.
constexpr double kMarginSeconds = 0.003;
/// A running path holding this much beyond its target and its largest
/// delivery has been handed a backlog: it drops it.
constexpr double kBacklogSeconds = 0.03;
/// The loop: each low-pass stage's time constant (far below the fill's
/// ripple, which the deliveries make), and the natural frequency of the
/// loop, critically damped: a clock 0.5 % off moves the delay by some
/// 6 ms at most while the loop learns it, and not at all once it has.
constexpr double kLowPassSeconds = 0.3;
constexpr double kLoopHz = 0.05;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kOmega = kTwoPi * kLoopHz;
constexpr double kProportional = 2.0 * kOmega;
constexpr double kIntegral = kOmega * kOmega;

}  // namespace

ClockedPath::ClockedPath(uint32_t inRate, uint32_t outRate, uint32_t chans, uint32_t maxFrames)
    : mResampler(inRate, outRate, chans, maxFrames, kMaxCorrection * 2), mInRate(inRate), mOutRate(outRate),
      mNominal(double(inRate) / double(outRate)) {}

void ClockedPath::steer(double errorFrames, uint32_t frames) {
  const double dt = double(frames) / mOutRate;
  const double k = 1.0 - std::exp(-dt / kLowPassSeconds);
  mLow1 += k * (errorFrames / mInRate - mLow1);
  mLow2 += k * (mLow1 - mLow2);
  mIntegral = std::clamp(mIntegral + kIntegral * mLow2 * dt, -kMaxCorrection, kMaxCorrection);
  mCorrection = std::clamp(kProportional * mLow2 + mIntegral, -kMaxCorrection, kMaxCorrection);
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
  if (mSeen && ready > mReadyAfter && ready - mReadyAfter <= largestDelivery)
    mLargestArrival = std::max(mLargestArrival, ready - mReadyAfter);
  const auto pullIn = static_cast<uint32_t>(std::ceil(double(frames) * mNominal));
  // A device's first request fills its whole buffer at once: no pull the
  // cushion has to cover again.
  if (mRunning && pullIn <= largestDelivery) mLargestPull = std::max(mLargestPull, pullIn);
  mTarget = double(mLargestArrival) + double(mLargestPull) + kMarginSeconds * mInRate;
  mSeen = true;
  uint32_t lead = 0;     // silence before the path's audio
  uint32_t dropped = 0;  // frames of a backlog skipped
  double level = double(ready) + (mRunning ? mResampler.held() : 0.0);
  if (!mRunning) {
    if (mLargestArrival == 0 || level < mTarget) {
      mReadyAfter = ready;  // nothing read: the cushion grows
      return 0;
    }
    // Joins at its target: a backlog beyond it is dropped, not played late.
    dropped = dropTo(source, level, mTarget);
    level = std::min(level, mTarget);
    mResampler.reset();
    mLow1 = mLow2 = 0;  // the learned clock (mIntegral) is kept
    mRunning = true;
    // A request beyond what the path holds (a device filling its empty
    // buffer) starts with silence, so that the path's audio runs on
    // unbroken and its cushion is still there for the next pull.
    const double spare = level - double(mLargestArrival) - kMarginSeconds * mInRate;
    const double canGive = std::max(0.0, spare) / mNominal;
    if (double(frames) > canGive) lead = frames - static_cast<uint32_t>(canGive);
  } else if (level > mTarget + double(mLargestArrival) + kBacklogSeconds * mInRate) {
    dropped = dropTo(source, level, mTarget);
    level = mTarget;
  }
  steer(level - mTarget, frames);
  mResampler.setStep(mNominal * (1.0 + mCorrection));
  const std::size_t chans = source.chans;
  if (lead) std::memset(out, 0, std::size_t(lead) * chans * sizeof(float));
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
  }
  return frames;
}

}  // namespace platform::bass::detail
