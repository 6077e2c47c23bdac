#pragma once

#include <cstdint>

namespace Wicker::System {

/// A stopwatch on the performance counter (nanosecond ticks of the monotonic
/// clock), corrected by the counter's measured read overhead. A new watch
/// reads 0. Not shared between threads without a lock.
class CPreciseCPUWatch {
public:
  CPreciseCPUWatch();
  virtual ~CPreciseCPUWatch() = default;

  static std::int64_t Now();
  std::int64_t GetFrequency() const { return mFrequency; }
  /// Ticks since the restart (up to the stop when stopped), never below 0.
  std::int64_t GetElapsedTicks() const;
  double GetElapsedMilliseconds() const { return GetElapsedTicks() * 1000.0 / static_cast<double>(mFrequency); }
  void Restart();
  /// Stops with the elapsed time at 0 until the next restart.
  void StopAtZero();
  bool IsRunning() const { return mRunning; }

private:
  std::int64_t mStart = 0;
  std::int64_t mStop;
  bool mRunning = false;
  std::int64_t mFrequency;
  std::int64_t mOverhead;
};

} // namespace Wicker::System
