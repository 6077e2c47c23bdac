/*
 * Maps a followed curve onto two axis configurations, so that an x position can be turned into a y
 * position through the curve's function.
 */
#include "Wicker/DataModel/Controls/CCurveViewer.h"

#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Controls {

void CCurveViewer::Connect(IConstCaptureCurve* curve) {
  // The lines below dereference curve, so they rely on Follow returning false for null.
  if (!Follow(curve))
    return;
  const Objects::IConstCurveInfo* info = curve->GetInfo();
  GetAxis(0).SetParamInfo(info != nullptr ? info->GetXInfo() : nullptr);
  GetAxis(1).SetParamInfo(info != nullptr ? info->GetYInfo() : nullptr);
  Update();
}

void CCurveViewer::SetDisplayFlag(bool on) {
  if (on == mDisplayFlag)
    return;
  mDisplayFlag = on;
  OnAxisChanged();
}

double CCurveViewer::GetPositionAt(double x, bool clamp) const {
  const IConstCaptureCurve* curve = GetCurve();
  if (curve == nullptr)
    return 0.0;
  // clamp limits only the y result; x is passed on as given.
  const double xValue = GetAxis(0).PositionToValue(x);
  return GetAxis(1).ValueToPosition(curve->GetValue().Evaluate(xValue), clamp);
}

} // namespace Wicker::DataModel::Controls
