#include "StereoPlanes.h"

#include <platform/os/SimdLevel.h>

namespace platform::bass::vst {
namespace generic {

// Plain loops: the compiler's baseline vectorization (SSE2 shuffles) is the
// reference the AVX2 form must match bit for bit; both only move floats.
void split(const float* frames, float* left, float* right, std::size_t n) noexcept {
  const float* __restrict x = frames;
  float* __restrict l = left;
  float* __restrict r = right;
  for (std::size_t i = 0; i < n; ++i) {
    l[i] = x[2 * i];
    r[i] = x[2 * i + 1];
  }
}

void join(const float* left, const float* right, float* frames, std::size_t n) noexcept {
  const float* __restrict l = left;
  const float* __restrict r = right;
  float* __restrict y = frames;
  for (std::size_t i = 0; i < n; ++i) {
    y[2 * i] = l[i];
    y[2 * i + 1] = r[i];
  }
}

}  // namespace generic

const StereoPlanes& stereoPlanes() noexcept {
  static constexpr StereoPlanes kGeneric{generic::split, generic::join};
  static constexpr StereoPlanes kAvx2{avx2::split, avx2::join};
  return os::levelTable(kGeneric, &kAvx2);
}

}  // namespace platform::bass::vst
