/*
 * Adds a tiny pseudo-random offset to a block of samples, picking the vector or scalar loop per
 * call. The generator state is written back, so consecutive blocks continue one sequence.
 */
#include "DenormNoiseKernels.h"

#include <platform/os/SimdLevel.h>

namespace nrv {

void detail::addDenormNoiseGeneric(double* out, const double* in, std::int32_t& state, std::int32_t n)
{
    // Stepped unsigned, because the multiply has to wrap and signed overflow is undefined.
    std::uint32_t s = std::uint32_t(state);
    for (std::int32_t t = 0; t < n; ++t) {
        s = s * 30013u + 30011u;
        const double x = in ? in[t] : 0.0;
        out[t] = x + ((s & 0x800000u) ? 1e-11 : -1e-11);
    }
    state = std::int32_t(s);
}

void addDenormNoise(double* out, const double* in, std::int32_t& state, std::int32_t n)
{
    if (n <= 0)
        return;
    if (platform::os::simdLevel() == platform::os::SimdLevel::Avx2Fma)
        detail::avx2::addDenormNoiseAvx2(out, in, state, n);
    else
        detail::addDenormNoiseGeneric(out, in, state, n);
}

} // namespace nrv
