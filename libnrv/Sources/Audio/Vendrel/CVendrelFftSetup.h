#pragma once
// One prepared real FFT of order m (size 2^m), unscaled in both directions,
// as kept by CVendrelFftSetupPool. Used only by its holder, read-only once built.
#include <FftRealSpec.h>

#include <cstdint>

namespace nrv {

struct CVendrelFftSetup {
    std::int32_t order = 0;
    std::int32_t size = 0;
    double scale = 0.0;  ///< 1 / 2^order
    std::int32_t level = 0;  ///< FFT processor level it was built for
    CVendrelFftSetup* poolNext = nullptr;
    FftRealSpec* spec = nullptr;  ///< inside specMemory
    void* specMemory = nullptr;
    void* workBuffer = nullptr;
};

} // namespace nrv
