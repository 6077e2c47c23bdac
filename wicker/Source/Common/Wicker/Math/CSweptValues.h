#pragma once

#include <vector>

#include "Wicker/Math/IFunction.h"

namespace Wicker::Math {

/// A ring of (time, value) samples read as a function of the time relative
/// to the newest sample: x >= 0 gives the newest value, x < 0 interpolates
/// linearly between the samples around newest + x, and before the oldest
/// sample (or with fewer than two) gives the default. Times in seconds,
/// strictly increasing. One thread; SetCapacity allocates.
class CSweptValues : public IFunction {
public:
  static const char* GetClassId() { return "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}"; }
  /// The largest ring: a longer record from outside data is cut to it.
  static constexpr int kMaxCapacity = 1 << 16;

  CSweptValues() { SetCapacity(2); }

  double Evaluate(double x) const override;
  IFunction* Clone() const override { return new CSweptValues(*this); }

  void SetDuration(double seconds) {
    if (seconds != mDuration)
      mDuration = seconds;
  }
  double GetDuration() const { return mDuration; }
  /// Below 2 or not a power of two: 1 shifted left by the bit length of n
  /// (0 gives 1, 1 gives 2, 200 gives 256), at most kMaxCapacity. Empties the
  /// ring.
  void SetCapacity(int n);
  int GetCapacity() const { return static_cast<int>(mTimes.size()); }
  void SetDefault(double value) { mDefault = value; }
  double GetDefault() const { return mDefault; }
  /// False (nothing stored) when a sample exists and time is not later than
  /// the newest one.
  bool Add(double time, double value);
  int GetCount() const { return mCount; }
  double GetPointsPerSecond() const { return mPointsPerSecond; }

  /// The ring size a request gives (see SetCapacity).
  static int RoundCapacity(int n);

private:
  int Index(int age) const { return (mNewest - age) & (GetCapacity() - 1); }

  std::vector<double> mTimes;
  std::vector<double> mValues;
  int mCount = 0;
  int mNewest = -1;
  double mDuration = 0.0;
  double mDefault = 0.0;
  double mPointsPerSecond = 0.0;
};

} // namespace Wicker::Math
