#include <platform/os/Thread.h>

#include <algorithm>
#include <cstring>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::os {

namespace {

// Nice values per level below real time; raising above 0 needs privileges,
// so AboveNormal and Highest fall back to normal when refused.
int niceFor(ThreadPriority priority) noexcept
{
    switch (priority) {
    case ThreadPriority::Idle: return 19;
    case ThreadPriority::Lowest: return 10;
    case ThreadPriority::BelowNormal: return 5;
    case ThreadPriority::Normal: return 0;
    case ThreadPriority::AboveNormal: return -5;
    case ThreadPriority::Highest: return -10;
    case ThreadPriority::TimeCritical: return -15;
    }
    return 0;
}

} // namespace

bool setCurrentThreadPriority(ThreadPriority priority) noexcept
{
    const pthread_t self = pthread_self();
    if (priority == ThreadPriority::TimeCritical) {
        sched_param param{};
        // Below the top of the range: leave room for the audio server's own threads.
        param.sched_priority = std::max(sched_get_priority_min(SCHED_FIFO), sched_get_priority_max(SCHED_FIFO) - 10);
        if (pthread_setschedparam(self, SCHED_FIFO, &param) == 0)
            return true;
    } else {
        // Leaving real time first, in case the thread had been raised before.
        sched_param param{};
        param.sched_priority = 0;
        pthread_setschedparam(self, SCHED_OTHER, &param);
    }
    // On Linux the nice value is per thread when addressed by thread id.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    return setpriority(PRIO_PROCESS, tid, niceFor(priority)) == 0;
}

void setCurrentThreadName(std::string_view name) noexcept
{
    if (name.empty())
        return;
    char shortName[16] = {};
    std::memcpy(shortName, name.data(), std::min<std::size_t>(name.size(), sizeof shortName - 1));
    pthread_setname_np(pthread_self(), shortName);
}

std::uint64_t currentThreadSchedule() noexcept
{
    int policy = SCHED_OTHER;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0) {
        policy = SCHED_OTHER;
        param.sched_priority = 0;
    }
    // Bit 63 marks a word that was read, so a normal thread is not 0.
    return std::uint64_t(1) << 63 | std::uint64_t(std::uint32_t(policy) & 0x7FFFFFFFu) << 32 |
           std::uint32_t(param.sched_priority);
}

bool setCurrentThreadSchedule(std::uint64_t schedule) noexcept
{
    sched_param param{};
    param.sched_priority = int(std::uint32_t(schedule));
    return pthread_setschedparam(pthread_self(), int((schedule >> 32) & 0x7FFFFFFFu), &param) == 0;
}

} // namespace platform::os
