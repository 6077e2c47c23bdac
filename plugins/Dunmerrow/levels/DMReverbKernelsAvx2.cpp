// The AVX2/FMA form of the reverb loops: fused multiply-adds in the damped
// loop, four-wide vectors in the cross-feed and the weighted sums. Built
// alone with the level's flags; entered only after the processor check.
#include "DMReverbKernels.h"

#include <immintrin.h>

namespace nrv::detail::avx2 {
namespace {

#define RV_MADD(a, b, c) __builtin_fma((a), (b), (c))
#include "DMReverbLoops.inc"

void crossFeedFma(double* tl, double* tr, const double* l, const double* r, double c, std::int32_t n)
{
    const __m256d vc = _mm256_set1_pd(c);
    std::int32_t t = 0;
    for (; t + 4 <= n; t += 4) {
        const __m256d x = _mm256_loadu_pd(l + t), y = _mm256_loadu_pd(r + t);
        _mm256_storeu_pd(tl + t, _mm256_fmadd_pd(vc, y, x));
        _mm256_storeu_pd(tr + t, _mm256_fmadd_pd(vc, x, y));
    }
    for (; t < n; ++t) {
        const double x = l[t], y = r[t];
        tl[t] = RV_MADD(c, y, x);
        tr[t] = RV_MADD(c, x, y);
    }
}

void scaleFma(double* out, double g, const double* y, std::int32_t n)
{
    const __m256d vg = _mm256_set1_pd(g);
    std::int32_t t = 0;
    for (; t + 4 <= n; t += 4)
        _mm256_storeu_pd(out + t, _mm256_mul_pd(vg, _mm256_loadu_pd(y + t)));
    for (; t < n; ++t)
        out[t] = g * y[t];
}

void accumulateFma(double* out, double g, const double* y, std::int32_t n)
{
    const __m256d vg = _mm256_set1_pd(g);
    std::int32_t t = 0;
    for (; t + 4 <= n; t += 4)
        _mm256_storeu_pd(out + t, _mm256_fmadd_pd(vg, _mm256_loadu_pd(y + t), _mm256_loadu_pd(out + t)));
    for (; t < n; ++t)
        out[t] = RV_MADD(g, y[t], out[t]);
}

#undef RV_MADD

} // namespace

const DMReverbKernels& dmReverbKernelsFma()
{
    static const DMReverbKernels table{&writeLoopImpl, &addLoopInputImpl, &crossFeedFma, &scaleFma, &accumulateFma};
    return table;
}

} // namespace nrv::detail::avx2
