// The AVX2/FMA forms of the engine's hot loops; this file alone is built
// with -mavx2 -mfma and is only entered after the processor check.
#include "Audio/Vendrel/VendrelKernels.h"

#include <immintrin.h>

namespace nrv::detail::avx2 {

// Unaligned loads and stores accept any double pointer. The ranges must not partly overlap: four
// elements are read before any is written, which would differ from the one-by-one loop.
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
    // For n = 23 this loop takes 16 elements, the next one takes 4 into acc0, and the scalar tail
    // takes the last 3.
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
        // The a term is added to base first and the b term after it, each with one rounding. The
        // generic form adds both products before touching out, so accumulated results can differ
        // in the last bits.
        base = _mm256_fmadd_pd(va, _mm256_loadu_pd(a + k), base);
        _mm256_storeu_pd(out + k, _mm256_fmadd_pd(vb, _mm256_loadu_pd(b + k), base));
    }
    // The nesting repeats the register loop's order, so an element's result does not depend on
    // which loop handles it.
    for (; k < n; ++k) {
        const double base = accumulate ? out[k] : 0.0;
        out[k] = __builtin_fma(wB, b[k], __builtin_fma(wA, a[k], base));
    }
}

// Here x and out are packed, while h has its own layout: DC, Nyquist, then for each two bins four
// doubles of real parts and four of imaginary parts, every part stored twice. Its bins start at
// element 2, not at 8 as splitSpectrumAvx2 writes them, so the two layouts cannot be exchanged.
void multiplyPackedSpectraFma(const double* const* x, const double* const* h, std::int32_t count, double* out,
                              std::int32_t n)
{
    double dc = 0.0, nyquist = 0.0;
    for (std::int32_t j = 0; j < count; ++j) {
        dc = __builtin_fma(x[j][0], h[j][0], dc);
        nyquist = __builtin_fma(x[j][1], h[j][1], nyquist);
    }
    // Two complex bins per register, four per step. For each partition the
    // spectrum (re, im) times the taps' real parts and times their imaginary
    // parts, both already duplicated in the split form; the second sum is
    // swapped once at the end and joined (re - , im +).
    const std::int32_t bins = n - 1;
    // m runs on through all three loops: 13 bins are done as 8, then 4, then 1. It stays a
    // multiple of four until the last loop, so register steps start on a whole pair of h.
    std::int32_t m = 0;
    // Eight bins per step: eight independent sums keep the fused
    // multiply-adds from waiting on each other along the partitions.
    for (; m + 8 <= bins; m += 8) {
        __m256d re[4], cross[4];
        for (int r = 0; r < 4; ++r)
            re[r] = cross[r] = _mm256_setzero_pd();
        for (std::int32_t j = 0; j < count; ++j) {
            const double* xj = x[j] + 2 + 2 * m;
            // Bin m starts at 2 + 2 * m in x but at 2 + 4 * m in h, because h spends four doubles
            // on a bin.
            const double* hj = h[j] + 2 + 4 * m;
            for (int r = 0; r < 4; ++r) {
                const __m256d v = _mm256_loadu_pd(xj + 4 * r);
                re[r] = _mm256_fmadd_pd(v, _mm256_loadu_pd(hj + 8 * r), re[r]);
                cross[r] = _mm256_fmadd_pd(v, _mm256_loadu_pd(hj + 8 * r + 4), cross[r]);
            }
        }
        // For x = 1 + 2i and h = 3 + 4i, re holds (3, 6) and cross (4, 8). Swapped to (8, 4), the
        // even lane is subtracted and the odd one added, giving (-5, 10).
        for (int r = 0; r < 4; ++r)
            _mm256_storeu_pd(out + 2 + 2 * m + 4 * r, _mm256_addsub_pd(re[r], _mm256_permute_pd(cross[r], 0x5)));
    }
    for (; m + 4 <= bins; m += 4) {
        __m256d re0 = _mm256_setzero_pd(), cross0 = _mm256_setzero_pd();
        __m256d re1 = _mm256_setzero_pd(), cross1 = _mm256_setzero_pd();
        for (std::int32_t j = 0; j < count; ++j) {
            const double* xj = x[j] + 2 + 2 * m;
            const double* hj = h[j] + 2 + 4 * m;
            const __m256d a0 = _mm256_loadu_pd(xj), a1 = _mm256_loadu_pd(xj + 4);
            re0 = _mm256_fmadd_pd(a0, _mm256_loadu_pd(hj), re0);
            cross0 = _mm256_fmadd_pd(a0, _mm256_loadu_pd(hj + 4), cross0);
            re1 = _mm256_fmadd_pd(a1, _mm256_loadu_pd(hj + 8), re1);
            cross1 = _mm256_fmadd_pd(a1, _mm256_loadu_pd(hj + 12), cross1);
        }
        _mm256_storeu_pd(out + 2 + 2 * m, _mm256_addsub_pd(re0, _mm256_permute_pd(cross0, 0x5)));
        _mm256_storeu_pd(out + 6 + 2 * m, _mm256_addsub_pd(re1, _mm256_permute_pd(cross1, 0x5)));
    }
    for (; m < bins; ++m) {
        const std::int32_t pair = m / 2, second = m % 2;
        // An unpaired last bin is stored as re re im im, so its imaginary part lies 2 after the
        // real one instead of 4. With 3 bins, bin 1 reads h at 4 and 8, and bin 2 at 10 and 12.
        const bool single = second == 0 && m + 1 == bins;
        const std::int32_t reAt = 2 + 8 * pair + 2 * second;
        const std::int32_t imAt = reAt + (single ? 2 : 4);
        double rr = 0.0, ri = 0.0, cr = 0.0, ci = 0.0;
        for (std::int32_t j = 0; j < count; ++j) {
            const double a = x[j][2 + 2 * m], b = x[j][3 + 2 * m], c = h[j][reAt], d = h[j][imAt];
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
