#pragma once

// A timer provider that fires only when the test says so, and a clock the
// test sets, in milliseconds.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "Wicker/DataModel/ITimerProvider.h"

namespace Wicker::DataModel::Testing {

class CManualClock : public IClock {
public:
  std::int64_t GetTicks() const override { return now; }
  std::int64_t GetFrequency() const override { return 1000; }
  std::int64_t now = 0;
};

class CManualTimer : public ITimerProvider {
public:
  bool StartTimer(int periodMs, Core::ICommand* command) override {
    ++starts;
    lastPeriod = periodMs;
    timers.emplace_back(periodMs, command);
    return true;
  }
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override {
    ++stops;
    const auto end = std::remove_if(timers.begin(), timers.end(), [&](const auto& t) { return t.second == command; });
    const bool found = end != timers.end();
    timers.erase(end, timers.end());
    if (deleteCommand)
      delete command;
    return found;
  }
  /// Advances the clock by ms and fires every running timer once.
  void Tick(CManualClock& clock, std::int64_t ms) {
    clock.now += ms;
    const auto running = timers;
    for (const auto& t : running)
      t.second->Execute();
  }
  std::vector<std::pair<int, Core::ICommand*>> timers;
  int starts = 0;
  int stops = 0;
  int lastPeriod = -1;
};

} // namespace Wicker::DataModel::Testing
