/*
 * Translates a rate or a period into whole milliseconds and keeps the timer registered with the
 * window shared data under that value. Both attribute handlers end in setInterval, which does the
 * leaving and joining, and tick is the way back, passing the group's beat on to the listeners. The
 * shared data is looked up at each use and not stored.
 */
#include "UI/Window/CUpdateTimer.h"

#include "Core/CDebugLog.h"
#include "Core/CHandlerThunk.h"
#include "UI/Window/CWindowSharedData.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CUpdateTimer";

// Rounds 2.5 to 3 and -2.5 to -3. The negated comparison also catches NaN, which would fail a
// plain range test and make the cast undefined.
std::int32_t roundMilliseconds(double ms)
{
    // Half away from zero; beyond the 32-bit range the largest interval.
    const double r = ms >= 0 ? std::floor(ms + 0.5) : -std::floor(-ms + 0.5);
    if (!(r < 2147483647.0))
        return INT32_MAX;
    return r < -2147483648.0 ? INT32_MIN : std::int32_t(r);
}

// A missing, non-numeric or NaN value counts as 0, which the callers then raise to their own
// minimum.
double realOf(CAttrValue* value)
{
    double v = 0.0;
    if (!value || !value->toReal(v) || std::isnan(v))
        return 0.0;
    return v;
}

CWindowSharedData* sharedDataOf(const CObject& timer)
{
    return dynamic_cast<CWindowSharedData*>(timer.findObject(CTextString("ui.window-shared-data")));
}

constexpr const char* kHeader = "libnrv/Sources/UI/Window/CUpdateTimer.h";
// Index counts declarations below the anchor in the header, so attrFps and attrInterval must stay
// there in this order, one per line.
template <int Index> constexpr CHandlerSite kAttrSite{kHeader, CUpdateTimer::kUpdateTimerAttrsLine + 1 + Index};
template <CError* (CUpdateTimer::*Handler)(CAttrValue*), int Index> constexpr auto attrThunk =
    &attrHandlerThunk<CUpdateTimer, Handler, kAttrSite<Index>>;
} // namespace

CError* CUpdateTimer::init()
{
    if (CError* error = CObject::init())
        return error;
    std::int32_t order = 0;
    CAttrValue* value = findAttr(CTextString("order-asc"));
    // Read once here; a later change of "order-asc" does not move the timer.
    mOrder = value && value->toInteger(order) ? order : 0;
    return nullptr;
}

void CUpdateTimer::unlistenAll()
{
    // Leaves the group before the base class drops the listeners; a timer that never got an
    // interval has nothing to leave.
    if (mInterval >= 0) {
        if (CWindowSharedData* shared = sharedDataOf(*this))
            shared->removeUpdateTimer(this);
    }
    CObject::unlistenAll();
}

CError* CUpdateTimer::attrFps(CAttrValue* value)
{
    // The lower bound prevents a division by zero: 0 fps becomes 0.001 and thus 1000000 ms. At 60
    // fps, 16.67 ms rounds to 17.
    const double fps = std::clamp(realOf(value), 0.001, 1000.0);
    CError* error = setInterval(roundMilliseconds(1000.0 / fps));
    return error ? NRV_PASS_ERROR(error) : nullptr;
}

CError* CUpdateTimer::attrInterval(CAttrValue* value)
{
    CError* error = setInterval(roundMilliseconds(realOf(value) * 1000.0));
    return error ? NRV_PASS_ERROR(error) : nullptr;
}

CError* CUpdateTimer::setInterval(std::int32_t milliseconds)
{
    milliseconds = std::max(milliseconds, 1);
    if (milliseconds == mInterval)
        return nullptr;
    CWindowSharedData* shared = sharedDataOf(*this);
    if (!shared) {
        // The lines of a required reference that finds nothing.
        logText("Target object not found: ui.window-shared-data (attr: )", true);
        logLine(("Owner: " + getFullName().toUtf8()).c_str(), CTextString());
        mInterval = milliseconds;
        return nullptr;
    }
    // The removal runs while interval() still gives the old value and the addition after it gives
    // the new one, so the order of these three steps matters.
    if (mInterval >= 0)
        shared->removeUpdateTimer(this);
    mInterval = milliseconds;
    if (CError* error = shared->addUpdateTimer(this))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CError* CUpdateTimer::tick()
{
    return notify(CTextString("tick"));
}

CObject* CUpdateTimer::create()
{
    return new CUpdateTimer();
}

void CUpdateTimer::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("fps", attrThunk<&CUpdateTimer::attrFps, 0>);
    record.addAttrHandler("interval", attrThunk<&CUpdateTimer::attrInterval, 1>);
}

} // namespace nrv
