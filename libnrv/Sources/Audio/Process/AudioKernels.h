#pragma once
// The hot loops of the process engine (channel combination, delay-line
// kernels, cross-fades) in a generic form and an AVX2/FMA form. The form is
// chosen on every call from the processor feature word and the process-wide
// level (platform/os/SimdLevel.h, which tests force to the generic form). Sums, maxima and scalings give the same bits in both forms;
// the fade blend and the feedback mix fuse multiply-adds in the AVX2/FMA form
// and may differ in the last bit.
//
// Every routine: audio thread, no allocation, no lock; counts of 0 or less
// do nothing; arrays hold at least count doubles.
#include <cstdint>

namespace nrv {

struct CAudioKernels {
    /// out = ((a + b) + c) + d.
    void (*reduceSum4)(double* out, const double* a, const double* b, const double* c, const double* d,
                       std::int32_t n);
    /// out = max(max(max(a, b), c), d); each max keeps the second on equality.
    void (*reduceMax4)(double* out, const double* a, const double* b, const double* c, const double* d,
                       std::int32_t n);
    void (*sum2)(double* out, const double* a, const double* b, std::int32_t n);
    void (*sum3)(double* out, const double* a, const double* b, const double* c, std::int32_t n);
    void (*max2)(double* out, const double* a, const double* b, std::int32_t n);
    void (*max3)(double* out, const double* a, const double* b, const double* c, std::int32_t n);
    /// out = s * a.
    void (*scale1)(double* out, double s, const double* a, std::int32_t n);
    /// out = s * (a + b).
    void (*scale2)(double* out, double s, const double* a, const double* b, std::int32_t n);
    /// out = s * ((a + b) + c).
    void (*scale3)(double* out, double s, const double* a, const double* b, const double* c, std::int32_t n);
    /// out = in (ranges do not overlap, or are equal).
    void (*copy)(double* out, const double* in, std::int32_t n);
    /// out = value (the bit pattern).
    void (*fill)(double* out, double value, std::int32_t n);
    /// out[j] = (0.5 - phi) * newer[j] + (0.5 + phi) * older[j]; phi steps
    /// after every sample: next = coef * phi - prev. The state is updated.
    void (*fadeBlend)(double* out, const double* newer, const double* older, std::int32_t n, double& phase,
                      double& phasePrev, double coef);
    /// dst[i] = gain * fb[i] + in[i] in increasing i (overlap-safe).
    void (*mixFeedback)(double gain, const double* in, const double* fb, double* dst, std::int32_t n);
    /// dst[i] += in[i] in increasing i.
    void (*addInput)(const double* in, double* dst, std::int32_t n);
    /// a[i] = ga * ra[i], b[i] = gb * rb[i].
    void (*gainProducts)(double* a, double ga, const double* ra, double* b, double gb, const double* rb,
                         std::int32_t n);
    /// The plug-in core's edges, the same bits in both forms. Into the graph:
    /// a host sample that is not finite or below 1e-30 in size reads as 0.
    void (*fromFloats)(double* out, const float* in, std::int32_t n);
    void (*fromDoubles)(double* out, const double* in, std::int32_t n);
    /// Out of the graph: a sample that is not finite leaves as 0; a 32-bit
    /// host gets the rest held to the float range (no infinity from a
    /// finite double beyond it).
    void (*toFloats)(float* out, const double* in, std::int32_t n);
    void (*toDoubles)(double* out, const double* in, std::int32_t n);
};

/// One sample of fromFloats and fromDoubles: plain comparisons (NaN fails both).
inline double cleanEdgeInput(double x)
{
    const double a = x < 0.0 ? -x : x;
    return a >= 1e-30 && a <= 1.7976931348623157e308 ? x : 0.0;
}
/// One sample of toDoubles.
inline double cleanEdgeOutput(double x)
{
    const double a = x < 0.0 ? -x : x;
    return a <= 1.7976931348623157e308 ? x : 0.0;
}
/// One sample of toFloats.
inline float edgeFloat(double x)
{
    constexpr double limit = 3.4028234663852886e38;
    const double c = cleanEdgeOutput(x);
    return float(c < -limit ? -limit : (c > limit ? limit : c));
}

/// Bits of the processor feature word: bit 0 set once filled in; the AVX2
/// and FMA form runs when (word & kAvx2FmaMask) == kAvx2FmaMask.
constexpr std::uint32_t kFeatureWordFilled = 1;
constexpr std::uint32_t kAvx2FmaMask = 0x9d97ff;

/// The process-wide feature word, filled in on first use. Any thread.
std::uint32_t processorFeatureWord();
/// The table of the form that runs now (one relaxed load per call).
const CAudioKernels& audioKernels();
const CAudioKernels& genericAudioKernels();
/// Null when the processor lacks AVX2 or FMA.
const CAudioKernels* avx2AudioKernels();
/// Whether calls run the AVX2/FMA form now.
bool audioKernelsUseAvx2();

} // namespace nrv
