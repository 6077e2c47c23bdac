// Clip areas: snapping on the 1/128 grid, intersection, the per-sector cells
// and the sector lookups, with 16-bit values clamped at the range's ends.
#include "UI/Render/CViewClipArea.h"

#include <gtest/gtest.h>

namespace {

using nrv::CPixelRect;
using nrv::CSectorRect;
using nrv::CViewClipArea;

TEST(ViewClipArea, CoordinatesSnapOnTheFineGridFirst)
{
    struct Case {
        double v;
        std::int16_t pixel;
    };
    // 2.4999999999 goes to 320/128 = 2.5 first and then up to 3, while 2.49 goes to 319/128 and
    // down to 2. Halves round away from zero, on both signs.
    const Case cases[] = {{2.4999999999, 3}, {2.49, 2},     {-0.5, -1},      {0.5, 1},
                          {-0.4, 0},         {1e12, 32767}, {-1e12, -32768}, {40000.2, 32767}};
    for (const Case& c : cases)
        EXPECT_EQ(nrv::snapCoordinate(c.v), c.pixel) << c.v;
    // The edges are snapped, not the width: 10.4 becomes 10 and 30.6 becomes 31, so the width is
    // 21 although 20.2 alone would round to 20.
    const CPixelRect r = nrv::snapToPixels({10.4, 0, 20.2, 5});
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.width, 21);
    EXPECT_EQ(r.height, 5);
    // Neighbours sharing an edge in reals share it in pixels.
    const CPixelRect a = nrv::snapToPixels({0.3, 0, 10.35, 1}), b = nrv::snapToPixels({10.65, 0, 7, 1});
    EXPECT_EQ(a.x + a.width, b.x);
    // A width beyond 16 bits clamps instead of wrapping to a negative one.
    EXPECT_EQ(nrv::snapToPixels({-30000, 0, 60000, 1}).width, 32767);
}

TEST(ViewClipArea, IntersectionKeepsAnEdgeWithoutOverlap)
{
    struct Case {
        CPixelRect a, b, result;
    };
    // The start is the larger of the two on each axis, and the size drops to 0 without overlap:
    // 10..15 against 50..60 gives 50 with width 0. An empty first rectangle keeps its place and
    // height, but an empty second one gives all zeros. The last case ends at 32767, the top of the
    // range.
    const Case cases[] = {
        {{10, 10, 20, 20}, {15, 0, 100, 18}, {15, 10, 15, 8}},
        {{10, 10, 0, 20}, {0, 0, 100, 100}, {10, 10, 0, 20}},
        {{10, 10, 5, 5}, {0, 0, 0, 100}, {0, 0, 0, 0}},
        {{10, 10, 5, 5}, {50, 50, 10, 10}, {50, 50, 0, 0}},
        {{32000, 0, 700, 5}, {32000, 0, 767, 5}, {32000, 0, 700, 5}},
    };
    for (const Case& c : cases) {
        CPixelRect r = c.a;
        r.intersect(c.b);
        EXPECT_EQ(r.x, c.result.x);
        EXPECT_EQ(r.y, c.result.y);
        EXPECT_EQ(r.width, c.result.width);
        EXPECT_EQ(r.height, c.result.height);
    }
}

TEST(ViewClipArea, CellsFollowTheSectorsAndEndOnAnEmptyOne)
{
    CViewClipArea root;
    root.setRect({0, 0, 1000, 500});
    CViewClipArea area(&root);
    area.setRect({300, 10, 212, 50});
    // 300 / 256 is column 1, and the area starts 300 - 256 = 44 pixels into it. It ends at 512,
    // exactly on a sector edge, so column 2 is counted as well, with an empty cell. Cells are
    // asked for by map column, not by position within the area.
    EXPECT_EQ(area.firstColumn(), 1);
    EXPECT_EQ(area.columns(), 2);
    EXPECT_EQ(area.rows(), 1);
    EXPECT_EQ(area.cell(1, 0).x, 44);
    EXPECT_EQ(area.cell(1, 0).width, 212);
    EXPECT_TRUE(area.cell(2, 0).isEmpty());
    CSectorRect out;
    EXPECT_TRUE(area.getSectorRect(1, 0, {0, 0, 256, 128}, out));
    EXPECT_EQ(out.x, 44);
    EXPECT_EQ(out.width, 212);
    // False for an empty cell, for a column before the first one and for an empty clip.
    EXPECT_FALSE(area.getSectorRect(2, 0, {0, 0, 256, 128}, out));
    EXPECT_FALSE(area.getSectorRect(0, 0, {0, 0, 256, 128}, out));
    EXPECT_FALSE(area.getSectorRect(1, 0, {0, 0, 0, 128}, out));
    // A clip that only touches the cell's edge: true with width 0.
    ASSERT_TRUE(area.getSectorRect(1, 0, {0, 0, 44, 128}, out));
    EXPECT_EQ(out.width, 0);
}

TEST(ViewClipArea, AreasOutsideTheirParentDrawNothing)
{
    CViewClipArea root;
    CViewClipArea area(&root);
    // The rectangle is cut against the parent as it stands at this moment, so the order of the
    // calls matters. The same values give one column further down, once area 0 reaches from -20 to
    // 80.
    area.setRect({10, 10, 20, 20});
    EXPECT_EQ(area.columns(), 0) << "area 0 still empty";
    root.setRect({-20, -10, 100, 60});
    EXPECT_EQ(root.clipped().x, -20) << "area 0 keeps negative coordinates";
    EXPECT_EQ(root.firstColumn(), 0);
    EXPECT_EQ(root.cell(0, 0).x, 0) << "its cells are cut at 0";
    area.setRect({200, 10, 20, 20});
    EXPECT_EQ(area.columns(), 0);
    area.refresh();
    area.setRect({10, 10, 20, 20});
    EXPECT_EQ(area.columns(), 1);
    CSectorRect out;
    EXPECT_TRUE(area.getSectorRect(0, 0, {0, 0, 256, 128}, out));
    EXPECT_EQ(out.x, 10);
    EXPECT_EQ(out.height, 20);
}

TEST(ViewClipArea, AnAreaAtTheEndOfTheRangeStaysInIt)
{
    CViewClipArea root;
    root.setRect(nrv::snapToPixels({32000, 32000, 5000, 5000}));
    // The far edge at 37000 clamps to 32767, which leaves 32767 - 32000 = 767. Columns 125 to 127
    // are touched; the last one begins at 32512 and so is 255 wide, not 256.
    EXPECT_EQ(root.clipped().width, 767);
    EXPECT_EQ(root.firstColumn(), 125);
    EXPECT_EQ(root.columns(), 3);
    CSectorRect out;
    EXPECT_TRUE(root.getSectorRect(127, 255, {0, 0, 256, 128}, out));
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.width, 255);
}

} // namespace
