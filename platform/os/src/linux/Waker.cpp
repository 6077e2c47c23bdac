/*
 * Blocks a thread in wait() until signal() raises an eventfd counter or the monotonic timer set by
 * arm() expires. One epoll descriptor watches both sources, so a single poll() covers either.
 * Readiness lasts until clear() drains the two, so a signal sent before wait() still ends it at
 * once. After a failed construction the descriptors are -1 and the other methods return without
 * effect.
 */
#include "detail/Waker.h"

#include <cerrno>
#include <initializer_list>
#include <cstdint>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform::os::detail {

Waker::Waker() noexcept
{
    mEventFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    mTimerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    const int pollFd = epoll_create1(EPOLL_CLOEXEC);
    if (mEventFd < 0 || mTimerFd < 0 || pollFd < 0) {
        if (pollFd >= 0)
            ::close(pollFd);
        close();
        return;
    }
    epoll_event event{};
    event.events = EPOLLIN; // level-triggered: readable until clear()
    event.data.fd = mEventFd;
    bool ok = epoll_ctl(pollFd, EPOLL_CTL_ADD, mEventFd, &event) == 0;
    event.data.fd = mTimerFd;
    ok = ok && epoll_ctl(pollFd, EPOLL_CTL_ADD, mTimerFd, &event) == 0;
    if (!ok) {
        ::close(pollFd);
        close();
        return;
    }
    // Stored last, once both sources are registered, so wait() polls either a complete set or
    // nothing.
    mPollFd = pollFd;
}

Waker::~Waker() { close(); }

void Waker::close() noexcept
{
    std::lock_guard lock(mMutex);
    for (int* fd : {&mPollFd, &mTimerFd, &mEventFd}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
}

void Waker::signal() noexcept
{
    std::lock_guard lock(mMutex);
    if (mEventFd < 0)
        return;
    const std::uint64_t one = 1;
    // EAGAIN only when the counter is near overflow, and then it is raised anyway.
    while (write(mEventFd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void Waker::arm(std::int64_t deadlineNs) noexcept
{
    std::lock_guard lock(mMutex);
    if (mTimerFd < 0)
        return;
    itimerspec spec{};
    // A negative deadline leaves spec zero, which disarms the timer. 2'500'000'000 becomes 2 s and
    // 500'000'000 ns, an absolute time on the monotonic clock.
    if (deadlineNs >= 0) {
        // A zero it_value would disarm; the earliest real deadline is 1 ns.
        const std::int64_t at = deadlineNs > 0 ? deadlineNs : 1;
        spec.it_value.tv_sec = static_cast<time_t>(at / 1'000'000'000);
        spec.it_value.tv_nsec = static_cast<long>(at % 1'000'000'000);
    }
    timerfd_settime(mTimerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

bool Waker::wait(int timeoutMs) noexcept
{
    if (mPollFd < 0)
        return false;
    pollfd p{mPollFd, POLLIN, 0};
    for (;;) {
        const int n = poll(&p, 1, timeoutMs < 0 ? -1 : timeoutMs);
        if (n >= 0)
            return n > 0;
        if (errno != EINTR)
            return false;
    }
}

void Waker::clear() noexcept
{
    // Both descriptors are non-blocking: with nothing pending the read fails with EAGAIN and the
    // loop ends. One read resets the eventfd counter, however many signals were added to it.
    std::uint64_t count = 0;
    if (mEventFd >= 0)
        while (read(mEventFd, &count, sizeof count) < 0 && errno == EINTR) {
        }
    if (mTimerFd >= 0)
        while (read(mTimerFd, &count, sizeof count) < 0 && errno == EINTR) {
        }
}

} // namespace platform::os::detail
