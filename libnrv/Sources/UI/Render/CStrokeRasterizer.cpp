/*
 * Turns a polyline into 8-bit coverage and blends that into a bitmap in one colour. sizeFor has to
 * allocate the buffer first. drawPolyline then resets the row spans, clips each segment and hands
 * it to stampRun, which merges brush masks into the rows and widens their spans. blendToBitmap
 * reads the same spans, so it paints the latest stroke and can be repeated until the next
 * drawPolyline.
 */
#include "UI/Render/CStrokeRasterizer.h"

#include "Graphics/CColor.h"
#include "UI/Render/BitmapKernels.h"
#include "UI/Render/CStrokeBrush.h"

#include <cmath>
#include <cstring>

namespace nrv {
namespace {

constexpr double kOne = double(1 << CStrokeRasterizer::kFractionBits);

// Counts the bits n needs, at least 1, so two to that power is above n: 0 gives 1, 255 gives 8,
// 256 gives 9.
std::int32_t bitLength(std::int32_t n)
{
    std::int32_t bits = 1;
    while (bits < 31 && (std::int64_t(1) << bits) <= n)
        ++bits;
    return bits;
}

// Rounds halves away from zero, so opposite steps keep equal lengths: 2.5 gives 3 and -2.5 gives
// -3.
std::int64_t roundAway(double x)
{
    return std::int64_t(x >= 0 ? std::floor(0.5 + x) : -std::floor(0.5 - x));
}

// One bit per side the point lies beyond, 0 when inside. Two codes that share a bit mean the whole
// segment is beyond that side.
int outCode(double x, double y, double xMin, double yMin, double xMax, double yMax)
{
    return (x < xMin ? 8 : 0) | (x > xMax ? 4 : 0) | (y < yMin ? 2 : 0) | (y > yMax ? 1 : 0);
}

} // namespace

CStrokeRasterizer::~CStrokeRasterizer()
{
    if (mBuffer)
        memFree(mBuffer);
}

void CStrokeRasterizer::sizeFor(std::int32_t bitmapWidth, std::int32_t bitmapHeight)
{
    // Stored even when the buffer is kept, because cutToBuffer cuts to the bitmap's real size and
    // not to the rounded-up buffer size.
    mBitmapWidth = bitmapWidth > 0 ? bitmapWidth : 0;
    mBitmapHeight = bitmapHeight > 0 ? bitmapHeight : 0;
    const std::int32_t widthBits = bitLength(mBitmapWidth), heightBits = bitLength(mBitmapHeight);
    // Going from 200 to 250 pixels stays at 8 bits and keeps the buffer; 256 needs 9 bits and a
    // new one.
    if (mBuffer && widthBits == mWidthBits && heightBits == mHeightBits)
        return;
    if (mBuffer)
        memFree(mBuffer);
    mWidthBits = widthBits;
    mHeightBits = heightBits;
    mBufferWidth = 1 << widthBits;
    mBufferRows = 1 << heightBits;
    // 8 bytes for the row's span and 16 of margin for masks that hang over the bitmap's edge.
    mStride = mBufferWidth + 24;
    mBuffer = static_cast<std::uint8_t*>(memAlloc(bufferBytes()));
}

std::int32_t CStrokeRasterizer::spanStart(std::int32_t r) const
{
    std::int32_t v;
    // Rows need not be aligned for an int32: a bitmap one pixel wide gives a stride of 26. memcpy
    // reads the span at any address.
    std::memcpy(&v, row(r), 4);
    return v;
}

std::int32_t CStrokeRasterizer::spanEnd(std::int32_t r) const
{
    std::int32_t v;
    std::memcpy(&v, row(r) + 4, 4);
    return v;
}

void CStrokeRasterizer::setSpan(std::int32_t r, std::int32_t start, std::int32_t end)
{
    std::memcpy(row(r), &start, 4);
    std::memcpy(row(r) + 4, &end, 4);
}

CBitmapArea CStrokeRasterizer::cutToBuffer(const CBitmapArea& clip) const
{
    // Callers keep clips inside the bitmap; cutting them here keeps every
    // stamp and every blended pixel inside the buffer and the bitmap anyway.
    const std::int64_t x0 = clip.x < 0 ? 0 : clip.x, y0 = clip.y < 0 ? 0 : clip.y;
    // Summed in 64 bits so that a corner plus a large size cannot wrap.
    std::int64_t x1 = std::int64_t(clip.x) + clip.width, y1 = std::int64_t(clip.y) + clip.height;
    if (x1 > mBitmapWidth)
        x1 = mBitmapWidth;
    if (y1 > mBitmapHeight)
        y1 = mBitmapHeight;
    // Without overlap the size stays 0, which both callers test before they draw. A clip at x -10
    // of width 30 becomes x 0, width 20.
    CBitmapArea out{std::int32_t(x0), std::int32_t(y0), 0, 0};
    if (x1 > x0 && y1 > y0) {
        out.width = std::int32_t(x1 - x0);
        out.height = std::int32_t(y1 - y0);
    }
    return out;
}

void CStrokeRasterizer::drawPolyline(const double* points, std::int32_t count, double offsetX, double offsetY,
                                     const CStrokeBrush& brush, const CBitmapArea& clipBox)
{
    if (!mBuffer)
        return;
    const CBitmapArea clip = cutToBuffer(clipBox);
    mMasks = brush.alternateMasks ? brush.alternateMasks : brush.masks;
    mStep = 0.25 * brush.width;
    mSize = brush.size;
    mMaskBytes = brush.size * brush.size;
    mSubPixelBits = brush.subPixelBits;
    mSubPixelMask = (1 << brush.subPixelBits) - 1;
    mFractionShift = kFractionBits - brush.subPixelBits;
    // Limits for the top-left corner of a mask in buffer coordinates, reaching 8 pixels past the
    // clip on each side. Clip x 0, width 100 and mask size 5 give about 0 to 111, so a mask ends
    // at buffer column 116 at most, which is bitmap column 108.
    mXMin = clip.x + 0.00001;
    mYMin = clip.y + 0.00001;
    mXMax = clip.x + clip.width - mSize + 16 - 0.00001;
    mYMax = clip.y + clip.height - mSize + 16 - 0.00001;
    // Done before the early return below, so a stroke with nothing to draw leaves empty rows and
    // blendToBitmap does not repeat the previous stroke.
    for (std::int32_t r = 0; r < mBufferRows + 16; ++r)
        setSpan(r, -1, 0);
    if (count < 2 || !points || clip.width <= 0 || clip.height <= 0 || !mMasks || !(mStep > 0))
        return;
    bool lastAccepted = false;
    double endX = 0, endY = 0;
    for (std::int32_t k = 0; k + 1 < count; ++k) {
        // Moves from the brush's centre to its mask's top-left corner, in buffer coordinates.
        // Point x 10 with width 3 gives 10 + 8 - 1.5 = 16.5.
        double x0 = points[2 * k] + offsetX + 8 - brush.halfWidth;
        double y0 = points[2 * k + 1] + offsetY + 8 - brush.halfWidth;
        double x1 = points[2 * k + 2] + offsetX + 8 - brush.halfWidth;
        double y1 = points[2 * k + 3] + offsetY + 8 - brush.halfWidth;
        lastAccepted = false;
        // A NaN compares false with every limit, so outCode would report it as inside.
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
            continue;
        int c0 = outCode(x0, y0, mXMin, mYMin, mXMax, mYMax);
        int c1 = outCode(x1, y1, mXMin, mYMin, mXMax, mYMax);
        bool accept = false;
        // Each move puts one end on a limit; rounding could make two ends
        // chase each other, so a segment still outside after 8 moves is dropped.
        for (int moves = 0; moves < 8; ++moves) {
            if ((c0 | c1) == 0) {
                accept = true;
                break;
            }
            if (c0 & c1)
                break;
            const bool moveStart = c0 != 0;
            const int code = moveStart ? c0 : c1;
            double& x = moveStart ? x0 : x1;
            double& y = moveStart ? y0 : y1;
            // The other end is not beyond the same side, or the test above would have left the
            // loop, so the divisor used below is not zero.
            const double dx = x1 - x0, dy = y1 - y0;
            // Slides the end along the segment: from (-4, 10) towards (4, 18) with a limit of 0, y
            // grows by 4 * 8 / 8 to 14.
            if (code & 8) {
                y += (mXMin - x) * dy / dx;
                x = mXMin;
            } else if (code & 4) {
                y += (mXMax - x) * dy / dx;
                x = mXMax;
            } else if (code & 2) {
                x += (mYMin - y) * dx / dy;
                y = mYMin;
            } else {
                x += (mYMax - y) * dx / dy;
                y = mYMax;
            }
            (moveStart ? c0 : c1) = outCode(x, y, mXMin, mYMin, mXMax, mYMax);
        }
        if (!accept)
            continue;
        const double dx = x1 - x0, dy = y1 - y0;
        const double length = std::sqrt(dx * dx + dy * dy);
        // Rounded down, so stamps lie at least a quarter width apart; a shorter segment, even one
        // of length zero, still gets one stamp.
        double steps = std::floor(length / mStep);
        if (!(steps >= 1))
            steps = 1;
        const std::int32_t n = std::int32_t(steps);
        // The run stops one step before the segment's end, which is left to the first stamp of a
        // following segment or to the single stamp after the loop.
        stampRun(std::int64_t(std::floor(x0 * kOne)), std::int64_t(std::floor(y0 * kOne)), roundAway(dx / n * kOne),
                 roundAway(dy / n * kOne), n);
        lastAccepted = true;
        endX = x1;
        endY = y1;
    }
    if (lastAccepted)
        stampRun(std::int64_t(std::floor(endX * kOne)), std::int64_t(std::floor(endY * kOne)), 0, 0, 1);
}

void CStrokeRasterizer::stampRun(std::int64_t x, std::int64_t y, std::int64_t stepX, std::int64_t stepY,
                                 std::int32_t count)
{
    const CBitmapKernels& kernels = bitmapKernels();
    for (std::int32_t i = 0; i < count; ++i, x += stepX, y += stepY) {
        const std::int32_t column = std::int32_t(x >> kFractionBits);
        const std::int32_t top = std::int32_t(y >> kFractionBits);
        // The top fraction bits choose the mask: with 4 sub-pixel bits, x 16.5 and y 3.25 give
        // column 16, row 3 and mask 8 + 4 * 16 = 72.
        const std::int32_t index = std::int32_t((x >> mFractionShift) & mSubPixelMask) +
                                   (std::int32_t((y >> mFractionShift) & mSubPixelMask) << mSubPixelBits);
        const std::uint8_t* mask = mMasks + std::size_t(index) * std::size_t(mMaskBytes);
        for (std::int32_t k = 0; k < mSize; ++k, mask += mSize) {
            const std::int32_t r = top + k;
            std::uint8_t* bytes = row(r) + 8;
            const std::int32_t start = spanStart(r);
            const std::int32_t end = column + mSize;
            // Bytes outside a span are undefined, so the first mask in a row is copied and not
            // combined.
            if (start == -1) {
                std::memcpy(bytes + column, mask, std::size_t(mSize));
                setSpan(r, column, end);
                continue;
            }
            const std::int32_t oldEnd = spanEnd(r);
            // Every span is at least mSize long, since all stamps of one stroke share that size. A
            // mask starting left of the span therefore never ends past it, and the bytes combined
            // below are all defined.
            if (column < start) {
                // Copy up to the old span, bridge a gap with zeros, then
                // combine where the mask reaches into the span.
                const std::int32_t copied = end < start ? mSize : start - column;
                // With span 20 to 30 and a mask of 5 at column 17, three bytes are copied, two are
                // combined at 20, and the span becomes 17 to 30.
                std::memcpy(bytes + column, mask, std::size_t(copied));
                if (end < start)
                    std::memset(bytes + end, 0, std::size_t(start - end));
                else
                    kernels.maxBytes(bytes + start, mask + copied, mSize - copied);
                setSpan(r, column, oldEnd > end ? oldEnd : end);
            } else if (end <= oldEnd) {
                kernels.maxBytes(bytes + column, mask, mSize);
            } else if (column < oldEnd) {
                // With span 20 to 30 and a mask of 5 at column 28, two bytes are combined, three
                // are copied from 30 on, and the span ends at 33.
                const std::int32_t overlap = oldEnd - column;
                kernels.maxBytes(bytes + column, mask, overlap);
                std::memcpy(bytes + oldEnd, mask + overlap, std::size_t(mSize - overlap));
                setSpan(r, start, end);
            } else {
                // The gap becomes part of the span, so it must hold zeros or leftovers of earlier
                // strokes would be drawn.
                std::memset(bytes + oldEnd, 0, std::size_t(column - oldEnd));
                std::memcpy(bytes + column, mask, std::size_t(mSize));
                setSpan(r, start, end);
            }
        }
    }
}

void CStrokeRasterizer::blendToBitmap(CLinearBitmap& bitmap, const CBitmapArea& clipBox, const CColor& color,
                                      std::int32_t index, double opacity) const
{
    const std::uint8_t* ramp = color.ramp();
    if (!mBuffer || !ramp || !bitmap.pixels() || index < 0 || index > 255)
        return;
    const CBitmapArea clip = cutToBuffer(clipBox);
    // The bitmap passed in may be smaller than the one sizeFor was told about; then nothing is
    // drawn.
    if (clip.width <= 0 || clip.height <= 0 || bitmap.width() < clip.x + clip.width ||
        bitmap.height() < clip.y + clip.height)
        return;
    // The weight is fixed point with 32768 as full: opacity 0.5 with an opaque colour gives 32768
    // * 0.5 = 16384.
    const std::int32_t h = std::int32_t(roundWeight(32768.0 * opacity * color.opacity));
    if (h <= 0)
        return;
    // The ramp holds three tables of 256 entries in a row. Entries 0x11, 0x22 and 0x33 at the same
    // index pack to 0x112233.
    const std::uint32_t bgr =
        std::uint32_t(ramp[512 + index]) | (std::uint32_t(ramp[256 + index]) << 8) | (std::uint32_t(ramp[index]) << 16);
    const CBitmapKernels& kernels = bitmapKernels();
    for (std::int32_t y = clip.y; y < clip.y + clip.height; ++y) {
        const std::int32_t start = spanStart(y + 8);
        if (start == -1)
            continue;
        // Back to bitmap pixels. The span may start in the margin, down to -8, hence the cut to
        // the clip.
        std::int32_t from = start - 8, to = spanEnd(y + 8) - 8;
        if (from < clip.x)
            from = clip.x;
        if (to > clip.x + clip.width)
            to = clip.x + clip.width;
        if (to <= from)
            continue;
        kernels.coverageSpan(bitmap.pixelAt(from, y), coverageRow(y + 8) + from + 8, to - from, bgr, h);
    }
}

} // namespace nrv
