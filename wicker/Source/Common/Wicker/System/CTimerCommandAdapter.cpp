/*
 * Execute only sets a flag; the timer's tick clears it and runs the command, so several requests
 * within one period give one run.
 */
#include "Wicker/System/CTimerCommandAdapter.h"

namespace Wicker::System {

CTimerCommandAdapter::CTimerCommandAdapter(ITimerProvider* timers, Core::ICommand* command, bool owned)
    : mTimers(timers), mCommand(command), mOwned(owned) {
  Start();
}

CTimerCommandAdapter::~CTimerCommandAdapter() {
  Stop();
  if (mOwned)
    delete mCommand;
}

void CTimerCommandAdapter::Execute() {
  mPending.store(true);
}

void CTimerCommandAdapter::SetRefreshTime(int milliseconds) {
  Stop();
  mRefreshMs = milliseconds;
  Start();
}

void CTimerCommandAdapter::OnTimer() {
  if (!mEnabled)
    return;
  // Cleared before the command runs, so a request made during the run waits for the next tick.
  if (mPending.exchange(false) && mCommand != nullptr)
    mCommand->Execute();
}

void CTimerCommandAdapter::Start() {
  if (mTimers == nullptr)
    return;
  // Each start needs a new tick command, because Stop gives the old one to the provider to delete.
  mTick = new Core::TCommand<CTimerCommandAdapter>(this, &CTimerCommandAdapter::OnTimer);
  mTimers->StartTimer(mRefreshMs, mTick);
}

void CTimerCommandAdapter::Stop() {
  if (mTimers == nullptr || mTick == nullptr)
    return;
  // The provider deletes the tick command once it can no longer run.
  mTimers->StopTimer(mTick, true);
  mTick = nullptr;
}

} // namespace Wicker::System
