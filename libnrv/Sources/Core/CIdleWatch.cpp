#include "Core/CIdleWatch.h"

#include "Core/CDebugLog.h"
#include "Core/CError.h"
#include "Core/CTimer.h"

#include <platform/os/MessageQueue.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace nrv {
namespace CIdleWatch {
namespace {

struct Parked {
    CTimer* timer;
    std::thread::id thread;
};

// One list for every thread: a timer may be destroyed on another thread
// than the one it parked on, and must leave the list all the same.
struct ParkedList {
    std::mutex lock;
    std::vector<Parked> timers;
};

ParkedList& parkedList()
{
    // Never destroyed: timers of static objects may forget themselves late.
    static ParkedList* list = new ParkedList();
    return *list;
}

/// This thread's heartbeat: a handler of its queue and its repeating timer.
struct Heartbeat {
    platform::os::MessageQueue* queue = nullptr;
    platform::os::MessageTarget target;
    std::uint32_t timer = 0;
};

Heartbeat& heartbeat()
{
    thread_local Heartbeat beat;
    return beat;
}

/// Takes this thread's parked timers off the list.
std::vector<CTimer*> takeMine()
{
    std::vector<CTimer*> mine;
    ParkedList& list = parkedList();
    std::lock_guard<std::mutex> hold(list.lock);
    const std::thread::id self = std::this_thread::get_id();
    for (auto it = list.timers.begin(); it != list.timers.end();) {
        if (it->thread == self) {
            mine.push_back(it->timer);
            it = list.timers.erase(it);
        } else {
            ++it;
        }
    }
    return mine;
}

void restart(const std::vector<CTimer*>& timers)
{
    for (CTimer* timer : timers) {
        if (CError* error = timer->initTimer()) {
            logError(error);
            discardError(error);
        }
    }
}

void stopHeartbeat()
{
    Heartbeat& beat = heartbeat();
    if (beat.queue && beat.timer != 0)
        beat.queue->stopTimer(beat.timer);
    beat.timer = 0;
}

/// This thread's parked timers, left on the list.
std::vector<CTimer*> mineSnapshot()
{
    std::vector<CTimer*> mine;
    ParkedList& list = parkedList();
    std::lock_guard<std::mutex> hold(list.lock);
    const std::thread::id self = std::this_thread::get_id();
    for (const Parked& p : list.timers)
        if (p.thread == self)
            mine.push_back(p.timer);
    return mine;
}

bool stillParked(CTimer* timer)
{
    ParkedList& list = parkedList();
    std::lock_guard<std::mutex> hold(list.lock);
    return std::any_of(list.timers.begin(), list.timers.end(), [timer](const Parked& p) { return p.timer == timer; });
}

void onHeartbeat()
{
    // One wake ticks every parked timer in place; none starts its own
    // system timer for it, so the thread wakes once per heartbeat however
    // many timers are parked.
    const std::vector<CTimer*> mine = mineSnapshot();
    if (mine.empty()) {
        stopHeartbeat();
        return;
    }
    for (CTimer* timer : mine) {
        // An earlier tick may have woken the thread (the timers run again)
        // or destroyed this timer.
        if (stillParked(timer))
            timer->probeTick();
    }
}

void startHeartbeat()
{
    Heartbeat& beat = heartbeat();
    platform::os::MessageQueue* queue = platform::os::MessageQueue::current();
    if (!queue || (beat.queue == queue && beat.timer != 0))
        return;
    if (beat.queue != queue) {
        beat.queue = queue;
        beat.timer = 0;
        beat.target = queue->addHandler([](const platform::os::Message& message) -> std::int64_t {
            if (message.message == platform::os::kTimerMessage)
                onHeartbeat();
            return 0;
        });
    }
    if (beat.target)
        beat.timer = queue->startTimer(beat.target, kProbeEvery, true);
}

std::chrono::steady_clock::time_point& lastActivity()
{
    thread_local std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    return last;
}

} // namespace

void noteActivity()
{
    lastActivity() = std::chrono::steady_clock::now();
    // Started outside the list's lock: a start may note activity again.
    const std::vector<CTimer*> mine = takeMine();
    if (mine.empty())
        return;
    stopHeartbeat();
    restart(mine);
}

void noteStart()
{
    lastActivity() = std::chrono::steady_clock::now();
}

bool isIdle()
{
    return std::chrono::steady_clock::now() - lastActivity() >= kIdleAfter;
}

void park(CTimer* timer)
{
    ParkedList& list = parkedList();
    std::lock_guard<std::mutex> hold(list.lock);
    for (const Parked& p : list.timers)
        if (p.timer == timer)
            return;
    list.timers.push_back(Parked{timer, std::this_thread::get_id()});
    startHeartbeat();
}

void forget(CTimer* timer)
{
    ParkedList& list = parkedList();
    std::lock_guard<std::mutex> hold(list.lock);
    list.timers.erase(
        std::remove_if(list.timers.begin(), list.timers.end(), [timer](const Parked& p) { return p.timer == timer; }),
        list.timers.end());
}

unsigned parkedCount()
{
    ParkedList& list = parkedList();
    std::lock_guard<std::mutex> hold(list.lock);
    const std::thread::id self = std::this_thread::get_id();
    return unsigned(
        std::count_if(list.timers.begin(), list.timers.end(), [self](const Parked& p) { return p.thread == self; }));
}

} // namespace CIdleWatch
} // namespace nrv
