#pragma once
#include "../FftTesting.h"

namespace nrv::fft::detail {

/// The source that executes CPUID and XGETBV.
CpuidSource& hardwareCpuid();
/// The source in use (hardware unless a test replaced it).
CpuidSource& currentCpuid();
/// Forgets the kept cache size (the feature word lives in Cpu.cpp too).
void resetCacheSizeState();
void resetFeatureState();

}  // namespace nrv::fft::detail
