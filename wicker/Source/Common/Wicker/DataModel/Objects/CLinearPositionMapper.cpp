/*
 * Converts a parameter value to a position, 0 at min and 1 at max, and back, snapping to the
 * parameter type in both directions. mScale caches the reciprocal of the range, so whatever
 * changes a bound must call UpdateScale afterwards.
 */
#include "Wicker/DataModel/Objects/CLinearPositionMapper.h"

#include <cmath>

#include "Wicker/CoreUtilities/RoundToSignificantDigits.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"

namespace Wicker::DataModel::Objects {

double QuantizeParamValue(double value, double min, double max, int type) {
  switch (type) {
  case kParamTypeBoolean:
  case kParamTypeTwoState:
    // The exact middle goes to min: over 0..1, 0.5 gives 0 and 0.6 gives 1.
    return (value - min) > (max - min) * 0.5 ? max : min;
  case kParamTypeInteger:
    return CoreUtilities::RoundToSignificantDigits(value, -1);
  default:
    return value;
  }
}

const char* GetDefaultNumberFormat(int type) {
  return type == kParamTypeBoolean || type == kParamTypeInteger || type == kParamTypeTwoState ? "%.0f" : "%.2f";
}

CLinearPositionMapper::CLinearPositionMapper(int type, double min, double max)
    : mType(type), mMin(min), mMax(max) {
  UpdateScale();
}

void CLinearPositionMapper::SetMin(double min) {
  mMin = min;
  UpdateScale();
}

void CLinearPositionMapper::SetMax(double max) {
  mMax = max;
  UpdateScale();
}

void CLinearPositionMapper::UpdateScale() {
  // An empty range keeps the scale at 1 instead of dividing by zero: with min and max both 3, a
  // real value of 5 gets position 2.
  const double range = mMax - mMin;
  // NaN counts as an empty range too.
  mScale = (range != 0.0 && !std::isnan(range)) ? 1.0 / range : 1.0;
}

double CLinearPositionMapper::ValueToPosition(double value) const {
  return (QuantizeParamValue(value, mMin, mMax, mType) - mMin) * mScale;
}

double CLinearPositionMapper::PositionToValue(double position) const {
  return QuantizeParamValue(mMin + position * (mMax - mMin), mMin, mMax, mType);
}

} // namespace Wicker::DataModel::Objects
