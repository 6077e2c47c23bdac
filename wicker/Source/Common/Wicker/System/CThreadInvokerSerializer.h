#pragma once

#include <deque>

#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/System/CCriticalSection.h"
#include "Wicker/System/IThreadInvoker.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::System {

/// An invoker whose asynchronous commands queue up and run in batches, in
/// posting order, on each tick of a timer; synchronous calls and the thread
/// test go to the inner invoker. AsyncExecute from any thread; the flush
/// runs on the timer's thread. The owner calls StopRefresh before the end.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime {
public:
  CThreadInvokerSerializer(IThreadInvoker* inner, ITimerProvider* timers, int refreshMs);
  CThreadInvokerSerializer(const CThreadInvokerSerializer&) = delete;
  CThreadInvokerSerializer& operator=(const CThreadInvokerSerializer&) = delete;
  ~CThreadInvokerSerializer() override { Purge(); }

  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override;
  /// False (command neither run nor deleted) while a Flush runs.
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override;
  bool IsInvokerThread() const override;
  /// The flush: runs the queue while refreshing is on.
  void Execute() override;
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefreshMs; }

  void StartRefresh();
  void StopRefresh();
  /// Runs the queue now (when refreshing) and drops what is left.
  void Flush();
  /// Drops every queued command unrun (owned ones deleted).
  void Purge();
  std::size_t GetQueuedCount();

private:
  struct CQueued {
    Core::ICommand* command;
    bool owned;
  };
  std::deque<CQueued> mQueue;
  ITimerProvider* mTimers;
  IThreadInvoker* mInner;
  CCriticalSection mQueueLock;
  CCriticalSection mFlushLock;
  int mRefreshMs;
  bool mRunning = false;
  bool mAccepting = true;
};

} // namespace Wicker::System
