#pragma once
// A view's clip area: a rectangle in whole window pixels with, for every
// sector of the window it touches, the part of itself inside that sector
// (relative to the sector's corner), so drawing a view in one sector costs
// one table lookup. Every area but a view's area 0 is clipped by area 0.
// Written on the user-interface thread, read by the sector drawing; no lock.
#include "Core/CCheckedObject.h"
#include "UI/ViewArea/CRealRect.h"

#include <cstdint>
#include <vector>

namespace nrv {

/// Window pixels in 16 bits; empty when width or height is 0.
struct CPixelRect {
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    bool isEmpty() const { return width == 0 || height == 0; }
    /// This rectangle cut to other in place: an empty one stays, an empty
    /// other makes it all zero, no overlap leaves an edge and size 0.
    void intersect(const CPixelRect& other);
};

/// A rectangle of the sector drawing's clip, relative to the sector.
struct CSectorRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

/// One coordinate on the 1/128-pixel grid, then to a whole pixel, both
/// rounded half away from zero: 2.4999999999 gives 3. Values beyond 16 bits
/// clamp to the range (a NaN gives 0).
std::int16_t snapCoordinate(double v);
/// Snapped edges, width and height from them (clamped to 16 bits), so
/// rectangles that share an edge in reals share it in pixels.
CPixelRect snapToPixels(const CRealRect& rect);

class CViewClipArea : public CCheckedObject {
public:
    static constexpr std::int32_t kSectorWidth = 256;
    static constexpr std::int32_t kSectorHeight = 128;

    explicit CViewClipArea(const CViewClipArea* parent = nullptr) : mParent(parent) {}

    /// Sets the rectangle and refreshes.
    void setRect(const CPixelRect& rect)
    {
        mRect = rect;
        refresh();
    }
    /// Recomputes the clipped rectangle and the cells from the rectangle and
    /// the parent's clipped rectangle; the cells keep their capacity.
    void refresh();
    /// The cell of sector (column, row) cut to clip; false when the area has
    /// nothing there (a cell only touching the clip's edge gives size 0 and true).
    bool getSectorRect(std::int32_t column, std::int32_t row, const CSectorRect& clip, CSectorRect& out) const;

    const CViewClipArea* parent() const { return mParent; }
    const CPixelRect& rect() const { return mRect; }
    const CPixelRect& clipped() const { return mClipped; }
    std::int32_t columns() const { return mColumns; }
    std::int32_t rows() const { return mRows; }
    std::int32_t firstColumn() const { return mFirstColumn; }
    std::int32_t firstRow() const { return mFirstRow; }
    const CPixelRect& cell(std::int32_t column, std::int32_t row) const
    {
        return mCells[std::size_t((row - mFirstRow) * mColumns + (column - mFirstColumn))];
    }

private:
    const CViewClipArea* mParent;
    CPixelRect mClipped;
    std::int32_t mColumns = 0;
    std::int32_t mRows = 0;
    std::int32_t mFirstColumn = 0;
    std::int32_t mFirstRow = 0;
    std::vector<CPixelRect> mCells;
    CPixelRect mRect;
};

} // namespace nrv
