// The drawn sectors of a pass merged into rectangles: a grid of one byte per
// sector and, per row, the first drawn column, so each rectangle starts
// where the scan left off and the window gets a few repaint requests
// instead of one per sector.
#include "UI/Render/CSectorMap.h"

#include <cmath>

namespace nrv {
namespace {

// Anything outside ±2e9 becomes 0 here instead of saturating, and so does NaN, since both
// comparisons fail for it.
std::int32_t roundAway(double v)
{
    const double r = std::round(v);
    return r > -2e9 && r < 2e9 ? std::int32_t(r) : 0;
}

} // namespace

CBitmapArea windowRectOf(const CSectorSpan& span, double pixelFactor)
{
    // A factor of zero, below zero or NaN counts as 1, which keeps the divisions defined.
    const double g = pixelFactor > 0 ? pixelFactor : 1.0;
    // Position and size are rounded separately: at factor 1.5, column 1 starts at 170.67, rounded
    // to 171, and one column is 171 wide.
    return {roundAway(span.column * double(CSector::kWidth) / g), roundAway(span.row * double(CSector::kHeight) / g),
            roundAway(span.columns * double(CSector::kWidth) / g), roundAway(span.rows * double(CSector::kHeight) / g)};
}

std::vector<CSectorSpan> CSectorMap::mergeDrawnSectors() const
{
    std::vector<CSectorSpan> spans;
    // Works on a copy taken under the lock, so this has to run before finishDrawing empties the
    // list.
    const std::vector<CSectorAddress> drawn = sectorsInDrawing();
    if (mColumns <= 0 || mRows <= 0 || drawn.empty())
        return spans;
    std::vector<std::uint8_t> grid(std::size_t(mColumns) * std::size_t(mRows), 0);
    std::vector<std::int32_t> firstMarked(std::size_t(mRows), -1);
    auto cell = [&](std::int32_t c, std::int32_t r) -> std::uint8_t& {
        return grid[std::size_t(r) * std::size_t(mColumns) + std::size_t(c)];
    };
    for (const CSectorAddress& a : drawn) {
        // An address outside the present grid would index past the byte array.
        if (a.column < 0 || a.row < 0 || a.column >= mColumns || a.row >= mRows)
            continue;
        cell(a.column, a.row) = 1;
        std::int32_t& first = firstMarked[std::size_t(a.row)];
        if (first < 0 || a.column < first)
            first = a.column;
    }
    auto columnMarked = [&](std::int32_t c, std::int32_t r0, std::int32_t rows) {
        if (c >= mColumns)
            return false;
        for (std::int32_t r = r0; r < r0 + rows; ++r)
            if (!cell(c, r))
                return false;
        return true;
    };
    auto rowMarked = [&](std::int32_t r, std::int32_t c0, std::int32_t columns) {
        if (r >= mRows)
            return false;
        for (std::int32_t c = c0; c < c0 + columns; ++c)
            if (!cell(c, r))
                return false;
        return true;
    };
    // The row advances only when nothing drawn is left in it; each span clears at least its
    // starting cell, so the loop ends.
    for (std::int32_t row = 0; row < mRows;) {
        if (firstMarked[std::size_t(row)] < 0) {
            ++row;
            continue;
        }
        CSectorSpan span{firstMarked[std::size_t(row)], row, 1, 1};
        // With (0,0), (1,0), (2,0), (0,1) and (1,1) drawn, the span grows to two columns, then two
        // rows. Column 2 fails because (2,1) is not drawn, so (2,0) becomes a span of its own.
        for (bool grew = true; grew;) {
            grew = false;
            if (columnMarked(span.column + span.columns, span.row, span.rows)) {
                ++span.columns;
                grew = true;
            }
            if (rowMarked(span.row + span.rows, span.column, span.columns)) {
                ++span.rows;
                grew = true;
            }
        }
        for (std::int32_t r = span.row; r < span.row + span.rows; ++r) {
            for (std::int32_t c = span.column; c < span.column + span.columns; ++c)
                cell(c, r) = 0;
            // The rescan starts at column 0 because a lower row may hold drawn cells to the left
            // of the span.
            std::int32_t next = -1;
            for (std::int32_t c = 0; c < mColumns && next < 0; ++c)
                if (cell(c, r))
                    next = c;
            firstMarked[std::size_t(r)] = next;
        }
        spans.push_back(span);
    }
    return spans;
}

} // namespace nrv
