/*
 * Owns a block of 32-bit pixels and runs the drawing operations on it. Fills, lines, blends and
 * exclusive-ors settle their weight or mask once, pack the colour with blue in the low byte and
 * hand one span per row to the kernel table. Whole-bitmap and area copies first bring this bitmap
 * to the source's size, then move rows with memcpy. Polylines go through a rasterizer made on
 * first use, which holds coverage until it is blended in.
 */
#include "UI/Render/CLinearBitmap.h"

#include "Graphics/CColor.h"
#include "UI/Render/BitmapKernels.h"
#include "UI/Render/CStrokeRasterizer.h"

#include <cstring>

namespace nrv {

CLinearBitmap::~CLinearBitmap()
{
    freeOwnedPixels();
    delete mRasterizer;
}

void CLinearBitmap::freeOwnedPixels()
{
    if (mPixels)
        memFree(mPixels);
    mPixels = nullptr;
}

void CLinearBitmap::adoptPixels(std::uint8_t* pixels, std::int32_t width, std::int32_t height)
{
    mPixels = pixels;
    // A null block gets size 0 × 0 whatever was asked for, so size and pointer agree and a later
    // resize to the wanted size does not take the early return.
    mWidth = pixels ? width : 0;
    mHeight = pixels ? height : 0;
    mStride = pixels ? width * 4 : 0;
}

CError* CLinearBitmap::resize(std::int32_t width, std::int32_t height)
{
    if (width == mWidth && height == mHeight)
        return nullptr;
    // The old block goes before the new one is requested, so both are not held at once and the old
    // pixels cannot be carried over.
    freeOwnedPixels();
    // A negative side counts as zero: an empty bitmap, never a wrapped size.
    if (width > 0 && height > 0) {
        adoptPixels(static_cast<std::uint8_t*>(memAlloc(std::size_t(width) * 4 * std::size_t(height))), width, height);
    } else {
        adoptPixels(nullptr, 0, 0);
    }
    return nullptr;
}

bool CLinearBitmap::matchSize(const CLinearBitmap& source)
{
    if (source.mWidth == mWidth && source.mHeight == mHeight)
        return true;
    // Through the virtual slot, so a device-context bitmap makes a new store.
    if (CError* error = resize(source.mWidth, source.mHeight)) {
        discardError(error);
        return false;
    }
    return true;
}

void CLinearBitmap::copyAllFrom(const CLinearBitmap& source)
{
    // Two empty bitmaps match in size, so the pointers are tested as well before any memcpy.
    if (!matchSize(source) || !mPixels || !source.mPixels)
        return;
    if (mStride == source.mStride) {
        std::memcpy(mPixels, source.mPixels, std::size_t(mStride) * std::size_t(mHeight));
        return;
    }
    for (std::int32_t y = 0; y < mHeight; ++y)
        std::memcpy(pixelAt(0, y), source.pixelAt(0, y), std::size_t(mWidth) * 4);
}

void CLinearBitmap::copyRows(const CLinearBitmap& source, const CBitmapArea& area)
{
    // Only the area's size is compared, not its x and y: an area clipped to the bitmap and as
    // large as it can only start at (0, 0). One memcpy then replaces the row loop.
    if (mStride == source.mStride && area.width == mWidth && area.height == mHeight) {
        std::memcpy(mPixels, source.mPixels, std::size_t(mStride) * std::size_t(mHeight));
        return;
    }
    // A negative width would turn into a huge byte count once cast to size_t; a height of 0 or
    // less simply gives no rows.
    if (area.width <= 0)
        return;
    for (std::int32_t row = 0; row < area.height; ++row)
        std::memcpy(pixelAt(area.x, area.y + row), source.pixelAt(area.x, area.y + row), std::size_t(area.width) * 4);
}

void CLinearBitmap::copyFrom(const CLinearBitmap& source, const CBitmapArea& area)
{
    if (!matchSize(source) || !mPixels || !source.mPixels)
        return;
    copyRows(source, area);
}

void CLinearBitmap::fillRect(const CBitmapArea& area, const CColor& color, std::int32_t index, double opacity)
{
    // 65536 × opacity × colour opacity, multiplied in that order.
    const std::int32_t weight = roundWeight(65536.0 * opacity * color.opacity);
    const std::uint8_t* ramp = color.ramp();
    // Opacity 0.5 with colour opacity 0.5 gives weight 16384. A NaN product rounds to 0 and so
    // draws nothing, and the index check keeps the three ramp reads below inside 768 bytes.
    if (weight <= 0 || !ramp || area.width <= 0 || area.height <= 0 || index < 0 || index > 255)
        return;
    // The ramp is three planes of 256 bytes, red, green, then blue: index 10 reads red at 10,
    // green at 266 and blue at 522.
    const std::uint32_t bgr =
        std::uint32_t(ramp[512 + index]) | (std::uint32_t(ramp[256 + index]) << 8) | (std::uint32_t(ramp[index]) << 16);
    const CBitmapKernels& kernels = bitmapKernels();
    for (std::int32_t row = 0; row < area.height; ++row)
        kernels.fillSpan(pixelAt(area.x, area.y + row), area.width, bgr, weight);
}

void CLinearBitmap::drawHorzLine(std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint8_t red, std::uint8_t green,
                                 std::uint8_t blue, std::int32_t weight)
{
    if (x1 < x0 || weight <= 0)
        return;
    const std::uint32_t bgr = std::uint32_t(blue) | (std::uint32_t(green) << 8) | (std::uint32_t(red) << 16);
    // Both ends are drawn, hence the + 1: x0 = 3 and x1 = 5 fill three pixels.
    bitmapKernels().fillSpan(pixelAt(x0, y), x1 - x0 + 1, bgr, weight);
}

void CLinearBitmap::drawVertLine(std::int32_t x, std::int32_t y0, std::int32_t y1, std::uint8_t red, std::uint8_t green,
                                 std::uint8_t blue, std::int32_t weight)
{
    if (y1 < y0 || weight <= 0)
        return;
    // One pixel per row: a span of one through the same kernel keeps both
    // line forms on one rule.
    const std::uint32_t bgr = std::uint32_t(blue) | (std::uint32_t(green) << 8) | (std::uint32_t(red) << 16);
    const CBitmapKernels& kernels = bitmapKernels();
    for (std::int32_t y = y0; y <= y1; ++y)
        kernels.fillSpan(pixelAt(x, y), 1, bgr, weight);
}

void CLinearBitmap::xorRect(const CBitmapArea& area, std::uint8_t mask3, std::uint8_t maskRed, std::uint8_t maskGreen,
                            std::uint8_t maskBlue)
{
    if (area.width <= 0 || area.height <= 0)
        return;
    // Packed in memory order, blue lowest; mask3 lands in the top byte, so a non-zero value
    // changes the byte that fills and blends keep.
    const std::uint32_t mask = std::uint32_t(maskBlue) | (std::uint32_t(maskGreen) << 8) |
                               (std::uint32_t(maskRed) << 16) | (std::uint32_t(mask3) << 24);
    const CBitmapKernels& kernels = bitmapKernels();
    for (std::int32_t row = 0; row < area.height; ++row)
        kernels.xorSpan(pixelAt(area.x, area.y + row), area.width, mask);
}

void CLinearBitmap::blendFrom(const CLinearBitmap& source, double opacity, const CBitmapArea& area)
{
    // The source's pointer needs no test of its own: adoptPixels gives a null buffer size 0 × 0,
    // which cannot equal the size of a bitmap that has pixels.
    if (source.mWidth != mWidth || source.mHeight != mHeight || !mPixels)
        return;
    const std::int32_t weight = blendWeight(opacity);
    // blendSpan takes weights below 65536 only, so full opacity must leave here as a copy. Opacity
    // 0.5 gives 32768, and a byte of 100 blended toward 200 becomes 150.
    if (weight >= kBlendFullWeight) {
        copyRows(source, area);
        return;
    }
    if (weight <= 0 || area.width <= 0 || area.height <= 0)
        return;
    const CBitmapKernels& kernels = bitmapKernels();
    for (std::int32_t row = 0; row < area.height; ++row)
        kernels.blendSpan(pixelAt(area.x, area.y + row), source.pixelAt(area.x, area.y + row), area.width, weight);
}

void CLinearBitmap::drawPolyline(const double* points, std::int32_t count, double offsetX, double offsetY,
                                 const CStrokeBrush& brush, const CBitmapArea& clip, const CColor& color,
                                 std::int32_t index, double opacity)
{
    if (!mPixels)
        return;
    // Kept for later strokes and across resizes, since freeing the pixels does not touch it; the
    // destructor deletes it.
    if (!mRasterizer)
        mRasterizer = new CStrokeRasterizer;
    // Sized on every call because the bitmap may have been resized since the last stroke. This has
    // to come before the stroke is rasterized, and the blend comes last because it uses that
    // stroke's coverage.
    mRasterizer->sizeFor(mWidth, mHeight);
    mRasterizer->drawPolyline(points, count, offsetX, offsetY, brush, clip);
    mRasterizer->blendToBitmap(*this, clip, color, index, opacity);
}

} // namespace nrv
