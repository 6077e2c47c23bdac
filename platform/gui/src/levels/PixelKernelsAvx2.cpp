// The AVX2 form of the pixel kernels: eight 24-bit pixels a step, each
// 128-bit lane shuffling four of them into words and setting alpha.
#include "../PixelKernels.h"

#include <immintrin.h>

#include <cstring>

namespace platform::gui::avx2 {

namespace {

void rgb24ToArgb32(const std::uint8_t* in, std::uint32_t* out, std::int32_t width) {
  const __m256i shuffle = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                           0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
  std::int32_t x = 0;
  // Each lane loads 16 bytes for its 12: two more pixels must follow, so
  // the loads never pass the row's end.
  for (; x + 10 <= width; x += 8, in += 24) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12));
    const __m256i pixels = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_or_si256(_mm256_shuffle_epi8(pixels, shuffle), alpha));
  }
  for (; x < width; ++x, in += 3)
    out[x] = 0xFF000000u | (std::uint32_t(in[2]) << 16) | (std::uint32_t(in[1]) << 8) | in[0];
}

} // namespace

const PixelKernels kPixelKernels = {&rgb24ToArgb32};

} // namespace platform::gui::avx2
