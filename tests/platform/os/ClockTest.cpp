/*
 * Checks that the performance counter and the tick count read one monotonic clock in two units,
 * nanoseconds and milliseconds, and that at least one processor is reported.
 */
#include <platform/os/Clock.h>

#include <gtest/gtest.h>

namespace platform::os {
namespace {

TEST(Clock, FrequencyIsNanoseconds)
{
    static_assert(performanceFrequency() == 1'000'000'000);
}

TEST(Clock, CountersNeverGoBack)
{
    std::int64_t lastCounter = performanceCounter();
    std::uint64_t lastTick = tickCount();
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t counter = performanceCounter();
        const std::uint64_t tick = tickCount();
        ASSERT_GE(counter, lastCounter);
        ASSERT_GE(tick, lastTick);
        lastCounter = counter;
        lastTick = tick;
    }
}

TEST(Clock, TicksAreMillisecondsOfTheSameClock)
{
    for (int i = 0; i < 1000; ++i) {
        const std::int64_t before = performanceCounter();
        const std::uint64_t tick = tickCount();
        const std::int64_t after = performanceCounter();
        // The tick must be rounded down like these divisions. With both counter reads at 5'999'999
        // ns the bounds are 5 and 5, so a tick rounded up to 6 would fail.
        ASSERT_GE(tick, static_cast<std::uint64_t>(before / 1'000'000));
        ASSERT_LE(tick, static_cast<std::uint64_t>(after / 1'000'000));
    }
}

TEST(Clock, AtLeastOneProcessor)
{
    EXPECT_GE(processorCount(), 1u);
}

} // namespace
} // namespace platform::os
