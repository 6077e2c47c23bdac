// The AVX2 form of the anti-denormal noise loop; built alone with the
// level's flags and entered only after the processor check.
#include "DenormNoiseKernels.h"

#include <immintrin.h>

namespace nrv::detail::avx2 {

void addDenormNoiseAvx2(double* out, const double* in, std::int32_t& state, std::int32_t n)
{
    // Four lanes hold states k+1 .. k+4; one step of A4, C4 moves each by four.
    constexpr std::uint32_t A = 30013u, C = 30011u;
    constexpr std::uint32_t A2 = A * A, C2 = A * C + C;
    constexpr std::uint32_t A4 = A2 * A2, C4 = A2 * C2 + C2;
    std::uint32_t s = std::uint32_t(state);
    std::int32_t t = 0;
    if (n >= 4) {
        const std::uint32_t s1 = s * A + C, s2 = s1 * A + C, s3 = s2 * A + C, s4 = s3 * A + C;
        __m128i lanes = _mm_set_epi32(int(s4), int(s3), int(s2), int(s1));
        const __m128i mulA4 = _mm_set1_epi32(int(A4));
        const __m128i addC4 = _mm_set1_epi32(int(C4));
        const __m128i bit = _mm_set1_epi32(0x800000);
        const __m256d plus = _mm256_set1_pd(1e-11);
        const __m256d minus = _mm256_set1_pd(-1e-11);
        std::uint32_t last = s4;
        for (; t + 4 <= n; t += 4) {
            const __m128i set = _mm_cmpeq_epi32(_mm_and_si128(lanes, bit), bit);
            const __m256d mask = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(set));
            const __m256d noise = _mm256_blendv_pd(minus, plus, mask);
            const __m256d x = in ? _mm256_loadu_pd(in + t) : _mm256_setzero_pd();
            _mm256_storeu_pd(out + t, _mm256_add_pd(x, noise));
            last = std::uint32_t(_mm_extract_epi32(lanes, 3));
            lanes = _mm_add_epi32(_mm_mullo_epi32(lanes, mulA4), addC4);
        }
        s = last;
    }
    for (; t < n; ++t) {
        s = s * A + C;
        const double x = in ? in[t] : 0.0;
        out[t] = x + ((s & 0x800000u) ? 1e-11 : -1e-11);
    }
    state = std::int32_t(s);
}

} // namespace nrv::detail::avx2
