#include "Wicker/DataModel/Objects/CCaptureParamTimeLink.h"

namespace Wicker::DataModel::Objects {

bool CCaptureParamTimeLink::StartTransition() {
  if (GetTarget() == nullptr || GetSource() == nullptr)
    return false;
  mStart = GetTarget()->GetValue();
  mEnd = GetSource()->GetValue();
  return mStart != mEnd;
}

bool CCaptureParamTimeLink::ApplyProgress(double progress) {
  ICaptureParam* target = GetTarget();
  if (target == nullptr)
    return true;
  if (target->GetValue() == mEnd)
    return false;
  target->SetValue(mStart + (mEnd - mStart) * progress);
  // A target that clamps or rounds may never reach the end: it keeps moving
  // until progress 1 ends the glide.
  return target->GetValue() != mEnd;
}

} // namespace Wicker::DataModel::Objects
