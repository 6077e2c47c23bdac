#pragma once
// The one hand-driven timer provider of the Wicker tests, and a clock the
// test sets: timers fire only when the test calls Tick, so timed behaviour is
// tested without waiting.

#include "Wicker/DataModel/ITimerProvider.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace Wicker::Testing {

/// Milliseconds that move only when the test moves them.
class CManualClock : public DataModel::IClock {
public:
  std::int64_t GetTicks() const override { return now; }
  std::int64_t GetFrequency() const override { return 1000; }
  std::int64_t now = 0;
};

/// Keeps the running timers in start order. Starting a running command
/// again changes its period (one timer per command, as the system's
/// providers do); stopping deletes the command when asked.
class CManualTimers : public System::ITimerProvider {
public:
  bool StartTimer(int periodMs, Core::ICommand* command) override {
    ++starts;
    lastPeriod = periodMs;
    const auto it = Find(command);
    if (it != timers.end())
      it->first = periodMs;
    else
      timers.emplace_back(periodMs, command);
    return true;
  }
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override {
    ++stops;
    const auto it = Find(command);
    const bool found = it != timers.end();
    if (found)
      timers.erase(it);
    if (deleteCommand) {
      delete command;
      ++deleted;
    }
    return found;
  }
  /// Fires every running timer once (a timer stopped by another during the
  /// round still fires: the round is taken before it starts).
  void Tick() {
    const auto running = timers;
    for (const auto& t : running)
      t.second->Execute();
  }
  /// Advances the clock by ms, then fires every running timer once.
  void Tick(CManualClock& clock, std::int64_t ms) {
    clock.now += ms;
    Tick();
  }
  /// The period of the last started running timer, -1 when none runs.
  int Period() const { return timers.empty() ? -1 : timers.back().first; }
  /// The last started running command, or null.
  Core::ICommand* Last() const { return timers.empty() ? nullptr : timers.back().second; }

  std::vector<std::pair<int, Core::ICommand*>> timers; ///< (period, command)
  int starts = 0;
  int stops = 0;
  int deleted = 0;
  int lastPeriod = -1;

private:
  std::vector<std::pair<int, Core::ICommand*>>::iterator Find(Core::ICommand* command) {
    return std::find_if(timers.begin(), timers.end(), [&](const auto& t) { return t.second == command; });
  }
};

} // namespace Wicker::Testing
