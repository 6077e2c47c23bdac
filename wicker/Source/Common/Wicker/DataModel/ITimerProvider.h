#pragma once

#include <cstdint>

#include "Wicker/Core/ICommand.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::DataModel {

/// What time-driven data-model objects need of their model's timers: the
/// system's periodic timers, run on the model's thread.
using ITimerProvider = System::ITimerProvider;

/// A monotonic tick counter: the clock seam of the stopwatches.
class IClock {
public:
  virtual std::int64_t GetTicks() const = 0;
  /// Ticks per second; above 0.
  virtual std::int64_t GetFrequency() const = 0;
  virtual ~IClock() = default;
};

/// The process's steady clock in nanoseconds.
const IClock& GetSteadyClock();

/// Measures the time since Restart on an IClock (not owned; the steady clock
/// when none is given). Starts stopped with zero elapsed.
class CStopwatch {
public:
  explicit CStopwatch(const IClock* clock = nullptr) : mClock(clock != nullptr ? clock : &GetSteadyClock()) {}
  void Restart() {
    mStart = mClock->GetTicks();
    mRunning = true;
  }
  void Stop() {
    if (mRunning)
      mStop = mClock->GetTicks();
    mRunning = false;
  }
  bool IsRunning() const { return mRunning; }
  /// Never below 0.
  std::int64_t GetElapsedTicks() const {
    const std::int64_t end = mRunning ? mClock->GetTicks() : mStop;
    const std::int64_t elapsed = end - mStart;
    return elapsed < 0 ? 0 : elapsed;
  }
  std::int64_t GetFrequency() const { return mClock->GetFrequency(); }

private:
  const IClock* mClock;
  std::int64_t mStart = 0;
  std::int64_t mStop = 0;
  bool mRunning = false;
};

} // namespace Wicker::DataModel
