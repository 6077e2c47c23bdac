// The sector map over a small tree of fake views: grid sizes, sector ranges,
// registration by z-index, moves, removals, invalidation, hit tests and the
// roll-back of a failed resize.
#include "UI/Render/CSectorMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using nrv::CRealRect;
using nrv::CSectorAddress;
using nrv::CSectorMap;
using nrv::CSectorRange;
using nrv::CSectorView;

// A tree node whose answers the tests set through public fields. Links are raw pointers without
// ownership: a parent must be declared before its children and outlive them.
class FakeView final : public CSectorView {
public:
    FakeView(FakeView* parent, CRealRect rect, std::int32_t z = 0) : mParent(parent), rect(rect), z(z)
    {
        // Children are appended in construction order, which the hit test for equal z-indexes
        // relies on.
        if (parent)
            parent->children.push_back(this);
    }
    std::int32_t zIndex() const override { return z; }
    bool isDecorative() const override { return decorative; }
    bool isDynamic() const override { return dynamic; }
    // A view counts as visible only if its whole chain of ancestors is visible too.
    bool isVisibleInTree() const override { return visible && (!mParent || mParent->isVisibleInTree()); }
    CRealRect clipRect() const override { return rect; }
    CSectorView* parentView() const override { return mParent; }
    bool hasHint() const override { return hint; }
    CSectorView* redirectedView() const override { return redirect; }
    std::int32_t childViewCount() const override { return std::int32_t(children.size()); }
    CSectorView* childView(std::int32_t i) const override { return children[std::size_t(i)]; }

    FakeView* mParent;
    CRealRect rect;
    std::int32_t z;
    bool decorative = false, dynamic = false, visible = true, hint = false;
    CSectorView* redirect = nullptr;
    std::vector<FakeView*> children;
};

bool listed(const CSectorMap& map, CSectorAddress a)
{
    const auto dirty = map.dirtySectors();
    return std::find(dirty.begin(), dirty.end(), a) != dirty.end();
}

bool registered(const CSectorMap& map, CSectorAddress a, const CSectorView* view)
{
    // The address must lie inside the grid, as the sector pointer is used unchecked. The search
    // covers the lists of all z-indexes, so it finds a view whatever its layer.
    for (const auto& [z, list] : map.sector(a)->zLayers)
        if (std::find(list.begin(), list.end(), view) != list.end())
            return true;
    return false;
}

TEST(SectorMap, GridSizesAddOneSectorEachWay)
{
    struct Case {
        double width, height;
        std::int32_t columns, rows;
    };
    // The count is the size divided by 256 or 128, rounded down, plus one: 640 gives 2 + 1 = 3
    // columns, 400 gives 3 + 1 = 4 rows. An exact multiple such as 512 still gains one.
    const Case cases[] = {{640, 400, 3, 4}, {512, 256, 3, 3}, {1280, 800, 6, 7}, {255.4, 127.4, 1, 1}};
    for (const Case& c : cases) {
        CSectorMap map;
        ASSERT_EQ(map.resize(nullptr, c.width, c.height), nullptr);
        EXPECT_EQ(map.columns(), c.columns) << c.width;
        EXPECT_EQ(map.rows(), c.rows) << c.height;
        // A new grid starts with all its sectors dirty.
        EXPECT_EQ(map.dirtySectors().size(), std::size_t(c.columns * c.rows));
        EXPECT_EQ(map.sector({0, 0})->picture.width(), 256);
        EXPECT_EQ(map.sector({0, 0})->background.height(), 128);
    }
}

TEST(SectorMap, RangesRoundAndClampToTheGrid)
{
    CSectorMap map;
    EXPECT_TRUE(map.sectorRange({0, 0, 10, 10}).isEmpty()) << "no grid yet";
    ASSERT_EQ(map.resize(nullptr, 640, 400), nullptr);
    struct Case {
        CRealRect rect;
        CSectorRange range;
    };
    // Ranges read first and last column, then first and last row, inclusive. A rectangle from 250
    // to 262 reaches column 1, while one ending at 256 stays in column 0. A start of 255.5 rounds
    // to 256, column 1. No width gives last before first, the empty range. Rectangles beyond the
    // grid clamp to its border sectors instead of becoming empty.
    const Case cases[] = {
        {{250, 0, 12, 10}, {0, 1, 0, 0}},     {{0, 0, 256, 128}, {0, 0, 0, 0}},
        {{10, 10, 0, 5}, {0, -1, 0, -1}},     {{10, 10, 0.000001, 5}, {0, -1, 0, -1}},
        {{255.5, 0, 1, 1}, {1, 1, 0, 0}},     {{600, 390, 5000, 5000}, {2, 2, 3, 3}},
        {{-500, -300, 20, 20}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const CSectorRange r = map.sectorRange(c.rect);
        EXPECT_TRUE(r == c.range) << c.rect.x << "," << c.rect.y << " gives " << r.firstColumn << ".." << r.lastColumn
                                  << " x " << r.firstRow << ".." << r.lastRow;
    }
}

TEST(SectorMap, ResizeReusesKeptSectorsAndRegistersTheTree)
{
    FakeView root(nullptr, {0, 0, 900, 400});
    FakeView left(&root, {10, 10, 100, 100});
    FakeView right(&root, {700, 300, 100, 50});
    FakeView hidden(&root, {10, 10, 50, 50});
    hidden.visible = false;
    CSectorMap map;
    ASSERT_EQ(map.resize(&root, 640, 400), nullptr);
    const nrv::CSector* kept = map.sector({2, 3});
    // Taking the list and finishing the drawing clears the dirty state left by the first resize,
    // so the next check sees only what the second one adds.
    map.takeDirtySectors();
    map.finishDrawing();
    // 640.2 by 399.6 still gives 3 by 4 sectors, so the resize has nothing to do.
    ASSERT_EQ(map.resize(&root, 640.2, 399.6), nullptr);
    EXPECT_TRUE(map.dirtySectors().empty()) << "same counts change nothing";
    // 900 / 256 rounds down to 3, plus one makes 4 columns. The kept sectors are listed dirty
    // along with the new ones, 4 * 4 = 16.
    ASSERT_EQ(map.resize(&root, 900, 400), nullptr);
    EXPECT_EQ(map.columns(), 4);
    EXPECT_EQ(map.sector({2, 3}), kept);
    EXPECT_EQ(map.dirtySectors().size(), 16u);
    EXPECT_TRUE(registered(map, {0, 0}, &left));
    EXPECT_FALSE(registered(map, {1, 0}, &left));
    // The right view spans x 700 to 800 across the border at 768, so it belongs to columns 2 and
    // 3; y 300 to 350 lies in row 2.
    EXPECT_TRUE(registered(map, {2, 2}, &right));
    EXPECT_TRUE(registered(map, {3, 2}, &right));
    EXPECT_FALSE(registered(map, {0, 0}, &hidden));
    // Shrinking drops the fourth column but must keep the sector objects that still fit.
    ASSERT_EQ(map.resize(&root, 640, 400), nullptr);
    EXPECT_EQ(map.columns(), 3);
    EXPECT_EQ(map.sector({2, 3}), kept);
}

// A new scale may keep the sector counts while every view moved: a refill
// keeps the grid and its sectors, registers the moved tree anew and lists
// every sector dirty.
TEST(SectorMap, ARefillKeepsTheGridAndRegistersTheMovedTree)
{
    FakeView root(nullptr, {0, 0, 600, 300});
    FakeView knob(&root, {10, 10, 100, 100});
    CSectorMap map;
    ASSERT_EQ(map.resize(&root, 600, 300), nullptr);
    const nrv::CSector* kept = map.sector({2, 2});
    map.takeDirtySectors();
    map.finishDrawing();
    // Position 520, 260 falls in sector (2, 2), since 520 / 256 and 260 / 128 both round down to
    // 2.
    knob.rect = {520, 260, 40, 30};
    // 700 by 350 again gives 3 by 3, so resize returns early and the knob's new place stays
    // unregistered until refill.
    ASSERT_EQ(map.resize(&root, 700, 350), nullptr);
    ASSERT_TRUE(map.dirtySectors().empty()) << "same counts change nothing";
    map.refill(&root);
    EXPECT_EQ(map.columns(), 3);
    EXPECT_EQ(map.rows(), 3);
    EXPECT_EQ(map.sector({2, 2}), kept);
    EXPECT_EQ(map.dirtySectors().size(), 9u);
    EXPECT_FALSE(map.sector({2, 2})->isDrawn);
    EXPECT_TRUE(registered(map, {2, 2}, &knob));
    EXPECT_FALSE(registered(map, {0, 0}, &knob)) << "the old place still holds the moved view";
}

TEST(SectorMap, HitTestsTakeTheHighestLayerAndTheLastAdded)
{
    FakeView root(nullptr, {0, 0, 640, 400});
    FakeView low(&root, {10, 10, 100, 100}, 1);
    FakeView high(&root, {50, 50, 100, 100}, 2);
    FakeView first(&root, {300, 10, 40, 40}, 1);
    FakeView second(&root, {300, 10, 40, 40}, 1);
    FakeView decoration(&root, {400, 10, 40, 40}, 5);
    decoration.decorative = true;
    CSectorMap map;
    ASSERT_EQ(map.resize(&root, 640, 400), nullptr);
    // Point (60, 60) lies in both views, and z-index 2 beats 1. At (310, 20) both candidates share
    // layer 1, so the later one wins.
    EXPECT_EQ(map.getViewAt(60, 60, false), &high);
    EXPECT_EQ(map.getViewAt(20, 20, false), &low);
    EXPECT_EQ(map.getViewAt(310, 20, false), &second);
    EXPECT_EQ(map.getViewAt(150, 60, false), &root) << "right edge is outside";
    EXPECT_EQ(map.getViewAt(410, 20, false), &root) << "decorative without a hint";
    // The point is rounded first: -0.4 becomes 0 and finds a sector, but the root's rectangle
    // starts at 0. -0.6 becomes -1, outside the grid.
    EXPECT_EQ(map.getViewAt(-0.4, 5, false), nullptr) << "inside the grid but left of the root";
    EXPECT_EQ(map.getViewAt(-0.6, 5, false), nullptr);
    EXPECT_EQ(map.getViewAt(5000, 5, false), nullptr);
    // Hints: a decorative view with one answers hint lookups only; a view
    // without one hands over to its nearest ancestor with one.
    decoration.hint = true;
    EXPECT_EQ(map.getViewAt(410, 20, true), &decoration);
    EXPECT_EQ(map.getViewAt(410, 20, false), &root);
    root.hint = true;
    // The topmost view here has no hint, so the lookup climbs to its parent, the root.
    EXPECT_EQ(map.getViewAt(60, 60, true), &root);
    // The redirect applies after the hit: the high view is still the one found, but its target is
    // returned.
    high.redirect = &low;
    EXPECT_EQ(map.getViewAt(60, 60, false), &low);
}

TEST(SectorMap, MovesInsideTheSameSectorsOnlyListThemDirty)
{
    FakeView root(nullptr, {0, 0, 640, 400});
    FakeView view(&root, {10, 10, 20, 20});
    CSectorMap map;
    ASSERT_EQ(map.resize(&root, 640, 400), nullptr);
    map.takeDirtySectors();
    map.finishDrawing();
    // The view already holds its new rectangle when the map is told, so the old one has to be
    // passed along.
    view.rect = {40, 40, 20, 20};
    map.moveView(&view, {10, 10, 20, 20}, view.rect);
    EXPECT_EQ(map.dirtySectors().size(), 1u);
    EXPECT_TRUE(registered(map, {0, 0}, &view));
    // The dirty rectangle starts at the old x of 10, not the new 40, so the place the view left is
    // repainted.
    EXPECT_DOUBLE_EQ(map.sector({0, 0})->dirtyRect.x, 10);
    // Across into sector (1, 0): registered there, dropped from (0, 0) with
    // the old rectangle dirty, or the cache emptied for a static cached view.
    map.sector({0, 0})->cachedViews.push_back(&view);
    const CRealRect old = view.rect;
    view.rect = {300, 40, 20, 20};
    map.moveView(&view, old, view.rect);
    EXPECT_TRUE(registered(map, {1, 0}, &view));
    EXPECT_FALSE(registered(map, {0, 0}, &view));
    EXPECT_TRUE(map.sector({0, 0})->cachedViews.empty());
    EXPECT_TRUE(listed(map, {0, 0}));
    EXPECT_FALSE(listed(map, {1, 0})) << "the new sectors are listed by the repaint that follows";
}

TEST(SectorMap, InvalidatingTwiceListsOnceAndUnitesRectangles)
{
    CSectorMap map;
    ASSERT_EQ(map.resize(nullptr, 640, 400), nullptr);
    map.takeDirtySectors();
    map.finishDrawing();
    map.invalidateRect({10, 10, 5, 5}, nullptr);
    map.invalidateRect({100, 50, 10, 20}, nullptr);
    // A rectangle without width is ignored.
    map.invalidateRect({100, 50, 0, 20}, nullptr);
    ASSERT_EQ(map.dirtySectors().size(), 1u);
    const CRealRect d = map.sector({0, 0})->dirtyRect;
    EXPECT_DOUBLE_EQ(d.x, 10);
    EXPECT_DOUBLE_EQ(d.y, 10);
    // The union runs from (10, 10) to (110, 70): 100 + 10 - 10 = 100 wide and 50 + 20 - 10 = 60
    // high.
    EXPECT_DOUBLE_EQ(d.width, 100);
    EXPECT_DOUBLE_EQ(d.height, 60);
}

TEST(SectorMap, RemovalAndHidingEmptyTheCacheOfStaticViews)
{
    FakeView root(nullptr, {0, 0, 640, 400});
    FakeView still(&root, {10, 10, 20, 20});
    FakeView moving(&root, {10, 10, 20, 20});
    moving.dynamic = true;
    CSectorMap map;
    ASSERT_EQ(map.resize(&root, 640, 400), nullptr);
    // The reference stays valid through the calls below because none of them resizes the grid.
    nrv::CSector& s = *map.sector({0, 0});
    s.cachedViews = {&still};
    map.markHidden(still.rect, &still);
    EXPECT_TRUE(s.cachedViews.empty());
    // After a first resize the sector is listed dirty while its rectangle is still empty, so
    // anything in it here would come from markHidden.
    EXPECT_TRUE(s.dirtyRect.isEmpty()) << "hiding keeps the dirty rectangle";
    s.cachedViews = {&still, &moving};
    map.removeView(&moving, moving.rect);
    EXPECT_EQ(s.cachedViews.size(), 2u) << "a dynamic view never empties the cache";
    EXPECT_FALSE(s.dirtyRect.isEmpty());
    EXPECT_FALSE(registered(map, {0, 0}, &moving));
    EXPECT_TRUE(s.hasLayer(0)) << "empty entries stay";
}

TEST(SectorMap, ARenderPassTakesTheDirtyListUnderTheLock)
{
    CSectorMap map;
    ASSERT_EQ(map.resize(nullptr, 300, 100), nullptr);
    const auto taken = map.takeDirtySectors();
    // 300 by 100 gives 2 columns and 1 row. Taken sectors move to the drawing list and stay there
    // until finishDrawing.
    EXPECT_EQ(taken.size(), 2u);
    EXPECT_TRUE(map.dirtySectors().empty());
    EXPECT_EQ(map.sectorsInDrawing().size(), 2u);
    map.finishDrawing();
    EXPECT_TRUE(map.sectorsInDrawing().empty());
}

class FailingMap final : public CSectorMap {
public:
    // Well above the 42 sectors of the largest grid built here, so nothing fails until a test
    // lowers it.
    int failAfter = 1000;

protected:
    nrv::CSector* makeSector(std::int32_t column, std::int32_t row, nrv::CError*& error) override
    {
        // The check comes before the decrement takes effect: with 2, two sectors succeed and the
        // third call fails.
        if (failAfter-- <= 0) {
            error = nrv::addError(nullptr, "libnrv/Sources/UI/CSector", 1, nrv::sharedEmptyString(),
                                  "@test_failure Sector failed.");
            return nullptr;
        }
        return CSectorMap::makeSector(column, row, error);
    }
};

TEST(SectorMap, AFailedResizeRollsBackToTheOldGrid)
{
    FakeView root(nullptr, {0, 0, 640, 400});
    FakeView view(&root, {10, 10, 20, 20});
    FailingMap map;
    ASSERT_EQ(map.resize(&root, 640, 400), nullptr);
    const nrv::CSector* kept = map.sector({1, 1});
    map.takeDirtySectors();
    map.finishDrawing();
    // Growing from 3 by 4 to 6 by 7 needs 30 new sectors, so the third call fails with part of the
    // new grid already made.
    map.failAfter = 2;
    nrv::CError* error = map.resize(&root, 1280, 800);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->count(), 3u) << "message, the sector's and the map's locations";
    // The caller owns the returned error and has to release it.
    nrv::discardError(error);
    EXPECT_FALSE(map.isResizing());
    EXPECT_EQ(map.columns(), 3);
    EXPECT_EQ(map.rows(), 4);
    EXPECT_EQ(map.sector({1, 1}), kept);
    // The list was emptied before the failure, so these 12 entries show that the roll-back marks
    // the whole old grid for repaint.
    EXPECT_EQ(map.dirtySectors().size(), 12u);
    EXPECT_TRUE(registered(map, {0, 0}, &view));
    map.failAfter = 1000;
    // The same resize now succeeds, so the failure left no state behind that blocks a later
    // attempt.
    EXPECT_EQ(map.resize(&root, 1280, 800), nullptr);
    EXPECT_EQ(map.columns(), 6);
}

} // namespace
