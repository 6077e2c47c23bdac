#pragma once
// A round brush pre-rendered at every sub-pixel offset: (2^bits)² coverage
// masks of size × size bytes (0 … 255, rows top first). Mask (fx, fy), at
// index fx + fy × 2^bits, is the disc of the brush's width shifted right by
// fx / 2^bits and down by fy / 2^bits of a pixel from the mask's top-left
// corner plus half a width. Brushes are shared per width through
// strokeBrushFor and only read while drawing.
#include "Core/CCheckedObject.h"

#include <cstdint>
#include <vector>

namespace nrv {

class CStrokeBrush : public CCheckedObject {
public:
    static constexpr std::int32_t kSubPixelBits = 4;
    /// Widths are kept in [kMinWidth, kMaxWidth]: a brush of no width would
    /// step along a segment forever, a huge one would not fit a sector.
    static constexpr double kMinWidth = 0.25;
    static constexpr double kMaxWidth = 32.0;

    /// Builds the masks of a brush of width (clamped to the range above; a
    /// NaN gives kMinWidth).
    explicit CStrokeBrush(double width);

    double halfWidth = 0;
    const std::uint8_t* masks = nullptr;
    /// Used instead of masks when not null (a caller's own shapes).
    const std::uint8_t* alternateMasks = nullptr;
    double width = 0;
    std::int32_t size = 0;
    std::int32_t subPixelBits = kSubPixelBits;

private:
    std::vector<std::uint8_t> mMaskBytes;
};

/// The shared brush of a width from CBrushCache::shared() (compared exactly),
/// built on first use under the cache's lock; lives to the end of the
/// process image. Any thread.
const CStrokeBrush& strokeBrushFor(double width);

} // namespace nrv
