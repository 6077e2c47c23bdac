#pragma once
// The reverb's hot loops in a generic and an AVX2/FMA form, chosen per call
// (the FMA form fuses multiply-adds, so the two agree up to rounding):
// the damped loop write of one operator (steady and crossfading loop tap),
// the damped loop writes of eight steady operators in step (one operator's
// recursion is one long dependency chain per sample; eight of them side by
// side fill the vector lanes and hide the latency) and the sum of their
// output taps, the cross-feed of the two inputs and the weighted sums of the
// operator outputs. Audio thread; no allocation; counts of 0 or less do
// nothing.
#include <cstdint>

namespace nrv {

/// The damping of one operator's loop: a one-pole low-pass (state s1,
/// coefficient a, from damp-hi) followed by a one-pole high-pass (s1 minus
/// its own low-passed copy s2, coefficient b, from damp-lo), with a
/// raised-cosine change of both coefficients over `length` samples.
struct DMReverbDamping {
    double s1 = 0.0, a = 1.0;
    double s2 = 0.0, b = 0.0;
    std::int32_t length = 1;
    std::int32_t counter = 0;  ///< samples left in a coefficient change; 0 none
    double w = 0.5, wPrev = 0.5, factor = 2.0;
    double oldA = 1.0, oldB = 0.0, newA = 1.0, newB = 0.0, pendingA = 1.0, pendingB = 0.0;
    std::uint8_t pending = 0;
};

/// What a steady loop's damping reads and writes: the two states and the
/// two coefficients (no coefficient change runs), in DMReverbDamping's
/// order.
struct DMReverbLoopState {
    double s1 = 0.0, a = 1.0;
    double s2 = 0.0, b = 0.0;
};

/// Eight steady operators' loops side by side (lane k one operator, fed
/// by in[k % 2]: the bank's left and right operators alternate), and the
/// weighted sum of their output taps. A lane that holds no operator points
/// at silence (loop and tap, gain 0), a scratch destination and a scratch
/// state.
struct DMReverbLanes {
    static constexpr int kCount = 8;
    double* dst[kCount];
    const double* loop[kCount];
    const double* in[2];
    double gain[kCount];
    DMReverbLoopState* state[kCount];
    const double* tap[kCount];
    double tapGain[kCount];
    double* sum[2];
    std::int32_t count = kCount; ///< lanes sumTaps adds (the first count)
};

struct DMReverbKernels {
    /// dst[t] = damp(in[t] + gain * loop[t]) in increasing t (loop may lie
    /// behind dst in the same ring block).
    void (*writeLoop)(DMReverbDamping* d, double gain, const double* in, const double* loop, double* dst,
                      std::int32_t n);
    /// samples[t] = damp(samples[t] + in[t]) in increasing t.
    void (*addLoopInput)(DMReverbDamping* d, const double* in, double* samples, std::int32_t n);
    /// For every lane k, as writeLoop with a steady damping (no coefficient
    /// change running) whose states and coefficients are state_k's:
    /// dst_k[t] = damp_k(in_(k % 2)[t] + gain_k * loop_k[t]),
    /// the lanes in step, t increasing (each lane's loop may lie behind its
    /// dst in the same ring block).
    void (*writeLoops)(const DMReverbLanes& lanes, std::int32_t n);
    /// For every t, sum_(k % 2)[t] += tapGain_k * tap_k[t] for k = 0 .. count
    /// - 1 in turn: the bits of accumulate called lane by lane, with each
    /// sum read and written once.
    void (*sumTaps)(const DMReverbLanes& lanes, std::int32_t n);
    /// tl = l + c * r, tr = r + c * l.
    void (*crossFeed)(double* tl, double* tr, const double* l, const double* r, double c, std::int32_t n);
    /// out = g * y.
    void (*scale)(double* out, double g, const double* y, std::int32_t n);
    /// out += g * y.
    void (*accumulate)(double* out, double g, const double* y, std::int32_t n);
};

const DMReverbKernels& dmReverbKernels();
const DMReverbKernels& genericDMReverbKernels();
/// Null without AVX2 and FMA.
const DMReverbKernels* avx2DMReverbKernels();

namespace detail::avx2 {
const DMReverbKernels& dmReverbKernelsFma();
} // namespace detail::avx2

} // namespace nrv
