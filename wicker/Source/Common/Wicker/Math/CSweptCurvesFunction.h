#pragma once

#include <cstdint>
#include <vector>

#include "Wicker/Core/TOwnershipWithClone.h"
#include "Wicker/Math/IFunction.h"

namespace Wicker::Math {

/// The recorded curves of a CSweptCurvesFunction, owned; a copy clones them.
struct CSweptCurveSlots {
  CSweptCurveSlots() = default;
  CSweptCurveSlots(const CSweptCurveSlots& other);
  CSweptCurveSlots& operator=(const CSweptCurveSlots&) = delete;
  ~CSweptCurveSlots() { Clear(); }
  void Clear();
  std::vector<IFunction*> curves;
};

/// A ring of (time, curve) samples read as a surface: Evaluate(x, y) reads
/// the curves recorded around newest + x at y and interpolates linearly in
/// time between them, as CSweptValues does with numbers; the default curve
/// (a constant 0 unless set) outside the record. Holds clones. Stored as
/// CSweptValues, with each curve and the default as typed pointers. One
/// thread at a time.
class CSweptCurvesFunction : public IBinaryFunction {
public:
  static const char* GetClassId() { return "{D4E5AB2C-72BD-446e-BC18-BA7745DCA94A}"; }

  CSweptCurvesFunction();

  double Evaluate(double x, double y) const override;
  IBinaryFunction* Clone() const override { return new CSweptCurvesFunction(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// As CSweptValues; a recorded slot without a curve also makes the state
  /// inconsistent (it comes back empty).
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  void SetDuration(double seconds) { mDuration = seconds; }
  double GetDuration() const { return mDuration; }
  /// As CSweptValues; deletes every recorded curve.
  void SetCapacity(int n);
  int GetCapacity() const { return static_cast<int>(mTimes.size()); }
  /// Keeps a clone; null is ignored.
  void SetDefaultFunction(const IFunction* function);
  void SetDefault(const IFunction* function) { SetDefaultFunction(function); }
  const IFunction& GetDefault() const { return *mDefault.Get(); }
  /// Deletes every curve and empties the ring (capacity 0).
  void Clear();
  /// Stores a clone of curve; false as CSweptValues::AddPoint.
  bool AddPoint(double time, const IFunction& curve);
  bool Add(double time, const IFunction& curve) { return AddPoint(time, curve); }
  int GetCount() const { return mPointsCount; }

private:
  std::size_t Slot(std::int64_t running) const { return static_cast<std::size_t>(running & mMask); }
  void ResetDefault();
  void Empty();

  Core::TOwnershipWithClone<IFunction> mDefault;
  CSweptCurveSlots mValues;
  std::vector<double> mTimes;
  std::int32_t mCurrentIndex = -1;
  std::int32_t mMask = 0;
  std::int32_t mPointsCount = 0;
  double mDuration = 0.0;
  double mPointsPerSecond = 0.0;
};

} // namespace Wicker::Math
