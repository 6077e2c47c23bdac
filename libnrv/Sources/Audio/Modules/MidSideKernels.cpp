/*
 * Holds the generic mid/side loops and offers them beside the AVX2 table. midSideKernels() looks
 * up both on every call and leaves the choice to levelTable().
 */
#include "Audio/Modules/MidSideKernels.h"

#include "Audio/Process/AudioKernels.h"

#include <platform/os/SimdLevel.h>

namespace nrv {
namespace {

void encodeGeneric(const double* first, const double* second, double* out1, double* out2, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i) {
        // Inputs 1.0 and 0.5 give s = 0.25 and out1 = 0.75; decoding those returns 1.0 and 0.5.
        const double s = (second[i] - first[i]) * -0.5;
        out1[i] = second[i] + s;
        out2[i] = s;
    }
}

void decodeGeneric(const double* first, const double* second, double* out1, double* out2, std::int32_t n)
{
    for (std::int32_t i = 0; i < n; ++i) {
        // Both inputs are read before either write, so an output may be the same array as an
        // input.
        const double a = first[i];
        const double b = second[i];
        out1[i] = a + b;
        out2[i] = a - b;
    }
}

const CMidSideKernels kGeneric{&encodeGeneric, &decodeGeneric};

} // namespace

const CMidSideKernels& genericMidSideKernels() { return kGeneric; }

const CMidSideKernels* avx2MidSideKernels()
{
    return (processorFeatureWord() & kAvx2FmaMask) == kAvx2FmaMask ? &detail::avx2::avx2MidSideKernelTable() : nullptr;
}

const CMidSideKernels& midSideKernels() { return platform::os::levelTable(kGeneric, avx2MidSideKernels()); }

} // namespace nrv
