#include "Wicker/DataModel/Controls/CStringControl.h"

namespace Wicker::DataModel::Controls {

CStringControl::CStringControl(ICaptureString* string)
    : mChangedListener(this, &CStringControl::OnChanged), mBeginListener(this, &CStringControl::OnBegin),
      mEndListener(this, &CStringControl::OnEnd) {
  Connect(string);
}

CStringControl::~CStringControl() {
  EndCapture();
  Listen(false);
}

void CStringControl::Listen(bool on) {
  if (mString == nullptr)
    return;
  if (on) {
    mString->GetValueChangedEvent()->AddListener(&mChangedListener);
    mString->GetBeginCaptureEvent()->AddListener(&mBeginListener);
    mString->GetEndCaptureEvent()->AddListener(&mEndListener);
  } else {
    mString->GetValueChangedEvent()->RemoveListener(&mChangedListener);
    mString->GetBeginCaptureEvent()->RemoveListener(&mBeginListener);
    mString->GetEndCaptureEvent()->RemoveListener(&mEndListener);
  }
}

void CStringControl::Connect(ICaptureString* string) {
  if (string == mString)
    return;
  EndCapture();
  Listen(false);
  mString = string;
  Listen(true);
  if (mString != nullptr)
    mChanged.Notify();
}

const char* CStringControl::GetValue() const {
  const char* text = mString != nullptr ? mString->GetValue() : nullptr;
  return text != nullptr ? text : "";
}

void CStringControl::SetValue(const char* text) {
  if (mString != nullptr)
    mString->SetValue(text);
}

void CStringControl::BeginCapture() {
  if (mString == nullptr || mCapturing)
    return;
  mCapturing = true;
  mString->BeginCapture();
}

void CStringControl::EndCapture() {
  if (mString == nullptr || !mCapturing)
    return;
  mCapturing = false;
  mString->EndCapture();
}

} // namespace Wicker::DataModel::Controls
