#include <platform/os/SimdLevel.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform::os {

namespace {

bool envForcesGeneric() noexcept
{
    for (const char* name : {"LMX_SIMD_FORCE_GENERIC", "WICKER_DSP_FORCE_GENERIC"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && std::strcmp(value, "1") == 0)
            return true;
    }
    return false;
}

SimdLevel startLevel() noexcept
{
    return (cpuSupportsAvx2Fma() && !envForcesGeneric()) ? SimdLevel::Avx2Fma : SimdLevel::Generic;
}

std::atomic<int>& currentLevel() noexcept
{
    static std::atomic<int> level{static_cast<int>(startLevel())};
    return level;
}

} // namespace

bool cpuSupportsAvx2Fma() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    // __builtin_cpu_supports also checks that the OS saves the YMM state.
    static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return supported;
#else
    return false;
#endif
}

SimdLevel simdLevel() noexcept
{
    return static_cast<SimdLevel>(currentLevel().load(std::memory_order_relaxed));
}

void forceSimdLevel(SimdLevel level) noexcept
{
    if (level == SimdLevel::Avx2Fma && !cpuSupportsAvx2Fma())
        level = SimdLevel::Generic;
    currentLevel().store(static_cast<int>(level), std::memory_order_relaxed);
}

void resetSimdLevel() noexcept { currentLevel().store(static_cast<int>(startLevel()), std::memory_order_relaxed); }

} // namespace platform::os
