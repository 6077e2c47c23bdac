// The AVX2 form of the level pass over one and two channels, compiled on its
// own with the level's flags (no contraction into fused multiply-adds): the
// same sixteen lanes as the generic pass, each summed in the same order, so
// both forms give the same bits. peak and sum hold the running values of
// each channel on entry and on return; n samples, whole frames.
#pragma once

#include <cstddef>

#include <cstdint>

namespace platform::bass::detail {

/// The AVX2 pass over `chans` (1 or 2) channels when the processor's form is
/// AVX2 (true), else nothing (false: the caller runs the generic pass).
bool levelsInLanesAvx2(const float* samples, std::size_t n, uint32_t chans, float* peak, float* sum) noexcept;

namespace avx2 {
void levelsMono(const float* samples, std::size_t n, float* peak, float* sum) noexcept;
void levelsStereo(const float* samples, std::size_t n, float* peak, float* sum) noexcept;
}  // namespace avx2

}  // namespace platform::bass::detail
