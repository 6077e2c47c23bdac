// The surface's drawn geometry and draw list on headless surfaces: the plot
// rectangle, graph points (range, anchors, switched-off bands), slider
// tracks for any band count, the operations queued per state, opacity of
// disconnected layers, band tints, and the one-track redraw of a drag.
#include "NrvTestSupport.h"
#include "UI/Resources/CColorSwatch.h"
#include "UI/Surface/CControlSurface.h"
#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Surface/CSurfaceDrawList.h"
#include "UI/Surface/CSurfaceGeometry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using nrv::CControlSurface;
using nrv::CDrawOp;
using Ref = nrv::CControlSurfaceStructs::CPointRef;

namespace {

/// Knob 20 × 12, caps 8 × 6, shadow 22 × 14, point 12 × 12, anchor 10 × 10.
void frameSize(std::int32_t frame, double& w, double& h)
{
    struct Size {
        std::int32_t frame;
        double w, h;
    };
    static const Size sizes[] = {{0, 12, 12},   {30, 10, 10}, {100, 20, 12}, {101, 20, 12},
                                 {102, 8, 6},   {104, 8, 6},  {105, 22, 14}, {200, 20, 12},
                                 {201, 20, 12}, {202, 8, 6},  {204, 8, 6},   {205, 22, 14}};
    w = h = 0;
    for (const Size& s : sizes)
        if (s.frame == frame)
            w = s.w, h = s.h;
}

struct Surface {
    explicit Surface(int bands, bool sliderMode = true, double width = 200, double height = 100)
    {
        swatch.colors.obtain(0)->value = nrv::CTextString("BandOff");
        swatch.colors.obtain(1)->value = nrv::CTextString("Band1");
        s->isSliderMode = sliderMode;
        s->areaWidth = width;
        s->areaHeight = height;
        s->addLayer(nrv::CTextString("sliders"));
        nrv::CControlSurfaceStructs::CLayerData* layer = s->layerAt(0);
        layer->isEditable = true;
        layer->isVertical = true;
        layer->pointCount = bands;
        for (int i = 0; i < bands; ++i) {
            auto* p = s->getPoint(0, i);
            p->x = p->editX = bands > 1 ? double(i) / (bands - 1) : 0.5;
            p->y = p->editY = 0.5;
            p->colorIndex = 1;
            layer->order.push_back(i);
        }
        EXPECT_EQ(s->switchSelection(), nullptr);
        input.frameSize = &frameSize;
        input.surfaceSwatch = &swatch;
        input.areaLeft = 10;
        input.areaTop = 20;
        state.areaLeft = 10;
        state.areaTop = 20;
    }
    void layOut()
    {
        nrv::updateSurfacePlotRect(*s, input);
        bool changed = false;
        EXPECT_EQ(nrvtest::message(nrv::rebuildSurfaceGeometry(*s, input, changed)), "");
    }
    std::vector<CDrawOp> draw()
    {
        std::vector<CDrawOp> ops;
        EXPECT_TRUE(nrv::buildSurfaceDrawList(*s, state, tints, snapTint, ops));
        return ops;
    }
    nrv::CColorSwatch swatch;
    nrv::CSurfaceGeometryInput input;
    nrv::CSurfaceDrawState state;
    std::vector<nrv::CPointTint> tints;
    nrv::CPointTint snapTint;
    std::unique_ptr<CControlSurface> s{new CControlSurface};
};

/// "frame colour x,y opacity" of every operation (fills "fill slot layer").
std::vector<std::string> describe(const std::vector<CDrawOp>& ops)
{
    std::vector<std::string> out;
    for (const CDrawOp& op : ops) {
        if (op.kind == CDrawOp::kImage)
            out.push_back(std::to_string(op.frame) + " " + op.colorName.toUtf8() + " " + std::to_string(op.x) + "," +
                          std::to_string(op.y) + " " + std::to_string(op.opacity).substr(0, 4));
        else if (op.kind == CDrawOp::kLayerFill)
            out.push_back("fill " + std::to_string(op.colorSlot) + " " + std::to_string(op.layer));
        else
            out.push_back("line " + std::to_string(op.colorSlot) + " " + std::to_string(op.brushWidth).substr(0, 3));
    }
    return out;
}

} // namespace

TEST(SurfaceGeometry, PlotRectangle)
{
    struct Case {
        const char* what;
        int bands;
        bool slider;
        double width;
        double left, top, plotWidth, plotHeight;
    };
    const Case cases[] = {
        {"slider knobs leave half a knob at each edge", 4, true, 200, 10, 6, 180, 88},
        {"one band needs no room across", 1, true, 200, 0, 6, 200, 88},
        {"outside slider mode the whole view", 4, false, 200, 0, 0, 200, 100},
        {"narrower than two knobs", 4, true, 10, 10, 6, 0.001, 88},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface t(c.bands, c.slider, c.width);
        t.layOut();
        EXPECT_DOUBLE_EQ(t.s->plotLeft, c.left);
        EXPECT_DOUBLE_EQ(t.s->plotTop, c.top);
        EXPECT_DOUBLE_EQ(t.s->plotWidth, c.plotWidth);
        EXPECT_DOUBLE_EQ(t.s->plotHeight, c.plotHeight);
    }
}

TEST(SurfaceGeometry, GraphPointsAndTracks)
{
    Surface t(3);
    auto* layer = t.s->layerAt(0);
    layer->points[0].x = layer->points[0].editX = -0.5; // beyond the left edge
    layer->points[1].kind = 3;                          // a fixed anchor
    layer->points[1].isFixedY = true;
    layer->points[2].filterMode = 0; // switched off
    layer->params[nrv::CControlSurfaceStructs::kParamFilterMode] = reinterpret_cast<nrv::CUIParam*>(&t.swatch);
    t.layOut();
    layer->params[nrv::CControlSurfaceStructs::kParamFilterMode] = nullptr;
    ASSERT_EQ(t.s->graphPoints.size(), 3u);
    const auto& g = t.s->graphPoints;
    // Plot (10, 6, 180, 88) in an area at (10, 20).
    EXPECT_DOUBLE_EQ(g[0].x, 10.0);
    EXPECT_FALSE(g[0].isInRange);
    EXPECT_EQ(g[0].pixelX, 20);
    EXPECT_EQ(g[0].pixelY, 70); // 20 + 6 + 44
    EXPECT_TRUE(g[1].hasBar);
    EXPECT_DOUBLE_EQ(g[1].y, 6.0 + 88.0 - 15.0);
    EXPECT_EQ(g[1].colorName.toUtf8(), "Band1");
    EXPECT_TRUE(g[2].isOff);
    EXPECT_EQ(g[2].colorName.toUtf8(), "BandOff");
    EXPECT_EQ(g[2].frameBase, 100);
    // The knob's hit rectangle is 0.65 of its width across the track.
    EXPECT_DOUBLE_EQ(g[2].hitRect.width, 13.0);
    EXPECT_DOUBLE_EQ(g[2].hitRect.height, 12.0);
    ASSERT_EQ(t.s->sliderTracks.size(), 3u);
    const auto& track = t.s->sliderTracks[2];
    EXPECT_EQ(track.knobX, 199); // 10 + 10 + 179
    EXPECT_EQ(track.nearY, 26);
    EXPECT_EQ(track.farY, 114);
    EXPECT_DOUBLE_EQ(track.rect.x, 189.0 - 4.0);
    EXPECT_DOUBLE_EQ(track.body.y, 9.0);
    EXPECT_DOUBLE_EQ(track.body.height, 82.0);
}

TEST(SurfaceGeometry, MissingSwatchFails)
{
    Surface t(2);
    t.input.surfaceSwatch = nullptr;
    bool changed = false;
    EXPECT_NE(
        nrvtest::message(nrv::rebuildSurfaceGeometry(*t.s, t.input, changed)).find("Unable to locate color swatch"),
        std::string::npos);
}

TEST(SurfaceGeometry, AnyBandCountInSliderMode)
{
    for (int bands : {16, 30, 31, 64, 200}) {
        Surface t(bands, true, 2000, 100);
        t.layOut();
        EXPECT_EQ(t.s->sliderTracks.size(), std::size_t(bands)) << bands;
        const std::vector<CDrawOp> ops = t.draw();
        // Three track images, a shadow and a knob per band.
        EXPECT_EQ(ops.size(), std::size_t(5 * bands)) << bands;
        EXPECT_EQ(ops.back().x, t.s->sliderTracks.back().knobX) << bands;
    }
}

TEST(SurfaceDrawList, SliderModeStates)
{
    Surface t(2);
    t.layOut();
    t.s->getSelection()->add(Ref{0, 1}, false);
    t.s->hoverPoints = {Ref{0, 0}};
    // Tracks, then per band: shadow unless selected, the knob (next frame
    // when selected) in its colour, "_Hover" while hovered.
    EXPECT_EQ(describe(t.draw()),
              (std::vector<std::string>{
                  "102 CSSliderBarPit 20,26 1.00", "103 CSSliderBarPit 20,26 1.00", "104 CSSliderBarPit 20,114 1.00",
                  "102 CSSliderBarPit 199,26 1.00", "103 CSSliderBarPit 199,26 1.00", "104 CSSliderBarPit 199,114 1.00",
                  "105 Shadow 20,70 1.00", "100 Band1_Hover 20,70 1.00", "101 Band1 199,70 1.00"}));
    // A disconnected layer draws at a quarter; no shadows when hidden.
    t.s->layerAt(0)->isDisconnected = true;
    t.state.isShadowHidden = true;
    const std::vector<std::string> ops = describe(t.draw());
    ASSERT_EQ(ops.size(), 8u);
    EXPECT_EQ(ops[6], "100 Band1_Hover 20,70 0.25");
    EXPECT_EQ(ops[7], "101 Band1 199,70 0.25");
}

TEST(SurfaceDrawList, PointModeStates)
{
    Surface t(3, false);
    t.s->layerAt(0)->points[1].editY = 2.0; // out of range: half opacity
    t.layOut();
    t.s->currentPoint = Ref{0, 0};
    t.s->getSelection()->add(Ref{0, 2}, false);
    t.state.isCrosshairShown = true;
    EXPECT_EQ(
        describe(t.draw()),
        (std::vector<std::string>{"fill 4 3", "fill 4 4", "0 Band1 10,70 1.00", "0 Band1 110,70 0.50",
                                  "0 Band1 209,70 1.00", "20 CSSelectLine 10,70 1.00", "10 CSSelectLine 209,70 0.50"}));
    // Band hiding during a drag: only highlighted points, no outlines.
    t.state.isBandHidingEnabled = true;
    t.state.isPointDragging = true;
    t.state.isCrosshairShown = false;
    EXPECT_EQ(describe(t.draw()), (std::vector<std::string>{"300 Band1 10,70 1.00", "300 Band1 209,70 1.00"}));
    // A selection rectangle near the middle point highlights it too.
    t.state = nrv::CSurfaceDrawState{};
    t.state.areaLeft = 10, t.state.areaTop = 20;
    t.state.isAreaSelecting = true;
    t.state.selectionRect = {95, 40, 10, 10};
    const std::vector<std::string> ops = describe(t.draw());
    ASSERT_EQ(ops.size(), 3u + 3u + 1u + 4u);
    EXPECT_EQ(ops[4], "10 CSSelectLine 110,70 0.50");
    EXPECT_EQ(ops[6], "fill 0 5");
    EXPECT_EQ(ops[7], "50 CSSelectLine 105,60 1.00");
}

// Simple-XY mode draws even without points or segments (the horizon needs
// a bridged XY parameter, which a headless layer lacks); while a sweep
// holds temporary points nothing is drawn and the previous picture stays.
TEST(SurfaceDrawList, SimpleXYWaitsForTheSweep)
{
    Surface t(0, false);
    t.layOut();
    std::vector<CDrawOp> ops(1);
    EXPECT_FALSE(nrv::buildSurfaceDrawList(*t.s, t.state, t.tints, t.snapTint, ops));
    t.s->isSimpleXYMode = true;
    EXPECT_TRUE(nrv::buildSurfaceDrawList(*t.s, t.state, t.tints, t.snapTint, ops)) << "simple-XY mode draws";
    EXPECT_EQ(describe(ops), std::vector<std::string>{}) << "no horizon without a bridged XY parameter";

    t.s->sweep.tempPoints[0] = Ref{0, 0};
    std::vector<CDrawOp> kept(1);
    EXPECT_FALSE(nrv::buildSurfaceDrawList(*t.s, t.state, t.tints, t.snapTint, kept));
    EXPECT_EQ(kept.size(), 1u);
}

// The sweep draws its own band of the current group: the list skips it.
TEST(SurfaceDrawList, TheSweepsCurrentBandIsLeftToTheSweep)
{
    Surface t(3, false);
    t.layOut();
    t.s->sweep.currentTempPoint = Ref{0, 1};
    EXPECT_EQ(describe(t.draw()), (std::vector<std::string>{"0 Band1 10,70 1.00", "0 Band1 209,70 1.00"}));
    // Nor its outline when it is current, or selected beside the current one.
    t.s->getSelection()->add(Ref{0, 1}, false);
    t.s->getSelection()->add(Ref{0, 2}, false);
    t.s->currentPoint = Ref{0, 1};
    EXPECT_EQ(describe(t.draw()),
              (std::vector<std::string>{"0 Band1 10,70 1.00", "0 Band1 209,70 1.00", "10 CSSelectLine 209,70 0.50"}));
    t.s->sweep.currentTempPoint = Ref{};
    EXPECT_EQ(describe(t.draw()).size(), 3u + 2u) << "without the sweep every outline is back";
}

TEST(SurfaceDrawList, NothingToDraw)
{
    Surface t(0, false);
    t.layOut();
    std::vector<CDrawOp> ops(1);
    EXPECT_FALSE(nrv::buildSurfaceDrawList(*t.s, t.state, t.tints, t.snapTint, ops));
    EXPECT_EQ(ops.size(), 1u); // the previous list stays
}

TEST(SurfaceDrawList, BandTints)
{
    struct Case {
        double hue;
        bool modifier;
        double mod[4];
        int r, g, b;
        double opacity;
    };
    // Pure hues are brightened to the reference and clamp at full; hue 1/12
    // is (1, 0.5, 0), whose brightness (0.299 + 0.587 * 0.5^2.2)^(1/2.2) is
    // 0.6790, so green becomes 0.5 / 0.6790 = 0.7364, byte 188.
    const Case cases[] = {
        {0.0, false, {0, 0, 0, 1}, 255, 0, 0, 1.0},
        {0.5, false, {0, 0, 0, 1}, 0, 255, 255, 1.0},
        {1.0 / 12.0, false, {0, 0, 0, 1}, 255, 188, 0, 1.0},
        // A red modifier (hue 0, full saturation and value) keeps the hue,
        // takes its opacity; a grey one (no saturation) gives its grey.
        {0.5, true, {1, 0, 0, 0.5}, 0, 255, 255, 0.5},
        {0.5, true, {0.5, 0.5, 0.5, 0.75}, 128, 128, 128, 0.75},
        // A green modifier (hue 1/3) turns red into green.
        {0.0, true, {0, 1, 0, 1}, 0, 255, 0, 1.0},
    };
    for (const Case& c : cases) {
        nrv::CPointTint tint;
        tint.compute(c.hue, c.modifier, c.mod, 1);
        EXPECT_EQ(int(tint.red), c.r) << c.hue;
        EXPECT_EQ(int(tint.green), c.g) << c.hue;
        EXPECT_EQ(int(tint.blue), c.b) << c.hue;
        EXPECT_DOUBLE_EQ(tint.opacity, c.opacity) << c.hue;
        tint.compute(c.hue, c.modifier, c.mod, 1);
        EXPECT_EQ(tint.computeCount, 1) << "an unchanged input is not computed again";
        tint.compute(c.hue, c.modifier, c.mod, 2);
        EXPECT_EQ(tint.computeCount, 2) << "a changed palette slot is";
    }
    // Coloured bands tint each knob from its place in the area.
    Surface t(2);
    t.s->isColorizedBandsOn = true;
    t.layOut();
    const std::vector<CDrawOp> ops = t.draw();
    ASSERT_TRUE(ops.back().hasTint);
    EXPECT_EQ(t.tints.size(), 2u);
    EXPECT_DOUBLE_EQ(t.tints[0].lastHue, 10.0 / 200.0);
}

// With "snap adds a band" and coloured bands both on, the snap marker shows
// the colour the band added there would take: the hue of its place along the
// surface, combined with the modifier as the bands' are; without coloured
// bands it keeps the plain point colour.
TEST(SurfaceDrawList, TheSnapMarkerTakesTheBandColourOfItsPlace)
{
    struct Case {
        const char* what;
        bool colourised;
        double markerX;
        bool modifier;
        double mod[4];
        bool tinted;
        int r, g, b;
        double opacity;
    };
    const Case cases[] = {
        {"the left edge is red", true, 0.0, false, {0, 0, 0, 1}, true, 255, 0, 0, 1.0},
        {"the middle is cyan", true, 0.5, false, {0, 0, 0, 1}, true, 0, 255, 255, 1.0},
        // A green modifier (hue 1/3) turns the left edge's red into green,
        // at the modifier's opacity.
        {"the modifier turns the hue", true, 0.0, true, {0, 1, 0, 0.5}, true, 0, 255, 0, 0.5},
        {"no coloured bands, no tint", false, 0.5, false, {0, 0, 0, 1}, false, 0, 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        Surface t(2, false);
        t.s->isColorizedBandsOn = c.colourised;
        t.s->isSnapAddBand = true;
        t.layOut();
        t.s->snapMarkerX = c.markerX;
        t.s->snapMarkerY = 0.5;
        t.state.hasModifier = c.modifier;
        for (int i = 0; i < 4; ++i)
            t.state.modifier[i] = c.mod[i];
        const std::vector<CDrawOp> ops = t.draw();
        // The marker: frame 0 in "CSPoint" at half opacity, after the points.
        const CDrawOp* marker = nullptr;
        for (const CDrawOp& op : ops)
            if (op.kind == CDrawOp::kImage && op.frame == 0 && op.colorName == "CSPoint")
                marker = &op;
        ASSERT_NE(marker, nullptr) << c.what;
        EXPECT_DOUBLE_EQ(marker->opacity, 0.5) << c.what;
        ASSERT_EQ(marker->hasTint, c.tinted) << c.what;
        if (!c.tinted) {
            EXPECT_DOUBLE_EQ(t.snapTint.lastHue, -1.0) << c.what << ": nothing computed";
            continue;
        }
        EXPECT_EQ(int(marker->tint.red), c.r) << c.what;
        EXPECT_EQ(int(marker->tint.green), c.g) << c.what;
        EXPECT_EQ(int(marker->tint.blue), c.b) << c.what;
        EXPECT_DOUBLE_EQ(marker->tint.opacity, c.opacity) << c.what;
        EXPECT_DOUBLE_EQ(t.snapTint.lastHue, c.markerX) << c.what;
        // The points keep their own tints beside the marker's.
        ASSERT_EQ(t.tints.size(), 2u) << c.what;
        EXPECT_DOUBLE_EQ(t.tints[1].lastHue, 199.0 / 200.0) << c.what;
        // Drawn again unchanged, the marker's tint is not computed anew.
        const std::int32_t computed = t.snapTint.computeCount;
        t.draw();
        EXPECT_EQ(t.snapTint.computeCount, computed) << c.what;
    }
}

TEST(SurfaceDrawList, DragRedrawsOnlyTheMovedTrack)
{
    Surface t(16, true, 400, 100);
    t.layOut();
    t.s->trackDrawnPointChanges(); // first call records what is drawn
    t.layOut();                    // the layout tells each state its track
    t.s->trackRedraws.clear();
    const int redraws = t.s->redrawCount;
    t.s->layerAt(0)->points[5].y = 0.8;
    t.s->trackDrawnPointChanges();
    ASSERT_EQ(t.s->trackRedraws.size(), 1u);
    // The track's column from half way to the left neighbour's centre to
    // half way to the right one's.
    const auto centre = [&](std::size_t k) {
        return t.s->sliderTracks[k].rect.x + t.s->sliderTracks[k].rect.width / 2.0;
    };
    EXPECT_DOUBLE_EQ(t.s->trackRedraws[0].x, (centre(4) + centre(5)) / 2.0);
    EXPECT_DOUBLE_EQ(t.s->trackRedraws[0].width, (centre(6) - centre(4)) / 2.0);
    EXPECT_LT(t.s->trackRedraws[0].x, t.s->sliderTracks[5].rect.x);
    EXPECT_DOUBLE_EQ(t.s->trackRedraws[0].height, 100.0);
    EXPECT_EQ(t.s->redrawCount, redraws) << "no whole-area redraw";
}
