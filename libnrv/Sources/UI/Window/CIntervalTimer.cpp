/*
 * Thins out the ticks of an update timer: each one calls onUpdateTimer, which compares the time
 * since the last own tick with the interval and either returns or notifies.
 */
#include "UI/Window/CIntervalTimer.h"

#include "Core/CError.h"
#include "Core/CHandlerThunk.h"

#include <chrono>
#include <cmath>

namespace nrv {
namespace {
constexpr const char* kHeader = "libnrv/Sources/UI/Window/CIntervalTimer.h";
constexpr const char* kSourcePath = "libnrv/Sources/UI/CIntervalTimer";
// Index counts handler lines below the anchor in the header, so the declarations there must keep
// the order used in registerHandlers.
template <int Index> constexpr CHandlerSite kSite{kHeader, CIntervalTimer::kIntervalTimerHandlersLine + 1 + Index};
} // namespace

double CIntervalTimer::now() const
{
    if (clock)
        return clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

CError* CIntervalTimer::initChilds()
{
    if (CError* error = CObject::initChilds())
        return error;
    // The first tick thus waits a full interval from here.
    mLastTick = now();
    mUpdateTimer.init(this, sharedEmptyString(), sharedEmptyString(), nullptr, CTextString("update-timer"));
    mUpdateTimer.isRequired = true;
    mUpdateTimer.listenTargetEvent(CTextString("tick"), CTextString("update-timer"));
    return nullptr;
}

CError* CIntervalTimer::attrInterval(CAttrValue* value)
{
    double seconds = 0.0;
    // A missing, unreadable or NaN value becomes 0.
    if (!value || !value->toReal(seconds) || std::isnan(seconds))
        seconds = 0.0;
    mInterval = seconds;
    return nullptr;
}

CError* CIntervalTimer::onUpdateTimer()
{
    const double t = now();
    if (mInterval > t - mLastTick)
        return nullptr;
    // Counted from the actual tick, so lateness is not made up: with 0.1 s, a tick at 0.12 puts
    // the next at 0.22 or later. Set before notifying, so a failed tick counts too.
    mLastTick = t;
    if (CError* error = notify(CTextString("tick")))
        return addError(error, kSourcePath, __LINE__, getFullName(), sharedEmptyString());
    return nullptr;
}

CObject* CIntervalTimer::create()
{
    return new CIntervalTimer();
}

void CIntervalTimer::registerHandlers(CClassRecord& record)
{
    registerObjectClass(record);
    record.addAttrHandler("interval", &attrHandlerThunk<CIntervalTimer, &CIntervalTimer::attrInterval, kSite<0>>);
    record.addEvent("update-timer", &plainHandlerThunk<CIntervalTimer, &CIntervalTimer::onUpdateTimer, kSite<1>>);
}

} // namespace nrv
