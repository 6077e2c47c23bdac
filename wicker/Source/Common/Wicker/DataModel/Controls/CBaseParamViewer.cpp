#include "Wicker/DataModel/Controls/CBaseParamViewer.h"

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

CBaseParamViewer::CBaseParamViewer(IConstCaptureParam* param)
    : mUi(platform::gui::UiThread::current()), mValueListener(this, &CBaseParamViewer::OnValueChanged),
      mInfoListener(this, &CBaseParamViewer::OnInfoChanged), mTextListener(this, &CBaseParamViewer::OnTextChanged) {
  mPosted->owner = this;
  SetParam(param);
  mText.GetEventProvider()->AddListener(&mTextListener);
}

CBaseParamViewer::~CBaseParamViewer() {
  mPosted->owner = nullptr; // announcements still queued find nobody
  mText.GetEventProvider()->RemoveListener(&mTextListener);
  SetParam(nullptr);
}

void CBaseParamViewer::OnInfoChanged() {
  // A renamed enumeration or a new unit changes every text; the converter's
  // own event then tells the lists to refill.
  if (mParam != nullptr && mParam->GetInfo() != nullptr)
    mText.SetInfo(mParam->GetInfo());
  mPositionChanged.Notify();
}

void CBaseParamViewer::SetParam(IConstCaptureParam* param) {
  if (param == mParam)
    return;
  if (mParam != nullptr) {
    mParam->GetValueChangedEvent()->RemoveListener(&mValueListener);
    if (const IConstParamInfo* info = mParam->GetInfo())
      info->GetEventProvider()->RemoveListener(&mInfoListener);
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

void CBaseParamViewer::SetPositionsCount(int count) {
  const int stored = count < 0 ? -1 : std::max(count, 1);
  if (stored == mStoredCount)
    return;
  mStoredCount = stored;
  mChanged.Notify();
}

int CBaseParamViewer::GetPositionsCount() const {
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

double CBaseParamViewer::GetPositionsZoomFactor() const {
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

int CBaseParamViewer::GetZoomedPositionsCount() const {
  const int count = GetPositionsCount();
  if (count <= 0)
    return count;
  // A large zoom over many positions could leave the int range: the count
  // stops at its largest value.
  const double zoomed = std::trunc(GetPositionsZoomFactor()) * (count - 1) + 1.0;
  return zoomed < 2147483647.0 ? static_cast<int>(zoomed) : 2147483647;
}

double CBaseParamViewer::GetVisiblePositionsCount() const {
  const int count = GetPositionsCount();
  if (count < 1)
    return count;
  const double zoom = mConfig.GetZoom();
  const double inverse = zoom >= 1.0 && std::isfinite(zoom) ? 1.0 / zoom : 1.0;
  return GetPositionsZoomFactor() * (count - 1) * inverse + 1.0;
}

void CBaseParamViewer::OnValueChanged() {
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

void CBaseParamViewer::OnConfigChanged() {
  mChanged.Notify();
  mPositionChanged.Notify();
}

double CBaseParamViewer::Normalise(double value) const {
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

double CBaseParamViewer::Denormalise(double position) const {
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

double CBaseParamViewer::Zoom() const {
  // Zooming out below the whole range is not a view: the zoom counts from 1.
  const double zoom = mConfig.GetZoom();
  return zoom >= 1.0 && std::isfinite(zoom) ? zoom : 1.0;
}

double CBaseParamViewer::ZoomShift() const {
  // The offset picks which part of the zoomed range is visible: 0 its
  // start, 1 its end.
  const double shift = (Zoom() - 1.0) * mConfig.GetOffset();
  return std::isfinite(shift) ? shift : 0.0;
}

double CBaseParamViewer::GetPosition() const {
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

double CBaseParamViewer::PositionToValue(double position) const {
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
