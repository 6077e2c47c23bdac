// The AVX2 form of a mixer group's pass over plain stereo sources, with each
// source's level measured in the same pass (compiled on its own with the
// level's flags: no contraction into fused multiply-adds). The mix has the
// bits of the generic group kernel (each output sample 0 + c0 + c1 + ..., in
// source order) and every level the bits of LevelHistory's pass, so a mixer
// that measures its sources' levels here instead of in a pass of their own
// changes no output and no meter. Without it every route's block was read
// twice per block: once by the level pass, bound by its chain of additions,
// once by the mix.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::bass::detail {

/// Sources per call at most.
inline constexpr std::size_t kMixLanesGroup = 4;

/// `count` (1..kMixLanesGroup) stereo sources `x` through their 2x2
/// matrices `m` (row after row), summed into frames [0, frames) of `out`
/// (overwritten), and each source's peak and sum of squares per channel
/// into peak[2k], peak[2k + 1], sum[2k], sum[2k + 1]. `into` non-null: the
/// group's sums are then added to frames [0, frames) of `into`, as a pass
/// over `out` after this one would add them (`out` holds scratch then).
/// True when the processor's form is AVX2; false (nothing done) else.
bool mixStereoGroupWithLevels(const float* const* m, const float* const* x, std::size_t count, float* out, float* into,
                              std::size_t frames, float* peak, float* sum) noexcept;

namespace avx2 {
void mixStereoGroupWithLevels(const float* const* m, const float* const* x, std::size_t count, float* out, float* into,
                              std::size_t frames, float* peak, float* sum) noexcept;
}  // namespace avx2

}  // namespace platform::bass::detail
