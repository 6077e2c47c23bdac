#pragma once

#include <cstdint>
#include <mutex>

namespace platform::os::detail {

/// The descriptors behind a message queue: an eventfd raised by posts and a
/// timerfd armed for the earliest timer, both watched by one epoll descriptor
/// that a loop may poll. signal(), arm() and close() may be called from any
/// thread (a small leaf lock keeps a closed descriptor from being written);
/// wait() and clear() only by the queue's owner. No allocation.
class Waker {
public:
    Waker() noexcept;
    ~Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

    bool isValid() const noexcept { return mPollFd >= 0; }
    /// Readable while raised or a timer is due.
    int fd() const noexcept { return mPollFd; }
    /// Raises the descriptor until the next clear().
    void signal() noexcept;
    /// Arms the timer for a monotonic deadline in nanoseconds; negative disarms.
    /// A deadline in the past fires at once.
    void arm(std::int64_t deadlineNs) noexcept;
    /// Blocks until readable or the timeout in milliseconds ran out (negative: no limit).
    bool wait(int timeoutMs) noexcept;
    /// Lowers the raised and fired state.
    void clear() noexcept;
    /// Closes the descriptors; every later call does nothing.
    void close() noexcept;

private:
    std::mutex mMutex; // leaf: never held while taking another lock
    int mEventFd = -1;
    int mTimerFd = -1;
    int mPollFd = -1;
};

} // namespace platform::os::detail
