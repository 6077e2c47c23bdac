/*
 * Fans one system timer out to all update timers that share an interval. init builds the timer
 * child and routes its "tick" to this object's own event, whose handler walks a copy of the member
 * list. That copy lives on the handler's stack and is reachable through mPending only during the
 * pass, which lets removeTimer strike members from it. Members are held as plain pointers, so a
 * timer has to be removed before it is destroyed.
 */
#include "UI/Window/CUpdateTimerGroup.h"

#include "Core/CHandlerThunk.h"
#include "Core/CTimer.h"
#include "UI/Window/CUpdateTimer.h"

#include <algorithm>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CUpdateTimerGroup";

constexpr CHandlerSite kTickSite{"libnrv/Sources/UI/Window/CUpdateTimerGroup.h",
                                 CUpdateTimerGroup::kUpdateTimerGroupEventsLine + 1};
} // namespace

CError* CUpdateTimerGroup::init()
{
    if (CError* error = CObject::init())
        return error;
    const std::int32_t milliseconds = getAttrInt(CTextString("interval"));
    const CTextString timerTag = getAttrText(CTextString("timer-tag"));
    // Tested up front so that a wrong tag yields an error that names it.
    if (!hasTemplate(timerTag))
        return addError(nullptr, kSourcePath, __LINE__, getFullName(),
                        CTextString("@nrvstr_CObject_createChild_NoTemplate Run-time template '%1' does not exist."),
                        timerTag);
    CAttrMap attrs;
    // The child takes seconds: 17 ms is passed as 0.017.
    attrs.obtain(CTextString("interval"))->value.setReal(milliseconds * 0.001);
    CObject* child = nullptr;
    if (CError* error = createChild(child, timerTag, CTextString("system-timer"), true, &attrs, nullptr))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    // The members poll for work; on an idle thread there is none until the
    // next activity, which starts the timer again.
    if (auto* timer = dynamic_cast<CTimer*>(child))
        timer->setParksWhenIdle(true);
    // The child must exist by now, as the reference names it by its path below this object.
    mSystemTimer.init(this, CTextString(".system-timer"), sharedEmptyString(), nullptr, sharedEmptyString());
    mSystemTimer.isRequired = true;
    mSystemTimer.listenTargetEvent(CTextString("tick"), CTextString("system-timer-tick"));
    return nullptr;
}

void CUpdateTimerGroup::addTimer(CUpdateTimer* timer)
{
    // Stops at the first member whose order is not lower. With orders 1, 5, 9, a new 5 lands at
    // index 1, ahead of the old 5. mPending is left alone, so the pass in progress does not see
    // the newcomer.
    auto at = std::find_if(mTimers.begin(), mTimers.end(),
                           [timer](const CUpdateTimer* t) { return t->order() >= timer->order(); });
    mTimers.insert(at, timer);
}

void CUpdateTimerGroup::removeTimer(CUpdateTimer* timer)
{
    auto it = std::find(mTimers.begin(), mTimers.end(), timer);
    if (it != mTimers.end())
        mTimers.erase(it);
    // Without this a member destroyed by another member's tick would still be called later in the
    // same pass.
    if (mPending) {
        auto p = std::find(mPending->begin(), mPending->end(), timer);
        if (p != mPending->end())
            mPending->erase(p);
    }
}

CError* CUpdateTimerGroup::onSystemTimerTick()
{
    // A set mPending means a tick arrived from inside a member's tick; it is ignored, so passes do
    // not nest.
    if (mTimers.empty() || mPending)
        return nullptr;
    // Last member first, so the back of the list is the next to tick.
    std::vector<CUpdateTimer*> pending(mTimers.rbegin(), mTimers.rend());
    mPending = &pending;
    CError* error = nullptr;
    while (!pending.empty() && !error) {
        CUpdateTimer* timer = pending.back();
        // Taken off before the call, because the timer may remove or destroy itself in its tick;
        // the pointer is not used afterwards.
        pending.pop_back();
        error = timer->tick();
    }
    // Must be cleared on the error path too, as it points at a local that is about to vanish. The
    // group itself therefore has to outlive the loop.
    mPending = nullptr;
    if (error)
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CObject* CUpdateTimerGroup::create()
{
    return new CUpdateTimerGroup();
}

void CUpdateTimerGroup::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addEvent("system-timer-tick",
                    &plainHandlerThunk<CUpdateTimerGroup, &CUpdateTimerGroup::onSystemTimerTick, kTickSite>);
}

} // namespace nrv
