/*
 * Follows a string object, relays its changes and, in the control, forwards writes and the
 * widget's gesture to it. The base reads and listens through mString, the control writes through
 * mTarget; Connect moves both, after ending a running gesture.
 */
#include "Wicker/DataModel/Controls/CStringControl.h"

#include <cstring>
#include <string>

namespace Wicker::DataModel::Controls {

CBaseStringViewer::CBaseStringViewer() : mChangedListener(this, &CBaseStringViewer::OnChanged) {}

CBaseStringViewer::~CBaseStringViewer() {
  SetString(nullptr);
}

const char* CBaseStringViewer::GetValue() const {
  const char* text = mString != nullptr ? mString->GetValue() : nullptr;
  return text != nullptr ? text : "";
}

const Objects::IConstStringInfo* CBaseStringViewer::GetInfo() const {
  const Objects::IConstStringInfo* info = mString != nullptr ? mString->GetInfo() : nullptr;
  return info != nullptr ? info : &mNoInfo;
}

void CBaseStringViewer::SetString(IConstCaptureString* string) {
  if (string == mString)
    return;
  // Compared as texts, an absent one counting as empty.
  std::string before;
  if (mString != nullptr) {
    mString->GetValueChangedEvent()->RemoveListener(&mChangedListener);
    // The qualified call skips CStringViewer's override, which can return null; a std::string must
    // not be built from null.
    before = CBaseStringViewer::GetValue();
  }
  mString = string;
  if (mString == nullptr)
    return;
  mString->GetValueChangedEvent()->AddListener(&mChangedListener);
  if (before != CBaseStringViewer::GetValue())
    mChanged.Notify();
}

bool CBaseStringViewer::SetCapturing(bool capturing) {
  if (capturing == mCapturing)
    return false;
  // Changed before the event, so a listener already sees the new IsCapturing.
  mCapturing = capturing;
  (capturing ? mBegin : mEnd).Notify();
  return true;
}

CStringControl::CStringControl(ICaptureString* string) {
  Connect(string);
}

CStringControl::~CStringControl() {
  EndCapture();
  SetString(nullptr);
}

void CStringControl::Connect(ICaptureString* string) {
  if (string == mTarget)
    return;
  // Must run while mTarget is still the old string, so the one that got BeginCapture also gets
  // EndCapture.
  EndCapture();
  // Set first, because SetString may notify and a listener may then write through SetValue.
  mTarget = string;
  SetString(string);
}

void CStringControl::SetValue(const char* text) {
  if (mTarget != nullptr)
    mTarget->SetValue(text);
}

void CStringControl::BeginCapture() {
  if (!SetCapturing(true))
    return;
  if (mTarget != nullptr)
    mTarget->BeginCapture();
}

void CStringControl::EndCapture() {
  if (!SetCapturing(false))
    return;
  if (mTarget != nullptr)
    mTarget->EndCapture();
}

} // namespace Wicker::DataModel::Controls
