#pragma once
// Status codes of the FFT library: 0 success, negative errors, positive
// warnings that leave the work done.
#include <cstdint>

enum FftStatus : int32_t {
  kFftOk = 0,
  kFftBadLength = -6,        ///< length or count is 0 or negative
  kFftNullPointer = -8,      ///< a required pointer is null
  kFftNoMemory = -9,         ///< a work buffer could not be allocated
  kFftBadOrder = -15,        ///< transform order out of range
  kFftBadFlag = -16,         ///< scaling flag not 1, 2, 4 or 8
  kFftBadSpec = -17,         ///< the record was not built by fftRealInit
  kFftNotIntel = 20,         ///< vendor is not "GenuineIntel"; the chosen level stands
  kFftNoCpuInfo = 36,        ///< highest CPUID leaf below 2, or not "GenuineIntel"
  kFftNoCacheSize = 37,      ///< no cache size could be determined
};
