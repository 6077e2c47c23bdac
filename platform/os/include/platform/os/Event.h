#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <initializer_list>
#include <mutex>

namespace platform::os {

enum class ResetMode {
    Auto,   ///< A wait that succeeds clears the signal: one set() releases one waiter.
    Manual  ///< Stays signalled until reset(): one set() releases every waiter.
};

/// A waitable flag (the Windows event). Any thread may set, reset or wait.
/// set() and reset() never block and never allocate; wait() blocks.
class Event {
public:
    /// Waits given by a timeout: negative means without limit.
    static constexpr std::chrono::milliseconds kInfinite{-1};
    /// Returned by waitAny() when the time ran out.
    static constexpr std::size_t kTimedOut = static_cast<std::size_t>(-1);

    explicit Event(ResetMode mode = ResetMode::Auto, bool signalled = false) noexcept;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    /// No thread may be waiting on it.
    ~Event();

    void set() noexcept;
    void reset() noexcept;
    /// Waits until signalled (an auto-reset event is cleared by the waking).
    void wait() noexcept { waitFor(kInfinite); }
    /// Waits at most the timeout (0 tests without waiting); false when it ran out.
    bool waitFor(std::chrono::milliseconds timeout) noexcept;
    /// The current state, without consuming an auto-reset signal.
    bool isSet() const noexcept;
    ResetMode mode() const noexcept { return mMode; }

    /// At most this many events in one waitAny().
    static constexpr std::size_t kMaxWaitEvents = 64;

    /// Waits until one of the events is signalled and returns its index (the lowest
    /// signalled one; only that one is consumed when auto-reset), or kTimedOut, also
    /// when given no events or more than kMaxWaitEvents. No event may appear twice.
    /// Blocks; allocates nothing.
    static std::size_t waitAny(std::initializer_list<Event*> events,
                               std::chrono::milliseconds timeout = kInfinite) noexcept;

private:
    struct MultiWaiter;
    struct WaitLink;
    bool tryConsumeLocked() noexcept;

    const ResetMode mMode;
    mutable std::mutex mMutex;
    std::condition_variable mChanged;
    bool mSignalled;
    // Threads in waitAny() that include this event; an intrusive list of links on
    // the waiters' stacks, so registering allocates nothing. Guarded by mMutex.
    WaitLink* mWaiters = nullptr;
};

} // namespace platform::os
