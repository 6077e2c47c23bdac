#include "Wicker/Audio/DSP/SimdLevel.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Wicker::Audio::DSP {

namespace {

SimdLevel BestLevel() {
  if (CpuSupportsAvx2Fma()) {
    const char* force = std::getenv("WICKER_DSP_FORCE_GENERIC");
    if (force == nullptr || std::strcmp(force, "1") != 0)
      return SimdLevel::Avx2Fma;
  }
  return SimdLevel::Generic;
}

std::atomic<int>& CurrentLevel() {
  static std::atomic<int> level{static_cast<int>(BestLevel())};
  return level;
}

} // namespace

bool CpuSupportsAvx2Fma() {
#if defined(__x86_64__) || defined(__i386__)
  // __builtin_cpu_supports also checks that the OS saves the YMM state.
  static const bool supported = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return supported;
#else
  return false;
#endif
}

SimdLevel GetSimdLevel() { return static_cast<SimdLevel>(CurrentLevel().load(std::memory_order_relaxed)); }

void ForceSimdLevel(SimdLevel level) {
  if (level == SimdLevel::Avx2Fma && !CpuSupportsAvx2Fma())
    level = SimdLevel::Generic;
  CurrentLevel().store(static_cast<int>(level), std::memory_order_relaxed);
}

void ResetSimdLevel() { CurrentLevel().store(static_cast<int>(BestLevel()), std::memory_order_relaxed); }

} // namespace Wicker::Audio::DSP
