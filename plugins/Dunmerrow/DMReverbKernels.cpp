#include "DMReverbKernels.h"

#include <platform/os/SimdLevel.h>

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

} // namespace

const DMReverbKernels& genericDMReverbKernels() { return kGeneric; }

const DMReverbKernels* avx2DMReverbKernels()
{
    return platform::os::cpuSupportsAvx2Fma() ? &detail::avx2::dmReverbKernelsFma() : nullptr;
}

const DMReverbKernels& dmReverbKernels() { return platform::os::levelTable(kGeneric, avx2DMReverbKernels()); }

} // namespace nrv
