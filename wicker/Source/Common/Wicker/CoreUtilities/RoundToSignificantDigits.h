#pragma once

#include <cmath>

namespace Wicker::CoreUtilities {

/// Rounds x to digits significant digits (decimals exact from 0.1 upwards,
/// approximate below); digits <= 0 rounds to a whole number, halves away
/// from zero. 0, NaN and infinities are returned unchanged.
inline double RoundToSignificantDigits(double x, int digits) {
  if (x == 0.0 || !std::isfinite(x))
    return x;
  if (x < 0.0)
    return -RoundToSignificantDigits(-x, digits);
  if (digits <= 0)
    return std::floor(x + 0.5);
  const int p = digits - static_cast<int>(std::trunc(std::log10(x) + 1.0));
  const double b = p == 2 ? 100.0 : std::pow(10.0, p);
  if (!std::isfinite(b) || b == 0.0)
    return x; // beyond double range: nothing to round
  return std::floor(b * x + 0.5) / b;
}

} // namespace Wicker::CoreUtilities
