#include "Wicker/DataModel/Controls/CParamControl.h"

#include "Wicker/DataModel/Objects/IConstParamInfo.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"
#include "Wicker/Math/IFunction.h"

#include <platform/gui/UiThread.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Wicker::DataModel::Controls {

using namespace Objects;

namespace {

int NaturalCount(const IConstParamInfo& info) {
  switch (info.GetType()) {
  case kParamTypeBoolean:
  case kParamTypeTwoState:
    return 2;
  case kParamTypeInteger: {
    const double span = std::floor(std::fabs(info.GetMax() - info.GetMin())) + 1.0;
    // A range too wide to step through is shown continuously.
    return std::isfinite(span) && span <= 1e9 ? static_cast<int>(span) : -1;
  }
  default:
    return -1;
  }
}

double Snap(double position, int count) {
  if (count == 1)
    return 0.0;
  if (count > 1)
    return std::trunc((count - 1) * position + 0.5) / (count - 1);
  return position;
}

} // namespace

CParamControl::CParamControl(ICaptureParam* param)
    : mValueListener(this, &CParamControl::OnValueChanged), mInfoListener(this, &CParamControl::OnInfoChanged),
      mTextListener(this, &CParamControl::OnTextChanged), mUi(platform::gui::UiThread::current()) {
  mPosted->owner = this;
  Connect(param);
  mText.GetEventProvider()->AddListener(&mTextListener);
}

CParamControl::~CParamControl() {
  mPosted->owner = nullptr; // announcements still queued find nobody
  mText.GetEventProvider()->RemoveListener(&mTextListener);
  if (mParam != nullptr) {
    mParam->GetValueChangedEvent()->RemoveListener(&mValueListener);
    if (const IConstParamInfo* info = mParam->GetInfo())
      info->GetEventProvider()->RemoveListener(&mInfoListener);
    EndCapture();
  }
}

void CParamControl::OnInfoChanged() {
  // A renamed enumeration or a new unit changes every text; the converter's
  // own event then tells the lists to refill.
  if (mParam != nullptr && mParam->GetInfo() != nullptr)
    mText.SetInfo(mParam->GetInfo());
  mPositionChanged.Notify();
}

void CParamControl::Connect(ICaptureParam* param) {
  if (param == mParam)
    return;
  if (mParam != nullptr) {
    mParam->GetValueChangedEvent()->RemoveListener(&mValueListener);
    if (const IConstParamInfo* info = mParam->GetInfo())
      info->GetEventProvider()->RemoveListener(&mInfoListener);
    // Disconnected in the middle of a gesture: the old parameter's is closed.
    EndCapture();
  }
  mParam = param;
  if (mParam == nullptr)
    return; // disconnecting notifies nothing
  mParam->GetValueChangedEvent()->AddListener(&mValueListener);
  if (const IConstParamInfo* info = mParam->GetInfo()) {
    if (!mFormatChosen) {
      // Stepped parameters count in whole numbers; chosen once, so a skin's
      // own format survives later connections.
      const int type = info->GetType();
      if (type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTwoState)
        mText.GetNumberSettings().SetNumberFormat("%.0f");
    }
    info->GetEventProvider()->AddListener(&mInfoListener);
    mText.SetInfo(info);
  }
  mFormatChosen = true;
  mChanged.Notify();
  mPositionChanged.Notify();
}

void CParamControl::SetPositionsCount(int count) {
  const int stored = count < 0 ? -1 : std::max(count, 1);
  if (stored == mStoredCount)
    return;
  mStoredCount = stored;
  mChanged.Notify();
}

int CParamControl::GetPositionsCount() const {
  const IConstParamInfo* info = mParam != nullptr ? mParam->GetInfo() : nullptr;
  if (info == nullptr)
    return 0;
  const int natural = NaturalCount(*info);
  if (mStoredCount == 0)
    return natural;
  if (natural > 0 && (mStoredCount < 0 || mStoredCount > natural))
    return natural;
  return mStoredCount;
}

double CParamControl::GetPositionsZoomFactor() const {
  const double zoom = mConfig.GetZoom();
  // A NaN or infinite zoom from a skin refines nothing.
  if (!mConfig.GetPositionsZoom() || !(zoom >= 1.0) || !std::isfinite(zoom))
    return 1.0;
  const int base = mConfig.GetPositionsZoomBaseFactor();
  double factor = std::floor(zoom);
  if (base > 1) {
    // The largest power of the base not above the zoom, by multiplying: a
    // quotient of logarithms puts 9 just below 2 powers of 3.
    factor = 1.0;
    while (factor * base <= zoom)
      factor *= base;
  }
  if (mConfig.GetMaxPositionsZoom() != -1)
    factor = std::min(factor, double(mConfig.GetMaxPositionsZoom()));
  return std::max(factor, 1.0);
}

int CParamControl::GetZoomedPositionsCount() const {
  const int count = GetPositionsCount();
  if (count <= 0)
    return count;
  // A large zoom over many positions could leave the int range: the count
  // stops at its largest value.
  const double zoomed = std::trunc(GetPositionsZoomFactor()) * (count - 1) + 1.0;
  return zoomed < 2147483647.0 ? static_cast<int>(zoomed) : 2147483647;
}

double CParamControl::GetVisiblePositionsCount() const {
  const int count = GetPositionsCount();
  if (count < 1)
    return count;
  const double zoom = mConfig.GetZoom();
  const double inverse = zoom >= 1.0 && std::isfinite(zoom) ? 1.0 / zoom : 1.0;
  return GetPositionsZoomFactor() * (count - 1) * inverse + 1.0;
}

void CParamControl::SetFineMode(bool on) {
  if (on == mFineMode)
    return;
  mFineMode = on;
  const int count = GetPositionsCount();
  if (count <= 0)
    return; // continuous, or nothing followed: only the flag
  if (on) {
    const long long wanted = static_cast<long long>(count - 1) * mFineFactor + 1;
    if (wanted <= 2147483647LL) {
      SetPositionsCount(static_cast<int>(wanted));
      if (GetPositionsCount() == wanted)
        return;
    }
    // Refused (a stepped parameter's natural count, or beyond the int
    // range): the count stays as it was and so does the mode.
    SetPositionsCount(count);
    mFineMode = false;
    return;
  }
  SetPositionsCount((count - 1) / mFineFactor + 1);
}

void CParamControl::SetFineFactor(int factor) {
  factor = std::max(factor, 1);
  if (factor == mFineFactor)
    return;
  if (!mFineMode) {
    mFineFactor = factor;
    return;
  }
  SetFineMode(false);
  mFineFactor = factor;
  SetFineMode(true);
}

void CParamControl::OnValueChanged() {
  if (mUi == nullptr || mUi->isCurrent()) {
    mPositionChanged.Notify();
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
      posted->owner->mPositionChanged.Notify();
  });
  if (!queued)
    posted->pending.store(false, std::memory_order_release); // a stopped UI: nothing to tell
}

void CParamControl::OnConfigChanged() {
  mChanged.Notify();
  mPositionChanged.Notify();
}

double CParamControl::Normalise(double value) const {
  const IConstParamInfo& info = *mParam->GetInfo();
  const double min = info.GetMin();
  const double max = info.GetMax();
  if (mConfig.GetLogScale()) {
    if (min == 0.0 || !(value / min > 0.0) || !(max / min > 0.0) || max == min)
      return 0.0;
    return std::log(value / min) / std::log(max / min);
  }
  if (mConfig.GetUseParameterCurve() && info.GetPositionMapper() != nullptr)
    return info.GetPositionMapper()->ValueToPosition(value);
  const double span = max - min;
  return span != 0.0 ? (value - min) / span : 0.0;
}

double CParamControl::Denormalise(double position) const {
  const IConstParamInfo& info = *mParam->GetInfo();
  const double min = info.GetMin();
  const double max = info.GetMax();
  if (mConfig.GetLogScale()) {
    if (min == 0.0 || !(max / min > 0.0))
      return min;
    return min * std::pow(max / min, position);
  }
  if (mConfig.GetUseParameterCurve() && info.GetPositionMapper() != nullptr)
    return info.GetPositionMapper()->PositionToValue(position);
  return min + position * (max - min);
}

double CParamControl::Zoom() const {
  // Zooming out below the whole range is not a view: the zoom counts from 1.
  const double zoom = mConfig.GetZoom();
  return zoom >= 1.0 && std::isfinite(zoom) ? zoom : 1.0;
}

double CParamControl::ZoomShift() const {
  // The offset picks which part of the zoomed range is visible: 0 its
  // start, 1 its end.
  const double shift = (Zoom() - 1.0) * mConfig.GetOffset();
  return std::isfinite(shift) ? shift : 0.0;
}

double CParamControl::GetPosition() const {
  const IConstParamInfo* info = mParam != nullptr ? mParam->GetInfo() : nullptr;
  if (info == nullptr)
    return 0.0;
  const double span = info->GetMax() - info->GetMin();
  const double value = mParam->GetValue();
  if (!(span > 0.0) || !std::isfinite(span) || !std::isfinite(value))
    return 0.0;
  double p = std::clamp(Normalise(value), 0.0, 1.0);
  p = Objects::GetResponseCurveFunctions(mConfig.GetResponseCurve()).curve->Evaluate(p);
  if (mConfig.IsReverse())
    p = 1.0 - p;
  p = Snap(std::clamp(p, 0.0, 1.0), GetZoomedPositionsCount());
  p = p * Zoom() - ZoomShift();
  // A NaN zoom or offset from a skin shows the start of the range.
  return std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
}

double CParamControl::PositionToValue(double position) const {
  const IConstParamInfo* info = mParam != nullptr ? mParam->GetInfo() : nullptr;
  if (info == nullptr || std::isnan(position))
    return 0.0;
  double p = std::clamp(position, 0.0, 1.0);
  p = (p + ZoomShift()) / Zoom();
  p = Snap(std::clamp(p, 0.0, 1.0), GetZoomedPositionsCount());
  if (mConfig.IsReverse())
    p = 1.0 - p;
  p = Objects::GetResponseCurveFunctions(mConfig.GetResponseCurve()).inverse->Evaluate(p);
  const double value = Denormalise(std::clamp(p, 0.0, 1.0));
  if (!std::isfinite(value))
    return info->GetMin();
  const double low = std::min(info->GetMin(), info->GetMax());
  const double high = std::max(info->GetMin(), info->GetMax());
  return QuantizeParamValue(std::clamp(value, low, high), info->GetMin(), info->GetMax(), info->GetType());
}

void CParamControl::SetPosition(double position) {
  if (mParam == nullptr || !mEnabled || std::isnan(position))
    return;
  mParam->SetValue(PositionToValue(position));
}

std::string CParamControl::ValueToText(double value) const {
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

std::string CParamControl::GetText() const {
  if (mParam == nullptr)
    return {};
  return ValueToText(mParam->GetValue());
}

bool CParamControl::SetText(const char* text) {
  if (mParam == nullptr || !mEnabled || text == nullptr)
    return false;
  const IConstParamInfo* info = mParam->GetInfo();
  double value = 0.0;
  bool read = false;
  if (info != nullptr) {
    read = mText.TextToValue(text, &value);
  } else {
    char* end = nullptr;
    value = std::strtod(text, &end);
    read = end != text;
  }
  if (!read || std::isnan(value))
    return false;
  if (info != nullptr) {
    value = std::clamp(value, std::min(info->GetMin(), info->GetMax()), std::max(info->GetMin(), info->GetMax()));
    value = QuantizeParamValue(value, info->GetMin(), info->GetMax(), info->GetType());
  }
  mParam->SetValue(value);
  return true;
}

void CParamControl::BeginCapture() {
  if (mParam == nullptr || mCapturing)
    return;
  mCapturing = true;
  mParam->BeginCapture();
}

void CParamControl::EndCapture() {
  if (mParam == nullptr || !mCapturing)
    return;
  mCapturing = false;
  mParam->EndCapture();
}

} // namespace Wicker::DataModel::Controls
