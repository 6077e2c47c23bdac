#pragma once
// What the graph widget tests share: curve and surface functions that count
// their evaluations, curve and surface objects over 0..1 axes, and
// parameter descriptions.

#include "Wicker/DataModel/Objects/CCaptureCurve.h"
#include "Wicker/DataModel/Objects/CCaptureSurface.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Math/IFunction.h"

#include <functional>
#include <memory>

namespace Wicker::Testing {

/// y = law(x), counting its calls (shared by its clones).
class CCountingCurve : public Math::IFunction {
public:
  explicit CCountingCurve(std::function<double(double)> law, std::shared_ptr<int> calls = std::make_shared<int>(0))
      : mLaw(std::move(law)), mCalls(std::move(calls)) {}
  double Evaluate(double x) const override {
    ++*mCalls;
    return mLaw(x);
  }
  IFunction* Clone() const override { return new CCountingCurve(mLaw, mCalls); }
  const char* GetTypeId() const override { return "{counting-curve}"; }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }
  int Calls() const { return *mCalls; }
  void ResetCalls() { *mCalls = 0; }

private:
  std::function<double(double)> mLaw;
  std::shared_ptr<int> mCalls;
};

/// z = law(x, y).
class CLawSurface : public Math::IBinaryFunction {
public:
  explicit CLawSurface(std::function<double(double, double)> law) : mLaw(std::move(law)) {}
  double Evaluate(double x, double y) const override { return mLaw(x, y); }
  IBinaryFunction* Clone() const override { return new CLawSurface(mLaw); }
  const char* GetTypeId() const override { return "{law-surface}"; }
  bool Serialize(Serialization::IWriteDataStream*) const override { return true; }
  bool DeSerialize(Serialization::IReadDataStream*) override { return true; }

private:
  std::function<double(double, double)> mLaw;
};

inline DataModel::Objects::CParamInfo UnitRange(double defaultValue = 0) {
  return DataModel::Objects::CParamInfo(DataModel::Objects::kParamTypeReal, 0, 1, defaultValue);
}

/// A curve object over x in 0..1 and y in 0..1 (y default yDefault) whose
/// function is held, not owned.
inline std::unique_ptr<DataModel::Objects::CCaptureCurve> MakeCurve(const Math::IFunction& f, double yDefault = 0) {
  auto curve = std::make_unique<DataModel::Objects::CCaptureCurve>(&f, false);
  const auto x = UnitRange(), y = UnitRange(yDefault);
  curve->GetEditableInfo().SetXInfo(&x);
  curve->GetEditableInfo().SetYInfo(&y);
  return curve;
}

/// A surface object over 0..1 on all three axes.
inline std::unique_ptr<DataModel::Objects::CCaptureSurface> MakeSurface(const Math::IBinaryFunction& f) {
  auto surface = std::make_unique<DataModel::Objects::CCaptureSurface>(&f, false);
  const auto unit = UnitRange();
  surface->GetEditableInfo().SetXInfo(&unit);
  surface->GetEditableInfo().SetYInfo(&unit);
  surface->GetEditableInfo().SetZInfo(&unit);
  return surface;
}

} // namespace Wicker::Testing
