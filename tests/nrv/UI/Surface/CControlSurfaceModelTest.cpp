// The surface model without parameters: coordinates, point records, the
// drawing order, hit testing, hover and the selection rules, on surfaces
// whose drawn points are laid out by hand.
#include "UI/Params/CUIParam.h"
#include "UI/Surface/CControlSurface.h"
#include "UI/Surface/CControlSurfaceSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using nrv::CControlSurface;
using Ref = nrv::CControlSurfaceStructs::CPointRef;
using Graph = nrv::CControlSurfaceStructs::CGraphPoint;

namespace {

// Exercises the surface model by writing its fields directly, calling one method and reading back
// what changed. The constructor makes the layers and their point records and then switches to a
// selection, which has to happen before sel() dereferences it. The draw() helper takes the place
// of a layout by appending to graphPoints, so the order of its calls is the drawing order that hit
// tests and neighbour steps go by. Calls that can fail return a pointer, and null means success.
struct Surface {
    Surface(int layers = 1, int points = 4)
    {
        for (int l = 0; l < layers; ++l) {
            s->addLayer(nrv::CTextString(("layer" + std::to_string(l)).c_str()));
            s->layerAt(l)->pointCount = points;
            s->layerAt(l)->isEditable = true;
            // Asking for the last point creates all the records up to it, so a layer of 4 points
            // has 4 records from the start.
            s->getPoint(l, points - 1);
        }
        EXPECT_EQ(s->switchSelection(), nullptr);
    }
    /// A drawn point at (x, y) with a square hit rectangle of half side r.
    void draw(Ref ref, double x, double y, double r = 10)
    {
        Graph g;
        g.x = x, g.y = y, g.ref = ref;
        // The right edge is not part of the rectangle: a point at x 100 with r 10 is hit from 90
        // up to, but not at, 110.
        g.hitRect = {x - r, y - r, 2 * r, 2 * r};
        s->graphPoints.push_back(g);
    }
    nrv::CControlSurfaceSelection& sel() { return *s->getSelection(); }
    std::unique_ptr<CControlSurface> s{new CControlSurface};
};

} // namespace

TEST(ControlSurfaceCoordinates, PositionsAndValuesMapBothWays)
{
    struct Case {
        const char* what;
        double p, lo, hi;
        bool isLog;
        double power, value;
    };
    // The power acts on the position as an exponent of 1 / power before the range is applied. With
    // power 2, 0.25 becomes 0.5 and so 5 of 0 … 10; with power 0.5, 0.5 becomes 0.25 and so 25 of
    // 0 … 100. A log range then interpolates by ratio: 0.25 with power 2 gives 10 * 100^0.5 = 100.
    const Case cases[] = {
        {"linear low end", 0.0, -12, 12, false, 1, -12},
        {"linear middle", 0.5, -12, 12, false, 1, 0},
        {"linear top", 1.0, -12, 12, false, 1, 12},
        {"log low end", 0.0, 20, 20000, true, 1, 20},
        {"log middle is the geometric mean", 0.5, 20, 20000, true, 1, std::sqrt(20.0 * 20000.0)},
        {"log top", 1.0, 20, 20000, true, 1, 20000},
        {"power 2 takes the root of the position", 0.25, 0, 10, false, 2, 5},
        {"power 0.5 squares the position", 0.5, 0, 100, false, 0.5, 25},
        {"log and power together", 0.25, 10, 1000, true, 2, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double v = CControlSurface::positionToValue(c.p, c.lo, c.hi, c.isLog, c.power);
        // The tolerance grows with the value but does not drop below 1e-9, which matters for the
        // expected 0; at 20000 it is 0.00002.
        EXPECT_NEAR(v, c.value, 1e-9 * std::max(1.0, std::fabs(c.value)));
        // Feeds back the computed v rather than the table's value, so this is a true round trip.
        EXPECT_NEAR(CControlSurface::valueToPosition(v, c.lo, c.hi, c.isLog, c.power), c.p, 1e-12);
    }
}

TEST(ControlSurfaceCoordinates, DegenerateRanges)
{
    struct Case {
        const char* what;
        bool toValue;
        double in, lo, hi;
        bool isLog;
        double power, expected;
    };
    // None of these inputs may give NaN or infinity. Log ranges with an end at or below 0 fall
    // back to lo or to position 0, and a power that is not positive and finite counts as 1. Below
    // lo the position is held at 0, since squaring -0.5 would give a false 0.25; above hi it is
    // not held, and (20 / 10)^2 = 4.
    const Case cases[] = {
        {"log with lo 0 gives lo at p 0", true, 0.0, 0, 100, true, 1, 0},
        {"log with lo 0 gives lo at p 0.7", true, 0.7, 0, 100, true, 1, 0},
        {"log with hi 0 gives lo", true, 0.3, 5, 0, true, 1, 5},
        {"position of log with hi 0 is 0", false, 7, 5, 0, true, 1, 0},
        {"position of log with lo negative is 0", false, 7, -5, 10, true, 1, 0},
        {"position of an empty linear range is 0", false, 3, 4, 4, false, 1, 0},
        {"power 2 below lo is 0, not a square", false, -5, 0, 10, false, 2, 0},
        {"power 2 above hi goes past 1", false, 20, 0, 10, false, 2, 4},
        {"power 0 (no scale-power) maps linearly", true, 0.25, 0, 100, false, 0, 25},
        {"position with power 0 is linear", false, 25, 0, 100, false, 0, 0.25},
        {"a negative power maps linearly", true, 0.25, 0, 100, false, -2, 25},
        {"an infinite power maps linearly", false, 25, 0, 100, false, HUGE_VAL, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The input is a position in one direction and a value in the other.
        const double r = c.toValue ? CControlSurface::positionToValue(c.in, c.lo, c.hi, c.isLog, c.power)
                                   : CControlSurface::valueToPosition(c.in, c.lo, c.hi, c.isLog, c.power);
        EXPECT_DOUBLE_EQ(r, c.expected);
    }
}

TEST(ControlSurfaceCoordinates, PixelsRoundTripExactlyOnDyadicPlots)
{
    Surface t;
    t.s->setPlotRect(16, 8, 257, 128);
    // Across the drawn width (width - 1) and back through the full width
    // are not inverses on purpose; each direction is exact on its own.
    for (double x : {0.0, 0.25, 0.5, 1.0}) {
        // Position 0.25 goes to 16 + 256 * 0.25 = 80, so that position 1 falls on the last pixel,
        // 272.
        EXPECT_EQ(t.s->surfaceToPixelX(x), 16 + 256 * x);
        // Fed with pixels made from the full width: 0.25 is 16 + 64.25 = 80.25 here, not 80. These
        // fractions are exact in binary, which is why plain equality can be used.
        EXPECT_EQ(t.s->pixelToSurfaceX(16 + 257 * x), x);
    }
    for (double y : {0.0, 0.125, 0.5, 1.0}) {
        // The y axis is turned over, with position 1 at the plot's top: 0.125 gives 8 + 0.875 *
        // 128 = 120. Both directions use the full height, so y does round trip.
        EXPECT_EQ(t.s->surfaceToPixelY(y), 8 + (1 - y) * 128);
        EXPECT_EQ(t.s->pixelToSurfaceY(t.s->surfaceToPixelY(y)), y);
    }
    // Zero and negative sizes are raised to a tiny positive one, which keeps a division by the
    // plot's size defined.
    t.s->setPlotRect(0, 0, 0, -3);
    EXPECT_EQ(t.s->plotWidth, 0.001);
    EXPECT_EQ(t.s->plotHeight, 0.001);
}

TEST(ControlSurfaceCoordinates, LayersWithoutRangeMapOneToOne)
{
    Surface t;
    // Values outside 0 … 1 are included because they must pass through without being clamped.
    for (double v : {-0.5, 0.0, 0.3, 1.0, 1.5}) {
        EXPECT_EQ(t.s->paramToSurface(v, 0, 0), v);
        EXPECT_EQ(t.s->surfaceToParam(v, 1, 0), v);
        EXPECT_EQ(t.s->paramToSurface(v, 1, 7), v);
    }
}

TEST(ControlSurfaceModel, PointRecordsGrowFromTheDefaultsAndKeepTheCount)
{
    Surface t(1, 2);
    t.s->layerAt(0)->points.resize(2);
    // Set after the first two records exist, so only the records grown from here on take it; the
    // loop below therefore starts at 2.
    t.s->layerAt(0)->pointDefaults.numberBase = 'A';
    // Index 5 grows the records to 6, while the layer's own count stays at 2.
    nrv::CControlSurfaceStructs::CPointData* p = t.s->getPoint(0, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(t.s->layerAt(0)->points.size(), 6u);
    EXPECT_EQ(t.s->layerAt(0)->pointCount, 2);
    for (int i = 2; i <= 5; ++i) {
        const auto& q = t.s->layerAt(0)->points[std::size_t(i)];
        EXPECT_EQ(q.filterMode, -1);
        EXPECT_EQ(q.numberBase, 'A');
        EXPECT_EQ(q.slopeFactor, 1.0);
    }
    // A negative index and a layer that does not exist give null and create nothing to point to.
    EXPECT_EQ(t.s->getPoint(0, -1), nullptr);
    EXPECT_EQ(t.s->getPoint(3, 0), nullptr);
    // References are checked against pointCount, not against the number of records, so record 5
    // exists but cannot be referred to.
    EXPECT_EQ(t.s->getPointByRef(Ref{0, 5}), nullptr) << "beyond the count is not a valid reference";
    EXPECT_EQ(t.s->getLayerGroup(0), -1) << "no position parameter";
    EXPECT_EQ(t.s->findLayerByName(nrv::CTextString("layer0")), 0);
    // Layer names are matched with regard to case.
    EXPECT_EQ(t.s->findLayerByName(nrv::CTextString("Layer0")), -1);
}

TEST(ControlSurfaceModel, SortedLayersOrderByTheirFreeAxis)
{
    struct Case {
        const char* what;
        bool isSorted, isVertical;
        std::vector<std::int32_t> order;
    };
    // x = 0.4 0.1 0.3 0.2, y = 0.5 0.9 0.5 0.1
    const Case cases[] = {
        {"unsorted keeps index order", false, true, {0, 1, 2, 3}},
        {"sorted horizontal goes by x", true, false, {1, 3, 2, 0}},
        {"sorted vertical goes by y, ties in index order", true, true, {3, 0, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface t(1, 4);
        const double xs[] = {0.4, 0.1, 0.3, 0.2}, ys[] = {0.5, 0.9, 0.5, 0.1};
        // Points 0 and 2 share y 0.5, which shows that sorting keeps equal points in index order.
        // By x the values 0.1, 0.2, 0.3, 0.4 belong to points 1, 3, 2, 0.
        for (int i = 0; i < 4; ++i)
            t.s->getPoint(0, i)->x = xs[i], t.s->getPoint(0, i)->y = ys[i];
        // A vertical layer's free axis is y, so this flag chooses the sort key. Both flags are set
        // before the order is rebuilt.
        t.s->setLayerVertical(0, c.isVertical);
        t.s->setLayerSorted(0, c.isSorted);
        t.s->updateOrder(0);
        EXPECT_EQ(t.s->layerAt(0)->order, c.order);
    }
}

TEST(ControlSurfaceHit, NearestPointInsideItsRectangleAndTiesToTheLaterPoint)
{
    struct Case {
        const char* what;
        double x, y;
        bool editableOnly, byXOnly, ignoreRects;
        double radius;
        std::int32_t expected;
    };
    // Points 0 and 1 at the same place, point 2 apart; rectangles of 10.
    const Case cases[] = {
        {"equal distances go to the later drawn", 100, 100, true, false, false, 1e10, 1},
        {"the nearer one wins", 131, 100, true, false, false, 1e10, 2},
        {"one pixel outside the rectangle misses", 110, 100, true, false, false, 1e10, -1},
        {"ignoring rectangles finds it", 110, 100, true, false, true, 1e10, 1},
        {"radius bounds the search", 110, 100, true, false, true, 5, -1},
        {"by x only ignores y", 140, 900, true, true, false, 1e10, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface t(2, 3);
        t.draw(Ref{0, 0}, 100, 100);
        t.draw(Ref{0, 1}, 100, 100);
        t.draw(Ref{0, 2}, 140, 100);
        // The result is an index into graphPoints, not a point number; they agree here because the
        // points are drawn in order. At x 110 the pointer is just off the rectangles of points 0
        // and 1, and with rectangles ignored its distance of 10 still fails a radius of 5.
        EXPECT_EQ(t.s->hitTest(c.x, c.y, c.editableOnly, c.byXOnly, c.radius, c.ignoreRects), c.expected);
    }
    // Now the two drawn points belong to different layers at one place, so the later one, index 1,
    // wins until its layer is ruled out.
    Surface t(2, 3);
    t.draw(Ref{0, 0}, 100, 100);
    t.draw(Ref{1, 0}, 100, 100);
    struct Off {
        const char* what;
        void (*apply)(nrv::CControlSurfaceStructs::CLayerData&);
    };
    const Off offs[] = {
        {"not editable", [](auto& l) { l.isEditable = false; }},
        {"disconnected", [](auto& l) { l.isDisconnected = true; }},
        {"points hidden", [](auto& l) { l.isPointsHidden = true; }},
    };
    for (const Off& o : offs) {
        SCOPED_TRACE(o.what);
        auto& later = *t.s->layerAt(1);
        // Only isEditable needs saving; the other two flags start out false and are simply cleared
        // again.
        const auto saved = later.isEditable;
        o.apply(later);
        // With the later layer ruled out, the tie is gone and the point beneath it is found.
        EXPECT_EQ(t.s->hitTest(100, 100, true, false, 1e10, false), 0);
        EXPECT_EQ(t.s->hitTest(100, 100, false, false, 1e10, false), 1) << "any layer when not editable only";
        later.isEditable = saved, later.isDisconnected = false, later.isPointsHidden = false;
    }
}

TEST(ControlSurfaceHit, WindowScaleWidensTheRadius)
{
    Surface t;
    t.draw(Ref{0, 0}, 100, 100);
    EXPECT_EQ(t.s->hitTest(108, 100, true, false, 5, false), -1);
    // The pointer is 8 pixels away and inside the rectangle both times. A radius of 5 misses it,
    // but doubled to 10 by the scale it reaches.
    t.s->windowScale = 2;
    EXPECT_EQ(t.s->hitTest(108, 100, true, false, 5, false), 0);
}

TEST(ControlSurfaceHit, SegmentsAwayFromTheirEndsWithinSixPixels)
{
    struct Case {
        const char* what;
        double x, y;
        std::int32_t expected;
    };
    // Segment 0 from (0, 0) to (100, 0); segment 1 from (0, 10) to (100, 10).
    const Case cases[] = {
        {"on the line", 50, 0, 0},
        {"5.9 pixels off", 50, -5.9, 0},
        {"6 pixels off is out", 50, -6, -1},
        {"within 12 pixels of an end", 11.9, 0, -1},
        {"12 pixels from the end counts", 12, 0, 0},
        {"between the two, the first wins the tie", 50, 5, 0},
        {"nearer the second", 50, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new surface for each case, because the shift further down changes the stored lines.
        Surface t(1, 4);
        t.s->graphSegments.push_back({Ref{0, 0}, Ref{0, 1}, 0, 0, 100, 0});
        t.s->graphSegments.push_back({Ref{0, 2}, Ref{0, 3}, 0, 10, 100, 10});
        // Both limits are tested at their edge: a distance of 6 is already out, while 12 pixels
        // from an end is already in. At y 5 both lines are 5 away and the first wins, the reverse
        // of the rule for points.
        EXPECT_EQ(t.s->hitTestSegment(c.x, c.y, true), c.expected);
        // An area away from the window's corner: the lines are stored in
        // window pixels, the pointer comes relative to the area.
        t.s->areaLeft = 40, t.s->areaTop = 30;
        for (auto& g : t.s->graphSegments)
            g.x0 += 40, g.x1 += 40, g.y0 += 30, g.y1 += 30;
        // The same pointer gives the same answer after the shift: (50, 0) in the area is (90, 30)
        // in the window, on the first line, which now runs from (40, 30) to (140, 30).
        EXPECT_EQ(t.s->hitTestSegment(c.x, c.y, true), c.expected) << "area at (40, 30)";
    }
}

TEST(ControlSurfaceHit, DistanceToSegment)
{
    struct Case {
        const char* what;
        double px, py, ax, ay, bx, by, distance, nx, ny;
    };
    // The nearest place is held between the two ends, so (-3, 4) measures to a and gives 5. The
    // zero-length segment has no direction to project on and must give the plain distance to a
    // instead of dividing by zero.
    const Case cases[] = {
        {"before a: nearest is a", -3, 4, 0, 0, 10, 0, 5, 0, 0},
        {"beyond b: nearest is b", 13, 4, 0, 0, 10, 0, 5, 10, 0},
        {"over the middle", 4, 3, 0, 0, 10, 0, 3, 4, 0},
        {"a zero-length segment at a", 3, 4, 2, 2, 2, 2, std::hypot(1, 2), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting values that no case expects, so an output left unwritten fails the checks.
        double nx = -1, ny = -1;
        EXPECT_DOUBLE_EQ(CControlSurface::distanceToSegment(c.px, c.py, c.ax, c.ay, c.bx, c.by, &nx, &ny), c.distance);
        EXPECT_DOUBLE_EQ(nx, c.nx);
        EXPECT_DOUBLE_EQ(ny, c.ny);
    }
}

TEST(ControlSurfaceHit, HoverFindsPointSegmentAndTrack)
{
    Surface t(1, 4);
    t.draw(Ref{0, 0}, 100, 100);
    t.s->graphSegments.push_back({Ref{0, 1}, Ref{0, 2}, 200, 0, 300, 0});
    nrv::CControlSurfaceStructs::CSliderTrack a, b;
    a.rect = {90, 0, 20, 200}, a.ref = Ref{0, 0};
    // The tracks overlap from x 95 to 110, so a pointer at x 100 lies in both and the order of the
    // list decides.
    b.rect = {95, 0, 20, 200}, b.ref = Ref{0, 3};
    t.s->sliderTracks = {a, b};
    // A stale marker that the first hover update has to clear.
    t.s->snapMarkerX = 3;

    t.s->updateHover(100, 100);
    EXPECT_EQ(t.s->hoverPoint, (Ref{0, 0}));
    ASSERT_EQ(t.s->hoverPoints.size(), 1u);
    EXPECT_EQ(t.s->hoverSegment, -1);
    EXPECT_EQ(t.s->hoverTrackPoint, (Ref{0, 0})) << "the first track holding the pointer";
    EXPECT_EQ(t.s->snapMarkerX, 0);

    // The pointer is 2 pixels off the segment and 50 from each end, and outside the point's
    // rectangle and both tracks. The earlier point and track hover must be cleared, not kept.
    t.s->updateHover(250, 2);
    EXPECT_TRUE(t.s->hoverPoint.isNone());
    EXPECT_TRUE(t.s->hoverPoints.empty());
    EXPECT_EQ(t.s->hoverSegment, 0);
    EXPECT_TRUE(t.s->hoverTrackPoint.isNone());

    // Far from everything, so the segment hover is dropped as well.
    t.s->updateHover(500, 500);
    EXPECT_EQ(t.s->hoverSegment, -1);
    EXPECT_EQ(t.s->snapMarkerX, 0);
    EXPECT_EQ(t.s->snapMarkerY, 0);
    EXPECT_EQ(t.s->updateGraphTracking(), nullptr);
    EXPECT_TRUE(t.s->layoutDirty);
}

TEST(ControlSurfaceSelection, AddKeepsOutPointsOfLayersThatCannotBeSelected)
{
    struct Case {
        const char* what;
        bool disconnected, freeform, hidden;
        Ref ref;
        bool selected;
    };
    const Case cases[] = {
        {"a plain point", false, false, false, Ref{0, 1}, true},
        {"disconnected layer", true, false, false, Ref{0, 1}, false},
        {"freeform drawing", false, true, false, Ref{0, 1}, false},
        {"points hidden", false, false, true, Ref{0, 1}, false},
        {"beyond the count", false, false, false, Ref{0, 4}, false},
        {"no such layer", false, false, false, Ref{2, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface t(1, 4);
        auto& l = *t.s->layerAt(0);
        l.isDisconnected = c.disconnected, l.isFreeformDrawing = c.freeform, l.isPointsHidden = c.hidden;
        t.sel().add(c.ref, true);
        EXPECT_EQ(t.sel().contains(c.ref), c.selected);
        // A refused point leaves nothing behind. items(true) gives only the picked points, and
        // items(false) gives all the selected ones.
        EXPECT_EQ(t.sel().items(true).size(), c.selected ? 1u : 0u);
    }
    Surface t(1, 4);
    t.sel().add(Ref{0, 1}, true);
    // The second argument decides whether the point counts as picked, and the latest call wins
    // even when the point is already selected.
    t.sel().add(Ref{0, 1}, false);
    EXPECT_EQ(t.sel().items(false).size(), 1u) << "no duplicates";
    EXPECT_TRUE(t.sel().items(true).empty()) << "a second add without picking unpicks";
}

TEST(ControlSurfaceSelection, NeighboursGoByPixelXAndWrap)
{
    struct Case {
        const char* what;
        Ref current;
        std::int32_t step;
        Ref expected;
    };
    // Drawn: point 2 at x 10, point 0 at x 30, point 1 at x 30 (drawn
    // after 0), point 3 at x 50.
    const Case cases[] = {
        {"no current point: point 0 of the current layer", Ref{}, 1, Ref{0, 0}},
        {"rightmost wraps to leftmost", Ref{0, 3}, 1, Ref{0, 2}},
        {"leftmost wraps back to rightmost", Ref{0, 2}, -1, Ref{0, 3}},
        {"equal x in drawing order", Ref{0, 0}, 1, Ref{0, 1}},
        {"and back", Ref{0, 1}, -1, Ref{0, 0}},
        {"an undrawn current point steps from the start", Ref{0, 4}, 1, Ref{0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Five points but only four drawn, so point 4 is a valid reference with no place on the
        // surface.
        Surface t(1, 5);
        t.draw(Ref{0, 2}, 10, 0);
        t.draw(Ref{0, 0}, 30, 0);
        t.draw(Ref{0, 1}, 30, 0);
        t.draw(Ref{0, 3}, 50, 0);
        // The step starts from the current point, not from the selection. Ordered by x the points
        // are 2, 0, 1, 3, so one step on from 3 comes round to 2.
        t.s->currentPoint = c.current;
        EXPECT_EQ(t.sel().selectNeighbour(c.step), nullptr);
        // Stepping leaves exactly one point selected.
        ASSERT_EQ(t.sel().items(false).size(), 1u);
        EXPECT_EQ(t.sel().items(false)[0], c.expected);
    }
}

TEST(ControlSurfaceSelection, ClicksToggleAndSegmentsSelectTheirEnds)
{
    Surface t(1, 4);
    t.draw(Ref{0, 0}, 100, 100);
    t.s->graphSegments.push_back({Ref{0, 1}, Ref{0, 2}, 200, 0, 300, 0});
    ASSERT_EQ(t.sel().selectAt(100, 100, false, true), nullptr);
    EXPECT_EQ(t.sel().items(true), (std::vector<Ref>{Ref{0, 0}}));
    // Toggling looks at the current point, so the test sets it by hand to the point just selected.
    t.s->currentPoint = Ref{0, 0};
    ASSERT_EQ(t.sel().selectAt(100, 100, true, true), nullptr);
    EXPECT_TRUE(t.sel().items(false).empty()) << "toggling the current point deselects it";
    // One pixel off the line and 50 from its ends, with no point near, so the segment is hit and
    // both its end points are selected.
    ASSERT_EQ(t.sel().selectAt(250, 1, false, true), nullptr);
    EXPECT_EQ(t.sel().items(false), (std::vector<Ref>{Ref{0, 1}, Ref{0, 2}}));
    EXPECT_TRUE(t.sel().items(true).empty()) << "segment ends are not picked";
    EXPECT_EQ(t.sel().segmentEnds.size(), 2u);
    // Point 0 is drawn at this place but is no longer selected, so it does not count.
    EXPECT_TRUE(t.sel().containsPosition(100, 100) == false);
}

TEST(ControlSurfaceSelection, ElementsCountOnlyThroughXYAndYParameters)
{
    Surface t(1, 4);
    std::unique_ptr<nrv::CUIParam> x(new nrv::CUIParam), y(new nrv::CUIParam);
    // The layer is given plain pointers; the test keeps the ownership.
    t.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamX] = x.get();
    t.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamY] = y.get();
    // With nothing selected, even the x parameter's elements count. Once a point is selected,
    // element 2 counts through y but not through x.
    EXPECT_TRUE(t.s->isElementSelected(x.get(), 3)) << "nothing selected: every element";
    t.sel().add(Ref{0, 2}, false);
    EXPECT_TRUE(t.s->isElementSelected(y.get(), 2));
    EXPECT_FALSE(t.s->isElementSelected(y.get(), 3));
    EXPECT_FALSE(t.s->isElementSelected(x.get(), 2));
    // The parameters are destroyed before the surface, as they were declared after it, so the
    // layer must let go of them first.
    t.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamX] = nullptr;
    t.s->layerAt(0)->params[nrv::CControlSurfaceStructs::kParamY] = nullptr;
}

TEST(ControlSurfaceSelection, ActiveBandsReportAChangeOnce)
{
    Surface t(1, 4);
    std::vector<std::int32_t> current, previous;
    // The first call counts as a change because nothing was reported before; the same bands asked
    // for again do not.
    EXPECT_TRUE(t.s->getActiveBands(3, current, previous));
    EXPECT_EQ(current, (std::vector<std::int32_t>{3}));
    EXPECT_FALSE(t.s->getActiveBands(3, current, previous));
    t.sel().add(Ref{0, 1}, false);
    EXPECT_TRUE(t.s->getActiveBands(3, current, previous));
    // The band passed in is joined with the selected ones, in ascending order and not in order of
    // arrival, and previous holds the list last reported.
    EXPECT_EQ(current, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(previous, (std::vector<std::int32_t>{3}));
}

TEST(ControlSurfaceSelection, EachKeyKeepsItsOwnSelection)
{
    Surface t(1, 8);
    t.sel().add(Ref{0, 1}, true);
    t.s->selectionKey = nrv::CTextString("Group=1,Bridge=ui.gains-bridge");
    // Setting the key alone is not enough; the selection belonging to it is brought in by this
    // call.
    ASSERT_EQ(t.s->switchSelection(), nullptr);
    EXPECT_TRUE(t.sel().items(false).empty());
    t.sel().add(Ref{0, 5}, true);
    t.s->selectionKey = nrv::CTextString("");
    ASSERT_EQ(t.s->switchSelection(), nullptr);
    // The first selection comes back as it was, without the point added under the other key.
    EXPECT_EQ(t.sel().items(false), (std::vector<Ref>{Ref{0, 1}}));
    // The count shrinks while the other selection is put away, so point 5 there becomes invalid
    // unnoticed until that selection is brought back.
    t.s->layerAt(0)->pointCount = 1;
    t.s->selectionKey = nrv::CTextString("Group=1,Bridge=ui.gains-bridge");
    ASSERT_EQ(t.s->switchSelection(), nullptr);
    EXPECT_TRUE(t.sel().items(false).empty()) << "points beyond a shrunk count are dropped on the switch";
}

TEST(ControlSurfaceModel, TheMaximumBandCountHitTestsAndSelectsWithoutFixedTables)
{
    // Far more bands than any fixed table would hold.
    const int n = 512;
    // The points are 2 pixels apart with rectangles 0.9 to each side, so no two overlap and x 1022
    // can only hit the last one.
    Surface t(1, n);
    for (int i = 0; i < n; ++i)
        t.draw(Ref{0, i}, 2.0 * i, 50, 0.9);
    EXPECT_EQ(t.s->hitTest(2.0 * (n - 1), 50, true, false, 1e10, false), n - 1);
    for (int i = 0; i < n; ++i)
        t.sel().add(Ref{0, i}, true);
    EXPECT_EQ(t.sel().items(true).size(), std::size_t(n));
    t.s->currentPoint = Ref{0, n - 1};
    ASSERT_EQ(t.sel().selectNeighbour(1), nullptr);
    // The step from point 511 wraps to point 0 and replaces all 512 selected points with that one.
    EXPECT_EQ(t.sel().items(false), (std::vector<Ref>{Ref{0, 0}}));
}
