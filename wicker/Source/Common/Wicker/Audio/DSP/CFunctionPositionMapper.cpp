/*
 * Converts between a parameter's value and its control position. One way it quantizes the value,
 * normalises it over the range and shapes it with a function; the other way it shapes the position
 * first, scales the result to the range and quantizes last. The mapper owns both functions, so a
 * copy clones them and the destructor deletes them.
 */
#include "Wicker/Audio/DSP/CFunctionPositionMapper.h"

#include "Wicker/DataModel/Objects/ParamTypes.h"

namespace Wicker::DataModel::Objects {

namespace {
double InverseRange(double minimum, double maximum) {
  // An empty range would divide by zero, so it gets 1.0; 20 to 120 gives 0.01.
  return maximum != minimum ? 1.0 / (maximum - minimum) : 1.0;
}
} // namespace

CFunctionPositionMapper::CFunctionPositionMapper(int type, double minimum, double maximum,
                                                 Math::IFunction* positionToValue,
                                                 Math::IFunction* valueToPosition)
    : mType(type), mMinimum(minimum), mMaximum(maximum), mInverseRange(InverseRange(minimum, maximum)),
      mPositionToValue(positionToValue), mValueToPosition(valueToPosition) {}

CFunctionPositionMapper::CFunctionPositionMapper(const CFunctionPositionMapper& other)
    : IParamPositionMapper(), mType(other.mType), mMinimum(other.mMinimum), mMaximum(other.mMaximum),
      mInverseRange(other.mInverseRange), mPositionToValue(other.mPositionToValue->Clone()),
      mValueToPosition(other.mValueToPosition->Clone()) {}

CFunctionPositionMapper::~CFunctionPositionMapper() {
  delete mPositionToValue;
  delete mValueToPosition;
}

double CFunctionPositionMapper::ValueToPosition(double value) const {
  // Quantizing comes first so that the position belongs to the constrained value; over 20 to 120,
  // a quantized 45 enters the function as 0.25.
  const double c = QuantizeParamValue(value, mMinimum, mMaximum, mType);
  return mValueToPosition->Evaluate((c - mMinimum) * mInverseRange);
}

double CFunctionPositionMapper::PositionToValue(double position) const {
  const double f = mPositionToValue->Evaluate(position);
  return QuantizeParamValue(mMinimum + (mMaximum - mMinimum) * f, mMinimum, mMaximum, mType);
}

} // namespace Wicker::DataModel::Objects
