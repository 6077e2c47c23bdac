// Conversions between 32-bit float samples (full scale +-1.0) and the integer
// sample formats the devices and the bassasio channel formats use. Integer
// outputs are rounded to nearest and clipped, NaN becomes 0; no allocation,
// audio-thread safe.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::bass::linux_audio {

enum class SampleFormat : uint8_t {
    Int16,    ///< little-endian 16-bit
    Int24,    ///< little-endian 24-bit packed in 3 bytes
    Int32,    ///< little-endian 32-bit
    Float32,  ///< IEEE float
};

/// Bytes of one sample.
std::size_t sampleBytes(SampleFormat format);

/// Writes `count` samples from `in` to `out` (packed, `sampleBytes` each).
void fromFloat(const float* in, void* out, std::size_t count, SampleFormat format);
/// Reads `count` packed samples from `in` into floats.
void toFloat(const void* in, float* out, std::size_t count, SampleFormat format);

}  // namespace platform::bass::linux_audio
