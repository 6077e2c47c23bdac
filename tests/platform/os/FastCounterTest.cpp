#include <platform/os/Clock.h>
#include <platform/os/FastCounter.h>

#include <gtest/gtest.h>

namespace platform::os {
namespace {

// What the counter promises at most between anchors.
constexpr std::int64_t kToleranceNs = 1'000'000;

class FastCounterModes : public ::testing::TestWithParam<bool> {};

// Read back to back with the clock for a little over a second, so that the
// calibration, the scaled reads and one new anchor all happen: every read
// lies between the clock's readings around it (within the tolerance) and
// none goes back.
TEST_P(FastCounterModes, FollowsTheMonotonicClockAndNeverGoesBack)
{
    FastCounter counter(GetParam());
    const std::int64_t start = performanceCounter();
    std::int64_t last = 0;
    std::int64_t reads = 0;
    for (std::int64_t now = start; now - start < 1'200'000'000; ++reads) {
        const std::int64_t before = performanceCounter();
        const std::int64_t value = counter.now();
        now = performanceCounter();
        ASSERT_GE(value, last) << "read " << reads;
        ASSERT_GE(value, before - kToleranceNs) << "read " << reads;
        ASSERT_LE(value, now + kToleranceNs) << "read " << reads;
        last = value;
    }
    EXPECT_GT(reads, 1000);
    // On a machine whose clock runs on the time-stamp counter, the counter
    // was kept through the new anchor.
    EXPECT_EQ(counter.usesProcessorCounter(), GetParam() && processorCounterIsClock());
}

INSTANTIATE_TEST_SUITE_P(Counter, FastCounterModes, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ProcessorCounter" : "ClockOnly";
                         });

} // namespace
} // namespace platform::os
