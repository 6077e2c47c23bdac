#pragma once
// Common opening of every level translation unit. The including LevelN.cpp
// defines NRV_FFT_LEVEL and is compiled with exactly that level's -m flags;
// everything below sits in namespace nrv::fft::lvlN so that no inline helper
// compiled for one instruction set can be folded into another level's code.
#ifndef NRV_FFT_LEVEL
#error "FFT level sources compile only inside libnrv/fft/levels/LevelN.cpp"
#endif

#include <cstdint>
#include <cstring>
#include <utility>
#include <immintrin.h>

#include "../Fft.h"
#include "../FftRealSpec.h"
#include "../FftStatus.h"
#include "../FftLevelApi.h"
#include "../FftValueFills.h"

#define NRV_FFT_CAT2(a, b) a##b
#define NRV_FFT_CAT(a, b) NRV_FFT_CAT2(a, b)
#define NRV_FFT_NS NRV_FFT_CAT(lvl, NRV_FFT_LEVEL)
/// name_cpuN for the level being compiled.
#define NRV_FFT_CPU(name) NRV_FFT_CAT(NRV_FFT_CAT(name, _cpu), NRV_FFT_LEVEL)

namespace nrv::fft::NRV_FFT_NS {

inline constexpr int kLevel = NRV_FFT_LEVEL;

// Own tiny helpers instead of <algorithm>: a std template instantiated here
// would be a weak symbol shared with the other levels' copies.
inline constexpr int64_t maxI(int64_t a, int64_t b) { return a > b ? a : b; }
inline constexpr int64_t minI(int64_t a, int64_t b) { return a < b ? a : b; }
/// x rounded down to a multiple of 64.
inline constexpr int64_t roundDown64(int64_t x) { return x & ~int64_t{63}; }
template <class T>
inline T* alignUp64(T* p) {
  return reinterpret_cast<T*>((reinterpret_cast<uintptr_t>(p) + 63) & ~uintptr_t{63});
}
inline bool aligned(const void* p, uintptr_t a) { return (reinterpret_cast<uintptr_t>(p) & (a - 1)) == 0; }

}  // namespace nrv::fft::NRV_FFT_NS
