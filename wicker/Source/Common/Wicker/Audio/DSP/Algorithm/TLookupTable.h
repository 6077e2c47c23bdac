#pragma once

#include "Wicker/Audio/DSP/Algorithm/TLinearInterpolator.h"
#include "Wicker/Core/TDynamicVector.h"

namespace Wicker::Core {

/// A function sampled at N equal steps over [minimum, maximum] and read with
/// TInterpolator (linear for the dB-to-gain table). The values vector holds
/// N + 1 entries: entry N is a guard copy of the last point so that a read
/// at the maximum stays inside the table. Lookup does no allocation and no
/// division; Fill and SetCount allocate. One thread at a time (after it is
/// filled, any number of readers).
template <class TValue, class TInterpolator> class TLookupTable {
public:
  /// An all-zero table of count points over [minimum, maximum].
  TLookupTable(int count, TValue minimum, TValue maximum) : mCount(count < 0 ? 0 : count), mValues(mCount + 1) {
    mData = mValues.GetBuffer();
    for (int i = 0; i <= mCount; ++i)
      mData[i] = TValue(0);
    SetRange(minimum, maximum);
  }
  /// A table of count points of function over [minimum, maximum].
  template <class TFunction>
  TLookupTable(int count, TFunction&& function, TValue minimum, TValue maximum)
      : TLookupTable(count, minimum, maximum) {
    Fill(minimum, maximum, function);
  }
  virtual ~TLookupTable() = default;
  TLookupTable(const TLookupTable& other)
      : mCount(other.mCount), mValues(other.mValues), mMinimum(other.mMinimum), mMaximum(other.mMaximum),
        mScale(other.mScale) {
    mData = mValues.GetBuffer();
  }
  TLookupTable& operator=(const TLookupTable&) = delete;

  /// Stores the range and samples function at minimum + i * (maximum -
  /// minimum) / (N - 1); entry N = function(maximum).
  template <class TFunction> void Fill(TValue minimum, TValue maximum, TFunction&& function) {
    SetRange(minimum, maximum);
    if (mCount < 1)
      return;
    const TValue span = maximum - minimum;
    for (int i = 0; i < mCount; ++i)
      mData[i] = mCount > 1 ? function(minimum + i * span / (mCount - 1)) : function(minimum);
    mData[mCount] = function(maximum);
  }

  /// The number of points N.
  virtual int GetCount() const { return mCount; }
  /// N = count; the values are resized to count + 1 (contents not
  /// recomputed) and the scale follows.
  virtual void SetCount(int count) {
    mCount = count < 0 ? 0 : count;
    mValues.Resize(mCount + 1);
    mData = mValues.GetBuffer();
    SetRange(mMinimum, mMaximum);
  }

  /// The interpolated value at x, clamped to [minimum, maximum] (a NaN reads
  /// the minimum).
  TValue Lookup(TValue x) const {
    if (!(x >= mMinimum))
      x = mMinimum;
    else if (x > mMaximum)
      x = mMaximum;
    return TInterpolator::Interpolate(mData, (x - mMinimum) * mScale);
  }

  TValue GetMinimum() const { return mMinimum; }
  TValue GetMaximum() const { return mMaximum; }
  /// (N - 1) / (maximum - minimum), 0 until a non-empty range is set.
  TValue GetScale() const { return mScale; }
  /// The N + 1 entries.
  const TValue* GetValues() const { return mData; }
  int GetValuesCount() const { return mValues.GetSize(); }

private:
  void SetRange(TValue minimum, TValue maximum) {
    mMinimum = minimum;
    mMaximum = maximum;
    if (minimum != maximum && mCount >= 1)
      mScale = (mCount - 1) / (maximum - minimum);
  }

  int mCount;
  TDynamicVector<TValue> mValues;
  TValue* mData = nullptr;
  TValue mMinimum = TValue(0);
  TValue mMaximum = TValue(0);
  TValue mScale = TValue(0);
};

} // namespace Wicker::Core
