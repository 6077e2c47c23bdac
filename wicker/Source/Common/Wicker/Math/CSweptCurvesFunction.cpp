#include "Wicker/Math/CSweptCurvesFunction.h"

#include "Wicker/Math/CConstantFunction.h"
#include "Wicker/Math/CSweptValues.h"

namespace Wicker::Math {

CSweptCurvesFunction::CSweptCurvesFunction() : mDefault(new CConstantFunction(0.0)) { SetCapacity(2); }

CSweptCurvesFunction::CSweptCurvesFunction(const CSweptCurvesFunction& other)
    : IBinaryFunction(), mTimes(other.mTimes), mCurves(other.mCurves.size()), mDefault(other.mDefault->Clone()),
      mCount(other.mCount), mNewest(other.mNewest), mDuration(other.mDuration) {
  for (std::size_t i = 0; i < mCurves.size(); ++i)
    if (other.mCurves[i] != nullptr)
      mCurves[i].reset(other.mCurves[i]->Clone());
}

void CSweptCurvesFunction::SetCapacity(int n) {
  const auto size = static_cast<std::size_t>(CSweptValues::RoundCapacity(n));
  mCurves.clear();
  mCurves.resize(size);
  mTimes.assign(size, 0.0);
  mCount = 0;
  mNewest = -1;
}

void CSweptCurvesFunction::SetDefault(const IFunction* function) {
  if (function != nullptr)
    mDefault.reset(function->Clone());
}

bool CSweptCurvesFunction::Add(double time, const IFunction& curve) {
  if (mCount > 0 && !(time > mTimes[static_cast<std::size_t>(mNewest)]))
    return false;
  IFunction* copy = curve.Clone();
  mNewest = (mNewest + 1) & (GetCapacity() - 1);
  mTimes[static_cast<std::size_t>(mNewest)] = time;
  mCurves[static_cast<std::size_t>(mNewest)].reset(copy);
  mCount = mCount + 1 < GetCapacity() ? mCount + 1 : GetCapacity();
  return true;
}

double CSweptCurvesFunction::Evaluate(double t, double x) const {
  if (mCount == 0)
    return mDefault->Evaluate(x);
  if (t >= 0.0)
    return mCurves[static_cast<std::size_t>(mNewest)]->Evaluate(x);
  if (mCount < 2)
    return mDefault->Evaluate(x);
  const double at = mTimes[static_cast<std::size_t>(mNewest)] + t;
  for (int age = 1; age < mCount; ++age) {
    const auto older = static_cast<std::size_t>(Index(age));
    if (mTimes[older] <= at) {
      const auto newer = static_cast<std::size_t>(Index(age - 1));
      const double span = mTimes[newer] - mTimes[older];
      const double w = span > 0.0 ? (at - mTimes[older]) / span : 0.0;
      const double a = mCurves[older]->Evaluate(x);
      return a + (mCurves[newer]->Evaluate(x) - a) * w;
    }
  }
  return mDefault->Evaluate(x);
}

} // namespace Wicker::Math
