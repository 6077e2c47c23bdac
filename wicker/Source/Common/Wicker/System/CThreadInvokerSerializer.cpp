/*
 * Queues commands under mQueueLock and runs them in Execute, one batch at a time, under
 * mFlushLock. Where both locks are held, the flush lock is taken first; the queue lock is released
 * before a command runs or is deleted, since posting needs it. mRunning and mAccepting are
 * separate: with refreshing stopped, commands still queue up but do not run.
 */
#include "Wicker/System/CThreadInvokerSerializer.h"

namespace Wicker::System {

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker* inner, ITimerProvider* timers, int refreshMs)
    : mTimers(timers), mInner(inner), mRefreshMs(refreshMs) {}

bool CThreadInvokerSerializer::SyncExecute(Core::ICommand* command, bool deleteAfter) {
  if (mInner == nullptr) {
    // An owned command is used up here even though it did not run, whereas a refused AsyncExecute
    // leaves it to the caller.
    if (deleteAfter)
      delete command;
    return false;
  }
  return mInner->SyncExecute(command, deleteAfter);
}

bool CThreadInvokerSerializer::AsyncExecute(Core::ICommand* command, bool deleteAfter) {
  if (command == nullptr)
    return false;
  Core::CScopedLock hold(&mQueueLock);
  if (!mAccepting)
    return false;
  mQueue.push_back({command, deleteAfter});
  return true;
}

bool CThreadInvokerSerializer::IsInvokerThread() const { return mInner != nullptr && mInner->IsInvokerThread(); }

void CThreadInvokerSerializer::Execute() {
  Core::CScopedLock flush(&mFlushLock);
  while (mRunning) {
    CQueued item{nullptr, false};
    {
      Core::CScopedLock hold(&mQueueLock);
      if (mQueue.empty())
        break;
      item = mQueue.front();
      mQueue.pop_front();
    }
    // Without the queue lock, so a command may post more (same batch).
    item.command->Execute();
    if (item.owned)
      delete item.command;
  }
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds) {
  if (milliseconds == mRefreshMs)
    return;
  mRefreshMs = milliseconds;
  bool running = false;
  {
    Core::CScopedLock flush(&mFlushLock);
    running = mRunning;
  }
  if (running) {
    StopRefresh();
    StartRefresh();
  }
}

void CThreadInvokerSerializer::StartRefresh() {
  {
    Core::CScopedLock flush(&mFlushLock);
    mRunning = true;
  }
  if (mTimers != nullptr)
    mTimers->StartTimer(mRefreshMs, this);
}

void CThreadInvokerSerializer::StopRefresh() {
  {
    // Waits for a batch running on another thread, since Execute holds this lock throughout.
    Core::CScopedLock flush(&mFlushLock);
    mRunning = false;
  }
  if (mTimers != nullptr)
    mTimers->StopTimer(this, false);
}

void CThreadInvokerSerializer::Flush() {
  {
    Core::CScopedLock hold(&mQueueLock);
    // Refusing new posts keeps the batch finite. After StopRefresh, Execute runs nothing and Purge
    // drops the whole queue, so Flush has to come first if the commands must run.
    mAccepting = false;
  }
  Execute();
  Purge();
  Core::CScopedLock hold(&mQueueLock);
  mAccepting = true;
}

void CThreadInvokerSerializer::Purge() {
  Core::CScopedLock flush(&mFlushLock);
  std::deque<CQueued> dropped;
  {
    Core::CScopedLock hold(&mQueueLock);
    dropped.swap(mQueue);
  }
  for (CQueued& item : dropped)
    if (item.owned)
      delete item.command;
}

std::size_t CThreadInvokerSerializer::GetQueuedCount() {
  Core::CScopedLock hold(&mQueueLock);
  return mQueue.size();
}

} // namespace Wicker::System
