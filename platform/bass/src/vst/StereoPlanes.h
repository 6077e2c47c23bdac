// A stereo float channel's interleaved frames to the plug-in's two planes and
// back: the host's two copies per block. A generic form, the reference, and an
// AVX2 form (StereoPlanesAvx2.cpp, its own flags), chosen once per instance.
#pragma once

#include <cstddef>

namespace platform::bass::vst {

/// One form's two copies. Neither allocates nor blocks; any thread.
struct StereoPlanes {
  /// Frames [0, n) of `frames` (left, right, left, ...) into `left` and
  /// `right`. The planes must not overlap `frames` or each other.
  void (*split)(const float* frames, float* left, float* right, std::size_t n) noexcept;
  /// The reverse: `left` and `right` [0, n) into `frames`, same rules.
  void (*join)(const float* left, const float* right, float* frames, std::size_t n) noexcept;
};

/// The form for the processor level that runs now (platform::os::simdLevel()).
/// Loading thread: the caller keeps the answer, so no block asks again.
const StereoPlanes& stereoPlanes() noexcept;

namespace generic {
void split(const float* frames, float* left, float* right, std::size_t n) noexcept;
void join(const float* left, const float* right, float* frames, std::size_t n) noexcept;
}  // namespace generic

namespace avx2 {
void split(const float* frames, float* left, float* right, std::size_t n) noexcept;
void join(const float* left, const float* right, float* frames, std::size_t n) noexcept;
}  // namespace avx2

}  // namespace platform::bass::vst
