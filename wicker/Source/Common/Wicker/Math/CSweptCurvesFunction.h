#pragma once

#include <memory>
#include <vector>

#include "Wicker/Math/IFunction.h"

namespace Wicker::Math {

/// A ring of (time, curve) samples read as a surface: Evaluate(t, x) reads
/// the curves around newest + t at x and interpolates between them as
/// CSweptValues does; the default curve outside the record. Holds clones.
class CSweptCurvesFunction : public IBinaryFunction {
public:
  static const char* GetClassId() { return "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}"; }

  CSweptCurvesFunction();
  CSweptCurvesFunction(const CSweptCurvesFunction& other);
  CSweptCurvesFunction& operator=(const CSweptCurvesFunction&) = delete;

  double Evaluate(double t, double x) const override;
  IBinaryFunction* Clone() const override { return new CSweptCurvesFunction(*this); }

  void SetDuration(double seconds) { mDuration = seconds; }
  double GetDuration() const { return mDuration; }
  /// As CSweptValues; destroys every stored curve.
  void SetCapacity(int n);
  int GetCapacity() const { return static_cast<int>(mTimes.size()); }
  /// Keeps a clone; null is ignored.
  void SetDefault(const IFunction* function);
  const IFunction& GetDefault() const { return *mDefault; }
  /// Stores a clone of curve; false as CSweptValues.
  bool Add(double time, const IFunction& curve);
  int GetCount() const { return mCount; }

private:
  int Index(int age) const { return (mNewest - age) & (GetCapacity() - 1); }

  std::vector<double> mTimes;
  std::vector<std::unique_ptr<IFunction>> mCurves;
  std::unique_ptr<IFunction> mDefault;
  int mCount = 0;
  int mNewest = -1;
  double mDuration = 0.0;
};

} // namespace Wicker::Math
