// The AVX2/FMA forms of the engine's hot loops; this file alone is built
// with -mavx2 -mfma and is only entered after the processor check.
#include "Audio/Vendrel/VendrelKernels.h"

#include <immintrin.h>

namespace nrv::detail::avx2 {

void copyDoublesAvx2(const double* src, double* dst, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(dst + i, _mm256_loadu_pd(src + i));
    for (; i < n; ++i)
        dst[i] = src[i];
}

void addDoublesAvx2(const double* src, double* dst, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(dst + i, _mm256_add_pd(_mm256_loadu_pd(dst + i), _mm256_loadu_pd(src + i)));
    for (; i < n; ++i)
        dst[i] += src[i];
}

double dotDoublesFma(const double* a, const double* b, std::int32_t n)
{
    // Four independent accumulators hide the FMA latency.
    __m256d acc0 = _mm256_setzero_pd(), acc1 = _mm256_setzero_pd();
    __m256d acc2 = _mm256_setzero_pd(), acc3 = _mm256_setzero_pd();
    std::int32_t m = 0;
    for (; m + 16 <= n; m += 16) {
        acc0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + m), _mm256_loadu_pd(b + m), acc0);
        acc1 = _mm256_fmadd_pd(_mm256_loadu_pd(a + m + 4), _mm256_loadu_pd(b + m + 4), acc1);
        acc2 = _mm256_fmadd_pd(_mm256_loadu_pd(a + m + 8), _mm256_loadu_pd(b + m + 8), acc2);
        acc3 = _mm256_fmadd_pd(_mm256_loadu_pd(a + m + 12), _mm256_loadu_pd(b + m + 12), acc3);
    }
    for (; m + 4 <= n; m += 4)
        acc0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + m), _mm256_loadu_pd(b + m), acc0);
    const __m256d acc = _mm256_add_pd(_mm256_add_pd(acc0, acc1), _mm256_add_pd(acc2, acc3));
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, acc);
    double sum = (lanes[0] + lanes[2]) + (lanes[1] + lanes[3]);
    for (; m < n; ++m)
        sum = __builtin_fma(a[m], b[m], sum);
    return sum;
}

void weightedRowPairFma(const double* a, const double* b, double wA, double wB, double* out,
                        std::int32_t n, bool accumulate)
{
    const __m256d va = _mm256_set1_pd(wA);
    const __m256d vb = _mm256_set1_pd(wB);
    std::int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        __m256d base = accumulate ? _mm256_loadu_pd(out + k) : _mm256_setzero_pd();
        base = _mm256_fmadd_pd(va, _mm256_loadu_pd(a + k), base);
        _mm256_storeu_pd(out + k, _mm256_fmadd_pd(vb, _mm256_loadu_pd(b + k), base));
    }
    for (; k < n; ++k) {
        const double base = accumulate ? out[k] : 0.0;
        out[k] = __builtin_fma(wB, b[k], __builtin_fma(wA, a[k], base));
    }
}

void splitSpectrumAvx2(const double* packed, double* split, std::int32_t n)
{
    split[0] = packed[0];
    split[1] = packed[1];
    for (std::int32_t i = 2; i < 8; ++i)
        split[i] = 0.0;
    const std::int32_t bins = n - 1;
    std::int32_t g = 0;
    // Whole groups: bins (0 1 | 2 3) as (re im re im | re im re im) become
    // (re re re re) and (im im im im).
    for (; 4 * g + 4 <= bins; ++g) {
        const double* p = packed + 2 + 8 * g;
        const __m256d a = _mm256_loadu_pd(p), b = _mm256_loadu_pd(p + 4);
        const __m256d lo = _mm256_permute2f128_pd(a, b, 0x20); // bins 0, 2
        const __m256d hi = _mm256_permute2f128_pd(a, b, 0x31); // bins 1, 3
        _mm256_storeu_pd(split + 8 + 8 * g, _mm256_unpacklo_pd(lo, hi));
        _mm256_storeu_pd(split + 12 + 8 * g, _mm256_unpackhi_pd(lo, hi));
    }
    for (; 4 * g < bins; ++g) {
        double* group = split + 8 + 8 * g;
        for (std::int32_t l = 0; l < 4; ++l) {
            const std::int32_t m = 4 * g + l;
            group[l] = m < bins ? packed[2 + 2 * m] : 0.0;
            group[4 + l] = m < bins ? packed[3 + 2 * m] : 0.0;
        }
    }
}

namespace {
/// Four bins' sums (rr - cr, ri + ci) written packed: bins (0 1 | 2 3) as
/// (re im re im | re im re im), only the first `bins` of them (1..4).
inline void storePackedGroup(__m256d rr, __m256d ri, __m256d ci, __m256d cr, double* out, std::int32_t bins)
{
    const __m256d re = _mm256_sub_pd(rr, cr);
    const __m256d im = _mm256_add_pd(ri, ci);
    const __m256d lo = _mm256_unpacklo_pd(re, im); // bins 0, 2
    const __m256d hi = _mm256_unpackhi_pd(re, im); // bins 1, 3
    const __m256d first = _mm256_permute2f128_pd(lo, hi, 0x20);
    const __m256d second = _mm256_permute2f128_pd(lo, hi, 0x31);
    if (bins >= 4) {
        _mm256_storeu_pd(out, first);
        _mm256_storeu_pd(out + 4, second);
        return;
    }
    alignas(32) double lanes[8];
    _mm256_store_pd(lanes, first);
    _mm256_store_pd(lanes + 4, second);
    for (std::int32_t i = 0; i < 2 * bins; ++i)
        out[i] = lanes[i];
}
} // namespace

void multiplySplitSpectraFma(const double* const* x, const double* const* h, std::int32_t count, double* out,
                             std::int32_t n)
{
    double dc = 0.0, nyquist = 0.0;
    for (std::int32_t j = 0; j < count; ++j) {
        dc += x[j][0] * h[j][0];
        nyquist += x[j][1] * h[j][1];
    }
    // Split groups of four bins: one register of real parts and one of
    // imaginary parts per group and side, so each partition is four
    // products and four sums per group on whole registers, no shuffle; two
    // groups per step give eight independent sums along the partitions.
    // Products and sums round separately (no fused step): the generic form
    // gives the same bits on SSE2 alone, and the sums' chain waits on an add
    // (3 cycles) rather than a fused multiply-add (4 or 5).
    const std::int32_t bins = n - 1;
    const std::int32_t groups = (bins + 3) / 4;
    std::int32_t g = 0;
    for (; g + 2 <= groups; g += 2) {
        __m256d rr0 = _mm256_setzero_pd(), ri0 = rr0, ci0 = rr0, cr0 = rr0;
        __m256d rr1 = rr0, ri1 = rr0, ci1 = rr0, cr1 = rr0;
        const std::int32_t at = 8 + 8 * g;
        for (std::int32_t j = 0; j < count; ++j) {
            const double* xj = x[j] + at;
            const double* hj = h[j] + at;
            __m256d xr = _mm256_loadu_pd(xj), xi = _mm256_loadu_pd(xj + 4);
            __m256d hr = _mm256_loadu_pd(hj), hi = _mm256_loadu_pd(hj + 4);
            rr0 = _mm256_add_pd(rr0, _mm256_mul_pd(xr, hr));
            ri0 = _mm256_add_pd(ri0, _mm256_mul_pd(xi, hr));
            ci0 = _mm256_add_pd(ci0, _mm256_mul_pd(xr, hi));
            cr0 = _mm256_add_pd(cr0, _mm256_mul_pd(xi, hi));
            xr = _mm256_loadu_pd(xj + 8);
            xi = _mm256_loadu_pd(xj + 12);
            hr = _mm256_loadu_pd(hj + 8);
            hi = _mm256_loadu_pd(hj + 12);
            rr1 = _mm256_add_pd(rr1, _mm256_mul_pd(xr, hr));
            ri1 = _mm256_add_pd(ri1, _mm256_mul_pd(xi, hr));
            ci1 = _mm256_add_pd(ci1, _mm256_mul_pd(xr, hi));
            cr1 = _mm256_add_pd(cr1, _mm256_mul_pd(xi, hi));
        }
        const std::int32_t m = 4 * g;
        storePackedGroup(rr0, ri0, ci0, cr0, out + 2 + 2 * m, bins - m);
        storePackedGroup(rr1, ri1, ci1, cr1, out + 10 + 2 * m, bins - m - 4);
    }
    for (; g < groups; ++g) {
        __m256d rr = _mm256_setzero_pd(), ri = rr, ci = rr, cr = rr;
        const std::int32_t at = 8 + 8 * g;
        for (std::int32_t j = 0; j < count; ++j) {
            const __m256d xr = _mm256_loadu_pd(x[j] + at), xi = _mm256_loadu_pd(x[j] + at + 4);
            const __m256d hr = _mm256_loadu_pd(h[j] + at), hi = _mm256_loadu_pd(h[j] + at + 4);
            rr = _mm256_add_pd(rr, _mm256_mul_pd(xr, hr));
            ri = _mm256_add_pd(ri, _mm256_mul_pd(xi, hr));
            ci = _mm256_add_pd(ci, _mm256_mul_pd(xr, hi));
            cr = _mm256_add_pd(cr, _mm256_mul_pd(xi, hi));
        }
        const std::int32_t m = 4 * g;
        storePackedGroup(rr, ri, ci, cr, out + 2 + 2 * m, bins - m);
    }
    out[0] = dc;
    out[1] = nyquist;
}

} // namespace nrv::detail::avx2
