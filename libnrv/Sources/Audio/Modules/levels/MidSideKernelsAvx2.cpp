// The AVX2 form of the mid/side routines. Compiled with -mavx2 -mfma; only
// reached after the processor was found to support both. No fused
// operation: the generic form's roundings are kept.
#if !defined(__AVX2__) || !defined(__FMA__)
#error "MidSideKernelsAvx2.cpp must be compiled with -mavx2 -mfma"
#endif
#include "Audio/Modules/MidSideKernels.h"

#include <immintrin.h>

namespace nrv::detail::avx2 {
namespace {

void encodeMS(const double* first, const double* second, double* out1, double* out2, std::int32_t n)
{
    const __m256d half = _mm256_set1_pd(-0.5);
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d a = _mm256_loadu_pd(first + i);
        const __m256d b = _mm256_loadu_pd(second + i);
        const __m256d s = _mm256_mul_pd(_mm256_sub_pd(b, a), half);
        _mm256_storeu_pd(out1 + i, _mm256_add_pd(b, s));
        _mm256_storeu_pd(out2 + i, s);
    }
    for (; i < n; ++i) {
        const double s = (second[i] - first[i]) * -0.5;
        out1[i] = second[i] + s;
        out2[i] = s;
    }
}

void decodeMS(const double* first, const double* second, double* out1, double* out2, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d a = _mm256_loadu_pd(first + i);
        const __m256d b = _mm256_loadu_pd(second + i);
        _mm256_storeu_pd(out1 + i, _mm256_add_pd(a, b));
        _mm256_storeu_pd(out2 + i, _mm256_sub_pd(a, b));
    }
    for (; i < n; ++i) {
        const double a = first[i];
        const double b = second[i];
        out1[i] = a + b;
        out2[i] = a - b;
    }
}

} // namespace

const CMidSideKernels& avx2MidSideKernelTable()
{
    static const CMidSideKernels table{&encodeMS, &decodeMS};
    return table;
}

} // namespace nrv::detail::avx2
