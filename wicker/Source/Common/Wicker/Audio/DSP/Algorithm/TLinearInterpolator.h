#pragma once

namespace Wicker::Core {

/// Linear interpolation between entries k and k + 1 of a table at a real
/// position (k = the position truncated). Callers keep the position within
/// 0..count - 1 of a table that holds count + 1 entries.
template <class TValue, class TPosition> struct TLinearInterpolator {
  static TValue Interpolate(const TValue* entries, TPosition position) {
    const int k = static_cast<int>(position);
    return entries[k] + (entries[k + 1] - entries[k]) * (position - k);
  }
};

} // namespace Wicker::Core
