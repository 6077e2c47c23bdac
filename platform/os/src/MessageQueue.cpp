#include <platform/os/MessageQueue.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <platform/os/Clock.h>

#include "detail/Waker.h"

namespace platform::os {

namespace detail {

struct QueueState;

// Where a sender waits for its result. Shared with the queued message, so
// either side may go first and neither dangles. A sender that owns a queue
// waits on that queue's descriptor (to serve sends to it meanwhile), so
// completion also raises that descriptor.
struct SendSlot {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::optional<std::int64_t> result;
    std::weak_ptr<QueueState> senderQueue;

    // May be called under a queue's lock: it takes only the slot's lock and the
    // sender's waker's leaf lock.
    void complete(std::optional<std::int64_t> value);
};

struct Pending {
    std::uint32_t target = 0;
    Message message;
    std::shared_ptr<SendSlot> slot; // null for posts
};

struct Timer {
    std::uint32_t id = 0;
    std::uint32_t target = 0;
    std::int64_t intervalNs = 0;
    std::int64_t dueNs = 0;
    bool repeat = true;
};

struct QueueState {
    const std::thread::id owner = std::this_thread::get_id();
    mutable std::mutex mutex;
    std::condition_variable handlerReturned;
    bool open = true;
    std::deque<Pending> queue;
    std::unordered_map<std::uint32_t, std::shared_ptr<MessageHandler>> handlers;
    std::vector<Timer> timers;
    // Handlers being called on the owner thread, innermost last (pumps nest).
    std::vector<std::uint32_t> running;
    std::uint32_t lastHandlerId = 0;
    std::uint32_t lastTimerId = 0;
    Waker waker;

    bool isOwner() const noexcept { return std::this_thread::get_id() == owner; }
    bool isOpen() const
    {
        std::lock_guard lock(mutex);
        return open;
    }

    // Ids are not reused while in use, so a stale target never reaches a newer handler.
    std::uint32_t newHandlerId()
    {
        do {
            ++lastHandlerId;
        } while (lastHandlerId == 0 || handlers.count(lastHandlerId) != 0);
        return lastHandlerId;
    }

    std::uint32_t newTimerId()
    {
        auto used = [this](std::uint32_t id) {
            return std::any_of(timers.begin(), timers.end(), [id](const Timer& t) { return t.id == id; });
        };
        do {
            ++lastTimerId;
        } while (lastTimerId == 0 || used(lastTimerId));
        return lastTimerId;
    }

    // Runs the messages sent to this queue, leaving posted ones and timers for
    // pump(). Owner thread, while it waits in a send of its own.
    void serveSent()
    {
        std::unique_lock lock(mutex);
        waker.clear();
        while (open) {
            auto at = std::find_if(queue.begin(), queue.end(), [](const Pending& p) { return p.slot != nullptr; });
            if (at == queue.end())
                break;
            Pending p = std::move(*at);
            queue.erase(at);
            auto it = handlers.find(p.target);
            if (it == handlers.end()) {
                p.slot->complete(std::nullopt);
                continue;
            }
            p.slot->complete(call(lock, p.target, it->second, p.message));
        }
    }

    // After the descriptor was lowered outside pump(): raise it again for what
    // is still queued and re-arm the timers, so a loop polling it misses nothing.
    void restoreWake()
    {
        std::lock_guard lock(mutex);
        if (!open)
            return;
        rearmLocked();
        if (!queue.empty())
            waker.signal();
    }

    void rearmLocked() noexcept
    {
        std::int64_t earliest = -1;
        for (const Timer& t : timers)
            if (earliest < 0 || t.dueNs < earliest)
                earliest = t.dueNs;
        waker.arm(earliest);
    }

    // Calls a handler on the owner thread with the lock released, and restores
    // the bookkeeping even when the handler throws. Lock held on entry and exit.
    std::int64_t call(std::unique_lock<std::mutex>& lock, std::uint32_t target,
                      std::shared_ptr<MessageHandler> handler, const Message& message)
    {
        running.push_back(target);
        lock.unlock();
        struct Restore {
            QueueState& state;
            std::unique_lock<std::mutex>& lock;
            std::shared_ptr<MessageHandler>& handler;
            ~Restore()
            {
                // A handler removed while it ran is freed here, outside the lock,
                // because its captures may post or remove on their way out.
                handler.reset();
                lock.lock();
                auto at = std::find(state.running.rbegin(), state.running.rend(), target);
                state.running.erase(std::next(at).base());
                state.handlerReturned.notify_all();
            }
            std::uint32_t target;
        } restore{*this, lock, handler, target};
        return (*handler)(message);
    }
};

void SendSlot::complete(std::optional<std::int64_t> value)
{
    {
        std::lock_guard lock(mutex);
        if (done)
            return;
        done = true;
        result = value;
        changed.notify_all();
    }
    if (auto sender = senderQueue.lock())
        sender->waker.signal();
}

} // namespace detail

using detail::Pending;
using detail::QueueState;
using detail::SendSlot;

namespace {

thread_local MessageQueue* tCurrentQueue = nullptr;

std::int64_t toNs(std::chrono::milliseconds ms) { return static_cast<std::int64_t>(ms.count()) * 1'000'000; }

} // namespace

// ---- MessageTarget --------------------------------------------------------

bool MessageTarget::post(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) const
{
    if (!mState)
        return false;
    QueueState& s = *mState;
    std::lock_guard lock(s.mutex);
    if (!s.open || s.handlers.count(mId) == 0)
        return false;
    s.queue.push_back(Pending{mId, Message{message, wParam, lParam}, nullptr});
    // Under the lock, so close() cannot close the descriptor in between.
    s.waker.signal();
    return true;
}

std::optional<std::int64_t> MessageTarget::send(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam,
                                                std::chrono::milliseconds timeout) const
{
    if (!mState)
        return std::nullopt;
    QueueState& s = *mState;
    const Message m{message, wParam, lParam};

    if (s.isOwner()) {
        std::unique_lock lock(s.mutex);
        auto it = s.handlers.find(mId);
        if (!s.open || it == s.handlers.end())
            return std::nullopt;
        return s.call(lock, mId, it->second, m);
    }

    using Clock = std::chrono::steady_clock;
    // Timeouts beyond a year count as no limit, so the sum cannot overflow.
    constexpr std::chrono::milliseconds kYear = std::chrono::hours(24 * 365);
    const auto deadline = timeout < std::chrono::milliseconds::zero() || timeout > kYear ? Clock::time_point::max()
                                                                                        : Clock::now() + timeout;

    // The calling thread's own queue, served while waiting.
    std::shared_ptr<QueueState> own;
    if (MessageQueue* current = MessageQueue::current(); current != nullptr && current->mState != mState)
        own = current->mState;

    auto slot = std::make_shared<SendSlot>();
    slot->senderQueue = own;
    {
        std::lock_guard lock(s.mutex);
        if (!s.open || s.handlers.count(mId) == 0)
            return std::nullopt;
        s.queue.push_back(Pending{mId, m, slot});
        s.waker.signal();
    }

    auto finished = [&] {
        std::lock_guard lock(slot->mutex);
        return slot->done;
    };
    if (own) {
        bool served = false;
        while (!finished() && own->isOpen() && Clock::now() < deadline) {
            own->serveSent();
            served = true;
            // A completion after serveSent() lowered the descriptor raised it again.
            if (finished())
                break;
            const auto left = deadline == Clock::time_point::max()
                ? -1
                : std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count() + 1;
            own->waker.wait(static_cast<int>(std::min<std::int64_t>(left, 0x7fffffff)));
        }
        if (served)
            own->restoreWake();
    }
    {
        std::unique_lock lock(slot->mutex);
        if (deadline == Clock::time_point::max())
            slot->changed.wait(lock, [&] { return slot->done; });
        else
            slot->changed.wait_until(lock, deadline, [&] { return slot->done; });
        if (slot->done)
            return slot->result;
    }

    // Timed out: withdraw the message if it has not started; a running one
    // finishes on its own and its result is dropped.
    std::lock_guard lock(s.mutex);
    auto at = std::find_if(s.queue.begin(), s.queue.end(), [&](const Pending& p) { return p.slot == slot; });
    if (at != s.queue.end())
        s.queue.erase(at);
    return std::nullopt;
}

bool MessageTarget::isAlive() const
{
    if (!mState)
        return false;
    std::lock_guard lock(mState->mutex);
    return mState->open && mState->handlers.count(mId) != 0;
}

// ---- MessageQueue ---------------------------------------------------------

MessageQueue::MessageQueue() : mState(std::make_shared<QueueState>())
{
    if (!mState->waker.isValid())
        mState->open = false;
    else if (tCurrentQueue == nullptr)
        tCurrentQueue = this;
}

MessageQueue::~MessageQueue()
{
    if (tCurrentQueue == this)
        tCurrentQueue = nullptr;
    close();
    decltype(mState->handlers) handlers;
    {
        std::lock_guard lock(mState->mutex);
        handlers.swap(mState->handlers);
        mState->waker.close();
    }
}

MessageQueue* MessageQueue::current() noexcept { return tCurrentQueue; }

MessageTarget MessageQueue::addHandler(MessageHandler handler)
{
    if (!handler)
        return {};
    auto shared = std::make_shared<MessageHandler>(std::move(handler));
    std::lock_guard lock(mState->mutex);
    if (!mState->open)
        return {};
    const std::uint32_t id = mState->newHandlerId();
    mState->handlers.emplace(id, std::move(shared));
    return MessageTarget(mState, id);
}

bool MessageQueue::removeHandler(const MessageTarget& target)
{
    if (target.mState != mState || target.mId == 0)
        return false;
    QueueState& s = *mState;
    std::shared_ptr<MessageHandler> handler;
    std::vector<std::shared_ptr<SendSlot>> withdrawn;
    {
        std::unique_lock lock(s.mutex);
        auto it = s.handlers.find(target.mId);
        if (it == s.handlers.end())
            return false;
        handler = std::move(it->second);
        s.handlers.erase(it);
        for (auto p = s.queue.begin(); p != s.queue.end();) {
            if (p->target != target.mId) {
                ++p;
                continue;
            }
            if (p->slot)
                withdrawn.push_back(std::move(p->slot));
            p = s.queue.erase(p);
        }
        std::erase_if(s.timers, [&](const detail::Timer& t) { return t.target == target.mId; });
        s.rearmLocked();
        if (!s.isOwner()) {
            s.handlerReturned.wait(lock, [&] {
                return std::find(s.running.begin(), s.running.end(), target.mId) == s.running.end();
            });
        }
    }
    for (auto& slot : withdrawn)
        slot->complete(std::nullopt);
    return true;
}

std::uint32_t MessageQueue::startTimer(const MessageTarget& target, std::chrono::milliseconds interval, bool repeat)
{
    if (target.mState != mState || target.mId == 0)
        return 0;
    const std::int64_t intervalNs = toNs(std::max(interval, std::chrono::milliseconds(1)));
    QueueState& s = *mState;
    std::lock_guard lock(s.mutex);
    if (!s.open || s.handlers.count(target.mId) == 0)
        return 0;
    const std::uint32_t id = s.newTimerId();
    s.timers.push_back(detail::Timer{id, target.mId, intervalNs, performanceCounter() + intervalNs, repeat});
    s.rearmLocked();
    return id;
}

bool MessageQueue::stopTimer(std::uint32_t timerId)
{
    QueueState& s = *mState;
    std::lock_guard lock(s.mutex);
    const auto removed = std::erase_if(s.timers, [&](const detail::Timer& t) { return t.id == timerId; });
    if (removed != 0)
        s.rearmLocked();
    return removed != 0;
}

std::size_t MessageQueue::pump(std::chrono::milliseconds timeout)
{
    return pump(timeout, {});
}

std::size_t MessageQueue::pump(std::chrono::milliseconds timeout, const std::function<bool()>& stopAfter)
{
    // A handler may destroy this queue; the state stays valid until we return.
    const std::shared_ptr<QueueState> keep = mState;
    QueueState& s = *keep;
    if (!s.isOwner())
        return 0;
    std::unique_lock lock(s.mutex);
    if (!s.open)
        return 0;
    const std::int64_t start = performanceCounter();
    const bool timerDue =
        std::any_of(s.timers.begin(), s.timers.end(), [start](const detail::Timer& t) { return t.dueNs <= start; });
    if (s.queue.empty() && !timerDue && timeout != std::chrono::milliseconds::zero()) {
        const std::int64_t ms = timeout < std::chrono::milliseconds::zero() ? -1 : timeout.count();
        // Only the destructor closes the descriptors, and it runs on this thread.
        lock.unlock();
        s.waker.wait(static_cast<int>(std::min<std::int64_t>(ms, 0x7fffffff)));
        lock.lock();
        if (!s.open)
            return 0;
    }

    // Lower the descriptor before looking, so anything arriving from here on
    // raises it again and the next poll wakes.
    s.waker.clear();
    std::size_t calls = 0;
    bool stopped = false;
    // Asked after each handler call, outside the lock (the predicate may post).
    auto stopNow = [&] {
        if (!stopAfter)
            return false;
        lock.unlock();
        stopped = stopAfter();
        lock.lock();
        return stopped;
    };

    // Only what is queued now: a handler that posts to itself runs again next pump.
    for (std::size_t budget = s.queue.size(); budget > 0 && s.open && !s.queue.empty() && !stopped; --budget) {
        Pending p = std::move(s.queue.front());
        s.queue.pop_front();
        auto it = s.handlers.find(p.target);
        if (it == s.handlers.end()) {
            if (p.slot)
                p.slot->complete(std::nullopt);
            continue;
        }
        const std::int64_t result = s.call(lock, p.target, it->second, p.message);
        ++calls;
        if (p.slot)
            p.slot->complete(result);
        stopNow();
    }

    const std::int64_t now = performanceCounter();
    std::vector<std::uint32_t> due;
    for (const detail::Timer& t : s.timers)
        if (t.dueNs <= now)
            due.push_back(t.id);
    if (stopped)
        due.clear(); // their ticks stay due for the next pump
    for (std::uint32_t id : due) {
        if (stopped)
            break;
        // Earlier ticks may have stopped this timer or removed its handler.
        auto t = std::find_if(s.timers.begin(), s.timers.end(), [id](const detail::Timer& x) { return x.id == id; });
        if (!s.open || t == s.timers.end())
            continue;
        auto it = s.handlers.find(t->target);
        if (it == s.handlers.end())
            continue;
        const std::uint32_t target = t->target;
        if (t->repeat)
            t->dueNs = now + t->intervalNs;
        else
            s.timers.erase(t);
        s.call(lock, target, it->second, Message{kTimerMessage, id, 0});
        ++calls;
        stopNow();
    }
    if (s.open) {
        s.rearmLocked();
        // A send made by a handler may have lowered the descriptor while
        // messages stayed queued.
        if (!s.queue.empty())
            s.waker.signal();
    }
    return calls;
}

int MessageQueue::pollFd() const noexcept
{
    std::lock_guard lock(mState->mutex);
    return mState->open ? mState->waker.fd() : -1;
}

std::size_t MessageQueue::pendingCount() const
{
    std::lock_guard lock(mState->mutex);
    return mState->queue.size();
}

void MessageQueue::close()
{
    QueueState& s = *mState;
    std::deque<Pending> discarded;
    {
        std::lock_guard lock(s.mutex);
        if (!s.open)
            return;
        s.open = false;
        discarded.swap(s.queue);
        s.timers.clear();
        s.waker.arm(-1);
        // Wakes an owner waiting in pump(), which then sees the queue closed. The
        // descriptors stay open until the destructor, so a poll in progress on
        // them never meets a closed or reused number.
        s.waker.signal();
    }
    for (Pending& p : discarded)
        if (p.slot)
            p.slot->complete(std::nullopt);
}

bool MessageQueue::isOpen() const { return mState->isOpen(); }

} // namespace platform::os
