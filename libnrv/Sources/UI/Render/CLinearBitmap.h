#pragma once
// The software renderer's 32-bit pixel buffer: rows top down, stride width × 4,
// bytes 0 blue, 1 green, 2 red, 3 unused (no alpha: fills, lines and blends
// keep it; only xorRect and whole-pixel copies change it). Every view draws
// its sector through these operations.
//
// The operations do not check areas, lines or points against the bitmap:
// callers clip them first (the view framework clips to the sector). Different
// bitmaps may be drawn on different threads at once; one bitmap by one thread
// at a time. Only resize allocates.
#include "Core/CError.h"

#include <cstdint>

namespace nrv {

class CColor;
class CImageLayer;
class CStrokeBrush;
class CStrokeRasterizer;

/// A rectangle in pixels of a bitmap.
struct CBitmapArea {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

class CLinearBitmap : public CCheckedObject {
public:
    CLinearBitmap() = default;
    virtual ~CLinearBitmap();
    CLinearBitmap(const CLinearBitmap&) = delete;
    CLinearBitmap& operator=(const CLinearBitmap&) = delete;

    /// The same size changes nothing (the pixels are kept). Otherwise the
    /// pixels are freed and, when both sides are non-zero, new ones (contents
    /// undefined) are allocated; a zero side leaves an empty bitmap. A memory
    /// bitmap reports no error; a bitmap of another store may.
    virtual CError* resize(std::int32_t width, std::int32_t height);

    std::uint8_t* pixels() const { return mPixels; }
    std::int32_t width() const { return mWidth; }
    std::int32_t height() const { return mHeight; }
    std::int32_t stride() const { return mStride; }
    std::uint8_t* pixelAt(std::int32_t x, std::int32_t y) const
    {
        return mPixels + std::ptrdiff_t(y) * mStride + std::ptrdiff_t(x) * 4;
    }

    /// Becomes an exact copy of source, resized first when the sizes differ
    /// (a resize error is discarded and nothing is copied).
    void copyAllFrom(const CLinearBitmap& source);
    /// Copies the area of source into the same area here, with copyAllFrom's
    /// resize rule.
    void copyFrom(const CLinearBitmap& source, const CBitmapArea& area);
    /// Fills the area with shade index of colour at opacity × colour opacity.
    void fillRect(const CBitmapArea& area, const CColor& color, std::int32_t index, double opacity);
    /// Row y from x0 to x1 inclusive (nothing when x1 < x0), stored at weight
    /// ≥ 65536, else blended with weight.
    void drawHorzLine(std::int32_t x0, std::int32_t x1, std::int32_t y, std::uint8_t red, std::uint8_t green,
                      std::uint8_t blue, std::int32_t weight);
    /// Column x from y0 to y1 inclusive, as drawHorzLine.
    void drawVertLine(std::int32_t x, std::int32_t y0, std::int32_t y1, std::uint8_t red, std::uint8_t green,
                      std::uint8_t blue, std::int32_t weight);
    /// Exclusive-or of every pixel of the area, byte by byte.
    void xorRect(const CBitmapArea& area, std::uint8_t mask3, std::uint8_t maskRed, std::uint8_t maskGreen,
                 std::uint8_t maskBlue);
    /// Composites the area of a same-size source at opacity (a source of
    /// another size changes nothing); full opacity copies all four bytes.
    void blendFrom(const CLinearBitmap& source, double opacity, const CBitmapArea& area);

    /// Draws an image layer with its reference point at (x, y), nothing
    /// outside clip, tinted by colour at opacity × colour opacity (full
    /// strength when opaque), at scale bitmap pixels per display unit. A layer
    /// in a texture page is sampled bilinearly at any scale; one with its own
    /// run-coded block is drawn at stored size, one stored pixel per bitmap
    /// pixel. Byte 3 is never written. Reads nothing outside the layer's page
    /// or block, whatever their contents. Allocates only for more than 128
    /// drawn columns from a page.
    void drawLayer(const CImageLayer& layer, std::int32_t x, std::int32_t y, const CBitmapArea& clip,
                   const CColor& color, double opacity, bool opaque, double scale);

    /// Anti-aliased polyline: count (x, y) points plus the offsets, stroked
    /// with brush inside clip, in the colour's shade index at opacity ×
    /// colour opacity. The first stroke, and the first after a size class
    /// change (the powers of two above width and height), allocate the
    /// coverage buffer.
    void drawPolyline(const double* points, std::int32_t count, double offsetX, double offsetY,
                      const CStrokeBrush& brush, const CBitmapArea& clip, const CColor& color, std::int32_t index,
                      double opacity);
    /// Null until the first drawPolyline.
    const CStrokeRasterizer* strokeRasterizer() const { return mRasterizer; }

protected:
    /// For stores that hold the pixels elsewhere: sets the fields without
    /// allocating or freeing.
    void adoptPixels(std::uint8_t* pixels, std::int32_t width, std::int32_t height);
    /// Frees owned pixels (the memory store); others override resize and clear
    /// mPixels before this runs.
    void freeOwnedPixels();

    std::uint8_t* mPixels = nullptr;
    std::int32_t mWidth = 0;
    std::int32_t mHeight = 0;
    std::int32_t mStride = 0;
    CStrokeRasterizer* mRasterizer = nullptr;

private:
    void copyRows(const CLinearBitmap& source, const CBitmapArea& area);
    bool matchSize(const CLinearBitmap& source);
};

} // namespace nrv
