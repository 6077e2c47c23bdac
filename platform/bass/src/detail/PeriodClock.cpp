// Absolute-deadline pacing on the monotonic clock (std::chrono::steady_clock is
// CLOCK_MONOTONIC on Linux).
#include "detail/DeviceDriver.h"

#include <chrono>
#include <thread>

namespace platform::bass::detail {
namespace {
int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

PeriodClock::PeriodClock(uint32_t rate, uint32_t periodFrames)
    : mRate(rate ? rate : 1),
      mPeriodFrames(periodFrames ? periodFrames : 1),
      mPeriodNs(static_cast<int64_t>(1'000'000'000LL * mPeriodFrames / mRate)) {
  if (mPeriodNs < 1) mPeriodNs = 1;
  restart();
}

void PeriodClock::restart() { mNextDeadlineNs = nowNs() + mPeriodNs; }

bool PeriodClock::waitNextPeriod(const std::atomic<bool>* stopFlag) {
  if (stopFlag && stopFlag->load(std::memory_order_acquire)) return false;
  const int64_t now = nowNs();
  if (now < mNextDeadlineNs) {
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::nanoseconds(mNextDeadlineNs)));
    mNextDeadlineNs += mPeriodNs;
  } else if (now - mNextDeadlineNs > mPeriodNs) {
    // More than a period late (a stall, a debugger): resynchronise rather than
    // run a burst of back-to-back periods.
    mNextDeadlineNs = now + mPeriodNs;
  } else {
    mNextDeadlineNs += mPeriodNs;
  }
  return !(stopFlag && stopFlag->load(std::memory_order_acquire));
}

}  // namespace platform::bass::detail
