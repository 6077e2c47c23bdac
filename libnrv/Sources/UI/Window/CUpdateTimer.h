#pragma once
// "ui:update-timer": notifies "tick" at the rate of its "fps" (clamped to
// 0.001 … 1000, then round(1000 / fps) ms) or "interval" (seconds, rounded to
// whole ms); whichever is set last wins, and intervals below 1 ms become 1.
// It owns no system timer: it is a member of the update-timer group of its
// interval, which the window shared data ("ui.window-shared-data") keeps.
// Within a group lower "order-asc" ticks first; equal orders tick the latest
// added first. unlistenAll (destruction) leaves the group. UI thread only.
#include "Core/CObject.h"

#include <cstdint>

namespace nrv {

class CUpdateTimer : public CObject {
public:
    CUpdateTimer() = default;
    /// Base init, then the order from "order-asc" (0 when absent).
    CError* init() override;
    /// Leaves the group, then CObject's.
    void unlistenAll() override;
    // Attribute handlers, one per line after the anchor.
    static constexpr int kUpdateTimerAttrsLine = __LINE__;
    virtual CError* attrFps(CAttrValue* value);
    virtual CError* attrInterval(CAttrValue* value);

    /// Moves the timer to the group of ms (below 1: 1); the same value does nothing.
    CError* setInterval(std::int32_t milliseconds);
    /// Notifies "tick" to the listeners.
    CError* tick();

    /// -1 while in no group.
    std::int32_t interval() const { return mInterval; }
    std::int32_t order() const { return mOrder; }

    static CObject* create();
    static void registerHandlers(CClassRecord& record);

private:
    std::int32_t mInterval = -1;
    std::int32_t mOrder = 0;
};

} // namespace nrv
