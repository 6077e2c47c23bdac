/*
 * Builds the coverage masks of a round brush by counting sample points inside a disc. The
 * constructor clamps the width, derives the mask size from it and fills one mask per sub-pixel
 * offset into a vector the brush owns, which masks then points into.
 */
#include "UI/Render/CStrokeBrush.h"

#include "UI/Render/CBrushCache.h"

#include <cmath>

namespace nrv {
namespace {

// Samples per pixel side for the disc's coverage: 8 × 8 = 64 samples.
constexpr int kSamples = 8;

} // namespace

CStrokeBrush::CStrokeBrush(double requested)
{
    double w = requested;
    // Negated so that a NaN, which fails every comparison, also ends up at kMinWidth.
    if (!(w >= kMinWidth))
        w = kMinWidth;
    if (w > kMaxWidth)
        w = kMaxWidth;
    width = w;
    halfWidth = w / 2;
    // The extra pixel leaves room for the sub-pixel shift: width 2.5 gives size 4, and at the
    // largest shift of 15/16 the disc ends at 3.4375.
    size = std::int32_t(std::ceil(1 + w));
    const std::int32_t steps = 1 << subPixelBits;
    const std::size_t maskBytes = std::size_t(size) * std::size_t(size);
    mMaskBytes.assign(maskBytes * std::size_t(steps * steps), 0);
    const double r2 = halfWidth * halfWidth;
    for (std::int32_t fy = 0; fy < steps; ++fy)
        for (std::int32_t fx = 0; fx < steps; ++fx) {
            std::uint8_t* mask = mMaskBytes.data() + maskBytes * std::size_t(fx + fy * steps);
            const double cx = halfWidth + double(fx) / steps, cy = halfWidth + double(fy) / steps;
            for (std::int32_t y = 0; y < size; ++y)
                for (std::int32_t x = 0; x < size; ++x) {
                    int hits = 0;
                    for (int sy = 0; sy < kSamples; ++sy)
                        for (int sx = 0; sx < kSamples; ++sx) {
                            const double px = x + (sx + 0.5) / kSamples - cx;
                            const double py = y + (sy + 0.5) / kSamples - cy;
                            hits += px * px + py * py <= r2 ? 1 : 0;
                        }
                    // Rounds to nearest: 64 hits give 255, 32 hits give (8160 + 32) / 64 = 128.
                    mask[y * size + x] = std::uint8_t((hits * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
                }
        }
    masks = mMaskBytes.data();
}

const CStrokeBrush& strokeBrushFor(double width)
{
    return CBrushCache::shared().brushFor(width);
}

} // namespace nrv
