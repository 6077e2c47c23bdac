#include "Wicker/Audio/DSP/SimdLevel.h"

#include <platform/os/SimdLevel.h>

namespace Wicker::Audio::DSP {

// The probe and the override are the process image's one pair in
// platform/os; these are Wicker's spellings of them.
static_assert(static_cast<int>(SimdLevel::Generic) == static_cast<int>(platform::os::SimdLevel::Generic));
static_assert(static_cast<int>(SimdLevel::Avx2Fma) == static_cast<int>(platform::os::SimdLevel::Avx2Fma));

bool CpuSupportsAvx2Fma() { return platform::os::cpuSupportsAvx2Fma(); }

SimdLevel GetSimdLevel() { return static_cast<SimdLevel>(platform::os::simdLevel()); }

void ForceSimdLevel(SimdLevel level) { platform::os::forceSimdLevel(static_cast<platform::os::SimdLevel>(level)); }

void ResetSimdLevel() { platform::os::resetSimdLevel(); }

} // namespace Wicker::Audio::DSP
