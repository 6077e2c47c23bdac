#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

#include "Wicker/System/CCommandThread.h"
#include "Wicker/System/CCriticalSection.h"
#include "Wicker/System/CEvent.h"
#include "Wicker/System/CPreciseCPUWatch.h"
#include "Wicker/System/CTimerSerializer.h"
#include "Wicker/System/CWaitableEvent.h"
#include "Wicker/System/IThreadInvoker.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::System {

/// A worker thread that runs commands handed to it from any thread and
/// periodic timers measured on the performance counter. Commands and due
/// timers alternate one by one; the thread sleeps until the nearest timer
/// deadline (no busy wait) unless a request wakes it. A timer's period
/// counts from the start of its run, so a slow command runs back to back but
/// never twice at once and is never queued twice.
///
/// Teardown: the destructor stops the thread, then discards queued commands
/// unrun (owned ones deleted) and releases every waiting SyncExecute with
/// false; after StopTimer returns, its command never runs again (a run in
/// progress on the loop thread finishes first). Commands may start and stop
/// timers of their own loop, also their own.
///
/// Unloading: when the module that holds this code is unloaded (or the
/// process exits) with loops still running, as a host that unloads a
/// plug-in without closing its instances leaves them, every such loop is
/// stopped and its thread joined before the code goes (a loop busy in a
/// command for more than two seconds is left as it is).
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider {
public:
  CMessageLoop();
  CMessageLoop(const CMessageLoop&) = delete;
  CMessageLoop& operator=(const CMessageLoop&) = delete;
  ~CMessageLoop() override;

  /// Starts the thread and waits until it runs. False when it already runs.
  bool Start();
  /// Asks the thread to end after the current command; from another thread
  /// waits until it has ended. Queued commands and timers stay for the next
  /// Start.
  void Stop();
  bool IsRunning() const { return mRunning.load(); }

  /// From another thread: blocks until the command ran on the loop thread,
  /// or until the loop is destroyed (false, command not run).
  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override;
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override;
  bool IsInvokerThread() const override;

  /// A period of 0 runs the command at every pass.
  bool StartTimer(int periodMs, Core::ICommand* command) override;
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override;

  /// The name the loop's thread takes when it starts (at most 15
  /// characters show; "wicker-loop" unless set). Before Start.
  void SetThreadName(const std::string& name) { mThreadName = name; }

  /// Timers asleep: none runs and none wakes the loop (commands still do)
  /// until the timers are resumed; a timer that came due meanwhile runs at
  /// once then. Any thread.
  void SleepTimers() { mTimersAsleep.store(true); }
  /// Any thread, the audio thread included: no allocation, no waiting (the
  /// wake is only tried). False when the loop may not have heard yet: the
  /// caller tries again later (every block), and a call on awake timers
  /// costs two loads.
  bool TryResumeTimers();
  /// Not on the audio thread: resumes the timers and wakes the loop.
  void ResumeTimers();
  bool AreTimersAsleep() const { return mTimersAsleep.load(); }

  /// The serialiser that shares one of this loop's timers among many clients;
  /// use it on the loop thread only.
  CTimerSerializer& GetTimerSerializer() { return *mSerializer; }
  std::size_t GetTimerCount() const;
  std::size_t GetQueuedCount() const;

  /// Stops every loop of this module that still runs and joins its thread;
  /// the number stopped. Called as the module is unloaded; loops may be
  /// started again afterwards.
  static int StopAllRunning();

private:
  struct CCompletion {
    CEvent done;
    bool ran = false;
  };
  struct CQueued {
    Core::ICommand* command;
    bool owned;
    std::shared_ptr<CCompletion> completion;
  };
  struct CTimerEntry {
    CPreciseCPUWatch watch;
    std::int64_t periodTicks = 0;
    Core::ICommand* command = nullptr;
    bool due = false;
    std::atomic<bool> stopped{false};
    CCriticalSection running; // held while the command runs
  };

  static std::uint8_t ThreadBody(void* self);
  void Run();
  bool RunOneCommand();
  bool RunOneTimer();
  /// Scans the timers; the time in ticks until the nearest is due (-1: none).
  std::int64_t ScanTimers();
  void Discard();

  mutable CCriticalSection mQueueLock;
  std::deque<CQueued> mQueue;
  mutable CCriticalSection mTimerLock;
  std::unordered_map<Core::ICommand*, std::shared_ptr<CTimerEntry>> mTimers;
  std::deque<std::shared_ptr<CTimerEntry>> mDue;
  std::atomic<bool> mKeepRunning{false};
  std::atomic<bool> mTimersAsleep{false};
  /// A resume the loop has not seen yet (set by the resuming thread, cleared
  /// by the loop before it reads mTimersAsleep).
  std::atomic<bool> mResumePending{false};
  std::string mThreadName = "wicker-loop";
  std::atomic<bool> mRunning{false};
  CWaitableEvent mWake;
  CEvent mRunningEvent;
  std::unique_ptr<CThread> mThread;
  std::int64_t mFrequency;
  std::unique_ptr<CTimerSerializer> mSerializer;
  // This module's loops, linked under a lock of the .cpp (StopAllRunning).
  CMessageLoop* mPreviousLoop = nullptr;
  CMessageLoop* mNextLoop = nullptr;
};

/// The process-wide loop, started when it is made (on first use).
class CMessageLoopThread : public CMessageLoop {
public:
  CMessageLoopThread() { Start(); }
  static CMessageLoopThread& GetInstance();
};

} // namespace Wicker::System
