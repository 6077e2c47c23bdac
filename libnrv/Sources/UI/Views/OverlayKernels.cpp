/*
 * Runs the gradient and spotlight loops one pixel at a time through the header's inline rules, and
 * hands out either this table or the AVX2 one.
 */
#include "UI/Views/OverlayKernels.h"

#include <platform/os/SimdLevel.h>

namespace nrv {
namespace {

void multiplySpan(std::uint8_t* pixels, std::int32_t count, std::uint32_t k)
{
    for (std::int32_t i = 0; i < count; ++i, pixels += 4) {
        // k is a multiplier in 1/65536 steps: 131072 doubles, so 100 gives 200 and 200 saturates
        // to 255.
        pixels[0] = multiplyByte(pixels[0], k);
        pixels[1] = multiplyByte(pixels[1], k);
        pixels[2] = multiplyByte(pixels[2], k);
    }
}

void spotlightSpan(std::uint8_t* pixels, std::int32_t count, const CSpotlightRow& row)
{
    for (std::int32_t i = 0; i < count; ++i, pixels += 4) {
        // Computed from i rather than accumulated, and in this order, so the rounding matches the
        // AVX2 form's.
        const std::int32_t m = spotlightWeight((row.x0 + double(i)) - row.centerX, row);
        pixels[0] = spotlightByte(pixels[0], row.blue, m);
        pixels[1] = spotlightByte(pixels[1], row.green, m);
        pixels[2] = spotlightByte(pixels[2], row.red, m);
    }
}

constexpr COverlayKernels kGeneric{multiplySpan, spotlightSpan};

} // namespace

const COverlayKernels& genericOverlayKernels()
{
    return kGeneric;
}

const COverlayKernels* avx2OverlayKernels()
{
    return platform::os::cpuSupportsAvx2Fma() ? &detail::avx2::avx2OverlayKernelTable() : nullptr;
}

const COverlayKernels& overlayKernels()
{
    return platform::os::levelTable(kGeneric, avx2OverlayKernels());
}

} // namespace nrv
