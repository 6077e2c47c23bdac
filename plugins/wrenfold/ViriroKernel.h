#pragma once

#include <cstdint>

namespace PluginsFilters {

/// What the viriro's sample loop reads and advances: the coefficients, the
/// current oscillator and the delay line, flattened so that the loop needs no
/// object access. Built by CViriro for each block and written back after it.
struct CViriroKernelState {
  float DryGain = 0.0f;
  float WetGain = 0.0f;
  float Delay = 0.0f; ///< average delay, samples
  float Depth = 0.0f; ///< 0..1
  double Increment = 0.0; ///< oscillator table positions per sample
  double Offset = 0.0;    ///< oscillator phase, table positions
  double Accumulator = 0.0;
  const float* Table = nullptr; ///< oscillator wave table
  std::int32_t TableMask = 0;
  float* Line = nullptr; ///< delay line, size LineMask + 1 (a power of two)
  std::int32_t LineMask = 0;
  std::int32_t WriteIndex = 0; ///< within 0..LineMask
};

/// Runs count samples with constant coefficients through the viriro
/// (in[j * inStride] -> out[j * outStride]; in and out may be the same
/// buffer). Uses the AVX2+FMA form when the processor has it and it is not
/// forced off (Wicker::Audio::DSP::ForceSimdLevel), else the generic form.
/// Both forms compute the oscillator and the delay exactly alike; the AVX2
/// form fuses the two final multiply-adds, so outputs agree within a few
/// ulps. Audio thread: no allocation, no lock.
void ProcessViriroBlock(CViriroKernelState& state, const float* in, int inStride, float* out, int outStride,
                        int count);

/// Both channels of a stereo viriro in one pass: exactly what
/// ProcessViriroBlock(left, inLeft, 1, outLeft, 1, count) and then the same
/// for the right channel give, bit for bit, as long as neither channel's
/// output overlaps the other channel's input or output (each channel may
/// run in place). The two channels' independent sample chains interleave,
/// which is what makes it faster. Audio thread: no allocation, no lock.
void ProcessViriroStereoBlock(CViriroKernelState& left, CViriroKernelState& right, const float* inLeft,
                              const float* inRight, float* outLeft, float* outRight, int count);

namespace detail {
void ProcessViriroBlockGeneric(CViriroKernelState& state, const float* in, int inStride, float* out,
                               int outStride, int count);
void ProcessViriroStereoBlockGeneric(CViriroKernelState& left, CViriroKernelState& right, const float* inLeft,
                                     const float* inRight, float* outLeft, float* outRight, int count);
namespace avx2 {
/// The AVX2+FMA forms (levels/ViriroKernelAvx2.cpp, their own level namespace).
void ProcessViriroBlock(CViriroKernelState& state, const float* in, int inStride, float* out, int outStride,
                        int count);
void ProcessViriroStereoBlock(CViriroKernelState& left, CViriroKernelState& right, const float* inLeft,
                              const float* inRight, float* outLeft, float* outRight, int count);
} // namespace avx2
} // namespace detail

} // namespace PluginsFilters
