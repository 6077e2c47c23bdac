#pragma once

// The viriro's per-sample step, shared by CViriro and every form of the block
// loop so that they compute the oscillator and the delay identically. The
// functions have internal linkage on purpose: each form's translation unit
// keeps its own copy compiled with its own instruction set, so the linker can
// never hand the generic loop an AVX2 copy.

#include "ViriroKernel.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace PluginsFilters::detail {

// Truncation toward zero without undefined behaviour: out-of-range and NaN
// inputs give INT32_MIN as the x86 conversion instructions do, which the
// masks then turn into a valid index (the sample itself is NaN anyway).
static inline std::int32_t TruncToInt32(double x) {
#if defined(__SSE2__)
  return _mm_cvttsd_si32(_mm_set_sd(x));
#else
  return (x > -2147483649.0 && x < 2147483648.0) ? static_cast<std::int32_t>(x) : INT32_MIN;
#endif
}
static inline std::int32_t TruncToInt32(float x) {
#if defined(__SSE2__)
  return _mm_cvttss_si32(_mm_set_ss(x));
#else
  return (x > -2147483648.0f && x < 2147483648.0f) ? static_cast<std::int32_t>(x) : INT32_MIN;
#endif
}

// A block loop's local copy of its state is made, and its progress handed
// back, field by field: a whole-struct copy moves the fields in 16-byte
// loads, which the core cannot serve from the narrower stores that just
// wrote them (the caller's, or the loop's own), and the block then waits
// until all of the work before it has retired, at every block's start and end.

/// The local copy of state a block loop works on.
static inline CViriroKernelState ViriroLoadState(const CViriroKernelState& state) {
  CViriroKernelState s;
  s.DryGain = state.DryGain;
  s.WetGain = state.WetGain;
  s.Delay = state.Delay;
  s.Depth = state.Depth;
  s.Increment = state.Increment;
  s.Offset = state.Offset;
  s.Accumulator = state.Accumulator;
  s.Table = state.Table;
  s.TableMask = state.TableMask;
  s.Line = state.Line;
  s.LineMask = state.LineMask;
  s.WriteIndex = state.WriteIndex;
  return s;
}

/// Hands back what a block loop advanced in its local copy s: the
/// accumulator and the write index (nothing else changes).
static inline void ViriroTakeProgress(CViriroKernelState& state, const CViriroKernelState& s) {
  state.Accumulator = s.Accumulator;
  state.WriteIndex = s.WriteIndex;
}

/// The mix of one sample again in double precision, held to the float range.
/// Only taken when the float mix left the range: with samples near +-FLT_MAX
/// the line's difference s1 - s0 or the gains (up to +20 dB) overflow, and an
/// infinity, or a NaN from two opposite ones, would leave the filter and sit
/// in the output for as long as the burst stays in the line. In double
/// nothing of a finite input overflows; ordinary signals keep their bits.
static inline float ViriroSaturatedMix(float s0, float s1, float g, float x, float wetGain, float dryGain) {
  const double wet = (static_cast<double>(s1) - s0) * g + s0;
  const double y = wet * wetGain + static_cast<double>(x) * dryGain;
  constexpr double limit = std::numeric_limits<float>::max();
  return static_cast<float>(y < -limit ? -limit : (y > limit ? limit : y));
}

/// Whether count additions of increment to accumulator, one after the other
/// (a += increment, as ViriroSample advances the oscillator), give exactly
/// accumulator + i * step after the i-th for every i up to count; step is
/// set when so. Holds while the sums stay in the accumulator's binade: each
/// sum is then a multiple of the binade's ulp u, and rounding the addition
/// adds increment rounded to a multiple of u, the same every time, unless
/// increment lies exactly halfway between two multiples (ties go to the even
/// sum, which alternates), which is refused, as are accumulators that are not
/// positive normal numbers. Lets the vector loops compute a block's phases
/// independently of one another with the same bits as the running sum.
static inline bool ViriroStepsInClosedForm(double accumulator, double increment, int count, double& step) {
  if (!(accumulator > 0.0) || !(increment >= 0.0) || count < 0)
    return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &accumulator, sizeof bits);
  const std::uint64_t biased = bits >> 52; // the sign bit is 0
  if (biased <= 52 || biased >= 0x7fe)
    return false; // the ulp would be subnormal, or the binade's top infinite
  const std::uint64_t ulpBits = (biased - 52) << 52, topBits = (biased + 1) << 52;
  double ulp = 0.0, top = 0.0;
  std::memcpy(&ulp, &ulpBits, sizeof ulp);
  std::memcpy(&top, &topBits, sizeof top);
  const double q = (accumulator + increment) - accumulator; // exact: both multiples of ulp below top
  const double rest = increment - q;                        // exact (q is within a factor 2 of increment, or 0)
  if (rest == 0.5 * ulp || rest == -0.5 * ulp)
    return false;
  // count * q and the sum are exact when the sum stays below top; rounding
  // is monotonic, so a sum that does not shows at or above top.
  if (!(accumulator + static_cast<double>(count) * q < top))
    return false;
  step = q;
  return true;
}

/// The oscillator's half of one sample: reads the oscillator at the old
/// accumulator, advances it and returns the modulated delay in samples.
/// Independent of the delay line, so a loop may run it ahead for many
/// samples (ViriroSample is this followed by ViriroLineMix).
static inline float ViriroDelay(CViriroKernelState& s) {
  const double p = s.Accumulator + s.Offset;
  s.Accumulator += s.Increment;
  const std::int32_t k = TruncToInt32(p);
  const float f = static_cast<float>(p - k);
  // Index arithmetic in unsigned 32 bits: wraps like the masks expect and
  // never overflows a signed type.
  const std::uint32_t uk = static_cast<std::uint32_t>(k);
  const float t0 = s.Table[uk & static_cast<std::uint32_t>(s.TableMask)];
  const float t1 = s.Table[(uk + 1u) & static_cast<std::uint32_t>(s.TableMask)];
  const float v = (t1 - t0) * f + t0;
  return (v * s.Depth + 1.0f) * s.Delay;
}

/// The line's half of one sample at delay d (from ViriroDelay): write the
/// input into the line, read the line at the delay, mix.
static inline float ViriroLineMix(CViriroKernelState& s, float d, float x) {
  const std::int32_t w = s.WriteIndex;
  s.Line[w] = x; // written first: a delay of 0 reads the input itself
  const float dry = x * s.DryGain;
  const std::int32_t m = TruncToInt32(d);
  const float g = d - static_cast<float>(m);
  const std::uint32_t r = static_cast<std::uint32_t>(w) - static_cast<std::uint32_t>(m);
  const std::uint32_t lineMask = static_cast<std::uint32_t>(s.LineMask);
  const float s0 = s.Line[r & lineMask];
  const float s1 = s.Line[(r - 1u) & lineMask];
  s.WriteIndex = (w + 1) & s.LineMask;
  const float y = ((s1 - s0) * g + s0) * s.WetGain + dry;
  // Written so that a NaN fails the test too.
  return std::fabs(y) <= std::numeric_limits<float>::max() ? y
                                                           : ViriroSaturatedMix(s0, s1, g, x, s.WetGain, s.DryGain);
}

/// One sample: read the oscillator (old accumulator), write the input into
/// the line, read the line at the modulated delay, mix. Single precision
/// except the oscillator's position.
static inline float ViriroSample(CViriroKernelState& s, float x) {
  return ViriroLineMix(s, ViriroDelay(s), x);
}

} // namespace PluginsFilters::detail
