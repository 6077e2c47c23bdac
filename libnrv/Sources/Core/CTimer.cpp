#include "Core/CTimer.h"
#include "Core/CHandlerThunk.h"
#include "Core/CModuleUnload.h"

#include "Core/CCriticalSection.h"
#include "Core/CDebugLog.h"
#include "Core/CIdleWatch.h"
#include "Core/NumberText.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/Core/CTimer";

/// Timer ids are numbered per queue, so the table key holds the queue too.
using TimerKey = std::pair<const void*, std::uint64_t>;

struct TimerTable {
    CCriticalSection lock;
    CSortedMap<TimerKey, CTimer*> timers;
};

TimerTable& timerTable()
{
    static TimerTable* table = [] {
        TimerTable* created = new TimerTable();
        atModuleUnload(&deleteObject<TimerTable>, created);
        return created;
    }();
    return *table;
}

constexpr CHandlerSite kFpsSite{"libnrv/Sources/Core/CTimer.h", CTimer::kTimerAttrsLine + 2};
constexpr CHandlerSite kIntervalSite{"libnrv/Sources/Core/CTimer.h", CTimer::kTimerAttrsLine + 4};
} // namespace

CObject* CTimer::create()
{
    return new CTimer();
}

void CTimer::registerClass(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("fps", &attrHandlerThunk<CTimer, &CTimer::attrFps, kFpsSite>);
    record.addAttrHandler("interval", &attrHandlerThunk<CTimer, &CTimer::attrInterval, kIntervalSite>);
}

CTimer::~CTimer()
{
    CIdleWatch::forget(this);
    stopTimer();
    if (mQueue && mTarget)
        mQueue->removeHandler(mTarget);
}

void CTimer::unlistenAll()
{
    CIdleWatch::forget(this);
    mParked = false;
    stopTimer();
    CObject::unlistenAll();
}

std::int64_t CTimer::periodMilliseconds() const
{
    return std::int64_t(roundHalfAway(mInterval * 1000.0));
}

CError* CTimer::setInterval(double interval)
{
    if (std::fabs(interval - mInterval) <= std::numeric_limits<double>::epsilon())
        return nullptr;
    mInterval = interval;
    if (CError* error = initTimer())
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CTimer::attrFps(CAttrValue* value)
{
    double rate = 0.0;
    if (!value->toReal(rate) || std::isnan(rate))
        rate = 0.0;
    rate = rate < 0.001 ? 0.001 : (rate > 1000.0 ? 1000.0 : rate);
    return setInterval(1.0 / rate);
}

CError* CTimer::attrInterval(CAttrValue* value)
{
    double seconds = 0.0;
    if (!value->toReal(seconds) || std::isnan(seconds))
        seconds = 0.0;
    return setInterval(seconds < 0.001 ? 0.001 : seconds);
}

void CTimer::park()
{
    stopTimer();
    mParked = true;
    CIdleWatch::park(this);
}

void CTimer::onTick()
{
    if (mParksWhenIdle && CIdleWatch::isIdle()) {
        park();
        return;
    }
    if (CError* error = notify(CTextString("tick"), true)) {
        logError(error);
        discardError(error);
    }
}

void CTimer::probeTick()
{
    if (CError* error = notify(CTextString("tick"), true)) {
        logError(error);
        discardError(error);
    }
}

CError* CTimer::initTimer()
{
    CIdleWatch::forget(this);
    const bool resumed = mParked;
    mParked = false;
    stopTimer();
    if (mInterval <= 0.0)
        return nullptr;
    platform::os::MessageQueue* queue = platform::os::MessageQueue::current();
    if (queue != mQueue) {
        if (mQueue && mTarget)
            mQueue->removeHandler(mTarget);
        mQueue = queue;
        mTarget = platform::os::MessageTarget();
        if (mQueue) {
            // The tick procedure: the timer found by id notifies "tick".
            const void* queueKey = mQueue;
            mTarget = mQueue->addHandler([queueKey](const platform::os::Message& message) -> std::int64_t {
                if (message.message != platform::os::kTimerMessage)
                    return 0;
                TimerTable& table = timerTable();
                CCriticalSectionLock hold(table.lock);
                if (auto* entry = table.timers.find(TimerKey(queueKey, message.wParam)))
                    entry->value->onTick();
                return 0;
            });
        }
    }
    // Without a message queue on this thread nothing could fire the timer.
    const std::int64_t period = periodMilliseconds();
    TimerTable& table = timerTable();
    CCriticalSectionLock hold(table.lock);
    const std::uint32_t id =
        mQueue && mTarget ? mQueue->startTimer(mTarget, std::chrono::milliseconds(period < 1 ? 1 : period), true) : 0;
    if (id == 0)
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CTimer_initTimer_createTimer Timer creation error %1."),
                        formatInt(mQueue ? 1 : 2));
    mTimerId = id;
    table.timers.obtain(TimerKey(mQueue, mTimerId))->value = this;
    mActive = true;
    ++mStarts;
    // A timer starting (a window opening) is activity; a parked one resumed
    // by activity or for a probe is not news of its own.
    if (mParksWhenIdle && !resumed)
        CIdleWatch::noteStart();
    return nullptr;
}

void CTimer::stopTimer()
{
    if (!mActive)
        return;
    TimerTable& table = timerTable();
    CCriticalSectionLock hold(table.lock);
    table.timers.erase(TimerKey(mQueue, mTimerId));
    if (mQueue)
        mQueue->stopTimer(std::uint32_t(mTimerId));
    mActive = false;
}

} // namespace nrv
