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

void multiplyPackedSpectraFma(const double* const* x, const double* const* h, std::int32_t count, double* out,
                              std::int32_t n)
{
    double dc = 0.0, nyquist = 0.0;
    for (std::int32_t j = 0; j < count; ++j) {
        dc = __builtin_fma(x[j][0], h[j][0], dc);
        nyquist = __builtin_fma(x[j][1], h[j][1], nyquist);
    }
    // Two complex bins per register, both sides packed (re, im). Per
    // partition: straight = x * h sums (re re, im im), crossed = x * h with
    // h's parts swapped in the register (re im, im re); the taps stay as
    // compact as the spectra, so a channel's delay line and taps fit the
    // first-level cache together. Joined once at the end (re: straight's
    // difference, im: crossed's sum), the same roundings as the generic form.
    const std::int32_t bins = n - 1;
    std::int32_t m = 0;
    // Eight bins per step: eight independent sums keep the fused
    // multiply-adds from waiting on each other along the partitions.
    for (; m + 8 <= bins; m += 8) {
        __m256d straight[4], crossed[4];
        for (int r = 0; r < 4; ++r)
            straight[r] = crossed[r] = _mm256_setzero_pd();
        for (std::int32_t j = 0; j < count; ++j) {
            const double* xj = x[j] + 2 + 2 * m;
            const double* hj = h[j] + 2 + 2 * m;
            for (int r = 0; r < 4; ++r) {
                const __m256d v = _mm256_loadu_pd(xj + 4 * r);
                const __m256d t = _mm256_loadu_pd(hj + 4 * r);
                straight[r] = _mm256_fmadd_pd(v, t, straight[r]);
                crossed[r] = _mm256_fmadd_pd(v, _mm256_permute_pd(t, 0x5), crossed[r]);
            }
        }
        for (int r = 0; r < 4; r += 2) {
            // hsub/hadd of two registers give bins (0, 2 | 1, 3) of the four.
            const __m256d re = _mm256_hsub_pd(straight[r], straight[r + 1]);
            const __m256d im = _mm256_hadd_pd(crossed[r], crossed[r + 1]);
            double* o = out + 2 + 2 * m + 4 * r;
            _mm256_storeu_pd(o, _mm256_unpacklo_pd(re, im));
            _mm256_storeu_pd(o + 4, _mm256_unpackhi_pd(re, im));
        }
    }
    for (; m + 2 <= bins; m += 2) {
        __m256d straight = _mm256_setzero_pd(), crossed = _mm256_setzero_pd();
        for (std::int32_t j = 0; j < count; ++j) {
            const __m256d v = _mm256_loadu_pd(x[j] + 2 + 2 * m);
            const __m256d t = _mm256_loadu_pd(h[j] + 2 + 2 * m);
            straight = _mm256_fmadd_pd(v, t, straight);
            crossed = _mm256_fmadd_pd(v, _mm256_permute_pd(t, 0x5), crossed);
        }
        _mm256_storeu_pd(out + 2 + 2 * m,
                         _mm256_unpacklo_pd(_mm256_hsub_pd(straight, straight), _mm256_hadd_pd(crossed, crossed)));
    }
    for (; m < bins; ++m) {
        double rr = 0.0, ri = 0.0, cr = 0.0, ci = 0.0;
        for (std::int32_t j = 0; j < count; ++j) {
            const double a = x[j][2 + 2 * m], b = x[j][3 + 2 * m], c = h[j][2 + 2 * m], d = h[j][3 + 2 * m];
            rr = __builtin_fma(a, c, rr);
            ri = __builtin_fma(b, c, ri);
            ci = __builtin_fma(a, d, ci);
            cr = __builtin_fma(b, d, cr);
        }
        out[2 + 2 * m] = rr - cr;
        out[3 + 2 * m] = ri + ci;
    }
    out[0] = dc;
    out[1] = nyquist;
}

} // namespace nrv::detail::avx2
