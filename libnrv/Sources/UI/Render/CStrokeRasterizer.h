#pragma once
// Anti-aliased strokes: a round brush stamped along a polyline into an 8-bit
// coverage buffer (stamps combined by byte maximum, so overlaps do not add
// up), then blended into the bitmap with one colour. Each bitmap owns one
// rasterizer; one thread at a time.
//
// Coverage buffer: buffer rows + 16 rows of stride bytes; each row starts
// with its span (start, end exclusive, two int32; start −1 when empty), then
// buffer width + 16 coverage bytes. Buffer coordinates are bitmap pixels
// plus 8 on both axes. Only bytes inside a row's span are defined: the
// buffer is never cleared, a stroke resets one int32 per row.
//
// Positions are fixed point with 22 fractional bits, held in 64 bits, so no
// bitmap size wraps them.
#include "Core/CCheckedObject.h"
#include "UI/Render/CLinearBitmap.h"

#include <cstdint>

namespace nrv {

class CStrokeBrush;

class CStrokeRasterizer : public CCheckedObject {
public:
    static constexpr std::int32_t kFractionBits = 22;

    CStrokeRasterizer() = default;
    ~CStrokeRasterizer();
    CStrokeRasterizer(const CStrokeRasterizer&) = delete;
    CStrokeRasterizer& operator=(const CStrokeRasterizer&) = delete;

    /// Sizes the buffer for a bitmap: the powers of two above width and
    /// height; the old buffer is kept while both bit lengths stay.
    void sizeFor(std::int32_t bitmapWidth, std::int32_t bitmapHeight);

    /// Resets every row and stamps the polyline (points are count (x, y)
    /// pairs, offsets added) clipped to the box, which is first cut to the
    /// bitmap the buffer was sized for. Segments with non-finite ends are
    /// skipped.
    void drawPolyline(const double* points, std::int32_t count, double offsetX, double offsetY,
                      const CStrokeBrush& brush, const CBitmapArea& clip);
    /// Stamps the brush count times from (x, y) by (stepX, stepY), buffer
    /// coordinates in fixed point. Called by drawPolyline; positions must keep
    /// the mask inside the buffer.
    void stampRun(std::int64_t x, std::int64_t y, std::int64_t stepX, std::int64_t stepY, std::int32_t count);
    /// Blends the coverage of the rows inside clip (cut to the bitmap) into
    /// bitmap with the colour's shade index at opacity × colour opacity.
    void blendToBitmap(CLinearBitmap& bitmap, const CBitmapArea& clip, const CColor& color, std::int32_t index,
                       double opacity) const;

    std::int32_t bufferWidth() const { return mBufferWidth; }
    std::int32_t bufferRows() const { return mBufferRows; }
    std::int32_t stride() const { return mStride; }
    std::size_t bufferBytes() const { return std::size_t(mStride) * std::size_t(mBufferRows + 16); }
    /// Row r's span and coverage bytes (tests and benchmarks look at them).
    std::int32_t spanStart(std::int32_t row) const;
    std::int32_t spanEnd(std::int32_t row) const;
    const std::uint8_t* coverageRow(std::int32_t row) const { return mBuffer + std::size_t(row) * mStride + 8; }

private:
    std::uint8_t* row(std::int32_t r) const { return mBuffer + std::size_t(r) * mStride; }
    void setSpan(std::int32_t r, std::int32_t start, std::int32_t end);
    CBitmapArea cutToBuffer(const CBitmapArea& clip) const;

    double mXMin = 0, mYMin = 0, mXMax = 0, mYMax = 0;
    const std::uint8_t* mMasks = nullptr;
    double mStep = 0;
    std::int32_t mSize = 0;
    std::int32_t mMaskBytes = 0;
    std::int32_t mSubPixelBits = 0;
    std::int32_t mSubPixelMask = 0;
    std::int32_t mFractionShift = 0;
    std::int32_t mWidthBits = 0;
    std::int32_t mBufferWidth = 0;
    std::int32_t mHeightBits = 0;
    std::int32_t mBufferRows = 0;
    std::uint8_t* mBuffer = nullptr;
    std::int32_t mStride = 0;
    // The bitmap size the buffer was sized for: clip boxes are cut to it.
    std::int32_t mBitmapWidth = 0;
    std::int32_t mBitmapHeight = 0;
};

} // namespace nrv
