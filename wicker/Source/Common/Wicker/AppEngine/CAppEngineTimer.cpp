/*
 * Keeps the provider's registration in step with the enabled flag and period.
 */
#include "Wicker/AppEngine/CAppEngineTimer.h"

CAppEngineTimer::~CAppEngineTimer() {
  if (mEnabled && mTimerProvider != nullptr)
    mTimerProvider->StopTimer(this, false);
}

void CAppEngineTimer::SetRefreshTime(int milliseconds) {
  if (milliseconds == mRefreshTime)
    return;
  mRefreshTime = milliseconds;
  if (mEnabled && mTimerProvider != nullptr) {
    // A running timer is stopped and started again to take up the new period.
    mTimerProvider->StopTimer(this, false);
    mTimerProvider->StartTimer(GetEffectivePeriod(), this);
  }
}

void CAppEngineTimer::SetEnabled(bool enabled) {
  if (enabled == mEnabled)
    return;
  mEnabled = enabled;
  if (mTimerProvider != nullptr) {
    if (enabled)
      mTimerProvider->StartTimer(GetEffectivePeriod(), this);
    else
      mTimerProvider->StopTimer(this, false);
  }
  // Sent last, so listeners already see the new state.
  mEnabledChanged.Notify();
}
