/*
 * Declares the linear mapper, whose bounds and type can change after construction while its scale
 * is kept ready for ValueToPosition.
 */
#pragma once

#include "Wicker/DataModel/Objects/IParamPositionMapper.h"

namespace Wicker::DataModel::Objects {

/// Linear mapping over min..max, quantised to the parameter type; results
/// are not clamped.
class CLinearPositionMapper : public IParamPositionMapper {
public:
  CLinearPositionMapper(int type, double min, double max);
  CLinearPositionMapper(const CLinearPositionMapper&) = default;
  CLinearPositionMapper& operator=(const CLinearPositionMapper&) = default;

  // The scale depends on the bounds alone, and the type is read at each conversion, so nothing
  // needs recomputing.
  void SetType(int type) { mType = type; }
  void SetMin(double min);
  void SetMax(double max);
  double GetScale() const { return mScale; }

  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  IParamPositionMapper* Clone() const override { return new CLinearPositionMapper(*this); }

private:
  void UpdateScale();

  int mType;
  double mMin;
  double mMax;
  // 1 / (max - min), or 1 for an empty range.
  double mScale = 1.0;
};

} // namespace Wicker::DataModel::Objects
