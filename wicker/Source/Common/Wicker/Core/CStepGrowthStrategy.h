#pragma once

#include <climits>

namespace Wicker::Core {

/// Growth policy of the growable arrays: grow by at least one step, shrink only
/// when asked and more than one step below the capacity. No rounding.
class CStepGrowthStrategy {
public:
  /// The capacity the array should have after its size becomes newSize.
  /// May be below capacity; the array shrinks only when forced.
  int GetNewCapacity(int capacity, int newSize) const {
    if (newSize > capacity) {
      // In 64 bits: a large step must not wrap the sum negative.
      const long long grown = static_cast<long long>(capacity) + mStep;
      return newSize > grown ? newSize : grown > INT_MAX ? INT_MAX : static_cast<int>(grown);
    }
    return newSize < capacity - mStep ? newSize : capacity;
  }

  int GetStep() const { return mStep; }
  /// Steps below 1 count as 1, so a full array always grows.
  void SetStep(int step) { mStep = step < 1 ? 1 : step; }

private:
  int mStep = 1;
};

} // namespace Wicker::Core
