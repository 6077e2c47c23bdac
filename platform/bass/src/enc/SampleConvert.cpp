/*
 * Turns float samples into output bytes, either copied as they are or passed through floatToInt()
 * and split up.
 */
#include "SampleConvert.h"

#include "detail/SampleRule.h"

#include <cmath>
#include <cstring>

namespace platform::bass::enc {

int32_t floatToInt(float sample, uint32_t bits) {
  // The rule every part of the library shares.
  return detail::floatToIntSample(sample, bits);
}

void convertSamples(const float* in, std::size_t count, uint32_t bits, bool isFloat, uint8_t* out) {
  if (isFloat) {
    std::memcpy(out, in, count * sizeof(float));  // x86-64 is little-endian
    return;
  }
  const std::size_t width = bits / 8;
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t v = uint32_t(floatToInt(in[i], bits));
    // Lowest byte first: at 24 bits, 0x123456 is stored as 56 34 12.
    for (std::size_t b = 0; b < width; ++b) out[i * width + b] = uint8_t(v >> (8 * b));
  }
}

}  // namespace platform::bass::enc
