// The AVX2 forms of the gradient overlay's and the spotlight's pixel loops. Compiled with -mavx2
// -mfma; only reached after the processor was found to support both.
#if !defined(__AVX2__)
#error "OverlayKernelsAvx2.cpp must be compiled with -mavx2"
#endif
#include "UI/Views/OverlayKernels.h"

#include <cmath>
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

// A copy of the header's inline blend rule, for the tail pixels.
inline std::uint8_t spotlightOne(std::uint8_t c, std::int32_t color, std::int32_t m)
{
    return static_cast<std::uint8_t>(c + (((color - c) * m) >> 15));
}

// Builds the falloff table as (weight, slope) pairs, so one 16-byte load
// fetches both halves of a pixel's entry.
struct alignas(32) CPairTable {
    double pairs[2 * kSpotlightTableSize];
};

inline void buildPairs(CPairTable& table, const CSpotlightRow& row)
{
    // Four entries a step: the unpacks pair them within each 128-bit half,
    // the permutes put the halves in order.
    std::int32_t j = 0;
    for (; j + 4 <= kSpotlightTableSize; j += 4) {
        const __m256d w = _mm256_loadu_pd(row.weights + j);
        const __m256d slope = _mm256_loadu_pd(row.slopes + j);
        const __m256d low = _mm256_unpacklo_pd(w, slope);
        const __m256d high = _mm256_unpackhi_pd(w, slope);
        _mm256_store_pd(table.pairs + 2 * j, _mm256_permute2f128_pd(low, high, 0x20));
        _mm256_store_pd(table.pairs + 2 * j + 4, _mm256_permute2f128_pd(low, high, 0x31));
    }
    for (; j < kSpotlightTableSize; ++j) {
        table.pairs[2 * j] = row.weights[j];
        table.pairs[2 * j + 1] = row.slopes[j];
    }
}

// Eight pixels (32 bytes) moved towards the colour by their weights in
// 16-bit lanes. c + ((d × m) >> 15) with d = colour − c is the high half of
// the signed product 2d × m; m = 32768 reads there as −32768 and gives −d,
// which the sign step (the weight's sign is negative only then) turns
// back into d. Byte 3 has weight 0 and stays. The unpacks and the pack
// work within each 128-bit half, so the pixels keep their order.
inline void blendEight(std::uint8_t* pixels, __m256i weights, __m256i color16)
{
    const __m256i lowPick = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, -1, -1, 4, 5, 4, 5, 4, 5, -1, -1, //
                                             0, 1, 0, 1, 0, 1, -1, -1, 4, 5, 4, 5, 4, 5, -1, -1);
    const __m256i highPick = _mm256_setr_epi8(8, 9, 8, 9, 8, 9, -1, -1, 12, 13, 12, 13, 12, 13, -1, -1, //
                                              8, 9, 8, 9, 8, 9, -1, -1, 12, 13, 12, 13, 12, 13, -1, -1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    // Pixels 0 1 | 4 5 and 2 3 | 6 7, as are the weights: 0 1 2 3 | 4 5 6 7.
    const __m256i cLow = _mm256_unpacklo_epi8(before, zero);
    const __m256i cHigh = _mm256_unpackhi_epi8(before, zero);
    const __m256i mLow = _mm256_shuffle_epi8(weights, lowPick);
    const __m256i mHigh = _mm256_shuffle_epi8(weights, highPick);
    const __m256i dLow = _mm256_sub_epi16(color16, cLow);
    const __m256i dHigh = _mm256_sub_epi16(color16, cHigh);
    const __m256i movedLow = _mm256_sign_epi16(_mm256_mulhi_epi16(_mm256_add_epi16(dLow, dLow), mLow), mLow);
    const __m256i movedHigh = _mm256_sign_epi16(_mm256_mulhi_epi16(_mm256_add_epi16(dHigh, dHigh), mHigh), mHigh);
    const __m256i after = _mm256_packus_epi16(_mm256_add_epi16(cLow, movedLow), _mm256_add_epi16(cHigh, movedHigh));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), after);
}

// Pixels per block: the weights are made in two passes over a block, then
// the block is blended. Each pass is a short loop of independent steps, so
// the processor keeps many of them in flight; one long step per pixel
// (distance, table read, interpolation) would wait on its own latency.
constexpr std::int32_t kBlock = 64;

struct alignas(32) CBlock {
    double frac[kBlock];
    /// 2^52 + 2j as a double; its low 32 bits are the pair's offset 2j.
    double offset[kBlock];
};

// Pass one for n pixels (a multiple of 4) from index on, in the generic
// form's order of operations (no fused multiply-add on inexact values, so
// the values are the same): the minimum takes 100 for a NaN distance as
// the comparison there does, and rounding towards zero gives the whole
// part the conversion there gives.
inline void distances(CBlock& block, std::int32_t n, __m256d index, const CSpotlightRow& row)
{
    const __m256d x0 = _mm256_set1_pd(row.x0);
    const __m256d cx = _mm256_set1_pd(row.centerX);
    const __m256d dy2 = _mm256_set1_pd(row.dy2);
    const __m256d k = _mm256_set1_pd(row.k);
    const __m256d far = _mm256_set1_pd(100.0);
    const __m256d two = _mm256_set1_pd(2.0);
    const __m256d bias = _mm256_set1_pd(4503599627370496.0);
    const __m256d four = _mm256_set1_pd(4.0);
    for (std::int32_t b = 0; b < n; b += 4, index = _mm256_add_pd(index, four)) {
        const __m256d dx = _mm256_sub_pd(_mm256_add_pd(x0, index), cx);
        const __m256d l = _mm256_mul_pd(k, _mm256_add_pd(_mm256_mul_pd(dx, dx), dy2));
        const __m256d lc = _mm256_min_pd(l, far);
        const __m256d whole = _mm256_round_pd(lc, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        _mm256_store_pd(block.frac + b, _mm256_sub_pd(lc, whole));
        // Whole numbers: the fused step is exact here.
        _mm256_store_pd(block.offset + b, _mm256_fmadd_pd(whole, two, bias));
    }
}

// Pass two: the table read and the interpolation, clamped to 0 … 32768
// before truncation as the generic form does.
inline void interpolate(std::int32_t* out, CBlock& block, std::int32_t n, const CPairTable& table)
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d full = _mm256_set1_pd(double(kSpotlightFullWeight));
    const auto* offsets = reinterpret_cast<const std::int32_t*>(block.offset);
    for (std::int32_t b = 0; b < n; b += 4) {
        // Entries 0 | 2 and 1 | 3; the unpacks give weights 0 1 | 2 3 and
        // the slopes likewise. Loads rather than a gather, which is
        // microcoded and slower on several processors.
        const std::int32_t* at = offsets + 2 * b;
        const __m256d even = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(table.pairs + at[0])),
                                                  _mm_load_pd(table.pairs + at[4]), 1);
        const __m256d odd = _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_load_pd(table.pairs + at[2])),
                                                 _mm_load_pd(table.pairs + at[6]), 1);
        const __m256d wj = _mm256_unpacklo_pd(even, odd);
        const __m256d sj = _mm256_unpackhi_pd(even, odd);
        const __m256d w = _mm256_add_pd(wj, _mm256_mul_pd(_mm256_load_pd(block.frac + b), sj));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + b),
                         _mm256_cvttpd_epi32(_mm256_min_pd(_mm256_max_pd(w, zero), full)));
    }
}

// Weights of pixels start … start + n − 1 into out, which has room for
// n + 3 (the passes work on groups of four).
void weightsInto(std::int32_t* out, std::int32_t start, std::int32_t n, const CSpotlightRow& row,
                 const CPairTable& table)
{
    const __m256d lanes = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
    CBlock block;
    for (std::int32_t b = 0; b < n; b += kBlock) {
        const std::int32_t m = ((n - b >= kBlock ? kBlock : n - b) + 3) & ~3;
        // The pixel indices as doubles, exact (whole numbers).
        distances(block, m, _mm256_add_pd(lanes, _mm256_set1_pd(double(start + b))), row);
        interpolate(out + b, block, m, table);
    }
}

// Pixels a row holds at most per pass.
constexpr std::int32_t kChunk = 1024;

void spotlightSpan(std::uint8_t* pixels, std::int32_t count, const CSpotlightRow& row)
{
    if (count <= 0)
        return;
    CPairTable table;
    buildPairs(table, row);
    const auto b16 = std::int16_t(row.blue), g16 = std::int16_t(row.green), r16 = std::int16_t(row.red);
    const __m256i color16 = _mm256_setr_epi16(b16, g16, r16, 0, b16, g16, r16, 0, b16, g16, r16, 0, b16, g16, r16, 0);
    // With a whole-pixel start and a centre on a whole or half pixel, every
    // distance is exact and pixel i has the weight of its mirror
    // −2 × (x0 − centerX) − i (the same square): the near side of the centre
    // copies the far side's weights instead of computing them again.
    constexpr double kExactLimit = 268435456.0;
    const bool mirrored = row.x0 == std::floor(row.x0) && 2 * row.centerX == std::floor(2 * row.centerX) &&
                          std::fabs(row.x0) <= kExactLimit && std::fabs(row.centerX) <= kExactLimit;
    std::int32_t centre = 0, mirrorSum = 0;
    if (mirrored) {
        const double d0 = row.x0 - row.centerX;
        centre = static_cast<std::int32_t>(std::ceil(-d0));
        mirrorSum = static_cast<std::int32_t>(-2 * d0);
    }
    alignas(32) std::int32_t weights[kChunk + 8];
    for (std::int32_t s = 0; s < count; s += kChunk, pixels += 4 * kChunk) {
        const std::int32_t n = count - s >= kChunk ? kChunk : count - s;
        // Pixels s + copyFrom … s + copyTo − 1 take their mirrors' weights.
        std::int32_t copyFrom = 0, copyTo = 0;
        if (mirrored && centre > s && centre < s + n) {
            copyTo = centre - s;
            const std::int32_t lowest = mirrorSum - (s + n - 1);
            copyFrom = lowest > s ? lowest - s : 0;
            if (copyFrom > copyTo)
                copyFrom = copyTo;
        }
        if (copyFrom > 0)
            weightsInto(weights, s, copyFrom, row, table);
        weightsInto(weights + copyTo, s + copyTo, n - copyTo, row, table);
        // Pixel t's mirror is pixel mirror − t of the chunk; eight at a
        // time, the mirrors' weights read forwards and reversed.
        const std::int32_t mirror = mirrorSum - 2 * s;
        const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
        std::int32_t t = copyFrom;
        for (; t + 8 <= copyTo; t += 8) {
            const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + (mirror - t - 7)));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(weights + t), _mm256_permutevar8x32_epi32(w, reverse));
        }
        for (; t < copyTo; ++t)
            weights[t] = weights[mirror - t];
        std::int32_t b = 0;
        for (; b + 8 <= n; b += 8) {
            const __m256i w = _mm256_load_si256(reinterpret_cast<const __m256i*>(weights + b));
            // Weight 0 everywhere (the dark far side) leaves the pixels as they are.
            if (!_mm256_testz_si256(w, w))
                blendEight(pixels + 4 * b, w, color16);
        }
        for (; b < n; ++b) {
            std::uint8_t* p = pixels + 4 * b;
            p[0] = spotlightOne(p[0], row.blue, weights[b]);
            p[1] = spotlightOne(p[1], row.green, weights[b]);
            p[2] = spotlightOne(p[2], row.red, weights[b]);
        }
    }
}

constexpr COverlayKernels kAvx2{multiplySpan, spotlightSpan};

} // namespace

const COverlayKernels& avx2OverlayKernelTable()
{
    return kAvx2;
}

} // namespace nrv::detail::avx2
