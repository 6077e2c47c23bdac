// The AVX2 form of the gradient overlay's pixel loop. Compiled with -mavx2
// -mfma; only reached after the processor was found to support both.
#if !defined(__AVX2__)
#error "OverlayKernelsAvx2.cpp must be compiled with -mavx2"
#endif
#include "UI/Controls/OverlayKernels.h"

#include <immintrin.h>

namespace nrv::detail::avx2 {
namespace {

// A copy of the header's inline rule: an inline function compiled here
// could otherwise be folded into the baseline's callers.
inline std::uint8_t multiplyOne(std::uint8_t c, std::uint32_t k)
{
    const std::uint32_t product = k * c;
    return product > 0xFEFFFFu ? 255 : static_cast<std::uint8_t>(product >> 16);
}

// Two pixels widened to eight 32-bit lanes. With k ≤ 2^24 the product fits
// 32 unsigned bits, and min(product >> 16, 255) is the saturation rule:
// product > 0xFEFFFF exactly when product >> 16 ≥ 255. Byte 3 is
// multiplied by 65536, which gives it back unchanged (255 stays 255).
inline __m256i multiplyPair(const std::uint8_t* p, __m256i k)
{
    const __m256i c = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    return _mm256_min_epu32(_mm256_srli_epi32(_mm256_mullo_epi32(c, k), 16), _mm256_set1_epi32(255));
}

void multiplySpan(std::uint8_t* pixels, std::int32_t count, std::uint32_t k)
{
    const int w = static_cast<int>(k);
    const __m256i weights = _mm256_setr_epi32(w, w, w, 65536, w, w, w, 65536);
    // The packs work per 128-bit half: the result holds pixels 0 2 4 6 in
    // its low half and 1 3 5 7 in its high half; the permutation restores
    // their order.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8, pixels += 32) {
        const __m256i a = multiplyPair(pixels, weights);
        const __m256i b = multiplyPair(pixels + 8, weights);
        const __m256i c = multiplyPair(pixels + 16, weights);
        const __m256i d = multiplyPair(pixels + 24, weights);
        const __m256i packed = _mm256_packus_epi16(_mm256_packus_epi32(a, b), _mm256_packus_epi32(c, d));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), _mm256_permutevar8x32_epi32(packed, order));
    }
    for (; i < count; ++i, pixels += 4) {
        pixels[0] = multiplyOne(pixels[0], k);
        pixels[1] = multiplyOne(pixels[1], k);
        pixels[2] = multiplyOne(pixels[2], k);
    }
}

constexpr COverlayKernels kAvx2{multiplySpan};

} // namespace

const COverlayKernels& avx2OverlayKernelTable()
{
    return kAvx2;
}

} // namespace nrv::detail::avx2
