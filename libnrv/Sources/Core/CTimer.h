#pragma once
// "core:timer": an object that notifies its event "tick" (through the event
// bridges, so listeners run from their own thread's loop) at the rate of its
// "fps" (clamped to 0.001 … 1000 per second) or "interval" (at least 0.001 s)
// attribute. The platform timer runs on the message queue of the thread that
// set the attribute, which must pump it. unlistenAll and a zero interval stop it.
// A timer that parks when idle stops at a tick on an idle thread and starts
// again at the thread's next activity (CIdleWatch).
#include "Core/CObject.h"

#include <platform/os/MessageQueue.h>

#include <cstdint>

namespace nrv {

class CTimer : public CObject {
public:
    CTimer() = default;
    ~CTimer() override;
    void unlistenAll() override;
    static constexpr int kTimerAttrsLine = __LINE__;
    /// Slot 10: handler of "fps".
    virtual CError* attrFps(CAttrValue* value);
    /// Slot 11: handler of "interval" (seconds).
    virtual CError* attrInterval(CAttrValue* value);

    /// (Re)starts the platform timer for the current interval.
    CError* initTimer();
    void stopTimer();

    double interval() const { return mInterval; }
    bool isActive() const { return mActive; }
    /// The platform period of the current interval in milliseconds.
    std::int64_t periodMilliseconds() const;
    /// Times the platform timer was started (a restart counts).
    std::uint32_t startCount() const { return mStarts; }
    /// Whether the timer parks while its thread is idle (off by default).
    void setParksWhenIdle(bool parks) { mParksWhenIdle = parks; }
    bool parksWhenIdle() const { return mParksWhenIdle; }
    /// Stopped by an idle thread, waiting for its next activity.
    bool isParked() const { return mParked; }
    /// One tick of a parked timer, run by its thread's heartbeat: notifies
    /// "tick" and stays parked (activity during the tick starts it again).
    void probeTick();

    static CObject* create();
    static void registerClass(CClassRecord& record);

private:
    CError* setInterval(double interval);
    /// The tick: parks on an idle thread, else notifies "tick".
    void onTick();
    void park();

    std::uint64_t mTimerId = 0;
    double mInterval = 0.0;
    bool mActive = false;
    bool mParksWhenIdle = false;
    bool mParked = false;
    std::uint32_t mStarts = 0;
    platform::os::MessageQueue* mQueue = nullptr;
    platform::os::MessageTarget mTarget;
};

} // namespace nrv
