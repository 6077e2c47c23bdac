/*
 * Packs float samples into a device's sample format and unpacks them again, with one loop per
 * format, so the format is tested once per call and not per sample. Scaling is left to the shared
 * sample rule in both directions; only the byte layout is handled here. Samples move through
 * memcpy or single bytes, so the packed side needs no alignment. No state is kept between calls.
 */
#include "SampleConvert.h"

#include "detail/SampleRule.h"

#include <cmath>
#include <cstring>

namespace platform::bass::linux_audio {
namespace {

// The rule every part of the library shares (saturating, NaN as silence).
inline int32_t quantise(float v, unsigned bits) { return detail::floatToIntSample(v, bits); }

}  // namespace

std::size_t sampleBytes(SampleFormat format) {
    switch (format) {
        case SampleFormat::Int16: return 2;
        case SampleFormat::Int24: return 3;
        case SampleFormat::Int32:
        case SampleFormat::Float32: return 4;
    }
    // Reached only by a value outside the enumerators; the switch covers all of those.
    return 4;
}

void fromFloat(const float* in, void* out, std::size_t count, SampleFormat format) {
    auto* b = static_cast<unsigned char*>(out);
    switch (format) {
        case SampleFormat::Float32:
            // Floats pass bit for bit: nothing is clipped and a NaN stays a NaN, unlike in the
            // integer cases.
            std::memcpy(out, in, count * 4);
            return;
        case SampleFormat::Int16:
            for (std::size_t i = 0; i < count; ++i) {
                const auto v = static_cast<int16_t>(quantise(in[i], 16));
                std::memcpy(b + 2 * i, &v, 2);
            }
            return;
        case SampleFormat::Int24:
            for (std::size_t i = 0; i < count; ++i) {
                // Unsigned, so the shifts just pick bytes: -2 is 0xFFFFFFFE and is stored as FE FF
                // FF, the top byte dropped.
                const auto v = static_cast<uint32_t>(quantise(in[i], 24));
                b[3 * i] = static_cast<unsigned char>(v);
                b[3 * i + 1] = static_cast<unsigned char>(v >> 8);
                b[3 * i + 2] = static_cast<unsigned char>(v >> 16);
            }
            return;
        case SampleFormat::Int32:
            for (std::size_t i = 0; i < count; ++i) {
                const auto v = static_cast<int32_t>(
                    quantise(in[i], 32));
                std::memcpy(b + 4 * i, &v, 4);
            }
            return;
    }
}

void toFloat(const void* in, float* out, std::size_t count, SampleFormat format) {
    const auto* b = static_cast<const unsigned char*>(in);
    switch (format) {
        case SampleFormat::Float32:
            std::memcpy(out, in, count * 4);
            return;
        case SampleFormat::Int16:
            for (std::size_t i = 0; i < count; ++i) {
                int16_t v;
                std::memcpy(&v, b + 2 * i, 2);
                out[i] = detail::intSampleToFloat(v, 16);
            }
            return;
        case SampleFormat::Int24:
            for (std::size_t i = 0; i < count; ++i) {
                uint32_t u = b[3 * i] | b[3 * i + 1] << 8 | uint32_t(b[3 * i + 2]) << 16;
                // Shifting up puts bit 23 in the sign place and shifting back spreads it: FE FF FF
                // gives 0x00FFFFFE, then 0xFFFFFE00, then -2.
                const int32_t v = static_cast<int32_t>(u << 8) >> 8;
                out[i] = detail::intSampleToFloat(v, 24);
            }
            return;
        case SampleFormat::Int32:
            for (std::size_t i = 0; i < count; ++i) {
                int32_t v;
                std::memcpy(&v, b + 4 * i, 4);
                out[i] = detail::intSampleToFloat(v, 32);
            }
            return;
    }
}

}  // namespace platform::bass::linux_audio
