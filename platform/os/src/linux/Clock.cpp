#include <platform/os/Clock.h>

#include <time.h>
#include <unistd.h>

namespace platform::os {

std::int64_t performanceCounter() noexcept
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::uint64_t tickCount() noexcept
{
    return static_cast<std::uint64_t>(performanceCounter() / 1'000'000);
}

unsigned processorCount() noexcept
{
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1u;
}

} // namespace platform::os
