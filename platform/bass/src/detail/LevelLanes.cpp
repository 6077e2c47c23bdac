/*
 * Picks the AVX2 level pass at run time, by processor and channel count.
 */
#include "detail/LevelLanes.h"

#include <platform/os/SimdLevel.h>

namespace platform::bass::detail {

bool levelsInLanesAvx2(const float* samples, std::size_t n, uint32_t chans, float* peak, float* sum) noexcept {
  // Refusing before any write leaves peak and sum untouched for the generic pass.
  if (chans > 2 || os::simdLevel() != os::SimdLevel::Avx2Fma) return false;
  if (chans == 2)
    avx2::levelsStereo(samples, n, peak, sum);
  else
    avx2::levelsMono(samples, n, peak, sum);
  return true;
}

}  // namespace platform::bass::detail
