#include <platform/os/Event.h>

namespace platform::os {

// A thread inside waitAny(): set() of any of its events raises `woken` and
// notifies it. Lock order: an event's mutex, then a waiter's.
struct Event::MultiWaiter {
    std::mutex mutex;
    std::condition_variable changed;
    bool woken = false;
};

struct Event::WaitLink {
    MultiWaiter* waiter = nullptr;
    WaitLink* next = nullptr;
};

namespace {

using Clock = std::chrono::steady_clock;

// Timeouts beyond a year count as no limit, so the sum cannot overflow.
Clock::time_point deadlineFor(std::chrono::milliseconds timeout)
{
    constexpr std::chrono::milliseconds kYear = std::chrono::hours(24 * 365);
    return timeout < std::chrono::milliseconds::zero() || timeout > kYear ? Clock::time_point::max()
                                                                          : Clock::now() + timeout;
}

} // namespace

Event::Event(ResetMode mode, bool signalled) noexcept : mMode(mode), mSignalled(signalled) {}

Event::~Event() = default;

void Event::set() noexcept
{
    std::lock_guard lock(mMutex);
    mSignalled = true;
    // An auto-reset event releases one waiter, but wake them all: the ones that
    // lose the race to consume the signal simply wait again.
    mChanged.notify_all();
    for (WaitLink* link = mWaiters; link != nullptr; link = link->next) {
        std::lock_guard waiterLock(link->waiter->mutex);
        link->waiter->woken = true;
        link->waiter->changed.notify_one();
    }
}

void Event::reset() noexcept
{
    std::lock_guard lock(mMutex);
    mSignalled = false;
}

bool Event::isSet() const noexcept
{
    std::lock_guard lock(mMutex);
    return mSignalled;
}

bool Event::tryConsumeLocked() noexcept
{
    if (!mSignalled)
        return false;
    if (mMode == ResetMode::Auto)
        mSignalled = false;
    return true;
}

bool Event::waitFor(std::chrono::milliseconds timeout) noexcept
{
    const auto deadline = deadlineFor(timeout);
    std::unique_lock lock(mMutex);
    while (!tryConsumeLocked()) {
        if (deadline == Clock::time_point::max())
            mChanged.wait(lock);
        else if (mChanged.wait_until(lock, deadline) == std::cv_status::timeout)
            return tryConsumeLocked();
    }
    return true;
}

std::size_t Event::waitAny(std::initializer_list<Event*> events, std::chrono::milliseconds timeout) noexcept
{
    const std::size_t count = events.size();
    if (count == 0 || count > kMaxWaitEvents)
        return kTimedOut;
    const auto deadline = deadlineFor(timeout);
    Event* const* list = events.begin();

    MultiWaiter waiter;
    WaitLink links[kMaxWaitEvents];
    std::size_t registered = 0;
    auto unregister = [&] {
        for (std::size_t i = 0; i < registered; ++i) {
            std::lock_guard lock(list[i]->mMutex);
            for (WaitLink** at = &list[i]->mWaiters; *at != nullptr; at = &(*at)->next) {
                if (*at == &links[i]) {
                    *at = links[i].next;
                    break;
                }
            }
        }
    };

    // Register with each event, testing it under the same lock, so a set()
    // after the test always finds the waiter.
    for (std::size_t i = 0; i < count; ++i) {
        std::lock_guard lock(list[i]->mMutex);
        if (list[i]->tryConsumeLocked()) {
            unregister();
            return i;
        }
        links[i].waiter = &waiter;
        links[i].next = list[i]->mWaiters;
        list[i]->mWaiters = &links[i];
        registered = i + 1;
    }

    for (;;) {
        bool timedOut = false;
        {
            std::unique_lock lock(waiter.mutex);
            while (!waiter.woken && !timedOut) {
                if (deadline == Clock::time_point::max())
                    waiter.changed.wait(lock);
                else
                    timedOut = waiter.changed.wait_until(lock, deadline) == std::cv_status::timeout;
            }
            waiter.woken = false;
        }
        std::size_t found = kTimedOut;
        for (std::size_t i = 0; i < count && found == kTimedOut; ++i) {
            std::lock_guard lock(list[i]->mMutex);
            if (list[i]->tryConsumeLocked())
                found = i;
        }
        if (found != kTimedOut) {
            unregister();
            return found;
        }
        if (timedOut) {
            unregister();
            return kTimedOut;
        }
    }
}

} // namespace platform::os
