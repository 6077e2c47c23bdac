/*
 * Holds the generic form of the hot loops and picks the form at run time: a routine with two forms
 * asks vendrelUsesFma first, then either hands its arguments unchanged to detail::avx2 or runs the
 * loop written here. For convolution, splitSpectrum regroups packed spectra into buffers sized by
 * splitSpectrumSize, and multiplySplitSpectra sums their products back into a packed spectrum.
 * Nothing is kept between calls, and a change to the split layout must be made in both forms.
 */
#include "Audio/Vendrel/VendrelKernels.h"

#include <platform/os/SimdLevel.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nrv {

bool vendrelUsesFma() { return platform::os::simdLevel() == platform::os::SimdLevel::Avx2Fma; }

std::int32_t splitSpectrumSize(std::int32_t n)
{
    // (n + 2) / 4 is ceil((n - 1) / 4) in whole numbers. For n = 6 the 5 bins take 2 groups, hence
    // 24 doubles; n = 1 has no bins and needs just the first 8.
    return 8 + 8 * ((n + 2) / 4);
}

void splitSpectrum(const double* packed, double* split, std::int32_t n)
{
    if (vendrelUsesFma()) {
        detail::avx2::splitSpectrumAvx2(packed, split, n);
        return;
    }
    split[0] = packed[0];
    split[1] = packed[1];
    for (std::int32_t i = 2; i < 8; ++i)
        split[i] = 0.0;
    const std::int32_t bins = n - 1;
    const std::int32_t groups = (bins + 3) / 4;
    for (std::int32_t g = 0; g < groups; ++g) {
        // Bin 5 is lane 1 of group 1: packed[12] and packed[13] go to split[17] and split[21].
        double* group = split + 8 + 8 * g;
        for (std::int32_t l = 0; l < 4; ++l) {
            const std::int32_t m = 4 * g + l;
            // The test also guards the read: with n = 3 there are 2 bins and packed ends at
            // element 5, so lane 2 would read packed[6].
            group[l] = m < bins ? packed[2 + 2 * m] : 0.0;
            group[4 + l] = m < bins ? packed[3 + 2 * m] : 0.0;
        }
    }
}

namespace {

#if defined(__SSE2__)
/// One split group's four bins for every partition, two lanes a register:
/// the scalar loop's sums, lane for lane, in its order.
void multiplyGroupSse2(const double* const* x, const double* const* h, std::int32_t count, std::int32_t at, double* out,
                       std::int32_t bins)
{
    // rr sums x real times h real, ri x imaginary times h real, ci x real times h imaginary, and
    // cr the two imaginary parts. Suffix 0 covers bins 0 and 1 of the group, suffix 1 bins 2 and
    // 3.
    __m128d rr0 = _mm_setzero_pd(), ri0 = rr0, ci0 = rr0, cr0 = rr0;
    __m128d rr1 = rr0, ri1 = rr0, ci1 = rr0, cr1 = rr0;
    for (std::int32_t j = 0; j < count; ++j) {
        const double* xj = x[j] + at;
        const double* hj = h[j] + at;
        const __m128d xr0 = _mm_loadu_pd(xj), xr1 = _mm_loadu_pd(xj + 2);
        const __m128d xi0 = _mm_loadu_pd(xj + 4), xi1 = _mm_loadu_pd(xj + 6);
        const __m128d hr0 = _mm_loadu_pd(hj), hr1 = _mm_loadu_pd(hj + 2);
        const __m128d hi0 = _mm_loadu_pd(hj + 4), hi1 = _mm_loadu_pd(hj + 6);
        rr0 = _mm_add_pd(rr0, _mm_mul_pd(xr0, hr0));
        ri0 = _mm_add_pd(ri0, _mm_mul_pd(xi0, hr0));
        ci0 = _mm_add_pd(ci0, _mm_mul_pd(xr0, hi0));
        cr0 = _mm_add_pd(cr0, _mm_mul_pd(xi0, hi0));
        rr1 = _mm_add_pd(rr1, _mm_mul_pd(xr1, hr1));
        ri1 = _mm_add_pd(ri1, _mm_mul_pd(xi1, hr1));
        ci1 = _mm_add_pd(ci1, _mm_mul_pd(xr1, hi1));
        cr1 = _mm_add_pd(cr1, _mm_mul_pd(xi1, hi1));
    }
    // Packed (re, im) pairs of the group's bins, only the first `bins` (1..4).
    const __m128d re0 = _mm_sub_pd(rr0, cr0), im0 = _mm_add_pd(ri0, ci0);
    const __m128d re1 = _mm_sub_pd(rr1, cr1), im1 = _mm_add_pd(ri1, ci1);
    if (bins >= 4) {
        _mm_storeu_pd(out, _mm_unpacklo_pd(re0, im0));
        _mm_storeu_pd(out + 2, _mm_unpackhi_pd(re0, im0));
        _mm_storeu_pd(out + 4, _mm_unpacklo_pd(re1, im1));
        _mm_storeu_pd(out + 6, _mm_unpackhi_pd(re1, im1));
        return;
    }
    // A short last group goes through a local buffer, since storing whole registers would run past
    // the 2n doubles of out. With bins = 1 just the first pair is copied.
    alignas(16) double pairs[8];
    _mm_store_pd(pairs, _mm_unpacklo_pd(re0, im0));
    _mm_store_pd(pairs + 2, _mm_unpackhi_pd(re0, im0));
    _mm_store_pd(pairs + 4, _mm_unpacklo_pd(re1, im1));
    _mm_store_pd(pairs + 6, _mm_unpackhi_pd(re1, im1));
    for (std::int32_t i = 0; i < 2 * bins; ++i)
        out[i] = pairs[i];
}
#endif

} // namespace

void multiplySplitSpectra(const double* const* x, const double* const* h, std::int32_t count, double* out,
                          std::int32_t n)
{
    if (vendrelUsesFma()) {
        detail::avx2::multiplySplitSpectraFma(x, h, count, out, n);
        return;
    }
    // The vector form's steps in its order, each product and sum rounded
    // on its own, so both forms give the same bits.
    double dc = 0.0, nyquist = 0.0;
    for (std::int32_t j = 0; j < count; ++j) {
        dc += x[j][0] * h[j][0];
        nyquist += x[j][1] * h[j][1];
    }
    out[0] = dc;
    out[1] = nyquist;
    // For m a multiple of four, the group start 8 + 8 * (m / 4) equals 8 + 2 * m: m = 4 reads the
    // split spectra from element 16 and writes out from element 10.
    const std::int32_t bins = n - 1;
#if defined(__SSE2__)
    // SSE2 is the x86-64 baseline: two lanes of a group at a time.
    for (std::int32_t m = 0; m < bins; m += 4)
        multiplyGroupSse2(x, h, count, 8 + 2 * m, out + 2 + 2 * m, bins - m);
#else
    for (std::int32_t m = 0; m < bins; ++m) {
        const std::int32_t re = 8 + 8 * (m / 4) + m % 4;
        double rr = 0.0, ri = 0.0, cr = 0.0, ci = 0.0;
        for (std::int32_t j = 0; j < count; ++j) {
            const double a = x[j][re], b = x[j][re + 4], c = h[j][re], d = h[j][re + 4];
            rr += a * c;
            ri += b * c;
            ci += a * d;
            cr += b * d;
        }
        // (1 + 2i) times (3 + 4i) gives rr 3, cr 8, ri 6 and ci 4, so -5 and 10 are stored.
        out[2 + 2 * m] = rr - cr;
        out[3 + 2 * m] = ri + ci;
    }
#endif
}

void copyDoubles(const double* src, double* dst, std::int32_t n)
{
    if (vendrelUsesFma()) {
        detail::avx2::copyDoublesAvx2(src, dst, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] = src[i];
}

void addDoubles(const double* src, double* dst, std::int32_t n)
{
    if (vendrelUsesFma()) {
        detail::avx2::addDoublesAvx2(src, dst, n);
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] += src[i];
}

double dotDoubles(const double* a, const double* b, std::int32_t n)
{
    if (vendrelUsesFma())
        return detail::avx2::dotDoublesFma(a, b, n);
    // Four partial sums, the same grouping as the vector form.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    std::int32_t m = 0;
    for (; m + 4 <= n; m += 4) {
        s0 += a[m] * b[m];
        s1 += a[m + 1] * b[m + 1];
        s2 += a[m + 2] * b[m + 2];
        s3 += a[m + 3] * b[m + 3];
    }
    double sum = (s0 + s2) + (s1 + s3);
    // Leftovers join after the four sums are reduced: n = 6 leaves elements 4 and 5 for this loop.
    for (; m < n; ++m)
        sum += a[m] * b[m];
    return sum;
}

void weightedRowPair(const double* a, const double* b, double wA, double wB, double* out,
                     std::int32_t n, bool accumulate)
{
    if (vendrelUsesFma()) {
        detail::avx2::weightedRowPairFma(a, b, wA, wB, out, n, accumulate);
        return;
    }
    // The assigning branch does not read out, so out may be uninitialised there; accumulating
    // needs valid contents.
    if (accumulate) {
        for (std::int32_t k = 0; k < n; ++k)
            out[k] += wA * a[k] + wB * b[k];
    } else {
        for (std::int32_t k = 0; k < n; ++k)
            out[k] = wA * a[k] + wB * b[k];
    }
}

} // namespace nrv
