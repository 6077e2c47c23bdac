/*
 * Cuts a window into a row-major grid of sectors and tracks which views touch each one and which
 * must be drawn again. A change of grid or scale rebuilds the registrations through refill; later
 * view changes arrive as rectangles, which sectorRange turns into the addresses to mark and list.
 * A pass takes addresses from the dirty list, which moves them to the drawing list until
 * finishDrawing empties it. The map owns its sectors but not the views they point to, so a view
 * has to be removed before it is destroyed.
 */
#include "UI/Render/CSectorMap.h"

#include <algorithm>
#include <cmath>

namespace nrv {
namespace {

constexpr const char* kSourcePath = "libnrv/Sources/UI/CSectorMap";

// Half away from zero; beyond the int32 range every value saturates, so a
// huge rectangle lands on the last column instead of wrapping.
std::int64_t roundAway(double v)
{
    // Only NaN differs from itself; converting it to an integer would be undefined.
    if (!(v == v))
        return 0;
    const double r = std::round(v);
    if (r > 2e9)
        return std::int64_t(2e9);
    if (r < -2e9)
        return std::int64_t(-2e9);
    return std::int64_t(r);
}

} // namespace

CSectorMap::~CSectorMap()
{
    for (CSector* s : mSectors)
        delete s;
}

CSector* CSectorMap::makeSector(std::int32_t column, std::int32_t row, CError*& error)
{
    auto* s = new CSector(column, row);
    if (CError* failed = s->init()) {
        delete s;
        error = failed;
        return nullptr;
    }
    return s;
}

CSector* CSectorMap::sector(const CSectorAddress& a) const
{
    if (a.column < 0 || a.row < 0 || a.column >= mColumns || a.row >= mRows)
        return nullptr;
    return mSectors[std::size_t(a.column + a.row * mColumns)];
}

void CSectorMap::listDirty(const CSectorAddress& a)
{
    // The user-interface thread lists, a render pass takes: both under the lock.
    std::lock_guard<std::mutex> guard(mLock);
    // Duplicates are kept out so that one listing cannot hand the same sector to two threads of a
    // pass.
    if (std::find(mDirty.begin(), mDirty.end(), a) == mDirty.end())
        mDirty.push_back(a);
}

CError* CSectorMap::resize(CSectorView* root, double width, double height)
{
    // The extra sector is there even at exact multiples: a width of 255 gives 255 / 256 + 1 = 1
    // column, 256 gives 2.
    const std::int64_t c = roundAway(width) / CSector::kWidth + 1, r = roundAway(height) / CSector::kHeight + 1;
    // Negative sizes give the one-sector grid; absurd ones are refused before
    // anything is allocated.
    const std::int32_t columns = std::int32_t(std::max<std::int64_t>(c, 1));
    const std::int32_t rows = std::int32_t(std::max<std::int64_t>(r, 1));
    if (columns == mColumns && rows == mRows)
        return nullptr;
    // The product is formed in 64 bits because two counts in the millions would overflow 32.
    if (std::int64_t(columns) * rows > 4096)
        return NRV_NEW_ERROR("@nrvstr_CSectorMap_resize_TooLarge A window of %1 x %2 sectors is too large.",
                             CTextString::fromInteger(columns, 0, 10), CTextString::fromInteger(rows, 0, 10));
    mIsResizing = true;
    // Slots start null, so after a failed makeSector the clean-up can delete every new position,
    // including those never reached.
    std::vector<CSector*> fresh(std::size_t(columns) * std::size_t(rows), nullptr);
    std::vector<bool> reused(mSectors.size(), false);
    CError* error = nullptr;
    for (std::int32_t row = 0; row < rows && !error; ++row)
        for (std::int32_t column = 0; column < columns && !error; ++column) {
            CSector*& slot = fresh[std::size_t(column + row * columns)];
            if (column < mColumns && row < mRows) {
                // The same address has another index once the column count changes: (1, 2) is 7 in
                // a grid 3 wide and 11 in one 5 wide.
                const std::size_t old = std::size_t(column + row * mColumns);
                slot = mSectors[old];
                reused[old] = true;
            } else {
                slot = makeSector(column, row, error);
            }
        }
    if (error) {
        // Back to the old grid: only the sectors made here go; the old ones
        // were not touched yet.
        for (std::int32_t row = 0; row < rows; ++row)
            for (std::int32_t column = 0; column < columns; ++column)
                if (!(column < mColumns && row < mRows))
                    delete fresh[std::size_t(column + row * columns)];
        for (std::int32_t row = 0; row < mRows; ++row)
            for (std::int32_t column = 0; column < mColumns; ++column) {
                mSectors[std::size_t(column + row * mColumns)]->isWhollyDirty = true;
                listDirty({column, row});
            }
        mIsResizing = false;
        return NRV_PASS_ERROR(error);
    }
    // Old sectors are deleted only once every new one exists, so a failure above can still fall
    // back to the old grid.
    for (std::size_t i = 0; i < mSectors.size(); ++i)
        if (!reused[i])
            delete mSectors[i];
    mSectors = std::move(fresh);
    mColumns = columns;
    mRows = rows;
    // Clears the contents of reused sectors too, and resets mIsResizing when it ends.
    refill(root);
    return nullptr;
}

void CSectorMap::refill(CSectorView* root)
{
    mIsResizing = true;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Addresses listed for the previous grid may lie outside this one; all valid ones are
        // listed again below.
        mDirty.clear();
    }
    for (std::int32_t row = 0; row < mRows; ++row)
        for (std::int32_t column = 0; column < mColumns; ++column) {
            CSector& s = *mSectors[std::size_t(column + row * mColumns)];
            s.isDrawn = false;
            s.isWhollyDirty = true;
            s.cachedViews.clear();
            s.zLayers.clear();
            if (root)
                addView({column, row}, root);
            listDirty({column, row});
        }
    mIsResizing = false;
}

CSectorRange CSectorMap::sectorRange(const CRealRect& rect) const
{
    CSectorRange range;
    if (rect.isEmpty() || mColumns == 0 || mRows == 0)
        return range;
    // Clamps to the grid, so a non-empty rectangle wholly outside the window still yields the
    // nearest edge sectors: x = -300 with width 100 gives column 0. Callers rely on this to
    // dereference sector() without a null check.
    auto clampTo = [](std::int64_t v, std::int32_t size, std::int32_t last) {
        const std::int64_t cell = (v < 0 ? 0 : v) / size;
        return std::int32_t(cell > last ? last : cell);
    };
    range.firstColumn = clampTo(roundAway(rect.x), CSector::kWidth, mColumns - 1);
    // The last covered pixel decides: x = 0 with width 256 ends at pixel 255, column 0; without
    // the -1 it would also claim column 1.
    range.lastColumn = clampTo(roundAway(rect.x + rect.width - 1), CSector::kWidth, mColumns - 1);
    range.firstRow = clampTo(roundAway(rect.y), CSector::kHeight, mRows - 1);
    range.lastRow = clampTo(roundAway(rect.y + rect.height - 1), CSector::kHeight, mRows - 1);
    return range;
}

void CSectorMap::addView(const CSectorAddress& address, CSectorView* view)
{
    CSector* s = sector(address);
    if (!s || !view)
        return;
    if (view->isVisibleInTree() && sectorRange(view->clipRect()).holds(address))
        s->addToLayer(view);
    // Children are visited even when the view itself was not registered, since each is tested by
    // its own clip rectangle. They follow their parent in a shared z-index list, which puts them
    // above it in getViewAt.
    for (std::int32_t i = 0; i < view->childViewCount(); ++i) {
        CSectorView* child = view->childView(i);
        if (child && child->parentView())
            addView(address, child);
    }
}

void CSectorMap::forgetCached(CSector& s, CSectorView* view, const CRealRect& rect)
{
    // The background holds the static views together, so one cannot be taken out alone: the whole
    // cache is dropped and the sector fully redrawn. A dynamic or uncached view costs only its
    // rectangle.
    if (!view->isDynamic() && s.isCached(view)) {
        s.cachedViews.clear();
        s.isWhollyDirty = true;
    } else {
        s.uniteDirty(rect);
    }
}

void CSectorMap::moveView(CSectorView* view, const CRealRect& oldRect, const CRealRect& newRect)
{
    const CSectorRange oldRange = sectorRange(oldRect), newRange = sectorRange(newRect);
    for (std::int32_t c = oldRange.firstColumn; c <= oldRange.lastColumn; ++c)
        for (std::int32_t r = oldRange.firstRow; r <= oldRange.lastRow; ++r) {
            sector({c, r})->uniteDirty(oldRect);
            listDirty({c, r});
        }
    // Within the same sectors the registrations already fit, so only the dirty marking above was
    // needed.
    if (oldRange == newRange)
        return;
    // Sectors in both ranges are left alone, which keeps the view's place in their lists. Moving
    // from columns 0..1 to 1..2 adds it to column 2 and removes it from column 0.
    for (std::int32_t c = newRange.firstColumn; c <= newRange.lastColumn; ++c)
        for (std::int32_t r = newRange.firstRow; r <= newRange.lastRow; ++r)
            if (!oldRange.holds({c, r}))
                sector({c, r})->addToLayer(view);
    for (std::int32_t c = oldRange.firstColumn; c <= oldRange.lastColumn; ++c)
        for (std::int32_t r = oldRange.firstRow; r <= oldRange.lastRow; ++r) {
            CSector& s = *sector({c, r});
            if (newRange.holds({c, r}) || !s.hasLayer(view->zIndex()))
                continue;
            forgetCached(s, view, oldRect);
            listDirty({c, r});
            s.removeFromLayer(view);
        }
}

void CSectorMap::removeView(CSectorView* view, const CRealRect& rect)
{
    // rect must cover the sectors where the view was registered; any sector outside its range
    // keeps the pointer.
    const CSectorRange range = sectorRange(rect);
    for (std::int32_t c = range.firstColumn; c <= range.lastColumn; ++c)
        for (std::int32_t r = range.firstRow; r <= range.lastRow; ++r) {
            CSector& s = *sector({c, r});
            if (!s.hasLayer(view->zIndex()))
                continue;
            forgetCached(s, view, rect);
            listDirty({c, r});
            s.removeFromLayer(view);
        }
}

void CSectorMap::invalidateRect(const CRealRect& rect, const CSectorView* view)
{
    const CSectorRange range = sectorRange(rect);
    for (std::int32_t c = range.firstColumn; c <= range.lastColumn; ++c)
        for (std::int32_t r = range.firstRow; r <= range.lastRow; ++r) {
            CSector& s = *sector({c, r});
            // A cached static view has changed, so the cached background no longer matches; for a
            // dynamic view it stays valid.
            if (view && !view->isDynamic() && s.isCached(view))
                s.cachedViews.clear();
            s.uniteDirty(rect);
            listDirty({c, r});
        }
}

void CSectorMap::markHidden(const CRealRect& rect, const CSectorView* view)
{
    const CSectorRange range = sectorRange(rect);
    for (std::int32_t c = range.firstColumn; c <= range.lastColumn; ++c)
        for (std::int32_t r = range.firstRow; r <= range.lastRow; ++r) {
            CSector& s = *sector({c, r});
            if (s.isCached(view))
                s.cachedViews.clear();
            s.isWhollyDirty = true;
            listDirty({c, r});
        }
}

CSectorView* CSectorMap::getViewAt(double x, double y, bool forHint) const
{
    const std::int64_t px = roundAway(x), py = roundAway(y);
    if (px < 0 || py < 0)
        return nullptr;
    const CSector* s = sector({std::int32_t(px / CSector::kWidth), std::int32_t(py / CSector::kHeight)});
    if (!s || px / CSector::kWidth >= mColumns || py / CSector::kHeight >= mRows)
        return nullptr;
    // Both loops run backwards: the highest z-index first and, within one, the view added last, so
    // the first match is the topmost.
    for (auto layer = s->zLayers.rbegin(); layer != s->zLayers.rend(); ++layer)
        for (auto it = layer->second.rbegin(); it != layer->second.rend(); ++it) {
            CSectorView* view = *it;
            if (!view->isVisibleInTree())
                continue;
            if (view->isDecorative() && !(forHint && view->hasHint()))
                continue;
            const CRealRect r = view->clipRect();
            // Right and bottom edges are exclusive: of two views meeting at x = 100, only the one
            // starting there is hit.
            if (!(x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height))
                continue;
            CSectorView* answer = view;
            // A hint may come from an ancestor, so the nearest one having a hint answers. If there
            // is none, the search goes on with the views beneath.
            if (forHint) {
                answer = nullptr;
                for (CSectorView* v = view; v; v = v->parentView())
                    if (v->hasHint()) {
                        answer = v;
                        break;
                    }
                if (!answer)
                    continue;
            }
            if (CSectorView* redirected = answer->redirectedView())
                return redirected;
            return answer;
        }
    return nullptr;
}

std::vector<CSectorAddress> CSectorMap::takeDirtySectors()
{
    std::lock_guard<std::mutex> guard(mLock);
    std::vector<CSectorAddress> taken;
    taken.swap(mDirty);
    // Appended, not assigned: the drawing list gathers what every take adds until finishDrawing.
    mInDrawing.insert(mInDrawing.end(), taken.begin(), taken.end());
    return taken;
}

CSector* CSectorMap::takeNextSector(bool& more)
{
    CSector* taken = nullptr;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // An address the grid no longer holds is dropped and the next one tried, so null means the
        // list ran empty.
        while (!taken && !mDirty.empty()) {
            const CSectorAddress a = mDirty.back();
            mDirty.pop_back();
            if ((taken = sector(a)))
                mInDrawing.push_back(a);
        }
        // Read under the same lock as the take; other threads may empty the list right afterwards,
        // so a caller must still expect null.
        more = !mDirty.empty();
    }
    // Outside the lock: the other threads go on taking sectors meanwhile.
    if (taken)
        taken->waitUntilRead();
    return taken;
}

void CSectorMap::finishDrawing()
{
    std::lock_guard<std::mutex> guard(mLock);
    mInDrawing.clear();
}

std::vector<CSectorAddress> CSectorMap::dirtySectors() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mDirty;
}

std::vector<CSectorAddress> CSectorMap::sectorsInDrawing() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mInDrawing;
}

} // namespace nrv
