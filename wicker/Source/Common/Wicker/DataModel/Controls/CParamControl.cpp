#include "Wicker/DataModel/Controls/CParamControl.h"

#include "Wicker/DataModel/Objects/IConstParamInfo.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Wicker::DataModel::Controls {

using namespace Objects;

CParamControl::CParamControl(ICaptureParam* param) : CBaseParamViewer(param), mTarget(param) {}

CParamControl::~CParamControl() {
  // The gesture this control opened is closed while its parameter is known.
  EndCapture();
}

void CParamControl::Connect(ICaptureParam* param) {
  if (param == mTarget)
    return;
  // Disconnected in the middle of a gesture: the old parameter's is closed.
  EndCapture();
  mTarget = param;
  SetParam(param);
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

void CParamControl::SetPosition(double position) {
  if (mTarget == nullptr || !mEnabled || std::isnan(position))
    return;
  mTarget->SetValue(PositionToValue(position));
}

bool CParamControl::SetText(const char* text) {
  if (mTarget == nullptr || !mEnabled || text == nullptr)
    return false;
  const IConstParamInfo* info = mTarget->GetInfo();
  double value = 0.0;
  bool read = false;
  if (info != nullptr) {
    read = GetTextConverter().TextToValue(text, &value);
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
  mTarget->SetValue(value);
  return true;
}

void CParamControl::BeginCapture() {
  if (mTarget == nullptr || mCapturing)
    return;
  mCapturing = true;
  mTarget->BeginCapture();
}

void CParamControl::EndCapture() {
  if (mTarget == nullptr || !mCapturing)
    return;
  mCapturing = false;
  mTarget->EndCapture();
}

} // namespace Wicker::DataModel::Controls
