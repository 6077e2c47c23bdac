// The AVX2 forms of the gradient overlay's and the spotlight's pixel loops. Compiled with -mavx2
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

// Copies of the header's inline spotlight rules, for the tail pixels.
inline std::int32_t spotlightWeightOne(double dx, const CSpotlightRow& row)
{
    const double l = row.k * (dx * dx + row.dy2);
    const double lc = l < 100.0 ? l : 100.0;
    const std::int32_t j = static_cast<std::int32_t>(lc);
    const double w = row.weights[j] + (lc - double(j)) * row.slopes[j];
    if (!(w > 0))
        return 0;
    return w >= double(kSpotlightFullWeight) ? kSpotlightFullWeight : static_cast<std::int32_t>(w);
}

inline std::uint8_t spotlightOne(std::uint8_t c, std::int32_t color, std::int32_t m)
{
    return static_cast<std::uint8_t>(c + (((color - c) * m) >> 15));
}

// One pixel (the low four bytes of c) widened to four 32-bit lanes and
// moved towards the colour by its weight. In-lane 128-bit work only:
// lane-crossing shuffles are slow on several processors.
inline __m128i blendOne(__m128i pixel, __m128i weight, __m128i color)
{
    const __m128i c = _mm_cvtepu8_epi32(pixel);
    return _mm_add_epi32(c, _mm_srai_epi32(_mm_mullo_epi32(_mm_sub_epi32(color, c), weight), 15));
}

// Four pixels per step in double lanes, in the generic form's order of
// operations (no fused multiply-add, so the bytes are the same): the
// minimum takes 100 for a NaN distance as the comparison there does, the
// clamp to 0 … 32768 before truncation gives the same weights.
void spotlightSpan(std::uint8_t* pixels, std::int32_t count, const CSpotlightRow& row)
{
    const __m256d lanes = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
    const __m256d x0 = _mm256_set1_pd(row.x0);
    const __m256d cx = _mm256_set1_pd(row.centerX);
    const __m256d dy2 = _mm256_set1_pd(row.dy2);
    const __m256d k = _mm256_set1_pd(row.k);
    const __m256d far = _mm256_set1_pd(100.0);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d full = _mm256_set1_pd(double(kSpotlightFullWeight));
    const __m128i color = _mm_setr_epi32(row.blue, row.green, row.red, 0);
    const __m128i keep3 = _mm_set1_epi32(std::int32_t(0xFF000000u));
    const __m256d four = _mm256_set1_pd(4.0);
    // The pixel indices as doubles, stepped exactly (whole numbers).
    __m256d index = lanes;
    // Weights first, then the blend, a block at a time: the weight's chain
    // is long, and short loops keep more of its steps in flight.
    constexpr std::int32_t kBlock = 64;
    alignas(16) std::int32_t weights[kBlock];
    std::int32_t i = 0;
    while (i + 4 <= count) {
        const std::int32_t n = count - i >= kBlock ? kBlock : (count - i) & ~3;
        for (std::int32_t b = 0; b < n; b += 4, index = _mm256_add_pd(index, four)) {
            const __m256d dx = _mm256_sub_pd(_mm256_add_pd(x0, index), cx);
            const __m256d l = _mm256_mul_pd(k, _mm256_add_pd(_mm256_mul_pd(dx, dx), dy2));
            const __m256d lc = _mm256_min_pd(l, far);
            const __m128i j = _mm256_cvttpd_epi32(lc);
            const __m256d frac = _mm256_sub_pd(lc, _mm256_cvtepi32_pd(j));
            // Four loads per table rather than a gather, which is microcoded
            // and slower on several processors.
            alignas(16) std::int32_t at[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(at), j);
            const __m256d wj =
                _mm256_setr_pd(row.weights[at[0]], row.weights[at[1]], row.weights[at[2]], row.weights[at[3]]);
            const __m256d sj =
                _mm256_setr_pd(row.slopes[at[0]], row.slopes[at[1]], row.slopes[at[2]], row.slopes[at[3]]);
            const __m256d w = _mm256_add_pd(wj, _mm256_mul_pd(frac, sj));
            _mm_store_si128(reinterpret_cast<__m128i*>(weights + b),
                            _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(w, zero), full)));
        }
        for (std::int32_t b = 0; b < n; b += 4, pixels += 16) {
            const __m128i m = _mm_load_si128(reinterpret_cast<const __m128i*>(weights + b));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
            const __m128i p0 = blendOne(before, _mm_shuffle_epi32(m, 0x00), color);
            const __m128i p1 = blendOne(_mm_srli_si128(before, 4), _mm_shuffle_epi32(m, 0x55), color);
            const __m128i p2 = blendOne(_mm_srli_si128(before, 8), _mm_shuffle_epi32(m, 0xAA), color);
            const __m128i p3 = blendOne(_mm_srli_si128(before, 12), _mm_shuffle_epi32(m, 0xFF), color);
            // Byte 3 of each pixel is taken back from before.
            const __m128i bytes =
                _mm_blendv_epi8(_mm_packus_epi16(_mm_packus_epi32(p0, p1), _mm_packus_epi32(p2, p3)), before, keep3);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), bytes);
        }
        i += n;
    }
    for (; i < count; ++i, pixels += 4) {
        const std::int32_t m = spotlightWeightOne((row.x0 + double(i)) - row.centerX, row);
        pixels[0] = spotlightOne(pixels[0], row.blue, m);
        pixels[1] = spotlightOne(pixels[1], row.green, m);
        pixels[2] = spotlightOne(pixels[2], row.red, m);
    }
}

constexpr COverlayKernels kAvx2{multiplySpan, spotlightSpan};

} // namespace

const COverlayKernels& avx2OverlayKernelTable()
{
    return kAvx2;
}

} // namespace nrv::detail::avx2
