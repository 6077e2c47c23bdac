#pragma once
// The pixel loop of the gradient overlay in a generic form and an AVX2 form,
// chosen on every call by the process-wide level (platform/os/SimdLevel.h;
// tests force the generic form there). Both forms give the same bytes.
//
// Pixels are 4 bytes: 0 blue, 1 green, 2 red, 3 unused and never changed.
#include <cstdint>

namespace nrv {

/// The largest multiplier weight the loops take: every byte above 0 then
/// saturates, and k × 255 still fits 32 unsigned bits.
constexpr std::int32_t kOverlayMaxWeight = 1 << 24;

struct COverlayKernels {
    /// Bytes 0 … 2 of each pixel c become 255 when k × c > 0xFEFFFF, else
    /// (k × c) >> 16; 0 ≤ k ≤ kOverlayMaxWeight, count ≤ 0 does nothing.
    void (*multiplySpan)(std::uint8_t* pixels, std::int32_t count, std::uint32_t k);
};

const COverlayKernels& overlayKernels();
const COverlayKernels& genericOverlayKernels();
/// Null when the processor lacks AVX2.
const COverlayKernels* avx2OverlayKernels();

/// The rule both forms follow, for one byte.
inline std::uint8_t multiplyByte(std::uint8_t c, std::uint32_t k)
{
    const std::uint32_t product = k * c;
    return product > 0xFEFFFFu ? 255 : static_cast<std::uint8_t>(product >> 16);
}

namespace detail::avx2 {
const COverlayKernels& avx2OverlayKernelTable();
}

} // namespace nrv
