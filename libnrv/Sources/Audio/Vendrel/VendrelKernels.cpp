#include "Audio/Vendrel/VendrelKernels.h"

#include <platform/os/SimdLevel.h>

namespace nrv {

bool vendrelUsesFma() { return platform::os::simdLevel() == platform::os::SimdLevel::Avx2Fma; }

std::int32_t splitSpectrumSize(std::int32_t n)
{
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
        double* group = split + 8 + 8 * g;
        for (std::int32_t l = 0; l < 4; ++l) {
            const std::int32_t m = 4 * g + l;
            group[l] = m < bins ? packed[2 + 2 * m] : 0.0;
            group[4 + l] = m < bins ? packed[3 + 2 * m] : 0.0;
        }
    }
}

void multiplySplitSpectra(const double* const* x, const double* const* h, std::int32_t count, double* out,
                          std::int32_t n)
{
    if (vendrelUsesFma()) {
        detail::avx2::multiplySplitSpectraFma(x, h, count, out, n);
        return;
    }
    // The same fused steps in the same order as the vector form, so both
    // forms give the same bits (fma rounds once, whatever the processor).
    double dc = 0.0, nyquist = 0.0;
    for (std::int32_t j = 0; j < count; ++j) {
        dc = __builtin_fma(x[j][0], h[j][0], dc);
        nyquist = __builtin_fma(x[j][1], h[j][1], nyquist);
    }
    out[0] = dc;
    out[1] = nyquist;
    const std::int32_t bins = n - 1;
    for (std::int32_t m = 0; m < bins; ++m) {
        const std::int32_t re = 8 + 8 * (m / 4) + m % 4;
        double rr = 0.0, ri = 0.0, cr = 0.0, ci = 0.0;
        for (std::int32_t j = 0; j < count; ++j) {
            const double a = x[j][re], b = x[j][re + 4], c = h[j][re], d = h[j][re + 4];
            rr = __builtin_fma(a, c, rr);
            ri = __builtin_fma(b, c, ri);
            ci = __builtin_fma(a, d, ci);
            cr = __builtin_fma(b, d, cr);
        }
        out[2 + 2 * m] = rr - cr;
        out[3 + 2 * m] = ri + ci;
    }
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
    if (accumulate) {
        for (std::int32_t k = 0; k < n; ++k)
            out[k] += wA * a[k] + wB * b[k];
    } else {
        for (std::int32_t k = 0; k < n; ++k)
            out[k] = wA * a[k] + wB * b[k];
    }
}

} // namespace nrv
