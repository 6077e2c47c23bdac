#include "DMReverbKernels.h"

#include <atomic>

namespace nrv {
namespace {

#define RV_MADD(a, b, c) ((a) * (b) + (c))
#include "DMReverbLoops.inc"
#undef RV_MADD

void crossFeedGeneric(double* tl, double* tr, const double* l, const double* r, double c, std::int32_t n)
{
    for (std::int32_t t = 0; t < n; ++t) {
        const double x = l[t], y = r[t];
        tl[t] = c * y + x;
        tr[t] = c * x + y;
    }
}

void scaleGeneric(double* out, double g, const double* y, std::int32_t n)
{
    for (std::int32_t t = 0; t < n; ++t)
        out[t] = g * y[t];
}

void accumulateGeneric(double* out, double g, const double* y, std::int32_t n)
{
    for (std::int32_t t = 0; t < n; ++t)
        out[t] = g * y[t] + out[t];
}

const DMReverbKernels kGeneric{&writeLoopImpl, &addLoopInputImpl, &writeLoopsImpl, &crossFeedGeneric, &scaleGeneric,
                               &accumulateGeneric};

std::atomic<bool> gForceGeneric{false};

bool cpuHasAvx2Fma()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
}

} // namespace

const DMReverbKernels& genericDMReverbKernels() { return kGeneric; }

const DMReverbKernels* avx2DMReverbKernels() { return cpuHasAvx2Fma() ? &detail::avx2::dmReverbKernelsFma() : nullptr; }

const DMReverbKernels& dmReverbKernels()
{
    if (!gForceGeneric.load(std::memory_order_relaxed) && cpuHasAvx2Fma())
        return detail::avx2::dmReverbKernelsFma();
    return kGeneric;
}

void dmReverbForceGeneric(bool force) { gForceGeneric.store(force, std::memory_order_relaxed); }

} // namespace nrv
