#pragma once
// The mid/side block routines in a generic form and an AVX2 form, chosen on
// every call by the processor feature word and the process-wide level
// (platform::os::forceSimdLevel forces the generic one). Both forms compute the same operations element by
// element and give the same bits. Audio thread; no allocation; n <= 0 does
// nothing; outputs may not overlap the inputs unless equal.
#include <cstdint>

namespace nrv {

struct CMidSideKernels {
    /// s = (second - first) * -0.5; out1 = second + s; out2 = s.
    void (*encodeMS)(const double* first, const double* second, double* out1, double* out2, std::int32_t n);
    /// out1 = first + second; out2 = first - second.
    void (*decodeMS)(const double* first, const double* second, double* out1, double* out2, std::int32_t n);
};

const CMidSideKernels& midSideKernels();
const CMidSideKernels& genericMidSideKernels();
/// Null when the processor lacks AVX2 or FMA.
const CMidSideKernels* avx2MidSideKernels();

/// The AVX2/FMA form (its own level object).
namespace detail::avx2 {
const CMidSideKernels& avx2MidSideKernelTable();
}

} // namespace nrv
