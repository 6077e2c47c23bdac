// Built with -mavx2 -mfma (lmx_add_level_object). Eight frames per step, with
// in-lane shuffles and one 128-bit lane swap per vector: the compiler's
// lowering of the same shuffles (two lane-crossing vpermd and a blend per
// vector) made a hosted 512-frame block some 10 % slower on Zen 3.
// Both copies run from the last frame to the first. Whoever wrote the source
// last wrote it forwards, so its end is what is still in the level-1 cache;
// and the destination's start, which its reader takes first, is then what
// the copy wrote last. A 4096-frame block (32 KB each way, the level-1
// cache's size) otherwise reads and writes all of it through level 2:
// wrenfold's hosted 4096-frame block went from 15.0 to 14.8 us (two
// alternated runs, Zen 3), the shorter ones unchanged.
#include "StereoPlanes.h"

#include <immintrin.h>

namespace platform::bass::vst::avx2 {

void split(const float* frames, float* left, float* right, std::size_t n) noexcept {
  std::size_t i = n & ~std::size_t(7);
  for (std::size_t k = n; k > i; --k) {  // the tail, sample by sample
    left[k - 1] = frames[2 * k - 2];
    right[k - 1] = frames[2 * k - 1];
  }
  while (i > 0) {
    i -= 8;
    const __m256 a = _mm256_loadu_ps(frames + 2 * i), b = _mm256_loadu_ps(frames + 2 * i + 8);
    // Frames 0, 1, 4, 5 and 2, 3, 6, 7: the even and odd lanes of both are then in order.
    const __m256 lo = _mm256_permute2f128_ps(a, b, 0x20), hi = _mm256_permute2f128_ps(a, b, 0x31);
    _mm256_storeu_ps(left + i, _mm256_shuffle_ps(lo, hi, 0x88));
    _mm256_storeu_ps(right + i, _mm256_shuffle_ps(lo, hi, 0xDD));
  }
}

void join(const float* left, const float* right, float* frames, std::size_t n) noexcept {
  std::size_t i = n & ~std::size_t(7);
  for (std::size_t k = n; k > i; --k) {
    frames[2 * k - 2] = left[k - 1];
    frames[2 * k - 1] = right[k - 1];
  }
  while (i > 0) {
    i -= 8;
    const __m256 l = _mm256_loadu_ps(left + i), r = _mm256_loadu_ps(right + i);
    // Frames 0, 1, 4, 5 and 2, 3, 6, 7 (unpack works within each 128-bit lane).
    const __m256 lo = _mm256_unpacklo_ps(l, r), hi = _mm256_unpackhi_ps(l, r);
    _mm256_storeu_ps(frames + 2 * i, _mm256_permute2f128_ps(lo, hi, 0x20));
    _mm256_storeu_ps(frames + 2 * i + 8, _mm256_permute2f128_ps(lo, hi, 0x31));
  }
}

}  // namespace platform::bass::vst::avx2
