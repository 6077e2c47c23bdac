#include "Wicker/DataModel/Controls/CBaseParamViewer.h"

#include "Wicker/DataModel/Objects/IConstParamInfo.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Wicker::DataModel::Controls {

using namespace Objects;

CBaseParamViewer::CBaseParamViewer(IConstCaptureParam* param)
    : mUi(platform::gui::UiThread::current()), mValueListener(this, &CBaseParamViewer::OnValueChanged),
      mBeginListener(this, &CBaseParamViewer::OnParamBegin), mEndListener(this, &CBaseParamViewer::OnParamEnd),
      mConfigListener(this, &CBaseParamViewer::OnConfigChanged), mInfoListener(this, &CBaseParamViewer::OnInfoChanged),
      mTextListener(this, &CBaseParamViewer::OnTextChanged) {
  mPosted->owner = this;
  mConfig.GetConfigChangedEvent()->AddListener(&mConfigListener);
  SetParam(param);
  // Stepped parameters given here count in whole numbers. Only here: a
  // viewer connected later (as a skin's are) keeps the format it has, so
  // the skin's own "value_format" decides.
  if (param != nullptr && param->GetInfo() != nullptr) {
    const int type = param->GetInfo()->GetType();
    if (type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTwoState)
      mText.GetNumberSettings().SetNumberFormat("%.0f");
  }
  mText.GetEventProvider()->AddListener(&mTextListener);
}

CBaseParamViewer::~CBaseParamViewer() {
  mPosted->owner = nullptr; // announcements still queued find nobody
  mText.GetEventProvider()->RemoveListener(&mTextListener);
  SetParam(nullptr);
  mConfig.GetConfigChangedEvent()->RemoveListener(&mConfigListener);
}

void CBaseParamViewer::OnInfoChanged() {
  // A renamed enumeration or a new unit changes every text; the converter's
  // own event then tells the lists to refill. The configuration follows
  // the description by itself.
  if (mParam != nullptr && mParam->GetInfo() != nullptr)
    mText.SetInfo(mParam->GetInfo());
}

void CBaseParamViewer::SetParam(IConstCaptureParam* param) {
  if (param == mParam)
    return;
  if (mParam != nullptr) {
    mParam->GetValueChangedEvent()->RemoveListener(&mValueListener);
    mParam->GetBeginCaptureEvent()->RemoveListener(&mBeginListener);
    mParam->GetEndCaptureEvent()->RemoveListener(&mEndListener);
    if (const IConstParamInfo* info = mParam->GetInfo())
      info->GetEventProvider()->RemoveListener(&mInfoListener);
  }
  mParam = param;
  if (mParam == nullptr) {
    mConfig.SetParamInfo(nullptr); // notifies nothing
    return;                        // disconnecting notifies nothing
  }
  mParam->GetValueChangedEvent()->AddListener(&mValueListener);
  mParam->GetBeginCaptureEvent()->AddListener(&mBeginListener);
  mParam->GetEndCaptureEvent()->AddListener(&mEndListener);
  if (const IConstParamInfo* info = mParam->GetInfo()) {
    info->GetEventProvider()->AddListener(&mInfoListener);
    mText.SetInfo(info);
  }
  // The configuration's change runs Update; a parameter without a
  // description is mapped over an empty range.
  mConfig.SetParamInfo(mParam->GetInfo());
  mChanged.Notify();
  Update();
}

void CBaseParamViewer::Update() {
  if (mParam == nullptr)
    return;
  const double position = mConfig.ValueToPosition(mParam->GetValue(), true);
  // A value that maps to no number leaves the position as it was.
  if (std::isnan(position) || position == mPosition)
    return;
  mPosition = position;
  mPositionChanged.Notify();
}

bool CBaseParamViewer::SetCapturing(bool capturing) {
  if (capturing == mCapturing)
    return false;
  mCapturing = capturing;
  (capturing ? mGestureBegin : mGestureEnd).Notify();
  return true;
}

void CBaseParamViewer::OnValueChanged() {
  if (mUi == nullptr || mUi->isCurrent()) {
    OnValueChangedHere();
    return;
  }
  // Another thread wrote the value: the widgets hear of it on their own
  // thread. Writes before the announcement runs share it.
  if (mPosted->pending.exchange(true, std::memory_order_acq_rel))
    return;
  std::shared_ptr<SPosted> posted = mPosted;
  const bool queued = mUi->post([posted] {
    posted->pending.store(false, std::memory_order_release);
    if (posted->owner != nullptr)
      posted->owner->OnValueChangedHere();
  });
  if (!queued)
    posted->pending.store(false, std::memory_order_release); // a stopped UI: nothing to tell
}

void CBaseParamViewer::OnConfigChanged() {
  mChanged.Notify();
  Update();
}

double CBaseParamViewer::PositionToValue(double position) const {
  if (mParam == nullptr)
    return 0.0;
  return mConfig.PositionToValue(std::isnan(position) ? 0.0 : std::clamp(position, 0.0, 1.0));
}

std::string CBaseParamViewer::ValueToText(double value) const {
  if (mParam == nullptr || mParam->GetInfo() == nullptr)
    return {};
  char* text = nullptr;
  mText.ValueToText(value, &text);
  const std::unique_ptr<char[]> owned(text);
  std::string shown = text != nullptr ? std::string(text) : std::string();
  // "{text_value} {unit}" of a parameter without a unit ends in a blank; a
  // control shows and edits the text without it.
  if (!shown.empty() && shown.back() == ' ')
    shown.pop_back();
  return shown;
}

std::string CBaseParamViewer::GetText() const {
  if (mParam == nullptr)
    return {};
  return ValueToText(mParam->GetValue());
}

} // namespace Wicker::DataModel::Controls
