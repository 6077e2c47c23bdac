#pragma once

#include "Wicker/DataModel/Objects/IParamPositionMapper.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::DataModel::Objects {

/// A position mapper that shapes a parameter's control law with two function
/// objects over the normalised range: position -> value through the first,
/// value -> position through the second. Results are constrained to the
/// parameter type (real values are not clamped). Not thread-safe to change.
class CFunctionPositionMapper : public virtual IParamPositionMapper {
public:
  /// Takes ownership of both functions (neither may be null).
  CFunctionPositionMapper(int type, double minimum, double maximum, Math::IFunction* positionToValue,
                          Math::IFunction* valueToPosition);
  /// Clones both functions.
  CFunctionPositionMapper(const CFunctionPositionMapper& other);
  CFunctionPositionMapper& operator=(const CFunctionPositionMapper&) = delete;
  ~CFunctionPositionMapper() override;

  double ValueToPosition(double value) const override;
  double PositionToValue(double position) const override;
  IParamPositionMapper* Clone() const override { return new CFunctionPositionMapper(*this); }

  /// 1 / (maximum - minimum), or 1 for an empty range.
  double GetInverseRange() const { return mInverseRange; }

private:
  int mType;
  double mMinimum;
  double mMaximum;
  double mInverseRange;
  Math::IFunction* mPositionToValue;
  Math::IFunction* mValueToPosition;
};

} // namespace Wicker::DataModel::Objects
