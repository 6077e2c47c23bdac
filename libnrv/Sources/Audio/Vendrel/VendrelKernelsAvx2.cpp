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

} // namespace nrv::detail::avx2
