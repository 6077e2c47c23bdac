/*
 * Measures elapsed counter ticks less the cost of one counter read, which the constructor samples
 * with two back-to-back reads.
 */
#include "Wicker/System/CPreciseCPUWatch.h"

#include <platform/os/Clock.h>

namespace Wicker::System {

std::int64_t CPreciseCPUWatch::Now() { return platform::os::performanceCounter(); }

CPreciseCPUWatch::CPreciseCPUWatch() : mFrequency(platform::os::performanceFrequency()) {
  const std::int64_t first = Now();
  const std::int64_t second = Now();
  mOverhead = second - first;
  mStop = mOverhead;
}

std::int64_t CPreciseCPUWatch::GetElapsedTicks() const {
  const std::int64_t end = mRunning ? Now() : mStop;
  const std::int64_t elapsed = end - mOverhead - mStart;
  return elapsed > 0 ? elapsed : 0;
}

void CPreciseCPUWatch::Restart() {
  mStart = Now();
  mRunning = true;
}

void CPreciseCPUWatch::StopAtZero() {
  mStop = Now();
  mStart = mStop;
  // With a read at 500 and an overhead of 20, mStop becomes 520 and GetElapsedTicks gives 520 - 20
  // - 500 = 0.
  mStop += mOverhead;
  mRunning = false;
}

} // namespace Wicker::System
