#pragma once
// The biquad kernels: per-section, per-channel state records, an init kernel
// that loads coefficients at once, an update kernel that starts a
// raised-cosine change to new coefficients over round(0.025 x rate) samples
// (an update during a change waits as the single pending one), and five
// process kernels that differ in the numerator shape they assume (general,
// low-pass, high-pass, band-pass, notch). Coefficient blocks hold b0, b1,
// b2, a1, a2 already divided by a0 for (b0 + b1 z^-1 + b2 z^-2) / (1 + a1
// z^-1 + a2 z^-2); the state keeps the denominator negated.
//
// Kernels are plain functions of one call record; they never allocate, lock
// or fail. The process kernels have a generic and an AVX2/FMA form (the
// latter fuses multiply-adds), chosen per call; init and update exist once.
// Audio thread of the calling module; no lock.
#include <cstdint>

extern "C" {

/// The record a module fills to run one kernel; kernels read count, rate and args.
struct Vendrel_call {
    std::int32_t count = 0;      ///< samples (process) or coefficients (init, update)
    double sampleRate = 0.0;
    void* args[3] = {};          ///< buffer arguments in order
    const struct Vendrel_kernel* kernel = nullptr;  ///< kept by the caller
    Vendrel_call* nextFree = nullptr;               ///< the context's free list
};

using Vendrel_entry = void (*)(Vendrel_call* call);

/// Static, read-only kernel descriptor.
struct Vendrel_kernel {
    Vendrel_entry entry;
    std::int32_t bufferArgs;  ///< 2 for init and update, 3 for process
    const char* name;
};

/// What a designer attaches to a section: the three kernels and the state's byte size.
struct Vendrel_kernelset {
    const Vendrel_kernel* init = nullptr;
    const Vendrel_kernel* update = nullptr;
    const Vendrel_kernel* process = nullptr;
    std::int32_t stateSize = 0;
};

/// One section's state on one channel (written only by the kernels).
struct Vendrel_fltbiqstate {
    double b0, b1, b2, na1, na2;      ///< current, denominator negated
    double d1, d2;                    ///< main history
    double e1, e2;                    ///< old-coefficient history (during a change)
    double tb0, tb1, tb2, tna1, tna2; ///< target
    double w, wPrev, factor;          ///< crossfade weight recurrence
    std::int32_t counter;             ///< samples left in the running change; 0 none
    double pb0, pb1, pb2, pna1, pna2; ///< pending
    std::uint8_t pending;
    std::int32_t length;              ///< crossfade length N in samples
};

extern const Vendrel_kernel Vendrel_fltbiqi;
extern const Vendrel_kernel Vendrel_fltbiqu;
extern const Vendrel_kernel Vendrel_fltbiqcommon;
extern const Vendrel_kernel Vendrel_fltbiqlp;
extern const Vendrel_kernel Vendrel_fltbiqhp;
extern const Vendrel_kernel Vendrel_fltbiqbp;
extern const Vendrel_kernel Vendrel_fltbiqnotch;

} // extern "C"

namespace nrv {

/// Numerator shapes of the process kernels.
enum class BiquadShape : std::int32_t { Common = 0, LowPass = 1, HighPass = 2, BandPass = 3, Notch = 4 };

/// The process kernel's descriptor of a shape (Common for values outside 0..4).
const Vendrel_kernel* biquadProcessKernel(std::int32_t shape);

/// Whether the process kernels run their AVX2/FMA form now (the process-wide
/// level of platform/os/SimdLevel.h, which tests force to the generic form).
bool biquadUsesAvx2();

namespace detail {
/// The loops behind the process kernels (out, state, in, n), one per shape.
using BiquadLoop = void (*)(double* out, Vendrel_fltbiqstate* s, const double* in, std::int32_t n);
struct BiquadLoops {
    BiquadLoop loops[5];
};
const BiquadLoops& genericBiquadLoops();
namespace avx2 {
const BiquadLoops& biquadLoopsFma();
} // namespace avx2
} // namespace detail

} // namespace nrv
