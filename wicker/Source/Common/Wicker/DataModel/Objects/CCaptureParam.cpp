#include "Wicker/DataModel/Objects/CCaptureParam.h"

#include <cmath>

namespace Wicker::DataModel::Objects {

CCaptureParam::CCaptureParam() : mInfoListener(this, &CCaptureParam::OnInfoChanged) {
  GetInfo()->GetEventProvider()->AddListener(&mInfoListener);
}

CCaptureParam::~CCaptureParam() { GetInfo()->GetEventProvider()->RemoveListener(&mInfoListener); }

double CCaptureParam::Clamp(double x) const {
  const double minimum = GetInfo()->GetMin();
  const double maximum = GetInfo()->GetMax();
  // NaN compares false both ways; values from skins and streams may carry
  // one, and it must not be stored.
  if (std::isnan(x))
    return maximum;
  const double raised = x < minimum ? minimum : x;
  return raised > maximum ? maximum : raised;
}

void CCaptureParam::DoSetValue(double value) { Holder().SetValue(Clamp(value)); }

void CCaptureParam::OnInfoChanged() {
  // Re-clamp rather than re-store as is: a narrowed range must not leave the
  // value outside it. Unchanged values notify nothing.
  SetValueLocked(Clamp(GetValue()));
}

} // namespace Wicker::DataModel::Objects
