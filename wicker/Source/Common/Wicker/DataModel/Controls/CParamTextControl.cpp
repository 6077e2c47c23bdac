/*
 * Presents a parameter's value as editable text through its own controller. Value, format and
 * connection changes refresh the remembered text and are announced when it differs; typed text
 * goes back through the controller. Gestures make a round trip: begin and end go to the
 * controller, and the parameter's own events are relayed to listeners.
 */
#include "Wicker/DataModel/Controls/CParamTextControl.h"

#include <utility>

namespace Wicker::DataModel::Controls {

CParamTextControl::CParamTextControl(ICaptureParam* param)
    : mChangedListener(this, &CParamTextControl::OnChanged), mValueListener(this, &CParamTextControl::OnChanged),
      mBeginListener(this, &CParamTextControl::OnBegin), mEndListener(this, &CParamTextControl::OnEnd),
      mFollowListener(this, &CParamTextControl::Follow) {
  mControl.GetChangedEvent()->AddListener(&mChangedListener);
  mControl.GetValueChangedEvent()->AddListener(&mValueListener);
  mControl.GetChangedEvent()->AddListener(&mFollowListener);
  // Connected last, because the changed event this raises is what runs Follow here and fills
  // mShown.
  mControl.Connect(param);
}

void CParamTextControl::OnChanged() {
  std::string shown = mControl.GetText();
  // With "%.1f", a move from 0.51 to 0.52 still reads 0.5 and stops here.
  if (shown == mShown)
    return;
  mShown = std::move(shown);
  ++mNotified;
  mTextChanged.Notify();
}

CParamTextControl::~CParamTextControl() {
  if (mFollowed != nullptr) {
    mFollowed->GetBeginCaptureEvent()->RemoveListener(&mBeginListener);
    mFollowed->GetEndCaptureEvent()->RemoveListener(&mEndListener);
  }
  mControl.GetChangedEvent()->RemoveListener(&mFollowListener);
  mControl.GetValueChangedEvent()->RemoveListener(&mValueListener);
  mControl.GetChangedEvent()->RemoveListener(&mChangedListener);
}

void CParamTextControl::Follow() {
  // The gesture events relay the parameter's own, so listeners see its gestures.
  ICaptureParam* param = mControl.GetTargetParam();
  // Format and range changes arrive here too; the same parameter must not get its listeners twice.
  if (param == mFollowed)
    return;
  if (mFollowed != nullptr) {
    mFollowed->GetBeginCaptureEvent()->RemoveListener(&mBeginListener);
    mFollowed->GetEndCaptureEvent()->RemoveListener(&mEndListener);
  }
  mFollowed = param;
  if (mFollowed != nullptr) {
    mFollowed->GetBeginCaptureEvent()->AddListener(&mBeginListener);
    mFollowed->GetEndCaptureEvent()->AddListener(&mEndListener);
  }
}

const char* CParamTextControl::GetValue() const {
  mText = mControl.GetText();
  return mText.c_str();
}

void CParamTextControl::SetValue(const char* text) {
  // Whatever was typed, the viewers end up showing the parameter's own text:
  // a write that changed nothing notifies here, a real change through the parameter.
  const int before = mNotified;
  mControl.SetText(text);
  // At a maximum of 10, typing 50 clamps to 10: the shown text and mNotified stay, so this
  // notification restores the box.
  if (mNotified == before)
    mTextChanged.Notify();
}

bool CParamTextControl::IsCapturing() const {
  const ICaptureParam* param = mControl.GetTargetParam();
  // Also true during a gesture that another controller began on the parameter.
  return param != nullptr && param->IsCapturing();
}

void CParamTextControl::BeginCapture() {
  if (!mGestureHeldByOwner)
    mControl.BeginCapture();
}

void CParamTextControl::EndCapture() {
  if (!mGestureHeldByOwner)
    mControl.EndCapture();
}

} // namespace Wicker::DataModel::Controls
