#pragma once
// A window cut into sectors of 256 × 128 pixels: per sector the views that
// overlap it by z-index, a cached picture and a dirty rectangle; for the map
// the list of sectors to draw again and the hit test for the topmost view
// under a point. Only a window's root view owns one. Window pixels
// throughout; R(v) below rounds half away from zero.
//
// Threads: every operation runs on the user-interface thread; the views and
// sectors are not locked (a pass draws while the user-interface thread waits
// for it). Only the dirty and drawing lists, which a render pass takes from,
// are guarded by the map's lock.
#include "UI/Render/CSector.h"
#include "UI/Render/CSectorRegistry.h"

#include <mutex>
#include <vector>

namespace nrv {

struct CSectorAddress {
    std::int32_t column = 0;
    std::int32_t row = 0;
    bool operator==(const CSectorAddress& other) const { return column == other.column && row == other.row; }
};

/// Columns first..last and rows first..last; empty is 0..−1 on both.
struct CSectorRange {
    std::int32_t firstColumn = 0, lastColumn = -1;
    std::int32_t firstRow = 0, lastRow = -1;
    bool isEmpty() const { return lastColumn < firstColumn || lastRow < firstRow; }
    bool holds(const CSectorAddress& a) const
    {
        return a.column >= firstColumn && a.column <= lastColumn && a.row >= firstRow && a.row <= lastRow;
    }
    bool operator==(const CSectorRange& o) const
    {
        return firstColumn == o.firstColumn && lastColumn == o.lastColumn && firstRow == o.firstRow &&
               lastRow == o.lastRow;
    }
};

/// A rectangle of whole sectors: columns × rows from (column, row).
struct CSectorSpan {
    std::int32_t column = 0, row = 0;
    std::int32_t columns = 0, rows = 0;
    bool operator==(const CSectorSpan& o) const
    {
        return column == o.column && row == o.row && columns == o.columns && rows == o.rows;
    }
};

/// The window pixels of a span at pixel factor g (bitmap pixels per window
/// pixel): each edge and size of 256 × column / g … rounded half away from
/// zero.
CBitmapArea windowRectOf(const CSectorSpan& span, double pixelFactor);

class CSectorMap : public CCheckedObject, public CSectorRegistry {
public:
    CSectorMap() = default;
    ~CSectorMap() override;
    CSectorMap(const CSectorMap&) = delete;
    CSectorMap& operator=(const CSectorMap&) = delete;

    /// Grid of R(width) / 256 + 1 columns and R(height) / 128 + 1 rows; the
    /// same counts change nothing. Otherwise sectors at kept addresses are
    /// reused, new ones made, every sector cleared, the view tree registered
    /// again and every sector listed dirty. When a sector cannot be made the
    /// old grid comes back as it was (its sectors all listed dirty) and the
    /// resizing flag is cleared, so render and paint go on.
    CError* resize(CSectorView* root, double width, double height);
    /// Every sector cleared, the view tree registered again and every
    /// sector listed dirty, the grid kept: after a change of scale, whose
    /// new size may need the same counts while every view moved.
    void refill(CSectorView* root);

    CSectorRange sectorRange(const CRealRect& rect) const;
    /// Registers view (when visible and its clip rectangle's range holds the
    /// address) and then its child views, in sector address.
    void addView(const CSectorAddress& address, CSectorView* view);
    void moveView(CSectorView* view, const CRealRect& oldRect, const CRealRect& newRect) override;
    void removeView(CSectorView* view, const CRealRect& rect) override;
    void invalidateRect(const CRealRect& rect, const CSectorView* view) override;
    void markHidden(const CRealRect& rect, const CSectorView* view) override;
    /// The topmost counting view whose clip rectangle holds (x, y), or null.
    CSectorView* getViewAt(double x, double y, bool forHint) const override;

    std::int32_t columns() const { return mColumns; }
    std::int32_t rows() const { return mRows; }
    bool isResizing() const { return mIsResizing; }
    CSector* sector(const CSectorAddress& a) const;
    std::vector<CSectorAddress> dirtySectors() const;
    /// Appends the address unless it is listed already.
    void listDirty(const CSectorAddress& a);

    /// A render pass takes every dirty sector (they move to the drawing list).
    std::vector<CSectorAddress> takeDirtySectors();
    /// For the threads of a pass: takes the last dirty address (the list is
    /// a stack) whose sector exists, records it as drawn, and returns its
    /// sector once no reader holds its picture any more; null when no dirty
    /// sector is left. more tells whether others remain.
    CSector* takeNextSector(bool& more);
    /// The pass is done with its sectors.
    void finishDrawing();
    std::vector<CSectorAddress> sectorsInDrawing() const;
    /// The sectors of the drawing list merged into few rectangles for the
    /// window to repaint (CSectorMerge.cpp): from the first row holding a
    /// drawn sector and its first drawn column, a rectangle grows by a
    /// column to the right and a row down in turn while the whole new
    /// column or row is drawn; repeated until every drawn sector is in one.
    std::vector<CSectorSpan> mergeDrawnSectors() const;

protected:
    /// Makes one sector with its bitmaps; tests make it fail.
    virtual CSector* makeSector(std::int32_t column, std::int32_t row, CError*& error);

private:
    void forgetCached(CSector& s, CSectorView* view, const CRealRect& rect);

    std::vector<CSectorAddress> mInDrawing;
    bool mIsResizing = false;
    std::int32_t mColumns = 0;
    std::int32_t mRows = 0;
    mutable std::mutex mLock;
    std::vector<CSectorAddress> mDirty;
    std::vector<CSector*> mSectors;
};

} // namespace nrv
