#pragma once
// The pixel loops of the linear bitmap in a generic form and an AVX2 form,
// chosen on every call by the process-wide level (platform/os/SimdLevel.h;
// tests force the generic form there). Both forms give the same bytes.
//
// Pixels are 4 bytes: 0 blue, 1 green, 2 red, 3 unused (no alpha). A blend
// of byte d toward s with weight w (0 < w < 65536) stores
// d + floor(w × (s − d) / 65536); only bytes 0 to 2 are blended, byte 3 is
// kept. Spans are unaligned, count pixels of 0 or less do nothing, and no
// routine allocates, locks or reads outside its span.
#include <cstdint>

namespace nrv {

/// Full scale of a blend weight: 65536 and above store the value as it is.
constexpr std::int32_t kBlendFullWeight = 65536;

/// The column table of a texture-layer draw, one entry per drawn column:
/// byte offsets of the left and right samples in a page row, the colour
/// weights (256 − ⌊256φ⌋, ⌊256φ⌋) and the coverage weights
/// (514·O − O·⌊514φ⌋, O·⌊514φ⌋) for opacity weight O ≤ 64, and the bytes
/// of a page row: every offset's texel lies inside them, and no form reads
/// outside them (0 is allowed: the AVX2 form then takes the generic row).
struct CLayerColumns {
    const std::int32_t* left;
    const std::int32_t* right;
    const std::int32_t* colorLeft;
    const std::int32_t* colorRight;
    const std::int32_t* coverLeft;
    const std::int32_t* coverRight;
    std::int32_t rowBytes;
};

struct CBitmapKernels {
    /// Each pixel's bytes 0 … 2 become bgr's (byte 0 of bgr is blue) when
    /// weight ≥ 65536, else are blended toward them; weight ≤ 0 is not passed.
    void (*fillSpan)(std::uint8_t* pixels, std::int32_t count, std::uint32_t bgr, std::int32_t weight);
    /// Bytes 0 … 2 of each destination pixel blended toward the source
    /// pixel's with 0 < weight < 65536. The spans do not overlap.
    void (*blendSpan)(std::uint8_t* dst, const std::uint8_t* src, std::int32_t count, std::int32_t weight);
    /// Every pixel exclusive-or'ed with mask (byte 0 of mask meets byte 0).
    void (*xorSpan)(std::uint8_t* pixels, std::int32_t count, std::uint32_t mask);
    /// dst[i] = max(dst[i], src[i]) over count bytes (a stroke's stamps).
    void (*maxBytes)(std::uint8_t* dst, const std::uint8_t* src, std::int32_t count);
    /// Blends bgr into each pixel by its coverage byte a (0 leaves it): with
    /// weight > 32767, d + floor(a × (k − d) / 256), else
    /// d + floor(weight × a × (k − d) / 2^23); 0 < weight.
    void (*coverageSpan)(std::uint8_t* pixels, const std::uint8_t* coverage, std::int32_t count, std::uint32_t bgr,
                         std::int32_t weight);
    /// One bitmap row of a texture-layer draw from page rows upper and lower
    /// with vertical weight psi (0 … 255): coverage C and colour c sampled
    /// bilinearly, each of bytes 0 … 2 becomes d + floor(C × (c − d) / 2^23).
    /// bytesPerPixel 1 and 2 take their colours from ramp (768 bytes).
    void (*layerRow)(std::uint8_t* out, const std::uint8_t* upper, const std::uint8_t* lower,
                     const CLayerColumns& columns, std::int32_t count, std::int32_t psi, std::int32_t bytesPerPixel,
                     const std::uint8_t* ramp);
};

/// The table of the form that runs now (one relaxed load per call).
const CBitmapKernels& bitmapKernels();
const CBitmapKernels& genericBitmapKernels();
/// Null when the processor lacks AVX2.
const CBitmapKernels* avx2BitmapKernels();

/// The blend of one byte, the rule both forms follow.
inline std::uint8_t blendByte(std::uint8_t d, std::int32_t s, std::int32_t weight)
{
    // (s − d) × weight fits 32 bits (|s − d| ≤ 255, weight < 65536); the
    // arithmetic shift is the floor of the division, negative values included.
    return static_cast<std::uint8_t>(d + ((weight * (s - d)) >> 16));
}

/// A real rounded half away from zero, saturated to 32 bits (NaN gives 0).
std::int32_t roundWeight(double x);
/// Weight of a real factor on the full scale: roundWeight(65536 × factor).
inline std::int32_t blendWeight(double factor)
{
    return roundWeight(65536.0 * factor);
}

namespace detail::avx2 {
const CBitmapKernels& avx2BitmapKernelTable();
}

} // namespace nrv
