#include "Wicker/System/CMessageLoop.h"

#include <platform/os/Thread.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <type_traits>

namespace Wicker::System {
namespace {

/// Every loop of this module that exists, for StopAllRunning: a list through
/// the loops themselves. Nothing here has a destructor or owns memory, so
/// loops destroyed after the module's static objects still find it, and an
/// unloaded module leaves nothing behind.
std::mutex gLoopsLock;
CMessageLoop* gFirstLoop = nullptr;
static_assert(std::is_trivially_destructible_v<std::mutex>, "the lock must outlive every loop");

// Runs as the module is unloaded (dlclose) or the process exits, before the
// static objects' destructors: a loop whose owner was never destroyed (an
// instance the host did not close) would otherwise run on in unmapped code.
__attribute__((destructor)) void StopLoopsBeforeTheCodeGoes() {
  CMessageLoop::StopAllRunning();
}

} // namespace

CMessageLoop::CMessageLoop()
    : mThread(std::make_unique<CThread>(&ThreadBody, this, false)), mFrequency(CPreciseCPUWatch().GetFrequency()),
      mSerializer(std::make_unique<CTimerSerializer>(this, true)) {
  std::lock_guard<std::mutex> hold(gLoopsLock);
  mNextLoop = gFirstLoop;
  if (gFirstLoop != nullptr)
    gFirstLoop->mPreviousLoop = this;
  gFirstLoop = this;
}

CMessageLoop::~CMessageLoop() {
  {
    std::lock_guard<std::mutex> hold(gLoopsLock);
    (mPreviousLoop != nullptr ? mPreviousLoop->mNextLoop : gFirstLoop) = mNextLoop;
    if (mNextLoop != nullptr)
      mNextLoop->mPreviousLoop = mPreviousLoop;
  }
  Stop();
  // The serialiser is a timer of this loop; it goes with the table below.
  Discard();
  mThread.reset();
}

std::uint8_t CMessageLoop::ThreadBody(void* self) {
  auto* loop = static_cast<CMessageLoop*>(self);
  platform::os::setCurrentThreadName(loop->mThreadName);
  loop->Run();
  return 0;
}

bool CMessageLoop::Start() {
  if (mRunning.load())
    return false;
  // A run that was asked to stop from its own thread may still be ending.
  mThread->Wait(-1);
  mKeepRunning = true;
  if (!mThread->Start(-1.0f)) {
    mKeepRunning = false;
    return false;
  }
  mRunningEvent.Wait(-1);
  return true;
}

void CMessageLoop::Stop() {
  if (!mRunning.load() && !mKeepRunning.load())
    return;
  mKeepRunning = false;
  mWake.Set();
  if (!mThread->IsCurrentThread())
    mThread->Wait(-1);
}

int CMessageLoop::StopAllRunning() {
  // Held throughout: a loop destroyed meanwhile waits to leave the list.
  std::lock_guard<std::mutex> hold(gLoopsLock);
  int stopped = 0;
  for (CMessageLoop* loop = gFirstLoop; loop != nullptr; loop = loop->mNextLoop) {
    if (!loop->mRunning.load() && !loop->mKeepRunning.load())
      continue;
    loop->mKeepRunning = false;
    loop->mWake.Set();
    // Bounded: a command blocked for good must not hang the host's unload
    // or the process's exit.
    if (loop->mThread->Join(2000))
      ++stopped;
  }
  return stopped;
}

bool CMessageLoop::TryResumeTimers() {
  // Both loads stay sequentially consistent: a sleeper that stores
  // mTimersAsleep and then reads its own condition (a block marked, an
  // editor open) sees the caller's mark, or the caller sees the sleep here.
  if (!mTimersAsleep.load() && !mResumePending.load())
    return true;
  mTimersAsleep.store(false);
  mResumePending.store(true);
  // A busy event lock means the loop may be between reading mTimersAsleep
  // and sleeping: the pending resume makes the next call try again.
  return mWake.TrySet();
}

void CMessageLoop::ResumeTimers() {
  mTimersAsleep.store(false);
  mResumePending.store(true);
  mWake.Set();
}

bool CMessageLoop::IsInvokerThread() const { return mThread->IsCurrentThread(); }

bool CMessageLoop::SyncExecute(Core::ICommand* command, bool deleteAfter) {
  if (command == nullptr)
    return false;
  if (IsInvokerThread()) {
    command->Execute();
    if (deleteAfter)
      delete command;
    return true;
  }
  auto completion = std::make_shared<CCompletion>();
  {
    Core::CScopedLock hold(&mQueueLock);
    mQueue.push_back({command, deleteAfter, completion});
  }
  mWake.Set();
  completion->done.Wait(-1);
  return completion->ran;
}

bool CMessageLoop::AsyncExecute(Core::ICommand* command, bool deleteAfter) {
  if (command == nullptr)
    return false;
  {
    Core::CScopedLock hold(&mQueueLock);
    mQueue.push_back({command, deleteAfter, nullptr});
  }
  mWake.Set();
  return true;
}

bool CMessageLoop::StartTimer(int periodMs, Core::ICommand* command) {
  if (command == nullptr)
    return false;
  const std::int64_t ticks = static_cast<std::int64_t>(periodMs < 0 ? 0 : periodMs) * mFrequency / 1000;
  {
    Core::CScopedLock hold(&mTimerLock);
    auto found = mTimers.find(command);
    if (found != mTimers.end()) {
      // Timing fields live under the timer lock only, so a command running
      // on the loop thread (holding its run lock) never blocks this.
      CTimerEntry& entry = *found->second;
      entry.periodTicks = ticks;
      entry.watch.Restart();
      if (entry.due) {
        entry.due = false;
        mDue.erase(std::find(mDue.begin(), mDue.end(), found->second));
      }
    } else {
      auto entry = std::make_shared<CTimerEntry>();
      entry->periodTicks = ticks;
      entry->command = command;
      entry->watch.Restart();
      mTimers.emplace(command, std::move(entry));
    }
  }
  mWake.Set();
  return true;
}

bool CMessageLoop::StopTimer(Core::ICommand* command, bool deleteCommand) {
  std::shared_ptr<CTimerEntry> entry;
  {
    Core::CScopedLock hold(&mTimerLock);
    auto found = mTimers.find(command);
    if (found != mTimers.end()) {
      entry = found->second;
      entry->stopped = true;
      if (entry->due)
        mDue.erase(std::find(mDue.begin(), mDue.end(), entry));
      mTimers.erase(found);
    }
  }
  // Outside the timer lock: wait for a run of this timer in progress (on the
  // loop thread itself the lock is re-entrant and the run's own reference
  // keeps the entry alive until it returns).
  if (entry) {
    entry->running.Lock();
    entry->running.Unlock();
  }
  if (deleteCommand && command != nullptr)
    delete command;
  return entry != nullptr;
}

std::size_t CMessageLoop::GetTimerCount() const {
  Core::CScopedLock hold(&mTimerLock);
  return mTimers.size();
}

std::size_t CMessageLoop::GetQueuedCount() const {
  Core::CScopedLock hold(&mQueueLock);
  return mQueue.size();
}

bool CMessageLoop::RunOneCommand() {
  CQueued item{nullptr, false, nullptr};
  {
    Core::CScopedLock hold(&mQueueLock);
    if (mQueue.empty())
      return false;
    item = mQueue.front();
    mQueue.pop_front();
  }
  item.command->Execute();
  if (item.owned)
    delete item.command;
  if (item.completion) {
    item.completion->ran = true;
    item.completion->done.Set();
  }
  return true;
}

bool CMessageLoop::RunOneTimer() {
  std::shared_ptr<CTimerEntry> entry;
  {
    Core::CScopedLock hold(&mTimerLock);
    if (mDue.empty())
      return false;
    entry = mDue.front();
    mDue.pop_front();
    entry->due = false;
    entry->watch.Restart(); // the period counts from the start of the run
  }
  entry->running.Lock();
  if (!entry->stopped.load())
    entry->command->Execute();
  entry->running.Unlock();
  return true;
}

std::int64_t CMessageLoop::ScanTimers() {
  CPreciseCPUWatch scan;
  scan.Restart();
  Core::CScopedLock hold(&mTimerLock);
  if (mTimers.empty())
    return -1;
  std::int64_t nearest = -1;
  for (auto& [command, entry] : mTimers) {
    std::int64_t remaining = entry->periodTicks - entry->watch.GetElapsedTicks();
    if (remaining < 1 && !entry->due) {
      entry->watch.StopAtZero();
      entry->due = true;
      mDue.push_back(entry);
    }
    if (remaining < 1 || entry->due)
      remaining = 0;
    std::int64_t deadline = scan.GetElapsedTicks() + remaining;
    if (deadline < 0)
      deadline = 0;
    if (nearest < 0 || deadline < nearest)
      nearest = deadline;
  }
  if (!mDue.empty())
    nearest = 0;
  const std::int64_t wait = nearest - scan.GetElapsedTicks();
  return wait > 0 ? wait : 0;
}

void CMessageLoop::Run() {
  mRunning = true;
  mRunningEvent.Set();
  // The first pass does not wait: timers that survived a stop are due or
  // need their deadline computed before the loop sleeps.
  std::int64_t waitTicks = 0;
  while (mKeepRunning.load()) {
    if (waitTicks < 0)
      mWake.Wait(-1);
    else if (waitTicks > 0)
      mWake.WaitUntil(std::chrono::steady_clock::now() + std::chrono::nanoseconds(waitTicks * 1000000000 / mFrequency));
    // Seen before the timers' state is read: a resume after this point
    // leaves its mark for the next pass (TryResumeTimers).
    mResumePending.store(false);
    for (;;) {
      if (!mKeepRunning.load())
        break;
      const bool ranCommand = RunOneCommand();
      const bool ranTimer = !mTimersAsleep.load() && RunOneTimer();
      if (!ranCommand && !ranTimer)
        break;
    }
    if (!mKeepRunning.load())
      break;
    waitTicks = mTimersAsleep.load() ? -1 : ScanTimers();
  }
  mRunningEvent.Reset();
  mRunning = false;
}

void CMessageLoop::Discard() {
  std::deque<CQueued> queued;
  {
    Core::CScopedLock hold(&mQueueLock);
    queued.swap(mQueue);
  }
  for (CQueued& item : queued) {
    if (item.owned)
      delete item.command;
    if (item.completion)
      item.completion->done.Set(); // ran stays false: the waiting caller gets false
  }
  Core::CScopedLock hold(&mTimerLock);
  for (auto& [command, entry] : mTimers)
    entry->stopped = true;
  mTimers.clear();
  mDue.clear();
}

CMessageLoopThread& CMessageLoopThread::GetInstance() {
  static CMessageLoopThread instance;
  return instance;
}

} // namespace Wicker::System
