#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include <platform/os/Event.h>

namespace platform::os {

/// Scheduling wish for a thread. Best effort: a level the process may not take
/// (real-time without the privilege) leaves the thread at normal priority.
enum class ThreadPriority {
    Idle,
    Lowest,
    BelowNormal,
    Normal,
    AboveNormal,
    Highest,
    TimeCritical  ///< SCHED_FIFO when permitted (audio and device threads).
};

/// Applies a priority to the calling thread; false when the system refused it.
/// Never blocks; no allocation.
bool setCurrentThreadPriority(ThreadPriority priority) noexcept;

/// Names the calling thread for debuggers and `top` (the system keeps its
/// first 15 bytes; an empty name changes nothing). Best effort.
void setCurrentThreadName(std::string_view name) noexcept;

/// The calling thread's scheduling (policy and real-time priority) as one
/// word that another thread can adopt with `setCurrentThreadSchedule`: never
/// 0, so 0 can stand for "none read yet". No allocation, never blocks.
std::uint64_t currentThreadSchedule() noexcept;

/// Gives the calling thread the scheduling `currentThreadSchedule` read on
/// another one; false when the system refused it (then nothing changed).
bool setCurrentThreadSchedule(std::uint64_t schedule) noexcept;

/// A named thread with a stop event. The body runs once per start() and is asked
/// to finish through the stop event (manual-reset, so a body sees it whenever it
/// looks): it should wait on stopEvent() or test stopRequested() and return.
///
/// start(), stop() and join() belong to the owning thread (the one that made
/// the object); stopRequested() and stopEvent() are for the body. Destroying the
/// object stops it.
class Thread {
public:
    /// The name shows in debuggers and `top` (the system keeps its first 15 bytes).
    explicit Thread(std::string name = {});
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    /// Starts the body on a new thread. False, with nothing started, when a
    /// previous run has not been joined or the system cannot create a thread.
    /// Clears the stop event first so that a restarted body runs. Allocates.
    bool start(std::function<void()> body, ThreadPriority priority = ThreadPriority::Normal);
    /// Signals the stop event; never blocks.
    void requestStop() noexcept { mStop.set(); }
    /// requestStop() then join(). Nothing when not started.
    void stop() noexcept;
    /// Waits without limit for the body to return. Nothing when not started.
    /// Must not be called from the body.
    void join() noexcept;

    /// Started and not yet joined (the body may already have returned).
    bool isRunning() const noexcept { return mThread.joinable(); }
    bool stopRequested() const noexcept { return mStop.isSet(); }
    Event& stopEvent() noexcept { return mStop; }
    const std::string& name() const noexcept { return mName; }
    /// The running thread's id; a default id when not started.
    std::thread::id id() const noexcept { return mThread.get_id(); }

private:
    std::string mName;
    Event mStop{ResetMode::Manual};
    std::thread mThread;
};

} // namespace platform::os
