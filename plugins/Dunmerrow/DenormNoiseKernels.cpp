#include "DenormNoiseKernels.h"

#include <atomic>

namespace nrv {
namespace {

std::atomic<bool> gForceGeneric{false};

bool useAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has && !gForceGeneric.load(std::memory_order_relaxed);
}

} // namespace

void detail::addDenormNoiseGeneric(double* out, const double* in, std::int32_t& state, std::int32_t n)
{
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
    if (useAvx2())
        detail::avx2::addDenormNoiseAvx2(out, in, state, n);
    else
        detail::addDenormNoiseGeneric(out, in, state, n);
}

void denormNoiseForceGeneric(bool force) { gForceGeneric.store(force, std::memory_order_relaxed); }

} // namespace nrv
