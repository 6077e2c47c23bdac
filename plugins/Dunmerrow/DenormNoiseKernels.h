#pragma once
// The anti-denormal noise loop: out[t] = in[t] + 1e-11 when bit 23 of the
// stepped state (state * 30013 + 30011, wrapping) is set, else in[t] - 1e-11
// (a null input reads as zeros). Generic and AVX2 forms give the same bits;
// the AVX2 form steps four states at once by the recurrence's fourth power.
// Audio thread; no allocation.
#include <cstdint>

namespace nrv {

void addDenormNoise(double* out, const double* in, std::int32_t& state, std::int32_t n);
/// The form follows the process-wide level (platform/os/SimdLevel.h).

namespace detail {
void addDenormNoiseGeneric(double* out, const double* in, std::int32_t& state, std::int32_t n);
namespace avx2 {
void addDenormNoiseAvx2(double* out, const double* in, std::int32_t& state, std::int32_t n);
} // namespace avx2
} // namespace detail

} // namespace nrv
