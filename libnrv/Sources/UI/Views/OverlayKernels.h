#pragma once
// The pixel loops of the gradient overlay and of the spotlight in a generic
// form and an AVX2 form, chosen on every call by the process-wide level
// (platform/os/SimdLevel.h; tests force the generic form there). Both forms
// give the same bytes.
//
// Pixels are 4 bytes: 0 blue, 1 green, 2 red, 3 unused and never changed.
#include <cstdint>

namespace nrv {

/// The largest multiplier weight the loops take: every byte above 0 then
/// saturates, and k × 255 still fits 32 unsigned bits.
constexpr std::int32_t kOverlayMaxWeight = 1 << 24;

/// Entries of the spotlight's falloff table.
constexpr std::int32_t kSpotlightTableSize = 101;
/// The spotlight weight of full colour.
constexpr std::int32_t kSpotlightFullWeight = 32768;

/// One row of spotlight pixels. Pixel i has dx = (x0 + i) − centerX and
/// L = k × (dx × dx + dy2); with Lc = min(L, 100) and j = ⌊Lc⌋ its weight is
/// M = trunc(weights[j] + (Lc − j) × slopes[j]) held in 0 … 32768, and bytes
/// 0 … 2 move towards the colour: c + (((colour − c) × M) >> 15).
struct CSpotlightRow {
    double x0 = 0;
    double centerX = 0;
    double dy2 = 0;
    double k = 0;
    /// weights[j] = J × falloff[j]; slopes[j] = weights[j + 1] − weights[j],
    /// slopes[100] = 0.
    const double* weights = nullptr;
    const double* slopes = nullptr;
    std::int32_t blue = 0, green = 0, red = 0;
};

struct COverlayKernels {
    /// Bytes 0 … 2 of each pixel c become 255 when k × c > 0xFEFFFF, else
    /// (k × c) >> 16; 0 ≤ k ≤ kOverlayMaxWeight, count ≤ 0 does nothing.
    void (*multiplySpan)(std::uint8_t* pixels, std::int32_t count, std::uint32_t k);
    /// count ≤ 0 does nothing.
    void (*spotlightSpan)(std::uint8_t* pixels, std::int32_t count, const CSpotlightRow& row);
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

/// The rule both forms follow for one pixel's weight.
inline std::int32_t spotlightWeight(double dx, const CSpotlightRow& row)
{
    const double l = row.k * (dx * dx + row.dy2);
    // NaN and huge distances read as the far end of the table.
    const double lc = l < 100.0 ? l : 100.0;
    const std::int32_t j = static_cast<std::int32_t>(lc);
    const double w = row.weights[j] + (lc - double(j)) * row.slopes[j];
    if (!(w > 0))
        return 0;
    return w >= double(kSpotlightFullWeight) ? kSpotlightFullWeight : static_cast<std::int32_t>(w);
}

/// One byte moved towards a colour channel by the weight (an arithmetic
/// shift, rounding towards minus infinity).
inline std::uint8_t spotlightByte(std::uint8_t c, std::int32_t color, std::int32_t m)
{
    return static_cast<std::uint8_t>(c + (((color - c) * m) >> 15));
}

namespace detail::avx2 {
const COverlayKernels& avx2OverlayKernelTable();
}

} // namespace nrv
