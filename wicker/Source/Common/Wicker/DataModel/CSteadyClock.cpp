/*
 * Supplies one shared monotonic clock in nanosecond ticks; only differences carry meaning, so
 * 1500000000 ticks apart, divided by the frequency, is 1.5 seconds.
 */
#include <chrono>

#include "Wicker/DataModel/ITimerProvider.h"

namespace Wicker::DataModel {

namespace {
class CSteadyClock : public IClock {
public:
  std::int64_t GetTicks() const override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::int64_t GetFrequency() const override { return 1000000000; }
};
} // namespace

const IClock& GetSteadyClock() {
  static const CSteadyClock clock;
  return clock;
}

} // namespace Wicker::DataModel
