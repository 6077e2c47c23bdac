// The surface's paint step replaying the draw list in a view tree: the
// segments stroked with brushes of the shared brush cache, the crosshair
// lines where the read-out put them (hidden without a size, and while
// panning), the selection rectangle with its edges, all in list order; and
// the cache's own rules (one brush per width, NaN the narrowest, built once).
#include "ViewTreeSupport.h"

#include "Graphics/CPaletteObject.h"
#include "UI/Render/CBrushCache.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Render/CViewPass.h"
#include "UI/Surface/CControlSurfaceVisual.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

const char* const kTree = R"(
<palette name="p">
  <core:object name="CSSegment" tone="FF0000"/>
  <core:object name="CrosshairLine" tone="00FF00"/>
  <core:object name="CSSelectBG" tone="0000FF"/>
  <core:object name="CSSelectLine" tone="FFFF00"/>
</palette>
<ui:view name="root" is-root-view="true" width="256" height="128">
  <ui:view name="spacer" placement="left" width="16" height="full"/>
  <ui:control-surface name="surface" placement="full" width="full" height="full" is-draw-segments="true"/>
</ui:view>)";

enum Paint { kBackground, kSegment, kCrosshair, kSelectFill, kSelectLine };

/// The nearest of the five colours drawn.
Paint classify(std::uint32_t argb)
{
    const int r = int(argb >> 16 & 255), g = int(argb >> 8 & 255), b = int(argb & 255);
    const int colors[][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 5; ++i) {
        const int d = (r - colors[i][0]) * (r - colors[i][0]) + (g - colors[i][1]) * (g - colors[i][1]) +
                      (b - colors[i][2]) * (b - colors[i][2]);
        if (d < bestDistance)
            bestDistance = d, best = i;
    }
    return Paint(best);
}

struct Fixture {
    Fixture() : tree("SurfaceReplay.xml", kTree)
    {
        static const std::string refused = nrvtest::registerTags(
            {{"ui:control-surface", &CControlSurfaceVisual::create, &CControlSurfaceVisual::registerClass}});
        EXPECT_TRUE(refused.empty() || refused.find("already been registered") != std::string::npos) << refused;
        if (!tree.errors.empty())
            return;
        tree.find("ui.root")->colorTable()->setPalette(tree.find<CPaletteObject>("ui.p")->palette());
        surface = tree.find<CControlSurfaceVisual>("ui.root.surface");
        if (!surface)
            return;
        surface->addLayer(CTextString("curve"));
        surface->layerAt(0)->isEditable = true;
        EXPECT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), "");
        // One segment across the surface, 4 pixels wide, in window pixels.
        CControlSurfaceBase::CGraphSegment segment;
        segment.from = {0, 0};
        segment.to = {0, 1};
        segment.x0 = 40, segment.y0 = 100, segment.x1 = 200, segment.y1 = 100;
        surface->graphSegments = {segment};
        surface->drawState.isDrawSegments = true;
        surface->drawState.brushSegment = 4.0;
    }
    /// The surface alone over black, one sector; ARGB rows.
    std::vector<std::uint32_t> draw()
    {
        static std::int32_t pass = 500;
        ++pass;
        std::vector<std::uint32_t> image(256 * 128, 0xff000000u);
        CLinearBitmap sector;
        EXPECT_EQ(sector.resize(256, 128), nullptr);
        for (std::int32_t y = 0; y < 128; ++y)
            std::memcpy(sector.pixelAt(0, y), &image[std::size_t(y * 256)], 256 * 4);
        if (prepareForPass(surface->render(), pass)) {
            CSectorDrawContext context;
            context.target = &sector;
            context.clipRect = {0, 0, 256, 128};
            renderSector(surface->render(), context);
        }
        for (std::int32_t y = 0; y < 128; ++y)
            std::memcpy(&image[std::size_t(y * 256)], sector.pixelAt(0, y), 256 * 4);
        return image;
    }
    ViewTree tree;
    CControlSurfaceVisual* surface = nullptr;
};

TEST(SurfaceReplay, SegmentsCrosshairAndSelectionInListOrder)
{
    Fixture f;
    ASSERT_TRUE(f.tree.errors.empty()) << f.tree.errors[0];
    ASSERT_TRUE(f.surface);
    ASSERT_DOUBLE_EQ(f.surface->area()->totalRect().x, 16.0);

    struct Probe {
        std::int32_t x, y;
        Paint paint;
    };
    struct Case {
        const char* name;
        bool crosshairShown, crosshairPlaced, panning, selecting;
        std::vector<Probe> probes;
    };
    // Window pixels; the surface's area starts at x 16. The crosshair lines
    // are placed at view y 40 and view x 150 (window x 166); the selection
    // covers view x 60 … 100, y 50 … 80 (window x 76 … 116).
    const Case cases[] = {
        {"segment only",
         false,
         false,
         false,
         false,
         {{120, 99, kSegment},
          {120, 101, kSegment},
          {120, 95, kBackground},
          {30, 100, kBackground},
          {100, 40, kBackground}}},
        {"crosshair shown but not placed", true, false, false, false, {{100, 40, kBackground}, {166, 20, kBackground}}},
        {"crosshair placed",
         true,
         true,
         false,
         false,
         {{100, 40, kCrosshair},
          {100, 41, kBackground},
          {20, 40, kCrosshair},
          {166, 20, kCrosshair},
          {167, 20, kBackground},
          // The segment comes after the crosshair in the list.
          {166, 99, kSegment}}},
        {"crosshair while panning", true, true, true, false, {{100, 40, kBackground}, {166, 20, kBackground}}},
        {"area selection",
         false,
         false,
         false,
         true,
         {{96, 65, kSelectFill},
          {96, 50, kSelectLine},
          {96, 80, kSelectLine},
          {76, 65, kSelectLine},
          {116, 65, kSelectLine},
          {130, 65, kBackground},
          {96, 45, kBackground}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The crosshair switch, panning and the area selection are the
        // surface's states: the drawing view copies them into its draw
        // state before each draw.
        f.surface->isCrosshairShown = c.crosshairShown;
        f.surface->isPanning = c.panning;
        f.surface->isAreaSelecting = c.selecting;
        f.surface->selectionArea = {60, 50, 40, 30};
        // The lines as a read-out placed them (none runs before this draw).
        f.surface->crosshairH = c.crosshairPlaced ? CRealRect{0, 40, 240, 1} : CRealRect{};
        f.surface->crosshairV = c.crosshairPlaced ? CRealRect{150, 0, 1, 128} : CRealRect{};
        f.surface->isReadoutDirty = false;
        const std::vector<std::uint32_t> image = f.draw();
        for (const Probe& p : c.probes)
            EXPECT_EQ(classify(image[std::size_t(p.y * 256 + p.x)]), p.paint) << p.x << ", " << p.y;
    }
}

TEST(SurfaceReplay, SegmentBrushesComeFromTheSharedCache)
{
    Fixture f;
    ASSERT_TRUE(f.surface);
    CBrushCache& cache = CBrushCache::shared();
    // A width no other test draws with.
    f.surface->drawState.brushSegment = 4.375;
    const std::int64_t before = cache.buildCount();
    f.draw();
    EXPECT_EQ(cache.buildCount(), before + 1);
    f.draw();
    EXPECT_EQ(cache.buildCount(), before + 1);
    EXPECT_EQ(&cache.brushFor(4.375), &cache.brushFor(4.375));
    EXPECT_DOUBLE_EQ(cache.brushFor(4.375).width, 4.375);
}

TEST(BrushCache, OneBrushPerWidth)
{
    CBrushCache& cache = CBrushCache::shared();
    struct Case {
        double asked, other;
        bool same;
        double width;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {2.0, 2.0, true, 2.0},
        {2.0, 2.0000001, false, 2.0},
        {nan, CStrokeBrush::kMinWidth, true, CStrokeBrush::kMinWidth},
        // Clamped widths still key their own brushes.
        {100.0, CStrokeBrush::kMaxWidth, false, CStrokeBrush::kMaxWidth},
        {0.0, CStrokeBrush::kMinWidth, false, CStrokeBrush::kMinWidth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const CStrokeBrush& a = cache.brushFor(c.asked);
        EXPECT_EQ(&a == &cache.brushFor(c.other), c.same);
        EXPECT_EQ(&a, &strokeBrushFor(c.asked));
        EXPECT_DOUBLE_EQ(a.width, c.width);
    }
    EXPECT_EQ(std::int64_t(cache.brushCount()), cache.buildCount());
}

} // namespace
