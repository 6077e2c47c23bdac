#include "Wicker/AppEngine/CActionTrigger.h"

#include <cmath>

void CActionTrigger::Execute() {
  if (mPaused) {
    mPending = true;
    return;
  }
  // A run inside a capture belongs to it: the tracker hears of it.
  if (mTracker != nullptr && mTracker->IsCapturing()) {
    ++mNestedCaptures;
    mTracker->BeginCapture();
  }
  if (mAsync && mInvoker != nullptr) {
    // The invoker owns the posted command and deletes it after the run.
    mInvoker->AsyncExecute(new Wicker::Core::TCommand<CActionTrigger>(this, &CActionTrigger::Run), true);
    return;
  }
  Run();
}

void CActionTrigger::Run() {
  if (mPaused) {
    mPending = true;
  } else if (mAction != nullptr) {
    const double condition = mCondition != nullptr ? mCondition->GetValue() : 1.0;
    if (condition != 0.0 && !std::isnan(condition))
      mAction->Execute();
  }
  if (mTracker != nullptr && mNestedCaptures > 0) {
    --mNestedCaptures;
    mTracker->EndCapture();
  }
}

void CActionTrigger::Pause(bool paused) {
  if (paused == mPaused)
    return;
  mPaused = paused;
  if (!paused && mPending) {
    mPending = false;
    Execute();
  }
}

void CActionTrigger::Disconnect() {
  SetEvent(nullptr);
  mAction = nullptr;
}

void CActionTrigger::SetEvent(Wicker::Core::IEventProvider* event) {
  if (mEvent != nullptr)
    mEvent->RemoveListener(this);
  mEvent = event;
  if (mEvent != nullptr)
    mEvent->AddListener(this);
}
