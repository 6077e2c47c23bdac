#pragma once
// "ui:update-timer-group": the update timers of one interval and the one
// system timer (child "system-timer", made from the run-time template its
// "timer-tag" names, with "interval" = the group's milliseconds × 0.001 s)
// whose "tick" reaches it as "system-timer-tick". A tick runs the members in
// order; a member that leaves during the pass is dropped from the rest of it,
// one that joins first ticks on the next pass, and the first failing member
// ends the pass. The system timer parks while its thread is idle
// (CIdleWatch). The window shared data creates and retires groups; a group
// emptied during its own pass is retired after the pass, never inside it.
// UI thread only.
#include "Core/CObject.h"
#include "Core/CTarget.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CUpdateTimer;

class CUpdateTimerGroup : public CObject {
public:
    CUpdateTimerGroup() = default;
    /// Base init, then the system timer child and the listening.
    CError* init() override;
    /// Handler of "system-timer-tick"; its declaration follows the anchor.
    static constexpr int kUpdateTimerGroupEventsLine = __LINE__;
    virtual CError* onSystemTimerTick();

    /// Before the first member of an equal or higher order.
    void addTimer(CUpdateTimer* timer);
    /// The first occurrence, also from the pass in progress.
    void removeTimer(CUpdateTimer* timer);
    std::uint32_t timerCount() const { return std::uint32_t(mTimers.size()); }
    const std::vector<CUpdateTimer*>& timers() const { return mTimers; }
    bool isTicking() const { return mPending != nullptr; }
    /// The system timer child, or null.
    CObject* systemTimer() { return mSystemTimer.resolve(); }

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    std::vector<CUpdateTimer*> mTimers;
    std::vector<CUpdateTimer*>* mPending = nullptr;
    CTarget<CObject*> mSystemTimer;
};

} // namespace nrv
