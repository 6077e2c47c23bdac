// Float samples to the integer and float layouts the WAV writer emits.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::bass::enc {

/// Writes `count` samples as little-endian `bits`-bit integers (16, 24, 32),
/// rounded to nearest and clipped to the full range, or as 32-bit floats when
/// isFloat. `out` holds count * bits / 8 bytes.
void convertSamples(const float* in, std::size_t count, uint32_t bits, bool isFloat, uint8_t* out);

/// One float sample as a `bits`-bit integer (rounded, clipped).
int32_t floatToInt(float sample, uint32_t bits);

}  // namespace platform::bass::enc
