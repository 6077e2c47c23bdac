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
  if (mEndTarget)
    if (platform::os::MessageQueue* queue = platform::os::MessageQueue::current())
      queue->removeHandler(mEndTarget);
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
  CParamViewerConfig& config = GetConfig();
  const int count = config.GetPositionsCount();
  if (count == -1)
    return; // continuous: only the flag
  if (on) {
    const long long wanted = static_cast<long long>(count - 1) * mFineFactor + 1;
    if (wanted <= 2147483647LL) {
      config.SetPositionsCount(static_cast<int>(wanted));
      if (config.GetPositionsCount() == wanted)
        return;
    }
    // Refused (a stepped parameter's natural count caps it, or beyond the
    // int range): the count goes back and the mode stays off.
    config.SetPositionsCount(count);
    mFineMode = false;
    return;
  }
  // Back without a notification: the position follows at the next update.
  config.ApplyPositionsCount((count - 1) / mFineFactor + 1);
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
  if (mTarget == nullptr || !IsEnabled() || std::isnan(position))
    return;
  const double value = PositionToValue(position);
  // A scale that cannot place the position (a logarithmic one over a range
  // through 0) writes nothing.
  if (std::isnan(value))
    return;
  mTarget->SetValue(value);
}

void CParamControl::ResetToDefault() {
  if (mTarget == nullptr || !IsEnabled() || mTarget->GetInfo() == nullptr)
    return;
  mTarget->SetValue(mTarget->GetInfo()->GetDefault());
}

bool CParamControl::SetText(const char* text) {
  if (mTarget == nullptr || !IsEnabled() || text == nullptr)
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
  // A gesture whose end is due goes on: the host hears one touch.
  CancelDueEnd();
  if (!SetCapturing(true))
    return;
  if (mTarget != nullptr)
    mTarget->BeginCapture();
}

void CParamControl::EndCapture() {
  CancelDueEnd();
  if (!SetCapturing(false))
    return;
  if (mTarget != nullptr)
    mTarget->EndCapture();
}

bool CParamControl::CancelDueEnd() {
  if (mEndTimer == 0)
    return false;
  if (platform::os::MessageQueue* queue = platform::os::MessageQueue::current())
    queue->stopTimer(mEndTimer);
  mEndTimer = 0;
  return true;
}

void CParamControl::EndCaptureAfter(std::chrono::milliseconds delay) {
  if (!IsCapturing())
    return;
  platform::os::MessageQueue* queue = platform::os::MessageQueue::current();
  if (delay.count() <= 0 || queue == nullptr) {
    EndCapture();
    return;
  }
  if (!mEndTarget) {
    mSelf = std::make_shared<CParamControl*>(this);
    mEndTarget = queue->addHandler(
        [self = std::weak_ptr<CParamControl*>(mSelf)](const platform::os::Message& m) -> std::int64_t {
          if (m.message == platform::os::kTimerMessage)
            if (const auto control = self.lock())
              (*control)->EndCapture();
          return 0;
        });
  }
  CancelDueEnd();
  mEndTimer = mEndTarget ? queue->startTimer(mEndTarget, delay, false) : 0;
  if (mEndTimer == 0)
    EndCapture();
}

} // namespace Wicker::DataModel::Controls
