/*
 * Pairs the processor's time stamp counter with performanceCounter() to learn how many nanoseconds
 * one tick lasts. The first accepted pair in reanchor() becomes the base; a later one at least 50
 * ms on gives the scale and the anchor. Once a scale exists, each accepted pair is first checked
 * against the anchor's prediction, and a miss of more than 1 ms leaves the clock alone in use. On
 * other processors than x86-64 every reading comes from the clock.
 */
#include <platform/os/Clock.h>
#include <platform/os/FastCounter.h>

#include <cstdio>
#include <cstring>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace platform::os {

namespace {

#if defined(__x86_64__)
constexpr std::int64_t kCalibrationNs = 50'000'000;
constexpr std::int64_t kAnchorNs = 1'000'000'000;
constexpr std::int64_t kToleranceNs = 1'000'000;
// A paired reading whose two counter reads lie further apart than this was
// interrupted and says nothing exact.
constexpr std::uint64_t kPairTicks = 20'000;
constexpr int kPairTries = 4;

bool invariantCounter() noexcept
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    // Leaf 0x80000000 reports the highest extended leaf, so the one asked next is known to exist.
    // There, bit 8 of EDX marks a counter whose rate stays constant.
    if (__get_cpuid(0x80000000u, &a, &b, &c, &d) == 0 || a < 0x80000007u)
        return false;
    if (__get_cpuid(0x80000007u, &a, &b, &c, &d) == 0)
        return false;
    return (d & (1u << 8)) != 0;
}

bool kernelClockOnCounter() noexcept
{
    std::FILE* file = std::fopen("/sys/devices/system/clocksource/clocksource0/current_clocksource", "r");
    if (file == nullptr)
        return false;
    char name[32] = {};
    const bool read = std::fgets(name, sizeof name, file) != nullptr;
    std::fclose(file);
    // fgets keeps the line end, so the name is compared with it.
    return read && std::strcmp(name, "tsc\n") == 0;
}
#endif

} // namespace

bool processorCounterIsClock() noexcept
{
#if defined(__x86_64__)
    // Evaluated once per process; later calls cost no cpuid and no file access.
    static const bool usable = invariantCounter() && kernelClockOnCounter();
    return usable;
#else
    return false;
#endif
}

FastCounter::FastCounter() noexcept : FastCounter(true) {}

FastCounter::FastCounter(bool useProcessorCounter) noexcept : mUsable(useProcessorCounter && processorCounterIsClock())
{
}

std::int64_t FastCounter::reanchor() noexcept
{
#if defined(__x86_64__)
    if (mUsable) {
        // The clock read between two counter reads; the counter's value at
        // the clock's instant is their midpoint.
        for (int attempt = 0; attempt < kPairTries; ++attempt) {
            const std::uint64_t before = __builtin_ia32_rdtsc();
            const std::int64_t ns = performanceCounter();
            const std::uint64_t after = __builtin_ia32_rdtsc();
            // When every try is rejected, the loop ends with base, scale and anchor untouched and
            // the plain clock answers.
            if (after < before || after - before > kPairTicks)
                continue;
            const std::uint64_t ticks = before + (after - before) / 2;
            if (mScale > 0.0) {
                const double predicted =
                    static_cast<double>(mAnchorNs) + static_cast<double>(ticks - mAnchorTicks) * mScale;
                const double error = predicted - static_cast<double>(ns);
                if (ticks < mAnchorTicks || error > kToleranceNs || error < -kToleranceNs) {
                    // Not the clock after all (a core out of step, a changed
                    // rate): the clock alone from now on.
                    mUsable = false;
                    mScale = 0.0;
                    return keep(ns);
                }
            }
            if (!mHasBase) {
                mBaseTicks = ticks;
                mBaseNs = ns;
                mHasBase = true;
            } else if (ns - mBaseNs >= kCalibrationNs && ticks > mBaseTicks) {
                // For example, 100,000,000 ns over 300,000,000 ticks gives about 0.333 ns per
                // tick. The base then moves here, so the next scale covers a fresh interval.
                mScale = static_cast<double>(ns - mBaseNs) / static_cast<double>(ticks - mBaseTicks);
                mBaseTicks = ticks;
                mBaseNs = ns;
            }
            if (mScale > 0.0) {
                mAnchorTicks = ticks;
                mAnchorNs = ns;
                // One second in ticks: about 3,000,000,000 at 0.333 ns each.
                mAnchorSpan = static_cast<std::uint64_t>(static_cast<double>(kAnchorNs) / mScale);
            }
            return keep(ns);
        }
    }
#endif
    return keep(performanceCounter());
}

} // namespace platform::os
