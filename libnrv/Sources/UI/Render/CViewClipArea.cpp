/*
 * Rounds view rectangles to whole pixels and splits them into one cell per window sector. setRect
 * stores a rectangle and refresh cuts it to the parent's clipped rectangle, then fills the cells
 * that getSectorRect later looks up. A parent must be refreshed before its children, and a change
 * to it reaches them only when they are refreshed too.
 */
#include "UI/Render/CViewClipArea.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {

double roundAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : -std::floor(0.5 - v);
}

std::int16_t clamp16(std::int64_t v)
{
    return std::int16_t(std::clamp<std::int64_t>(v, INT16_MIN, INT16_MAX));
}

// Limits v to lo .. lo + size, in 32 bits so the 16-bit sums cannot wrap.
std::int32_t limit(std::int32_t v, std::int32_t lo, std::int32_t size)
{
    return std::clamp(v, lo, lo + std::max(size, 0));
}

} // namespace

std::int16_t snapCoordinate(double v)
{
    // The first rounding absorbs tiny errors just below a half: 2.4999999999 * 128 rounds to 320,
    // which is 2.5 and gives 3, while 2.49 rounds to 319 and gives 2.
    const double s = roundAway(roundAway(v * 128.0) * 0.0078125);
    // Only a NaN differs from itself.
    if (!(s == s))
        return 0;
    // Mend: a value beyond the 16-bit range clamps instead of wrapping.
    return clamp16(s > 1e9 ? std::int64_t(1e9) : s < -1e9 ? std::int64_t(-1e9) : std::int64_t(s));
}

CPixelRect snapToPixels(const CRealRect& r)
{
    // x 0.4 and width 1.2 give edges 0 and 2, so width 2; rounding the width alone would give 1.
    const std::int32_t x0 = snapCoordinate(r.x), y0 = snapCoordinate(r.y);
    const std::int32_t x1 = snapCoordinate(r.x + r.width), y1 = snapCoordinate(r.y + r.height);
    return {std::int16_t(x0), std::int16_t(y0), clamp16(x1 - x0), clamp16(y1 - y0)};
}

void CPixelRect::intersect(const CPixelRect& b)
{
    if (isEmpty())
        return;
    if (b.isEmpty()) {
        *this = {};
        return;
    }
    // Both edges are limited to b, so without overlap they meet on one edge: 0 to 10 cut to 20 to
    // 30 gives x 20, width 0.
    const std::int32_t left = limit(x, b.x, b.width), right = limit(x + width, b.x, b.width);
    const std::int32_t top = limit(y, b.y, b.height), bottom = limit(y + height, b.y, b.height);
    *this = {clamp16(left), clamp16(top), clamp16(right - left), clamp16(bottom - top)};
}

void CViewClipArea::refresh()
{
    mClipped = mRect;
    if (mParent)
        mClipped.intersect(mParent->mClipped);
    // Zero columns mark the area as having no cells; getSectorRect tests this first, as the other
    // grid fields keep their old values.
    if (mClipped.isEmpty() || mClipped.width < 0 || mClipped.height < 0) {
        mColumns = 0;
        return;
    }
    const std::int32_t x = mClipped.x, y = mClipped.y;
    mFirstColumn = std::max(x, 0) / kSectorWidth;
    // The exclusive right edge counts as touched: x 0 and width 256 give columns 0 and 1, the
    // second with an empty cell that getSectorRect refuses.
    const std::int32_t lastColumn = std::max(x + mClipped.width, 0) / kSectorWidth;
    mFirstRow = std::max(y, 0) / kSectorHeight;
    const std::int32_t lastRow = std::max(y + mClipped.height, 0) / kSectorHeight;
    mColumns = lastColumn - mFirstColumn + 1;
    mRows = lastRow - mFirstRow + 1;
    const std::size_t count = std::size_t(mColumns) * std::size_t(mRows);
    if (mCells.size() < count) {
        // Grows by half of itself plus one until it holds the cells.
        std::size_t capacity = mCells.size();
        // The added one lets an empty vector grow: 0, 1, 2, 4, 7, 11.
        while (capacity < count)
            capacity += capacity / 2 + 1;
        mCells.resize(capacity);
    }
    for (std::int32_t j = mFirstRow; j <= lastRow; ++j)
        for (std::int32_t i = mFirstColumn; i <= lastColumn; ++i) {
            CPixelRect cell = mClipped;
            const CPixelRect sector{clamp16(std::int64_t(i) * kSectorWidth), clamp16(std::int64_t(j) * kSectorHeight),
                                    std::int16_t(kSectorWidth), std::int16_t(kSectorHeight)};
            cell.intersect(sector);
            // Makes the cell relative to its sector: x 300 lies in column 1 and becomes 44.
            cell.x = clamp16(cell.x - std::int64_t(i) * kSectorWidth);
            cell.y = clamp16(cell.y - std::int64_t(j) * kSectorHeight);
            mCells[std::size_t((j - mFirstRow) * mColumns + (i - mFirstColumn))] = cell;
        }
}

bool CViewClipArea::getSectorRect(std::int32_t c, std::int32_t r, const CSectorRect& k, CSectorRect& out) const
{
    if (k.width == 0 || k.height == 0 || mColumns == 0)
        return false;
    if (c < mFirstColumn || r < mFirstRow || c >= mFirstColumn + mColumns || r >= mFirstRow + mRows)
        return false;
    const CPixelRect& cell = this->cell(c, r);
    if (cell.isEmpty())
        return false;
    out.x = limit(cell.x, k.x, k.width);
    out.width = limit(cell.x + cell.width, k.x, k.width) - out.x;
    out.y = limit(cell.y, k.y, k.height);
    out.height = limit(cell.y + cell.height, k.y, k.height) - out.y;
    return true;
}

} // namespace nrv
