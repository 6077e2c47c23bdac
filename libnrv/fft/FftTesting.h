#pragma once
// Seams for tests and benchmarks: a replaceable CPUID source, a forced level,
// and direct access to every level's implementations. Not for production code.
#include <cstdint>

#include "FftLevelApi.h"

namespace nrv::fft {

/// Where processor identification comes from. The default reads the hardware.
class CpuidSource {
 public:
  virtual ~CpuidSource() = default;
  /// EAX, EBX, ECX, EDX of CPUID(leaf, subLeaf).
  virtual void cpuid(uint32_t leaf, uint32_t subLeaf, uint32_t regs[4]) = 0;
  /// XGETBV of register 0 (only asked when OSXSAVE is reported).
  virtual uint64_t xgetbv0() = 0;
};

/// Replaces the source (null restores the hardware) and forgets the kept
/// feature word and cache size, so the next requests recompute them.
void setCpuidSource(CpuidSource* source);
/// Makes every entry point use this level (0..6) until called again.
void forceCpuLevel(int32_t level);
/// The level that the features of the current source select.
int32_t levelFromFeatures(uint64_t features);
/// True when the hardware can run the code of this level.
bool hardwareRunsLevel(int32_t level);
/// The implementations of one level (0..6).
const LevelApi& levelApi(int32_t level);
/// Makes the next `count` calls of fftMalloc fail (0 ends it), so tests can
/// reach the out-of-memory paths of the transforms.
void failNextAllocations(int32_t count);
/// Number of levels.
inline constexpr int32_t kLevelCount = 7;

}  // namespace nrv::fft
