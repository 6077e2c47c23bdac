/*
 * Maps a pair of axis positions to the position of a surface's value, through three axis
 * configurations that Connect points at the surface's axis descriptions.
 */
#include "Wicker/DataModel/Controls/CSurfaceViewer.h"

#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Controls {

void CSurfaceViewer::Connect(IConstCaptureSurface* surface) {
  if (!Follow(surface))
    return;
  const Objects::IConstSurfaceInfo* info = surface->GetInfo();
  GetAxis(0).SetParamInfo(info != nullptr ? info->GetXInfo() : nullptr);
  GetAxis(1).SetParamInfo(info != nullptr ? info->GetYInfo() : nullptr);
  GetAxis(2).SetParamInfo(info != nullptr ? info->GetZInfo() : nullptr);
}

double CSurfaceViewer::GetPositionAt(double x, double y, bool clamp) const {
  const IConstCaptureSurface* surface = GetSurface();
  if (surface == nullptr)
    return 0.0;
  // On a linear, continuous, unzoomed and unreversed axis from 0 to 10, position 0.5 becomes 5 for
  // the function.
  const double xValue = GetAxis(0).PositionToValue(x);
  const double yValue = GetAxis(1).PositionToValue(y);
  return GetAxis(2).ValueToPosition(surface->GetValue().Evaluate(xValue, yValue), clamp);
}

} // namespace Wicker::DataModel::Controls
