/*
 * Runs a function on a std::thread and lets other threads wait for its end. Start returns once
 * Run, on the new thread, has stored its id and applied the priority; Run then calls the function,
 * stores the exit code and signals mEnded, on which Wait and Join depend. A finished run still has
 * to be joined before the next can start.
 */
#include "Wicker/System/CThread.h"

#include <platform/os/Thread.h>

namespace Wicker::System {

int PriorityIndexForLevel(float level) {
  if (!(level > 0.0f)) // also NaN
    level = 0.0f;
  if (level > 1.0f)
    level = 1.0f;
  return static_cast<int>(level * 6.0f);
}

bool SetCurrentThreadPriorityLevel(float level) {
  using platform::os::ThreadPriority;
  static const ThreadPriority kPriorities[7] = {ThreadPriority::Idle,        ThreadPriority::Lowest,
                                                ThreadPriority::BelowNormal, ThreadPriority::Normal,
                                                ThreadPriority::AboveNormal, ThreadPriority::Highest,
                                                ThreadPriority::TimeCritical};
  return platform::os::setCurrentThreadPriority(kPriorities[PriorityIndexForLevel(level)]);
}

CThread::CThread(CFunction function, void* userData, bool startNow)
    : mFunction(function), mUserData(userData), mEnded(std::make_unique<CEvent>(true)) {
  if (startNow)
    Start(-1.0f);
}

CThread::~CThread() {
  if (!mThread.joinable())
    return;
  if (IsCurrentThread())
    mThread.detach(); // the run ends on its own; it must not touch this object any more
  else
    mThread.join();
}

// A std::thread stays joinable after its function returns, and assigning over a joinable one calls
// std::terminate.
void CThread::JoinIfEnded() {
  if (mThread.joinable() && mEnded->IsSet() && !IsCurrentThread())
    mThread.join();
}

bool CThread::Start(float priorityLevel) {
  JoinIfEnded();
  if (mThread.joinable())
    return false;
  mEnded->Reset();
  // Run gets pointers to these two locals, so Start must not return before the signal.
  CEvent started;
  bool priorityOk = true;
  try {
    mThread = std::thread(&CThread::Run, this, priorityLevel, &started, &priorityOk);
  } catch (...) {
    // No run will signal the end now, so it is set here; otherwise a Wait without limit would
    // block for good.
    mEnded->Set();
    return false;
  }
  // The id and the priority result are known once the body has begun.
  started.Wait(-1);
  // False here means the priority was refused; the run goes on all the same.
  return priorityOk;
}

void CThread::Run(float priorityLevel, CEvent* started, bool* priorityOk) {
  mId = std::this_thread::get_id();
  if (priorityLevel >= 0.0f)
    *priorityOk = SetCurrentThreadPriorityLevel(priorityLevel);
  started->Set();
  mExitCode = mFunction != nullptr ? mFunction(mUserData) : 0;
  // Set after the exit code is stored, so that a waiter reads this run's value.
  mEnded->Set();
}

bool CThread::Terminate() { return false; }

bool CThread::Wait(int milliseconds) { return mEnded->Wait(milliseconds); }

bool CThread::Join(int milliseconds) {
  if (IsCurrentThread())
    return false;
  if (!mEnded->Wait(milliseconds))
    return false;
  // The run has ended; the thread still returns through this code.
  if (mThread.joinable())
    mThread.join();
  return true;
}

bool CThread::IsCurrentThread() const {
  return mId != std::thread::id() && mId == std::this_thread::get_id();
}

} // namespace Wicker::System
