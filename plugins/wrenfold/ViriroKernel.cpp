#include "ViriroKernel.h"

#include "Wicker/Audio/DSP/SimdLevel.h"
#include "detail/ViriroSample.h"

namespace PluginsFilters {

namespace detail {

void ProcessViriroBlockGeneric(CViriroKernelState& state, const float* in, int inStride, float* out,
                               int outStride, int count) {
  // A local copy keeps the state in registers across the loop; the two
  // passes per chunk as in the stereo loop below.
  CViriroKernelState s = state;
  constexpr int kChunk = 64;
  float delays[kChunk];
  for (int j = 0; j < count; j += kChunk) {
    const int n = count - j < kChunk ? count - j : kChunk;
    for (int k = 0; k < n; ++k)
      delays[k] = ViriroDelay(s);
    for (int k = 0; k < n; ++k)
      out[(j + k) * outStride] = ViriroLineMix(s, delays[k], in[(j + k) * inStride]);
  }
  state = s;
}

void ProcessViriroStereoBlockGeneric(CViriroKernelState& left, CViriroKernelState& right, const float* inLeft,
                                     const float* inRight, float* outLeft, float* outRight, int count) {
  CViriroKernelState l = left, r = right;
  // In chunks, the oscillators' halves of the samples first, then the
  // lines' halves: each pass's samples depend on one another only through
  // the accumulator or the write index, so the core overlaps them, where
  // sample by sample each waited on its own chain of latencies. Same
  // operations per sample: same bits.
  constexpr int kChunk = 64;
  float delaysLeft[kChunk], delaysRight[kChunk];
  for (int j = 0; j < count; j += kChunk) {
    const int n = count - j < kChunk ? count - j : kChunk;
    for (int k = 0; k < n; ++k) {
      delaysLeft[k] = ViriroDelay(l);
      delaysRight[k] = ViriroDelay(r);
    }
    for (int k = 0; k < n; ++k) {
      outLeft[j + k] = ViriroLineMix(l, delaysLeft[k], inLeft[j + k]);
      outRight[j + k] = ViriroLineMix(r, delaysRight[k], inRight[j + k]);
    }
  }
  left = l;
  right = r;
}

} // namespace detail

void ProcessViriroBlock(CViriroKernelState& state, const float* in, int inStride, float* out, int outStride,
                        int count) {
  if (count <= 0)
    return;
  if (Wicker::Audio::DSP::GetSimdLevel() == Wicker::Audio::DSP::SimdLevel::Avx2Fma && inStride == 1 &&
      outStride == 1)
    detail::avx2::ProcessViriroBlock(state, in, 1, out, 1, count);
  else
    detail::ProcessViriroBlockGeneric(state, in, inStride, out, outStride, count);
}

void ProcessViriroStereoBlock(CViriroKernelState& left, CViriroKernelState& right, const float* inLeft,
                              const float* inRight, float* outLeft, float* outRight, int count) {
  if (count <= 0)
    return;
  if (Wicker::Audio::DSP::GetSimdLevel() == Wicker::Audio::DSP::SimdLevel::Avx2Fma)
    detail::avx2::ProcessViriroStereoBlock(left, right, inLeft, inRight, outLeft, outRight, count);
  else
    detail::ProcessViriroStereoBlockGeneric(left, right, inLeft, inRight, outLeft, outRight, count);
}

} // namespace PluginsFilters
