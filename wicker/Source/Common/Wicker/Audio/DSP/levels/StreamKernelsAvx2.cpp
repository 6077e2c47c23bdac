// AVX2 forms of the stream operations' contiguous loops. Compiled on its own
// with -mavx2 -mfma; only called after the processor was found to support both.
#if !defined(__AVX2__) || !defined(__FMA__)
#error "StreamKernelsAvx2.cpp must be compiled with -mavx2 -mfma"
#endif

#include "Wicker/Audio/DSP/AudioStreamOperations.h"

#include <immintrin.h>

namespace Wicker::Audio::DSP::detail::avx2 {

void AddSamples(const float* source, float* destination, std::int32_t count) {
  std::int32_t k = 0;
  for (; k + 8 <= count; k += 8)
    _mm256_storeu_ps(destination + k, _mm256_add_ps(_mm256_loadu_ps(destination + k), _mm256_loadu_ps(source + k)));
  for (; k < count; ++k)
    destination[k] += source[k];
}

} // namespace Wicker::Audio::DSP::detail::avx2
