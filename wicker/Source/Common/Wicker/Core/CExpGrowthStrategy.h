#pragma once

namespace Wicker::Core {

/// Growth policy of the string: grow by half, in multiples of 4; a forced
/// shrink happens only below two thirds of the capacity.
class CExpGrowthStrategy {
public:
  /// The largest capacity the policy gives; a larger size cannot be held.
  static constexpr int kMaxCapacity = 0x7FFFFFF0;

  static int RoundUp4(int n) { return n <= 0 ? 0 : ((n - 1) / 4) * 4 + 4; }

  /// The capacity the array should have after its size becomes newSize;
  /// below newSize when newSize exceeds kMaxCapacity.
  int GetNewCapacity(int capacity, int newSize) const {
    if (newSize > capacity) {
      // Half again of the old capacity keeps one-character appends amortised O(1).
      long long target = (static_cast<long long>(capacity) * 3) / 2;
      if (target < newSize)
        target = newSize;
      return RoundUp4(static_cast<int>(target > kMaxCapacity ? kMaxCapacity : target));
    }
    if (newSize >= (2 * capacity) / 3)
      return capacity;
    return RoundUp4(newSize);
  }
};

} // namespace Wicker::Core
