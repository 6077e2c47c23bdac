#include "ViriroKernel.h"

#include "Wicker/Audio/DSP/SimdLevel.h"
#include "detail/ViriroSample.h"

namespace PluginsFilters {

namespace detail {

void ProcessViriroBlockGeneric(CViriroKernelState& state, const float* in, int inStride, float* out,
                               int outStride, int count) {
  // A local copy keeps the state in registers across the loop.
  CViriroKernelState s = state;
  for (int j = 0; j < count; ++j)
    out[j * outStride] = ViriroSample(s, in[j * inStride]);
  state = s;
}

void ProcessViriroStereoBlockGeneric(CViriroKernelState& left, CViriroKernelState& right, const float* inLeft,
                                     const float* inRight, float* outLeft, float* outRight, int count) {
  CViriroKernelState l = left, r = right;
  for (int j = 0; j < count; ++j) {
    outLeft[j] = ViriroSample(l, inLeft[j]);
    outRight[j] = ViriroSample(r, inRight[j]);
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
