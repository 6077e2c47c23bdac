#pragma once

#include <cstdint>
#include <vector>

#include "Wicker/Math/IFunction.h"

namespace Wicker::Math {

/// A ring of (time, value) samples read as a function of the time relative
/// to the newest sample: x >= 0 gives the newest value, x < 0 interpolates
/// linearly between the samples around newest + x, and before the oldest
/// sample (or with a single sample) gives the default. Times in seconds,
/// strictly increasing. A new object has capacity 0: its owner sizes it
/// before the first sample. One thread at a time; SetCapacity allocates,
/// AddPoint and Evaluate do not.
class CSweptValues : public IFunction {
public:
  static const char* GetClassId() { return "{852FDB81-5DDA-4440-9598-AF98A8CFBC3D}"; }
  /// The largest ring: a longer request (or a stored longer ring) is refused
  /// or cut to it, so outside data never sizes a huge allocation.
  static constexpr int kMaxCapacity = 1 << 16;

  CSweptValues() = default;

  double Evaluate(double x) const override;
  IFunction* Clone() const override { return new CSweptValues(*this); }
  const char* GetTypeId() const override { return GetClassId(); }
  /// "version" 1, "values" (valueCount, value0...), "times" (timeCount,
  /// time0...), "currentIndex", "mask", "pointsCount", "duration",
  /// "pointsPerSecond", "defaultValue".
  bool Serialize(Serialization::IWriteDataStream* stream) const override;
  /// A state whose ring is not consistent (sizes, a capacity that is no power
  /// of two of at least 2, an index or count outside the ring, a rate that is
  /// not finite) comes back empty and the result is the partial flag.
  bool DeSerialize(Serialization::IReadDataStream* stream) override;

  /// Stored and restored only (the owner shows that much history).
  void SetDuration(double seconds) { mDuration = seconds; }
  double GetDuration() const { return mDuration; }
  /// Empties the ring; the capacity is n for a power of two of at least 2,
  /// else 2 to the number of significant bits of n (0 gives 1, 1 gives 2,
  /// 1000 gives 1024), at most kMaxCapacity; negative n counts as 0.
  void SetCapacity(int n);
  int GetCapacity() const { return static_cast<int>(mTimes.size()); }
  void SetDefault(double value) { mDefaultValue = value; }
  double GetDefault() const { return mDefaultValue; }
  /// False, nothing changed, when the ring has no room (capacity 0) or a
  /// sample exists and time is not later than the newest one.
  bool AddPoint(double time, double value);
  bool Add(double time, double value) { return AddPoint(time, value); }
  int GetCount() const { return mPointsCount; }
  int GetCurrentIndex() const { return mCurrentIndex; }
  double GetPointsPerSecond() const { return mPointsPerSecond; }

  /// The ring size a request gives (see SetCapacity).
  static int RoundCapacity(int n);

private:
  std::size_t Slot(std::int64_t running) const { return static_cast<std::size_t>(running & mMask); }
  bool IsConsistent() const;

  double mDefaultValue = 0.0;
  std::vector<double> mValues;
  std::vector<double> mTimes;
  std::int32_t mCurrentIndex = -1;
  std::int32_t mMask = 0;
  std::int32_t mPointsCount = 0;
  double mDuration = 0.0;
  double mPointsPerSecond = 0.0;
};

namespace detail {
/// The running index of the newest sample at or before t (from O to N - 1),
/// or O - 1 when t lies before the oldest sample; O = N - count + 1. The
/// search starts where the average rate puts t, so it usually visits only a
/// few samples.
std::int64_t FindSweptSample(const std::vector<double>& times, std::int32_t mask, std::int32_t newest,
                             std::int32_t count, double pointsPerSecond, double x, double t);
/// A ring whose fields index only inside it.
bool IsSweptRingConsistent(std::size_t values, std::size_t times, std::int32_t mask, std::int32_t current,
                           std::int32_t count, double pointsPerSecond);
} // namespace detail

} // namespace Wicker::Math
