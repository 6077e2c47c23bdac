#include "Wicker/Math/CSweptValues.h"

namespace Wicker::Math {

int CSweptValues::RoundCapacity(int n) {
  if (n >= 2 && (n & (n - 1)) == 0)
    return n < kMaxCapacity ? n : kMaxCapacity;
  int bits = 0;
  for (unsigned v = n < 0 ? 0u : static_cast<unsigned>(n); v != 0; v >>= 1)
    ++bits;
  if (bits >= 16)
    return kMaxCapacity;
  return 1 << bits;
}

void CSweptValues::SetCapacity(int n) {
  const auto size = static_cast<std::size_t>(RoundCapacity(n));
  mTimes.assign(size, 0.0);
  mValues.assign(size, 0.0);
  mCount = 0;
  mNewest = -1;
  mPointsPerSecond = 0.0;
}

bool CSweptValues::Add(double time, double value) {
  if (mCount > 0 && !(time > mTimes[static_cast<std::size_t>(mNewest)]))
    return false;
  mNewest = (mNewest + 1) & (GetCapacity() - 1);
  mTimes[static_cast<std::size_t>(mNewest)] = time;
  mValues[static_cast<std::size_t>(mNewest)] = value;
  mCount = mCount + 1 < GetCapacity() ? mCount + 1 : GetCapacity();
  const double span = time - mTimes[static_cast<std::size_t>(Index(mCount - 1))];
  mPointsPerSecond = span > 0.0 ? (mCount - 1) / span : 0.0;
  return true;
}

double CSweptValues::Evaluate(double x) const {
  if (mCount == 0)
    return mDefault;
  if (x >= 0.0)
    return mValues[static_cast<std::size_t>(mNewest)];
  if (mCount < 2)
    return mDefault;
  const double t = mTimes[static_cast<std::size_t>(mNewest)] + x;
  // Walk back from the newest sample to the first one at or before t.
  for (int age = 1; age < mCount; ++age) {
    const auto older = static_cast<std::size_t>(Index(age));
    if (mTimes[older] <= t) {
      const auto newer = static_cast<std::size_t>(Index(age - 1));
      const double span = mTimes[newer] - mTimes[older];
      const double w = span > 0.0 ? (t - mTimes[older]) / span : 0.0;
      return mValues[older] + (mValues[newer] - mValues[older]) * w;
    }
  }
  return mDefault;
}

} // namespace Wicker::Math
