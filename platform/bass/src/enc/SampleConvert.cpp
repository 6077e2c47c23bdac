#include "SampleConvert.h"

#include <cmath>
#include <cstring>

namespace platform::bass::enc {

int32_t floatToInt(float sample, uint32_t bits) {
  // Full scale is 2^(bits-1); +1.0 clips to the largest positive code. In
  // double, so the 32-bit range is exact.
  const double scale = std::ldexp(1.0, int(bits) - 1);
  double v = double(sample) * scale;
  if (!(v == v)) v = 0.0;  // NaN is silence
  v = std::nearbyint(v);
  if (v > scale - 1.0) v = scale - 1.0;
  if (v < -scale) v = -scale;
  return int32_t(v);
}

void convertSamples(const float* in, std::size_t count, uint32_t bits, bool isFloat, uint8_t* out) {
  if (isFloat) {
    std::memcpy(out, in, count * sizeof(float));  // x86-64 is little-endian
    return;
  }
  const std::size_t width = bits / 8;
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t v = uint32_t(floatToInt(in[i], bits));
    for (std::size_t b = 0; b < width; ++b) out[i * width + b] = uint8_t(v >> (8 * b));
  }
}

}  // namespace platform::bass::enc
