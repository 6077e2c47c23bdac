#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform::os {

namespace detail {
struct QueueState;
}

/// One message: a number and two parameters, as a window message carries them.
struct Message {
    std::uint32_t message = 0;
    std::uint64_t wParam = 0;
    std::int64_t lParam = 0;
};

/// Runs on the queue's thread; its result is what send() returns.
using MessageHandler = std::function<std::int64_t(const Message&)>;

/// Message number of timer ticks; wParam is the timer id.
inline constexpr std::uint32_t kTimerMessage = 0x0113;

/// Where messages go: one handler of one queue (the hidden window of Windows).
/// A copyable handle that any thread may keep and use, also after the handler
/// was removed or the queue destroyed: then every call fails and nothing runs.
class MessageTarget {
public:
    MessageTarget() = default;

    /// Queues the message for the handler and wakes the queue's thread.
    /// Any thread; never waits for the handler; takes the queue's lock briefly
    /// and allocates (not for an audio thread). False when the target is gone.
    bool post(std::uint32_t message, std::uint64_t wParam = 0, std::int64_t lParam = 0) const;

    /// Runs the handler on the queue's thread and returns its result. On that
    /// thread itself the handler is called directly. From another thread it
    /// blocks until the handler has run, the timeout ran out (negative: no limit),
    /// the handler is removed or the queue is closed; those give nothing, and a
    /// message not yet started is then withdrawn. While it waits, a thread that
    /// owns a queue runs the messages sent (not posted, nor timers) to that queue,
    /// so two threads sending to each other both progress. Never call it without a
    /// timeout from a thread that the queue's thread is joining. Allocates.
    std::optional<std::int64_t> send(std::uint32_t message, std::uint64_t wParam = 0,
                                     std::int64_t lParam = 0,
                                     std::chrono::milliseconds timeout = std::chrono::milliseconds(-1)) const;

    /// True while the handler is registered and its queue open (may change at once).
    bool isAlive() const;
    std::uint32_t id() const noexcept { return mId; }
    explicit operator bool() const noexcept { return mId != 0; }
    friend bool operator==(const MessageTarget& a, const MessageTarget& b) noexcept
    {
        return a.mState == b.mState && a.mId == b.mId;
    }

private:
    friend class MessageQueue;
    MessageTarget(std::shared_ptr<detail::QueueState> state, std::uint32_t id) noexcept
        : mState(std::move(state)), mId(id) {}

    std::shared_ptr<detail::QueueState> mState;
    std::uint32_t mId = 0;
};

/// A thread's message queue: handlers registered by target, messages posted or
/// sent to them from any thread, timers, and a pump that runs them on the thread
/// that made the queue (its owner), in arrival order.
///
/// Waking: posting signals an eventfd and a due timer fires a timerfd; pollFd()
/// is readable whenever pump() has work, so a thread's loop may multiplex the
/// queue with other descriptors (an X connection) and call pump(0) when it wakes.
///
/// Teardown: close() or the destructor discard queued messages unrun, fail the
/// waiting senders and make every target dead. removeHandler() withdraws that
/// handler's queued messages and timers; after it returns the handler never runs
/// again. A removed handler is destroyed by the thread that removes it, or, when
/// it is running then, on the owner thread as its call returns; the destructor
/// destroys the rest.
class MessageQueue {
public:
    static constexpr std::chrono::milliseconds kInfinite{-1};

    /// Binds the queue to the calling thread. If the system has no descriptors
    /// left the queue is closed at once (isOpen() false). Allocates.
    MessageQueue();
    /// Owner thread (also from inside one of its handlers). close(), then frees
    /// the handlers and the descriptors.
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    /// The first open queue made on the calling thread, or nullptr.
    static MessageQueue* current() noexcept;

    /// Registers a handler. Any thread; allocates. An empty target when closed.
    MessageTarget addHandler(MessageHandler handler);
    /// Unregisters the handler, withdraws its queued messages (their senders get
    /// nothing) and stops its timers. Any thread. When the handler is running on
    /// the owner thread and this is another thread, waits until that call returns,
    /// so the handler must not wait for this thread. From inside the handler itself
    /// the running call finishes normally. False when it was not registered.
    bool removeHandler(const MessageTarget& target);

    /// Starts a timer that delivers kTimerMessage (wParam = id) to the target
    /// every interval (at least 1 ms), or once when repeat is false. Ticks do not
    /// pile up: a late pump delivers one tick and the next is due an interval later.
    /// Any thread. Returns the timer id (never 0), or 0 when the target is not of
    /// this queue or gone.
    std::uint32_t startTimer(const MessageTarget& target, std::chrono::milliseconds interval,
                             bool repeat = true);
    /// Stops a timer; after it returns the timer delivers no more ticks (also one
    /// that is due). Any thread. False when there is no such timer.
    bool stopTimer(std::uint32_t timerId);

    /// Owner thread. Waits up to the timeout (0: not at all; negative: no limit)
    /// until there is work, then runs the messages queued at that moment and the
    /// due timers. Returns how many handler calls it made; 0 on timeout, when
    /// closed, or when called from another thread. Handlers may post, send,
    /// start timers, add and remove handlers, and pump (nested) themselves.
    std::size_t pump(std::chrono::milliseconds timeout = std::chrono::milliseconds(0));
    /// The same, but stops right after the first handler call that leaves
    /// stopAfter() true (asked outside the queue's lock, so it may post): the
    /// rest of the batch and the due timers stay queued for the next pump, and
    /// pollFd() stays readable. A nested loop whose end a handler decided
    /// returns without running what came after that handler.
    std::size_t pump(std::chrono::milliseconds timeout, const std::function<bool()>& stopAfter);

    /// Readable while there is work for pump(). Owned by the queue; poll it only.
    /// -1 once closed: a loop stops polling it then.
    int pollFd() const noexcept;
    /// Messages queued and not yet run (a snapshot). Any thread.
    std::size_t pendingCount() const;

    /// Discards queued messages unrun, fails waiting senders, stops timers and
    /// refuses everything afterwards; a pump waiting on the owner returns 0.
    /// Handlers stay until the destructor, but none runs again. Any thread. Call
    /// it before joining threads that may send to this queue.
    void close();
    bool isOpen() const;

private:
    friend class MessageTarget;
    std::shared_ptr<detail::QueueState> mState;
};

} // namespace platform::os
