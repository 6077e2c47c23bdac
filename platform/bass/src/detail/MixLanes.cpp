/*
 * Gates the AVX2 stereo group mix behind a run-time check of the processor.
 */
#include "detail/MixLanes.h"

#include <platform/os/SimdLevel.h>

namespace platform::bass::detail {

bool mixStereoGroupWithLevels(const float* const* m, const float* const* x, std::size_t count, float* out, float* into,
                              std::size_t frames, float* peak, float* sum) noexcept {
  // Checked before the call, since AVX2 instructions fault on a processor without them.
  if (os::simdLevel() != os::SimdLevel::Avx2Fma) return false;
  avx2::mixStereoGroupWithLevels(m, x, count, out, into, frames, peak, sum);
  return true;
}

}  // namespace platform::bass::detail
