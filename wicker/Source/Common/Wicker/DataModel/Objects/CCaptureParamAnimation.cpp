#include "Wicker/DataModel/Objects/CCaptureParamAnimation.h"

namespace Wicker::DataModel::Objects {

CCaptureParamAnimation::CCaptureParamAnimation(ITimerProvider* timers, ICaptureParam* target, const IClock* clock)
    : mLink(timers, nullptr, nullptr, clock), mTargetValueListener(this, &CCaptureParamAnimation::OnTargetValueChanged),
      mTargetInfoListener(this, &CCaptureParamAnimation::OnTargetInfoChanged) {
  mLink.SetEnabled(true);
  if (target != nullptr)
    Connect(target);
}

CCaptureParamAnimation::~CCaptureParamAnimation() { Disconnect(); }

void CCaptureParamAnimation::SetValue(double value) {
  mSetting = true;
  if (value != mValue) {
    mValue = value;
    mValueChanged.Notify();
  }
  mSetting = false;
}

void CCaptureParamAnimation::BeginCapture() {
  if (mCapturing)
    return;
  mCapturing = true;
  mBeginCapture.Notify();
}

void CCaptureParamAnimation::EndCapture() {
  if (!mCapturing)
    return;
  mCapturing = false;
  mEndCapture.Notify();
}

void CCaptureParamAnimation::Connect(ICaptureParam* target) {
  Disconnect();
  if (target == nullptr)
    return;
  mInfo.CopyFrom(target->GetInfo());
  mLink.SetTarget(target);
  SetValue(target->GetValue());
  mLink.SetSource(this);
  target->GetValueChangedEvent()->AddListener(&mTargetValueListener);
  target->GetInfo()->GetEventProvider()->AddListener(&mTargetInfoListener);
}

void CCaptureParamAnimation::Disconnect() {
  if (ICaptureParam* target = mLink.GetTarget()) {
    target->GetValueChangedEvent()->RemoveListener(&mTargetValueListener);
    target->GetInfo()->GetEventProvider()->RemoveListener(&mTargetInfoListener);
  }
  mLink.Disconnect();
}

void CCaptureParamAnimation::SetEnabled(bool enabled) {
  if (enabled == mEnabled)
    return;
  mEnabled = enabled;
  mLink.SetDuration(enabled ? mDuration : 0);
  mEnableChanged.Notify();
}

void CCaptureParamAnimation::SetDuration(int milliseconds) {
  mDuration = milliseconds;
  if (mEnabled)
    mLink.SetDuration(milliseconds);
}

void CCaptureParamAnimation::OnTargetValueChanged() {
  ICaptureParam* target = mLink.GetTarget();
  if (target == nullptr || mSetting || mLink.IsStepping())
    return;
  SetValue(target->GetValue());
}

void CCaptureParamAnimation::OnTargetInfoChanged() {
  if (ICaptureParam* target = mLink.GetTarget())
    mInfo.CopyFrom(target->GetInfo());
}

} // namespace Wicker::DataModel::Objects
