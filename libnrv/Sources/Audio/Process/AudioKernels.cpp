/*
 * Provides the inner loops of audio processing (sums, maxima, gains, fades and edge conversions)
 * as a table of functions, and chooses between this baseline table and an AVX2 one. audioKernels
 * asks the processor once, then lets levelTable decide on each call. The SSE2 edge conversions
 * handle whole groups of samples and pass the remainder to one-sample functions, which must agree
 * with them bit for bit.
 */
#include "Audio/Process/AudioKernels.h"

#include <cstring>
#include <emmintrin.h>
#include <limits>

#include <platform/os/SimdLevel.h>

namespace nrv {
namespace detail::avx2 {
// Reached below only after the feature test, since its functions may use instructions the
// processor lacks.
const CAudioKernels& avx2KernelTable();
}

namespace {

// The grouping is part of the result, as floating-point addition is not associative: 1e16, -1e16,
// 1 and 0 sum to 1 in this order, but adding the second and third first would give 0.
void reduceSum4(double* out, const double* a, const double* b, const double* c, const double* d, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = ((a[i] + b[i]) + c[i]) + d[i];
}

// The larger-than test of the kernels: equality keeps the second value.
inline double larger(double x, double y) { return x > y ? x : y; }

// A NaN in a, b or c gives way to the next input because its comparison is false, while a NaN in d
// is returned.
void reduceMax4(double* out, const double* a, const double* b, const double* c, const double* d, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = larger(larger(larger(a[i], b[i]), c[i]), d[i]);
}

void sum2(double* out, const double* a, const double* b, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

void sum3(double* out, const double* a, const double* b, const double* c, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = (a[i] + b[i]) + c[i];
}

void max2(double* out, const double* a, const double* b, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = larger(a[i], b[i]);
}

void max3(double* out, const double* a, const double* b, const double* c, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = larger(larger(a[i], b[i]), c[i]);
}

void scale1(double* out, double s, const double* a, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = s * a[i];
}

void scale2(double* out, double s, const double* a, const double* b, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = s * (a[i] + b[i]);
}

void scale3(double* out, double s, const double* a, const double* b, const double* c, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = s * ((a[i] + b[i]) + c[i]);
}

void copy(double* out, const double* in, std::int32_t n)
{
    // The test on n keeps a negative count from turning into a huge size; memmove allows the
    // buffers to overlap.
    if (n > 0 && out != in)
        std::memmove(out, in, std::size_t(n) * sizeof(double));
}

void fill(double* out, double value, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = value;
}

// The two weights add up to 1, so equal inputs keep their level; phi = 0.5 gives only the older
// signal and -0.5 only the newer.
void fadeBlend(double* out, const double* newer, const double* older, std::int32_t n, double& phase,
               double& phasePrev, double coef)
{
    double phi = phase;
    double prev = phasePrev;
    for (std::int32_t j = 0; j < n; ++j) {
        out[j] = (0.5 - phi) * newer[j] + (0.5 + phi) * older[j];
        // This recurrence yields a cosine without calling cos per sample: with coef = 2cos(w), phi
        // = 0.5 and prev = 0.5cos(w), the next phase is 0.5cos(w).
        const double next = coef * phi - prev;
        prev = phi;
        phi = next;
    }
    // Both values go back to the caller so that the next block continues the fade where this one
    // stopped.
    phase = phi;
    phasePrev = prev;
}

void mixFeedback(double gain, const double* in, const double* fb, double* dst, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] = gain * fb[i] + in[i];
}

void addInput(const double* in, double* dst, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i)
        dst[i] += in[i];
}

void gainProducts(double* a, double ga, const double* ra, double* b, double gb, const double* rb, std::int32_t n)
{
    // a[i] is written before rb[i] is read, so using one buffer for both would feed the new value
    // into b.
    for (std::int32_t i = 0; i < n; ++i) {
        a[i] = ga * ra[i];
        b[i] = gb * rb[i];
    }
}

// The edges in two lanes at a time (the x86-64 baseline has them; the
// compiler leaves the plain loops scalar at -O2): the ordered comparisons of
// the one-sample forms as masks, so NaN reads as 0 and every result has the
// scalar's bits.
inline __m128d cleanLanes(__m128d x)
{
    // Clearing the sign bit gives the magnitude, so one pair of comparisons covers both signs.
    const __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    // The mask is all ones only for magnitudes from 1e-30 to the largest double. Infinities and
    // tiny values such as 1e-31 therefore become 0 as NaN does, and -0.5 passes unchanged.
    const __m128d keep = _mm_and_pd(_mm_cmpge_pd(a, _mm_set1_pd(1e-30)),
                                    _mm_cmple_pd(a, _mm_set1_pd(std::numeric_limits<double>::max())));
    return _mm_and_pd(keep, x);
}

// Unlike cleanLanes this lets tiny values through; only NaN and infinities become 0.
inline __m128d cleanOutLanes(__m128d x)
{
    const __m128d a = _mm_andnot_pd(_mm_set1_pd(-0.0), x);
    return _mm_and_pd(_mm_cmple_pd(a, _mm_set1_pd(std::numeric_limits<double>::max())), x);
}

inline __m128d floatRangeLanes(__m128d x)
{
    const __m128d limit = _mm_set1_pd(std::numeric_limits<float>::max());
    // Without this clamp a double such as 1e39 would narrow to infinity. The maximum returns its
    // second operand for NaN, which would come out as the lowest float, so cleanOutLanes has to
    // run first.
    return _mm_min_pd(_mm_max_pd(x, _mm_sub_pd(_mm_setzero_pd(), limit)), limit);
}

void fromFloats(double* out, const float* in, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 f = _mm_loadu_ps(in + i);
        _mm_storeu_pd(out + i, cleanLanes(_mm_cvtps_pd(f)));
        // The conversion widens only the two low floats, so the upper pair is moved down for the
        // second store.
        _mm_storeu_pd(out + i + 2, cleanLanes(_mm_cvtps_pd(_mm_movehl_ps(f, f))));
    }
    // Takes what the groups of four leave: with n = 7, the last three samples.
    for (; i < n; ++i)
        out[i] = cleanEdgeInput(double(in[i]));
}

void fromDoubles(double* out, const double* in, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 2 <= n; i += 2)
        _mm_storeu_pd(out + i, cleanLanes(_mm_loadu_pd(in + i)));
    for (; i < n; ++i)
        out[i] = cleanEdgeInput(in[i]);
}

void toFloats(float* out, const double* in, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128 lo = _mm_cvtpd_ps(floatRangeLanes(cleanOutLanes(_mm_loadu_pd(in + i))));
        const __m128 hi = _mm_cvtpd_ps(floatRangeLanes(cleanOutLanes(_mm_loadu_pd(in + i + 2))));
        _mm_storeu_ps(out + i, _mm_movelh_ps(lo, hi));
    }
    for (; i < n; ++i)
        out[i] = edgeFloat(in[i]);
}

void toDoubles(double* out, const double* in, std::int32_t n)
{
    std::int32_t i = 0;
    for (; i + 2 <= n; i += 2)
        _mm_storeu_pd(out + i, cleanOutLanes(_mm_loadu_pd(in + i)));
    for (; i < n; ++i)
        out[i] = cleanEdgeOutput(in[i]);
}

// Entries are matched to the fields by position. Functions such as sum2 and max2 share a
// signature, so swapping them would compile and give wrong audio.
const CAudioKernels kGeneric = {reduceSum4,   reduceMax4, sum2,        sum3,     max2,      max3,        scale1,
                                scale2,       scale3,     copy,        fill,     fadeBlend, mixFeedback, addInput,
                                gainProducts, fromFloats, fromDoubles, toFloats, toDoubles};

std::uint32_t detectFeatures()
{
    // The mask's bits stand for the AVX2/FMA set the level object is built
    // for (-mavx2 -mfma, no BMI), so the one process-wide probe decides.
    std::uint32_t word = kFeatureWordFilled;
    if (platform::os::cpuSupportsAvx2Fma())
        word |= kAvx2FmaMask;
    return word;
}

} // namespace

std::uint32_t processorFeatureWord()
{
    static const std::uint32_t word = detectFeatures();
    return word;
}

const CAudioKernels& genericAudioKernels() { return kGeneric; }

const CAudioKernels* avx2AudioKernels()
{
    // Every bit of the mask has to be set; otherwise the result is null.
    return (processorFeatureWord() & kAvx2FmaMask) == kAvx2FmaMask ? &detail::avx2::avx2KernelTable() : nullptr;
}

// Compares table addresses, so the answer follows the current level and may change between calls.
bool audioKernelsUseAvx2() { return &audioKernels() != &kGeneric; }

const CAudioKernels& audioKernels()
{
    // The processor's answer never changes: asked once, so a block's many
    // calls pay only the level switch (which tests may move at any time).
    static const CAudioKernels* const avx2 = avx2AudioKernels();
    return platform::os::levelTable(kGeneric, avx2);
}

} // namespace nrv
