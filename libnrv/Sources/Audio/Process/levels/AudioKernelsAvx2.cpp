// The AVX2/FMA form of the process engine's hot loops. Compiled with
// -mavx2 -mfma; only reached after the processor was found to support both.
#if !defined(__AVX2__) || !defined(__FMA__)
#error "AudioKernelsAvx2.cpp must be compiled with -mavx2 -mfma"
#endif
#include "Audio/Process/AudioKernels.h"

#include <immintrin.h>

#include <cmath>
#include <cstring>

namespace nrv::detail::avx2 {
namespace {

inline double larger(double x, double y) { return x > y ? x : y; }

// _mm256_max_pd(x, y) is x > y ? x : y lane by lane: the same choice as the
// generic larger-than test, also for signed zeros and NaNs.
void reduceSum4(double* out, const double* a, const double* b, const double* c, const double* d, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m256d s = _mm256_add_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i));
        s = _mm256_add_pd(s, _mm256_loadu_pd(c + i));
        _mm256_storeu_pd(out + i, _mm256_add_pd(s, _mm256_loadu_pd(d + i)));
    }
    for (; i < n; ++i)
        out[i] = ((a[i] + b[i]) + c[i]) + d[i];
}

void reduceMax4(double* out, const double* a, const double* b, const double* c, const double* d, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m256d m = _mm256_max_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i));
        m = _mm256_max_pd(m, _mm256_loadu_pd(c + i));
        _mm256_storeu_pd(out + i, _mm256_max_pd(m, _mm256_loadu_pd(d + i)));
    }
    for (; i < n; ++i)
        out[i] = larger(larger(larger(a[i], b[i]), c[i]), d[i]);
}

void sum2(double* out, const double* a, const double* b, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, _mm256_add_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
    for (; i < n; ++i)
        out[i] = a[i] + b[i];
}

void sum3(double* out, const double* a, const double* b, const double* c, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d s = _mm256_add_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i));
        _mm256_storeu_pd(out + i, _mm256_add_pd(s, _mm256_loadu_pd(c + i)));
    }
    for (; i < n; ++i)
        out[i] = (a[i] + b[i]) + c[i];
}

void max2(double* out, const double* a, const double* b, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, _mm256_max_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)));
    for (; i < n; ++i)
        out[i] = larger(a[i], b[i]);
}

void max3(double* out, const double* a, const double* b, const double* c, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d m = _mm256_max_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i));
        _mm256_storeu_pd(out + i, _mm256_max_pd(m, _mm256_loadu_pd(c + i)));
    }
    for (; i < n; ++i)
        out[i] = larger(larger(a[i], b[i]), c[i]);
}

void scale1(double* out, double s, const double* a, std::int32_t n)
{
    const __m256d vs = _mm256_set1_pd(s);
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, _mm256_mul_pd(vs, _mm256_loadu_pd(a + i)));
    for (; i < n; ++i)
        out[i] = s * a[i];
}

void scale2(double* out, double s, const double* a, const double* b, std::int32_t n)
{
    const __m256d vs = _mm256_set1_pd(s);
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, _mm256_mul_pd(vs, _mm256_add_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i))));
    for (; i < n; ++i)
        out[i] = s * (a[i] + b[i]);
}

void scale3(double* out, double s, const double* a, const double* b, const double* c, std::int32_t n)
{
    const __m256d vs = _mm256_set1_pd(s);
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d t = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(a + i), _mm256_loadu_pd(b + i)),
                                        _mm256_loadu_pd(c + i));
        _mm256_storeu_pd(out + i, _mm256_mul_pd(vs, t));
    }
    for (; i < n; ++i)
        out[i] = s * ((a[i] + b[i]) + c[i]);
}

void copy(double* out, const double* in, std::int32_t n)
{
    // The C library's copy, as in the generic form: it loads a short block
    // whole before storing it, where a load-store loop waited on each load
    // that followed a store 4 KiB apart (the delay ring's blocks and the
    // channel buffers come from one pool and often sit so), which made the
    // AVX2 form the slower one at 32-sample blocks.
    if (n > 0 && out != in)
        std::memmove(out, in, std::size_t(n) * sizeof(double));
}

void fill(double* out, double value, std::int32_t n)
{
    const __m256d v = _mm256_set1_pd(value);
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, v);
    for (; i < n; ++i)
        out[i] = value;
}

// The oscillator is a recurrence, so the blend goes sample by sample; both
// the blend and the step fuse their multiply-adds.
void fadeBlend(double* out, const double* newer, const double* older, std::int32_t n, double& phase,
               double& phasePrev, double coef)
{
    double phi = phase;
    double prev = phasePrev;
    for (std::int32_t j = 0; j < n; ++j) {
        out[j] = std::fma(0.5 - phi, newer[j], (0.5 + phi) * older[j]);
        const double next = std::fma(coef, phi, -prev);
        prev = phi;
        phi = next;
    }
    phase = phi;
    phasePrev = prev;
}

bool overlaps(const double* x, const double* y, std::int32_t n) { return x < y + n && y < x + n; }

void mixFeedback(double gain, const double* in, const double* fb, double* dst, std::int32_t n)
{
    if (n > 6 && !overlaps(dst, in, n) && !overlaps(dst, fb, n)) {
        const __m256d g = _mm256_set1_pd(gain);
        std::int32_t i = 0;
        for (; i + 4 <= n; i += 4)
            _mm256_storeu_pd(dst + i, _mm256_fmadd_pd(g, _mm256_loadu_pd(fb + i), _mm256_loadu_pd(in + i)));
        for (; i < n; ++i)
            dst[i] = std::fma(gain, fb[i], in[i]);
        return;
    }
    // Element by element, so a feedback range behind the destination reads
    // what this call wrote.
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] = std::fma(gain, fb[i], in[i]);
}

void addInput(const double* in, double* dst, std::int32_t n)
{
    if (n > 6 && !overlaps(dst, in, n)) {
        std::int32_t i = 0;
        for (; i + 4 <= n; i += 4)
            _mm256_storeu_pd(dst + i, _mm256_add_pd(_mm256_loadu_pd(dst + i), _mm256_loadu_pd(in + i)));
        for (; i < n; ++i)
            dst[i] += in[i];
        return;
    }
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] += in[i];
}

void gainProducts(double* a, double ga, const double* ra, double* b, double gb, const double* rb, std::int32_t n)
{
    const __m256d va = _mm256_set1_pd(ga);
    const __m256d vb = _mm256_set1_pd(gb);
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        _mm256_storeu_pd(a + i, _mm256_mul_pd(va, _mm256_loadu_pd(ra + i)));
        _mm256_storeu_pd(b + i, _mm256_mul_pd(vb, _mm256_loadu_pd(rb + i)));
    }
    for (; i < n; ++i) {
        a[i] = ga * ra[i];
        b[i] = gb * rb[i];
    }
}

// The edges four lanes at a time: the masks of the generic form, so every
// result has its bits.
inline __m256d cleanLanes(__m256d x)
{
    const __m256d a = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
    const __m256d keep = _mm256_and_pd(_mm256_cmp_pd(a, _mm256_set1_pd(1e-30), _CMP_GE_OQ),
                                       _mm256_cmp_pd(a, _mm256_set1_pd(1.7976931348623157e308), _CMP_LE_OQ));
    return _mm256_and_pd(keep, x);
}

inline __m256d cleanOutLanes(__m256d x)
{
    const __m256d a = _mm256_andnot_pd(_mm256_set1_pd(-0.0), x);
    return _mm256_and_pd(_mm256_cmp_pd(a, _mm256_set1_pd(1.7976931348623157e308), _CMP_LE_OQ), x);
}

void fromFloats(double* out, const float* in, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        _mm256_storeu_pd(out + i, cleanLanes(_mm256_cvtps_pd(_mm_loadu_ps(in + i))));
        _mm256_storeu_pd(out + i + 4, cleanLanes(_mm256_cvtps_pd(_mm_loadu_ps(in + i + 4))));
    }
    for (; i < n; ++i)
        out[i] = cleanEdgeInput(double(in[i]));
}

void fromDoubles(double* out, const double* in, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, cleanLanes(_mm256_loadu_pd(in + i)));
    for (; i < n; ++i)
        out[i] = cleanEdgeInput(in[i]);
}

void toFloats(float* out, const double* in, std::int32_t n)
{
    // The clamp after the clean: max and min take the second operand when
    // either is NaN, and none is left by then.
    const __m256d limit = _mm256_set1_pd(3.4028234663852886e38);
    const __m256d negative = _mm256_set1_pd(-3.4028234663852886e38);
    std::int32_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256d a = cleanOutLanes(_mm256_loadu_pd(in + i));
        const __m256d b = cleanOutLanes(_mm256_loadu_pd(in + i + 4));
        _mm_storeu_ps(out + i, _mm256_cvtpd_ps(_mm256_min_pd(_mm256_max_pd(a, negative), limit)));
        _mm_storeu_ps(out + i + 4, _mm256_cvtpd_ps(_mm256_min_pd(_mm256_max_pd(b, negative), limit)));
    }
    for (; i < n; ++i)
        out[i] = edgeFloat(in[i]);
}

void toDoubles(double* out, const double* in, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4)
        _mm256_storeu_pd(out + i, cleanOutLanes(_mm256_loadu_pd(in + i)));
    for (; i < n; ++i)
        out[i] = cleanEdgeOutput(in[i]);
}

const CAudioKernels kAvx2 = {reduceSum4,   reduceMax4, sum2,        sum3,     max2,      max3,        scale1,
                             scale2,       scale3,     copy,        fill,     fadeBlend, mixFeedback, addInput,
                             gainProducts, fromFloats, fromDoubles, toFloats, toDoubles};

} // namespace

const CAudioKernels& avx2KernelTable() { return kAvx2; }

} // namespace nrv::detail::avx2
