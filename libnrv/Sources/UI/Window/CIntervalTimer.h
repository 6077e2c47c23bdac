#pragma once
// "ui:interval-timer": slower ticks from an update timer's ticks. Its
// "update-timer" attribute names the update timer it listens to (as its
// event "update-timer"); it notifies "tick" on the first update tick at or
// after "interval" seconds (0 or less: every update tick) since its last
// tick, measured on a monotonic clock. UI thread only.
#include "Core/CObject.h"
#include "Core/CTarget.h"
#include "UI/Window/CUpdateTimer.h"

#include <functional>

namespace nrv {

class CIntervalTimer : public CObject {
public:
    CIntervalTimer() = default;
    /// Base initChilds; the last tick is now; binds and listens to the update timer.
    CError* initChilds() override;
    // Handlers, one per line after the anchor.
    static constexpr int kIntervalTimerHandlersLine = __LINE__;
    virtual CError* attrInterval(CAttrValue* value);
    virtual CError* onUpdateTimer();

    double interval() const { return mInterval; }
    /// The clock in seconds (tests set their own).
    std::function<double()> clock;

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    double now() const;

    double mInterval = 0.0;
    double mLastTick = 0.0;
    CTarget<CUpdateTimer*> mUpdateTimer;
};

} // namespace nrv
