// The AVX2 form of the linear bitmap's pixel loops. Compiled with -mavx2
// -mfma; only reached after the processor was found to support both.
#if !defined(__AVX2__)
#error "BitmapKernelsAvx2.cpp must be compiled with -mavx2"
#endif
#include "UI/Render/BitmapKernels.h"

#include <immintrin.h>

namespace nrv::detail::avx2 {
namespace {

// A copy of the header's inline byte blend: an inline function compiled
// here could otherwise be folded into the baseline's callers.
inline std::uint8_t blendOne(std::uint8_t d, std::int32_t s, std::int32_t weight)
{
    return static_cast<std::uint8_t>(d + ((weight * (s - d)) >> 16));
}

// Eight pixels at a time, widened to 16-bit lanes. The blend term
// floor(w × x / 65536) is the high half of a 16 × 16-bit signed product:
// weights from 32768 up do not fit a signed lane, so they are multiplied as
// w − 65536 and x is added back (floor(a / 65536 + x) = floor(a / 65536) + x),
// which gives the generic form's bytes exactly. Byte 3 gets weight 0 and no
// correction, so it stays as it is.
struct Weights {
    __m256i weight;
    __m256i correction;
};

Weights weightsFor(std::int32_t weight)
{
    const std::uint64_t w16 = static_cast<std::uint16_t>(weight);
    const std::uint64_t lanes = w16 | (w16 << 16) | (w16 << 32);
    const std::uint64_t fix = weight >= 32768 ? 0x0000ffffffffffffULL : 0;
    return {_mm256_set1_epi64x(static_cast<long long>(lanes)), _mm256_set1_epi64x(static_cast<long long>(fix))};
}

inline __m256i blendLanes(__m256i d16, __m256i s16, const Weights& w)
{
    const __m256i x = _mm256_sub_epi16(s16, d16);
    __m256i h = _mm256_mulhi_epi16(x, w.weight);
    h = _mm256_add_epi16(h, _mm256_and_si256(x, w.correction));
    return _mm256_add_epi16(d16, h);
}

inline __m256i blend8(__m256i d, __m256i sLo, __m256i sHi, const Weights& w)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = blendLanes(_mm256_unpacklo_epi8(d, zero), sLo, w);
    const __m256i hi = blendLanes(_mm256_unpackhi_epi8(d, zero), sHi, w);
    // Every lane lies between d and s, so the saturating pack is exact.
    return _mm256_packus_epi16(lo, hi);
}

void fillSpan(std::uint8_t* p, std::int32_t count, std::uint32_t bgr, std::int32_t weight)
{
    std::int32_t i = 0;
    const std::int32_t b = bgr & 0xff, g = (bgr >> 8) & 0xff, r = (bgr >> 16) & 0xff;
    if (weight >= kBlendFullWeight) {
        const __m256i keep = _mm256_set1_epi32(static_cast<int>(0xff000000u));
        const __m256i value = _mm256_set1_epi32(static_cast<int>(bgr & 0x00ffffffu));
        for (; i + 8 <= count; i += 8, p += 32) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_or_si256(_mm256_and_si256(d, keep), value));
        }
        for (; i < count; ++i, p += 4) {
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
        }
        return;
    }
    const Weights w = weightsFor(weight);
    const std::uint64_t shade = std::uint64_t(b) | (std::uint64_t(g) << 16) | (std::uint64_t(r) << 32);
    const __m256i s16 = _mm256_set1_epi64x(static_cast<long long>(shade));
    for (; i + 8 <= count; i += 8, p += 32) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), blend8(d, s16, s16, w));
    }
    for (; i < count; ++i, p += 4) {
        p[0] = blendOne(p[0], b, weight);
        p[1] = blendOne(p[1], g, weight);
        p[2] = blendOne(p[2], r, weight);
    }
}

void blendSpan(std::uint8_t* d, const std::uint8_t* s, std::int32_t count, std::int32_t weight)
{
    const Weights w = weightsFor(weight);
    const __m256i zero = _mm256_setzero_si256();
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8, d += 32, s += 32) {
        const __m256i src = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        const __m256i out = blend8(dst, _mm256_unpacklo_epi8(src, zero), _mm256_unpackhi_epi8(src, zero), w);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
    }
    for (; i < count; ++i, d += 4, s += 4) {
        d[0] = blendOne(d[0], s[0], weight);
        d[1] = blendOne(d[1], s[1], weight);
        d[2] = blendOne(d[2], s[2], weight);
    }
}

void xorSpan(std::uint8_t* p, std::int32_t count, std::uint32_t mask)
{
    const __m256i m = _mm256_set1_epi32(static_cast<int>(mask));
    std::int32_t i = 0;
    for (; i + 8 <= count; i += 8, p += 32) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_xor_si256(d, m));
    }
    for (; i < count; ++i, p += 4) {
        p[0] ^= static_cast<std::uint8_t>(mask);
        p[1] ^= static_cast<std::uint8_t>(mask >> 8);
        p[2] ^= static_cast<std::uint8_t>(mask >> 16);
        p[3] ^= static_cast<std::uint8_t>(mask >> 24);
    }
}

void maxBytes(std::uint8_t* dst, const std::uint8_t* src, std::int32_t count)
{
    std::int32_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_max_epu8(a, b));
    }
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_max_epu8(a, b));
    }
    for (; i < count; ++i)
        dst[i] = dst[i] < src[i] ? src[i] : dst[i];
}

// Two pixels per step in 32-bit lanes: the products reach 2^31 − 2^16
// (32767 × 255 × 255), beyond 16-bit lanes. Byte 3 gets weight 0.
inline void coverageTwo(std::uint8_t* p, std::int32_t w0, std::int32_t w1, __m256i k32, int shift)
{
    const __m256i d = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    const __m256i w = _mm256_setr_epi32(w0, w0, w0, 0, w1, w1, w1, 0);
    const __m256i x = _mm256_sub_epi32(k32, d);
    const __m256i shifted = _mm256_srai_epi32(_mm256_mullo_epi32(x, w), shift);
    const __m256i r = _mm256_add_epi32(d, shifted);
    // Lanes lie between d and k: the saturating packs are exact.
    const __m256i r16 = _mm256_permute4x64_epi64(_mm256_packus_epi32(r, r), 0x08);
    const __m128i r8 = _mm_packus_epi16(_mm256_castsi256_si128(r16), _mm256_castsi256_si128(r16));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), r8);
}

void coverageSpan(std::uint8_t* p, const std::uint8_t* coverage, std::int32_t count, std::uint32_t bgr,
                  std::int32_t weight)
{
    const std::int32_t kb = bgr & 0xff, kg = (bgr >> 8) & 0xff, kr = (bgr >> 16) & 0xff;
    const __m256i k32 = _mm256_setr_epi32(kb, kg, kr, 0, kb, kg, kr, 0);
    const bool full = weight > 32767;
    const int shift = full ? 8 : 23;
    const std::int32_t scale = full ? 1 : weight;
    std::int32_t i = 0;
    while (i + 2 <= count) {
        // Strokes are mostly empty coverage: skip 32 zero bytes at a time.
        if (i + 32 <= count && _mm256_testz_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(coverage + i)),
                                                  _mm256_set1_epi8(-1))) {
            i += 32;
            continue;
        }
        const std::int32_t a0 = coverage[i], a1 = coverage[i + 1];
        if (a0 | a1)
            coverageTwo(p + std::ptrdiff_t(i) * 4, a0 * scale, a1 * scale, k32, shift);
        i += 2;
    }
    for (; i < count; ++i) {
        const std::int32_t a = coverage[i];
        if (a == 0)
            continue;
        std::uint8_t* q = p + std::ptrdiff_t(i) * 4;
        const std::int32_t k[3] = {kb, kg, kr};
        for (int b = 0; b < 3; ++b)
            q[b] = full ? std::uint8_t(q[b] + ((a * (k[b] - q[b])) >> 8))
                        : std::uint8_t(q[b] + ((weight * a * (k[b] - q[b])) >> 23));
    }
}

inline __m256i channel(__m256i v, int byte)
{
    return _mm256_and_si256(_mm256_srli_epi32(v, 8 * byte), _mm256_set1_epi32(0xff));
}

// The bilinear mix of one byte of the four samples: ((ul·wl + ur·wr)(256 − ψ)
// + (ll·wl + lr·wr)ψ), every product below 2^31 as in the generic form.
struct Samples {
    __m256i ul, ur, ll, lr;
};

inline __m256i mixLanes(const Samples& s, int byte, __m256i wl, __m256i wr, __m256i vInv, __m256i vPsi)
{
    const __m256i top =
        _mm256_add_epi32(_mm256_mullo_epi32(channel(s.ul, byte), wl), _mm256_mullo_epi32(channel(s.ur, byte), wr));
    const __m256i bottom =
        _mm256_add_epi32(_mm256_mullo_epi32(channel(s.ll, byte), wl), _mm256_mullo_epi32(channel(s.lr, byte), wr));
    return _mm256_add_epi32(_mm256_mullo_epi32(top, vInv), _mm256_mullo_epi32(bottom, vPsi));
}

// Byte b of the result: d + floor(C × (c − d) / 2^23), C < 2^23 and |c − d| ≤ 255.
inline __m256i towardCoverage(__m256i result, __m256i d, __m256i c, __m256i coverage, int byte)
{
    const __m256i db = channel(d, byte);
    const __m256i moved = _mm256_srai_epi32(_mm256_mullo_epi32(coverage, _mm256_sub_epi32(c, db)), 23);
    return _mm256_or_si256(result, _mm256_slli_epi32(_mm256_add_epi32(db, moved), 8 * byte));
}

// Eight full-colour pixels at a time in 32-bit lanes, the four samples of each
// gathered from the page rows (offsets are whole texels inside the rows).
// Every product stays below 2^31, as in the generic form, so the lanes give
// its bytes exactly.
std::int32_t fullColourRow(std::uint8_t* out, const std::uint8_t* upper, const std::uint8_t* lower,
                           const CLayerColumns& t, std::int32_t count, std::int32_t psi)
{
    const __m256i vPsi = _mm256_set1_epi32(psi), vInv = _mm256_set1_epi32(256 - psi);
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const int* up = reinterpret_cast<const int*>(upper);
    const int* low = reinterpret_cast<const int*>(lower);
    std::int32_t j = 0;
    for (; j + 8 <= count; j += 8, out += 32) {
        const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.left + j));
        const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.right + j));
        const Samples s{_mm256_i32gather_epi32(up, l, 1), _mm256_i32gather_epi32(up, r, 1),
                        _mm256_i32gather_epi32(low, l, 1), _mm256_i32gather_epi32(low, r, 1)};
        const __m256i cl = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.colorLeft + j));
        const __m256i cr = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.colorRight + j));
        const __m256i al = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.coverLeft + j));
        const __m256i ar = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.coverRight + j));
        const __m256i coverage = _mm256_srai_epi32(mixLanes(s, 3, al, ar, vInv, vPsi), 8);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
        __m256i result = _mm256_and_si256(d, keep);
        for (int byte = 0; byte < 3; ++byte)
            result =
                towardCoverage(result, d, _mm256_srai_epi32(mixLanes(s, byte, cl, cr, vInv, vPsi), 16), coverage, byte);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
    }
    return j;
}

// Eight palette-coloured pixels at a time: format 2 holds a ramp index in
// byte 0 and the coverage in byte 1, format 1 the coverage alone, coloured
// by the ramp's last entry. A texel is narrower than a gather lane, so each
// lane reads the four bytes from min(offset, rowBytes − 4), which lie in the
// row, and shifts its texel down to byte 0. The ramp's three planes are
// gathered the same way: red and green from the index on, blue from the
// three bytes before it, so no lane leaves its 768 bytes. The row's last
// group (fewer than eight pixels; icons are rows of a few dozen) runs masked:
// its lanes past the row neither read nor store.
template <int N, bool kMasked>
inline void paletteGroup(std::uint8_t* out, const int* up, const int* low, const CLayerColumns& t, std::int32_t j,
                         __m256i mask, __m256i lastStart, __m256i vInv, __m256i vPsi, const std::uint8_t* ramp)
{
    const auto load = [mask](const std::int32_t* p) {
        return kMasked ? _mm256_maskload_epi32(p, mask) : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    };
    const auto gather = [mask](const int* base, __m256i offsets) {
        return kMasked ? _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), base, offsets, mask, 1)
                       : _mm256_i32gather_epi32(base, offsets, 1);
    };
    const auto texels = [&](const int* row, __m256i offsets) {
        const __m256i start = _mm256_min_epi32(offsets, lastStart);
        return _mm256_srlv_epi32(gather(row, start), _mm256_slli_epi32(_mm256_sub_epi32(offsets, start), 3));
    };
    const __m256i l = load(t.left + j), r = load(t.right + j);
    const Samples s{texels(up, l), texels(up, r), texels(low, l), texels(low, r)};
    const __m256i coverage =
        _mm256_srai_epi32(mixLanes(s, N - 1, load(t.coverLeft + j), load(t.coverRight + j), vInv, vPsi), 8);
    __m256i red, green, blue;
    if constexpr (N == 2) {
        const __m256i index =
            _mm256_srai_epi32(mixLanes(s, 0, load(t.colorLeft + j), load(t.colorRight + j), vInv, vPsi), 16);
        red = channel(_mm256_i32gather_epi32(reinterpret_cast<const int*>(ramp), index, 1), 0);
        green = channel(_mm256_i32gather_epi32(reinterpret_cast<const int*>(ramp + 256), index, 1), 0);
        blue = _mm256_srli_epi32(_mm256_i32gather_epi32(reinterpret_cast<const int*>(ramp + 509), index, 1), 24);
    } else {
        red = _mm256_set1_epi32(ramp[255]);
        green = _mm256_set1_epi32(ramp[511]);
        blue = _mm256_set1_epi32(ramp[767]);
    }
    int* pixels = reinterpret_cast<int*>(out);
    const __m256i d =
        kMasked ? _mm256_maskload_epi32(pixels, mask) : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    __m256i result = _mm256_and_si256(d, _mm256_set1_epi32(static_cast<int>(0xff000000u)));
    result = towardCoverage(result, d, blue, coverage, 0);
    result = towardCoverage(result, d, green, coverage, 1);
    result = towardCoverage(result, d, red, coverage, 2);
    if (kMasked)
        _mm256_maskstore_epi32(pixels, mask, result);
    else
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), result);
}

template <int N> std::int32_t paletteRow(std::uint8_t* out, const std::uint8_t* upper, const std::uint8_t* lower,
                                         const CLayerColumns& t, std::int32_t count, std::int32_t psi,
                                         const std::uint8_t* ramp)
{
    static_assert(N == 1 || N == 2);
    // A row narrower than a lane has no four bytes to read: the generic row.
    if (t.rowBytes < 4)
        return 0;
    const __m256i vPsi = _mm256_set1_epi32(psi), vInv = _mm256_set1_epi32(256 - psi);
    const __m256i lastStart = _mm256_set1_epi32(t.rowBytes - 4);
    const int* up = reinterpret_cast<const int*>(upper);
    const int* low = reinterpret_cast<const int*>(lower);
    const __m256i all = _mm256_set1_epi32(-1);
    std::int32_t j = 0;
    for (; j + 8 <= count; j += 8)
        paletteGroup<N, false>(out + std::ptrdiff_t(j) * 4, up, low, t, j, all, lastStart, vInv, vPsi, ramp);
    if (j < count) {
        const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - j), lanes);
        paletteGroup<N, true>(out + std::ptrdiff_t(j) * 4, up, low, t, j, mask, lastStart, vInv, vPsi, ramp);
    }
    return count;
}

void layerRow(std::uint8_t* out, const std::uint8_t* upper, const std::uint8_t* lower, const CLayerColumns& t,
              std::int32_t count, std::int32_t psi, std::int32_t n, const std::uint8_t* ramp)
{
    std::int32_t j = 0;
    if (n == 4)
        j = fullColourRow(out, upper, lower, t, count, psi);
    else if (n == 2)
        j = paletteRow<2>(out, upper, lower, t, count, psi, ramp);
    else if (n == 1)
        j = paletteRow<1>(out, upper, lower, t, count, psi, ramp);
    if (j < count) {
        const CLayerColumns rest{t.left + j,      t.right + j,      t.colorLeft + j, t.colorRight + j,
                                 t.coverLeft + j, t.coverRight + j, t.rowBytes};
        genericBitmapKernels().layerRow(out + std::ptrdiff_t(j) * 4, upper, lower, rest, count - j, psi, n, ramp);
    }
}

constexpr CBitmapKernels kAvx2{fillSpan, blendSpan, xorSpan, maxBytes, coverageSpan, layerRow};

} // namespace

const CBitmapKernels& avx2BitmapKernelTable()
{
    return kAvx2;
}

} // namespace nrv::detail::avx2
