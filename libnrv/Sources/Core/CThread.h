#pragma once
// Base of the framework's threads: a named thread with an auto-reset wake
// event and a stop protocol. A body that waits on the wake event tests
// stopRequested() each time it wakes and returns when it is set; the flag is
// never cleared, so a body started again after a stop sees it at once.
//
// An error returned by the body is logged and reported to the user-interface
// side (CSystem::reportThreadError); it never blocks the worker in a window.
// runThread and stopThread belong to the thread that owns the object.
#include "Core/CError.h"
#include "Core/CTextString.h"

#include <platform/os/Event.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace nrv {

class CThread : public CCheckedObject {
public:
    explicit CThread(const CTextString& name);
    /// Stops the thread.
    virtual ~CThread();
    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    /// Starts the body; "Thread is already running." while it runs.
    CError* runThread(bool timeCritical);
    /// Sets the stop flag, wakes the body and waits for it; nothing when not running.
    void stopThread();
    /// The body.
    virtual CError* run() = 0;

    void wake() { mWake.set(); }
    platform::os::Event& wakeEvent() { return mWake; }
    bool stopRequested() const { return mStopRequested.load(std::memory_order_acquire); }
    bool isRunning() const { return mRunning; }
    const CTextString& name() const { return mName; }
    /// The name of a running thread by its framework thread id (empty when none).
    static CTextString threadName(std::int32_t threadId);

private:
    void body();

    std::int32_t mThreadId = 0;
    std::thread mThread;
    platform::os::Event mWake{platform::os::ResetMode::Auto, false};
    bool mRunning = false;
    std::atomic<bool> mStopRequested{false};
    std::atomic<bool> mTimeCritical{false};
    CTextString mName;
};

} // namespace nrv
