// Built with -mavx2 -mfma (lmx_add_level_object). Eight frames per step, with
// in-lane shuffles and one 128-bit lane swap per vector: the compiler's
// lowering of the same shuffles (two lane-crossing vpermd and a blend per
// vector) made a hosted 512-frame block some 10 % slower on Zen 3. The tail
// goes sample by sample, as the generic form does.
#include "StereoPlanes.h"

#include <immintrin.h>

namespace platform::bass::vst::avx2 {

void split(const float* frames, float* left, float* right, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 a = _mm256_loadu_ps(frames + 2 * i), b = _mm256_loadu_ps(frames + 2 * i + 8);
    // Frames 0, 1, 4, 5 and 2, 3, 6, 7: the even and odd lanes of both are then in order.
    const __m256 lo = _mm256_permute2f128_ps(a, b, 0x20), hi = _mm256_permute2f128_ps(a, b, 0x31);
    _mm256_storeu_ps(left + i, _mm256_shuffle_ps(lo, hi, 0x88));
    _mm256_storeu_ps(right + i, _mm256_shuffle_ps(lo, hi, 0xDD));
  }
  for (; i < n; ++i) {
    left[i] = frames[2 * i];
    right[i] = frames[2 * i + 1];
  }
}

void join(const float* left, const float* right, float* frames, std::size_t n) noexcept {
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256 l = _mm256_loadu_ps(left + i), r = _mm256_loadu_ps(right + i);
    // Frames 0, 1, 4, 5 and 2, 3, 6, 7 (unpack works within each 128-bit lane).
    const __m256 lo = _mm256_unpacklo_ps(l, r), hi = _mm256_unpackhi_ps(l, r);
    _mm256_storeu_ps(frames + 2 * i, _mm256_permute2f128_ps(lo, hi, 0x20));
    _mm256_storeu_ps(frames + 2 * i + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
  }
  for (; i < n; ++i) {
    frames[2 * i] = left[i];
    frames[2 * i + 1] = right[i];
  }
}

}  // namespace platform::bass::vst::avx2
