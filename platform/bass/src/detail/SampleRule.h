// The one rule for samples between 32-bit float (full scale +-1.0) and signed
// integers of 16, 24 or 32 bits, used by channels, plug-in DSPs, encoders and
// device families alike: scale by 2^(bits-1) in double (exact for 32 bits),
// round to nearest (ties to even), clip to the integer range (so +1.0 gives
// the largest positive code), NaN gives 0. Integers back to float divide by
// 2^(bits-1). Inline, no allocation: audio-thread safe.
#pragma once

#include <cmath>
#include <cstdint>

namespace platform::bass::detail {

inline int32_t floatToIntSample(float sample, unsigned bits) {
  const double scale = std::ldexp(1.0, int(bits) - 1);
  if (std::isnan(sample)) return 0;
  const double v = std::nearbyint(double(sample) * scale);
  if (v >= scale - 1.0) return int32_t(scale - 1.0);
  if (v <= -scale) return int32_t(-scale);
  return int32_t(v);
}

inline float intSampleToFloat(int32_t sample, unsigned bits) {
  return float(double(sample) / std::ldexp(1.0, int(bits) - 1));
}

}  // namespace platform::bass::detail
