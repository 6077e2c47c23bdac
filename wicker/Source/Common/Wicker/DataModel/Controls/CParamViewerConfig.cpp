#include "Wicker/DataModel/Controls/CParamViewerConfig.h"

#include "Wicker/DataModel/Objects/IConstParamInfo.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"
#include "Wicker/Math/IFunction.h"

#include <algorithm>
#include <cmath>

namespace Wicker::DataModel::Controls {

using namespace Objects;

CParamViewerConfig::CParamViewerConfig(const IConstParamInfo* info)
    : mResponseCurveCode(kResponseCurveLinear), mCurve(GetResponseCurveFunctions(kResponseCurveLinear).curve),
      mInverseCurve(GetResponseCurveFunctions(kResponseCurveLinear).inverse),
      mInfoListener(this, &CParamViewerConfig::Recompute) {
  SetParamInfo(info);
}

CParamViewerConfig::~CParamViewerConfig() {
  Disconnect();
}

int CParamViewerConfig::NaturalPositionsCount(const IConstParamInfo* info) {
  if (info == nullptr)
    return -1;
  switch (info->GetType()) {
  case kParamTypeBoolean:
  case kParamTypeTwoState:
    return 2;
  case kParamTypeInteger: {
    const double span = std::trunc(std::fabs(info->GetMax() - info->GetMin()) + 1.0);
    // A range too wide (or not a number) to step through is continuous.
    return std::isfinite(span) && span <= 1e9 ? static_cast<int>(span) : -1;
  }
  default:
    return -1;
  }
}

void CParamViewerConfig::Disconnect() {
  if (mInfo != nullptr)
    mInfo->GetEventProvider()->RemoveListener(&mInfoListener);
  mInfo = nullptr;
}

void CParamViewerConfig::SetParamInfo(const IConstParamInfo* info) {
  Disconnect();
  mInfo = info;
  if (mInfo == nullptr)
    return;
  mInfo->GetEventProvider()->AddListener(&mInfoListener);
  Recompute();
  mInfoChanged.Notify();
}

void CParamViewerConfig::Recompute() {
  if (mInfo == nullptr)
    return;
  // A counted description brings its own count, whatever was set before
  // (by the skin or for an earlier description); a continuous one keeps
  // the count there is.
  const int natural = NaturalPositionsCount(mInfo);
  ApplyPositionsCount(mPositionsCount == -1 || natural != -1 ? natural : mPositionsCount);
  mMin = mInfo->GetMin();
  mMax = mInfo->GetMax();
  const double span = mMax - mMin;
  mInverseSpan = span != 0.0 ? 1.0 / span : 0.0;
  if (mMin != 0.0) {
    mRatio = mMax / mMin;
    mInverseLogSpan = mRatio != 1.0 ? 1.0 / std::log(mRatio) : 0.0;
  } else {
    mInverseLogSpan = 0.0;
  }
  mConfigChanged.Notify();
}

int CParamViewerConfig::EffectiveCount(int count) const {
  // Only a real description takes any count; every other one (unknown
  // type codes too, whose natural count is -1: continuous) is held to its
  // natural count.
  if (mInfo != nullptr && mInfo->GetType() != kParamTypeReal) {
    const int natural = NaturalPositionsCount(mInfo);
    if (count > natural || count < 0)
      count = natural;
  }
  return count == 0 ? 1 : count < 0 ? -1 : count;
}

void CParamViewerConfig::ApplyPositionsCount(int count) {
  mPositionsCount = EffectiveCount(count);
}

void CParamViewerConfig::SetPositionsCount(int count) {
  const int before = mPositionsCount;
  ApplyPositionsCount(count);
  if (mPositionsCount != before)
    mConfigChanged.Notify();
}

double CParamViewerConfig::GetPositionsZoomFactor() const {
  if (!mPositionsZoom || !(mZoom >= 1.0))
    return 1.0;
  double factor;
  if (mPositionsZoomBase > 1.0) {
    // The largest power of the base not above the zoom, by multiplying: a
    // quotient of logarithms puts 9 just below two powers of 3.
    factor = 1.0;
    while (factor * mPositionsZoomBase <= mZoom)
      factor *= mPositionsZoomBase;
  } else {
    factor = std::floor(mZoom);
  }
  if (mMaxPositionsZoom != -1.0)
    factor = std::min(factor, mMaxPositionsZoom);
  return std::max(factor, 1.0);
}

int CParamViewerConfig::GetZoomedPositionsCount() const {
  if (mPositionsCount <= 0)
    return mPositionsCount;
  if (!mPositionsZoom)
    return mPositionsCount; // the factor is 1
  // A large zoom over many positions could leave the int range: the count
  // stops at its largest value.
  const double zoomed = std::trunc(GetPositionsZoomFactor()) * (mPositionsCount - 1) + 1.0;
  return zoomed < 2147483647.0 ? static_cast<int>(zoomed) : 2147483647;
}

double CParamViewerConfig::GetVisiblePositionsCount() const {
  if (mPositionsCount < 1)
    return mPositionsCount;
  return GetPositionsZoomFactor() * (mPositionsCount - 1) * mInverseZoom + 1.0;
}

void CParamViewerConfig::SetResponseCurve(int code) {
  const SResponseCurveFunctions laws = GetResponseCurveFunctions(code);
  mResponseCurveCode = code;
  mCurve = laws.curve;
  mInverseCurve = laws.inverse;
  mConfigChanged.Notify();
}

void CParamViewerConfig::SetResponseCurveFunctions(const Math::IFunction* curve, const Math::IFunction* inverse) {
  // Null laws are the identity: the mapping never calls through null.
  const SResponseCurveFunctions linear = GetResponseCurveFunctions(kResponseCurveLinear);
  mCurve = curve != nullptr ? curve : linear.curve;
  mInverseCurve = inverse != nullptr ? inverse : linear.inverse;
  mConfigChanged.Notify();
}

void CParamViewerConfig::SetZoom(double zoom) {
  if (zoom == mZoom)
    return;
  // Zooming out below the whole range is not a view; NaN and an infinite
  // zoom neither (the positions zoom would never stop refining).
  mZoom = zoom >= 1.0 && std::isfinite(zoom) ? zoom : 1.0;
  mInverseZoom = 1.0 / mZoom;
  const double shift = (mZoom - 1.0) * mOffset;
  mZoomShift = std::isfinite(shift) ? shift : 0.0;
  mZoomChanged.Notify();
  mConfigChanged.Notify();
}

void CParamViewerConfig::SetOffset(double offset) {
  if (offset == mOffset)
    return;
  mOffset = offset;
  const double shift = (mZoom - 1.0) * mOffset;
  mZoomShift = std::isfinite(shift) ? shift : 0.0;
  mOffsetChanged.Notify();
  mConfigChanged.Notify();
}

void CParamViewerConfig::SetReverse(bool reversed) {
  if (reversed == mReverse)
    return;
  mReverse = reversed;
  mReverseChanged.Notify();
  mConfigChanged.Notify();
}

double CParamViewerConfig::GetDefaultPosition(bool clamp) const {
  return mInfo != nullptr ? ValueToPosition(mInfo->GetDefault(), clamp) : 0.0;
}

double CParamViewerConfig::GetRangeStartPosition(bool clamp) const {
  if (mInfo == nullptr)
    return 0.0;
  return ValueToPosition(mReverse ? mInfo->GetMax() : mInfo->GetMin(), clamp);
}

double CParamViewerConfig::GetRangeEndPosition(bool clamp) const {
  if (mInfo == nullptr)
    return 0.0;
  return ValueToPosition(mReverse ? mInfo->GetMin() : mInfo->GetMax(), clamp);
}

double CParamViewerConfig::Normalise(double value) const {
  if (mLogScale)
    return mMin != 0.0 ? std::log(value / mMin) * mInverseLogSpan : 0.0;
  if (mInfo != nullptr && mUseParameterCurve) {
    if (const IParamPositionMapper* mapper = mInfo->GetPositionMapper())
      return mapper->ValueToPosition(value);
  }
  return (value - mMin) * mInverseSpan;
}

double CParamViewerConfig::Denormalise(double normalised) const {
  if (mLogScale)
    return mMin * std::pow(mRatio, normalised);
  if (mInfo != nullptr && mUseParameterCurve) {
    if (const IParamPositionMapper* mapper = mInfo->GetPositionMapper())
      return mapper->PositionToValue(normalised);
  }
  return mMin + (mMax - mMin) * normalised;
}

double CParamViewerConfig::ValueToPosition(double value, bool clamp) const {
  // The curve shapes a position into a normalised value, so the way from
  // the value to the position is its inverse.
  double p = mInverseCurve->Evaluate(Normalise(value));
  if (mReverse)
    p = 1.0 - p;
  if (mPositionsCount != -1) {
    const int m = GetZoomedPositionsCount();
    p = std::trunc((m - 1) * p + 0.5);
    if (m > 1)
      p /= m - 1;
  }
  p = p * mZoom - mZoomShift;
  if (clamp)
    p = std::clamp(p, 0.0, 1.0);
  return p;
}

double CParamViewerConfig::PositionToValue(double position) const {
  if (mInfo == nullptr)
    return 0.0;
  double x = (position + mZoomShift) * mInverseZoom;
  const int m = GetZoomedPositionsCount();
  if (m > 1) {
    const double steps = static_cast<float>(m - 1);
    x = std::trunc(steps * x + 0.5) / steps;
  } else if (m == 1) {
    x = 0.0;
  }
  if (mReverse)
    x = 1.0 - x;
  const double v = Denormalise(mCurve->Evaluate(x));
  switch (mInfo->GetType()) {
  case kParamTypeBoolean:
  case kParamTypeTwoState:
    // The two ends either side of the middle of the range, whatever the
    // range: -1..1 and 2..3 give their own ends.
    return v > (mMin + mMax) * 0.5 ? mMax : mMin;
  case kParamTypeReal:
    return v;
  default:
    // Integer and enumeration values, and those of a type code this mapping
    // does not know, are whole: halves away from zero; + 0.0 turns a
    // rounded -0 into 0, so its text shows no sign.
    return std::round(v) + 0.0;
  }
}

} // namespace Wicker::DataModel::Controls
