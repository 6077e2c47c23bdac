// Views through their rendering half: the root view's sector map follows the
// tree (hit tests after layout, moves, hiding, removal), the clip areas
// follow the area updates, a derived view is prepared and drawn by the pass
// through its face, and the gradient flag travels down and runs on "render".
#include "ViewTreeSupport.h"

#include "Core/CClassRecord.h"
#include "Graphics/CColor.h"
#include "UI/Render/BitmapKernels.h"
#include "UI/Render/CSectorMap.h"
#include "UI/Views/CViewColorTable.h"

#include <cmath>

using namespace nrv;
using viewtest::ViewTree;

namespace {

/// A view that fills its clip area with a grey of 30 + 50 × the colour row.
class FillView : public CView {
public:
    static CObject* create() { return new FillView; }
    bool prepareDraw() override
    {
        ++prepares;
        return true;
    }
    void drawContent(CSectorDrawContext& context) const override
    {
        CSectorRect r;
        // A false result means the clip area has no part in this sector, so nothing is drawn and r
        // is not read.
        if (!render().clipArea(0)->getSectorRect(context.sectorColumn, context.sectorRow, context.clipRect, r))
            return;
        // The ramp runs up to 255 in all channels, so the colour index is the grey itself: row 0
        // writes 30, which the pass test looks for, and row 1 would write 80.
        CColor grey;
        buildLinearRamp(grey, 255, 255, 255);
        context.target->fillRect({r.x, r.y, r.width, r.height}, grey, 30 + 50 * context.colorRow, 1.0);
    }
    // Counts calls of prepareDraw, so a test can tell a repeated prepareForPass from a second
    // preparation.
    int prepares = 0;
};

// Has to run before a ViewTree is built from XML that uses test:fill-view. The guard registers the
// tag once per process, and the record is static because the registration is handed its address. A
// failed ASSERT leaves only this function, not the calling test.
void registerFillView()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static CClassRecord record;
    CView::registerHandlers(record);
    ASSERT_EQ(registerCreator(CTextString("test:fill-view"), &FillView::create, &record), nullptr);
}

/// The window layer's part: a sector map for the root view, sized and
/// registered from the root's face.
CSectorMap* giveSectorMap(CView* root, double width, double height)
{
    auto map = std::make_unique<CSectorMap>();
    // Taken before the move, since the root's face owns the map afterwards. The returned pointer
    // is for use only while the root keeps this map.
    CSectorMap* raw = map.get();
    root->render().setSectorMap(std::move(map));
    EXPECT_EQ(root->render().sectorMap(), raw);
    EXPECT_EQ(raw->resize(&root->render(), width, height), nullptr);
    return raw;
}

// The root must already have its sector map, as the pointer is used without a check.
CView* viewAt(CView* root, double x, double y)
{
    return CViewRender::viewOf(root->render().sectorMap()->getViewAt(x, y, false));
}

// Compares addresses only and never reads through face, so it can still be asked about a view that
// has been destroyed.
bool inAnyLayer(const CSectorMap& map, const CSectorView* face)
{
    for (std::int32_t c = 0; c < map.columns(); ++c)
        for (std::int32_t r = 0; r < map.rows(); ++r)
            for (const auto& [z, views] : map.sector({c, r})->zLayers)
                for (const CSectorView* v : views)
                    if (v == face)
                        return true;
    return false;
}

// Order and duplicates in the list do not matter, only whether the address occurs.
bool listed(const std::vector<CSectorAddress>& list, CSectorAddress a)
{
    for (const CSectorAddress& b : list)
        if (b == a)
            return true;
    return false;
}

// At 600 x 300, a covers y 0 to 20, b covers y 20 to 220, and c is the left 50 pixels of b. Below
// y 220 only the root is left. The expected numbers in the tests using this scene come from this
// layout.
constexpr const char* kScene = R"(<ui:view name="root" is-root-view="true" width="600" height="300">
        <ui:view name="a" placement="top" width="full" height="20"/>
        <ui:view name="b" placement="top" width="full" height="200">
          <ui:view name="c" placement="left" width="50" height="full"/></ui:view>
      </ui:view>)";

} // namespace

TEST(ViewRender, TheRootsSectorMapFollowsTheTree)
{
    ViewTree tree("RenderMap.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* root = tree.find("ui.root");
    CView* a = tree.find("ui.root.a");
    CView* b = tree.find("ui.root.b");
    CView* c = tree.find("ui.root.b.c");
    EXPECT_EQ(root->render().sectorMap(), nullptr);
    CSectorMap* map = giveSectorMap(root, 600, 300);
    // Children hold no map of their own here: their faces answer with the root's.
    EXPECT_EQ(a->render().sectorMap(), map);
    EXPECT_EQ(c->render().sectorMap(), map);
    a->render().setSectorMap(std::make_unique<CSectorMap>()); // only the root view takes one
    EXPECT_EQ(a->render().sectorMap(), map);
    // Sectors are 256 x 128, so 600 / 256 and 300 / 128 both round up to 3.
    EXPECT_EQ(map->columns(), 3);
    EXPECT_EQ(map->rows(), 3);

    struct Hit {
        double x, y;
        CView* view;
    };
    // The points take one spot in each view, with (599, 19) as the last pixel of a, to catch an
    // edge that is off by one.
    for (const Hit& h : {Hit{10, 10, a}, Hit{10, 100, c}, Hit{300, 100, b}, Hit{300, 280, root}, Hit{599, 19, a}})
        EXPECT_EQ(viewAt(root, h.x, h.y), h.view) << h.x << "," << h.y;

    // A taller a moves b and c down: the sector map hears it from the update.
    map->takeDirtySectors();
    // Taking the dirty sectors and finishing the drawing empties the lists, so what is listed
    // below comes from the move alone.
    map->finishDrawing();
    ASSERT_EQ(tree.set("ui.root.a", "height", "150"), "");
    ASSERT_EQ(nrvtest::message(root->updateNow()), "");
    EXPECT_EQ(viewAt(root, 300, 140), a);
    EXPECT_EQ(viewAt(root, 10, 200), c);
    // b stood at y 20 to 220 over the full width, which is columns 0 to 2 in rows 0 and 1. With a
    // 150 high, b and c start at y 150 and newly reach row 2.
    EXPECT_TRUE(listed(map->dirtySectors(), {1, 1}));
    EXPECT_TRUE(listed(map->dirtySectors(), {2, 0}));
    EXPECT_FALSE(listed(map->dirtySectors(), {0, 2})); // new sectors wait for the redraw the move asked for

    // Hidden, b and its child are no longer hit.
    ASSERT_EQ(tree.set("ui.root.b", "is-hidden", "true"), "");
    // Only b carries the flag, yet c goes with it, and both points fall through to the root.
    EXPECT_EQ(viewAt(root, 10, 200), root);
    EXPECT_EQ(viewAt(root, 300, 200), root);
    ASSERT_EQ(tree.set("ui.root.b", "is-hidden", "false"), "");
    EXPECT_EQ(viewAt(root, 10, 200), c);

    // A view that leaves the tree leaves every sector.
    const CSectorView* face = &c->render();
    // Checked first so that the false after the removal means something.
    EXPECT_TRUE(inAnyLayer(*map, face));
    // From here on c dangles, and face serves only as an address to search for.
    CObject::destroyTree(c);
    EXPECT_FALSE(inAnyLayer(*map, face));
    EXPECT_EQ(viewAt(root, 10, 200), b);
}

TEST(ViewRender, HidingAStaticViewEmptiesTheSectorCaches)
{
    ViewTree tree("RenderHide.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* root = tree.find("ui.root");
    CSectorMap* map = giveSectorMap(root, 600, 300);
    CSectorView* face = &tree.find("ui.root.a")->render();
    // No pass runs in this test, so the caches are filled by hand. a is 600 x 20 and touches row 0
    // only, which makes the entry in {2, 2} the control: hiding must clear the sectors the view
    // covers and leave the others.
    map->sector({2, 0})->cachedViews.push_back(face);
    map->sector({2, 2})->cachedViews.push_back(face);
    map->takeDirtySectors();
    map->finishDrawing();
    ASSERT_EQ(tree.set("ui.root.a", "is-hidden", "1"), "");
    EXPECT_TRUE(map->sector({2, 0})->cachedViews.empty());
    EXPECT_FALSE(map->sector({2, 2})->cachedViews.empty()); // a never reached row 2
    EXPECT_TRUE(listed(map->dirtySectors(), {2, 0}));
}

TEST(ViewRender, ClipAreasFollowTheAreaUpdates)
{
    ViewTree tree("RenderClip.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* c = tree.find("ui.root.b.c");
    CViewRender& r = c->render();
    // Area 0 is the clip and area 1 the total area. Added areas come after them, so the first one
    // gets index 2.
    ASSERT_EQ(r.clipAreaCount(), 2);
    EXPECT_EQ(r.totalAreaIndex(), 1);
    const CPixelRect clip = r.clipArea(0)->rect();
    EXPECT_EQ(clip.x, 0);
    EXPECT_EQ(clip.y, 20);
    EXPECT_EQ(clip.width, 50);
    EXPECT_EQ(clip.height, 200);
    EXPECT_EQ(r.lastClipRect().y, 20);
    EXPECT_EQ(r.clipArea(1)->rect().height, 200);

    const std::int32_t extra = r.addClipArea();
    ASSERT_EQ(extra, 2);
    r.setClipAreaRect(extra, CRealRect{10.5, 4, 100, 300}); // relative, cut by area 0
    // c starts at (0, 20), so the relative corner (10.5, 4) lands on (10.5, 24) and x rounds to
    // 11. Area 0 ends at x 50 and y 220, which leaves 50 − 11 = 39 by 220 − 24 = 196 after the
    // cut.
    EXPECT_EQ(r.clipArea(extra)->rect().x, 11);
    EXPECT_EQ(r.clipArea(extra)->rect().y, 24);
    EXPECT_EQ(r.clipArea(extra)->clipped().width, 39);
    EXPECT_EQ(r.clipArea(extra)->clipped().height, 196);
    r.setClipAreaRect(0, CRealRect{0, 0, 1, 1}); // area 0 and the total area are the update's
    r.setClipAreaRect(1, CRealRect{0, 0, 1, 1});
    EXPECT_EQ(r.clipArea(0)->rect().width, 50);
    EXPECT_EQ(r.clipArea(1)->rect().width, 50);

    // A new clip moves area 0, and the further areas are cut again.
    ASSERT_EQ(tree.set("ui.root.b.c", "width", "30"), "");
    ASSERT_EQ(nrvtest::message(c->updateNow()), "");
    EXPECT_EQ(r.clipArea(0)->rect().width, 30);
    // The extra area still starts at x 11, and area 0 now ends at 30: 30 − 11 = 19.
    EXPECT_EQ(r.clipArea(extra)->clipped().width, 19);
    r.clearClipAreaRect(extra);
    EXPECT_TRUE(r.clipArea(extra)->clipped().isEmpty());
}

TEST(ViewRender, ThePassPreparesAndDrawsADerivedView)
{
    registerFillView();
    ViewTree tree("RenderPass.xml", R"(<ui:view name="root" is-root-view="true" width="300" height="200">
        <ui:view name="top" placement="top" width="full" height="100"/>
        <ui:view name="left" placement="left" width="250" height="full"/>
        <test:fill-view name="f" placement="left" width="20" height="full"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    auto* f = tree.find<FillView>("ui.root.f");
    ASSERT_NE(f, nullptr);
    // Both calls carry pass number 1. The second still reports true but does not call prepareDraw
    // again.
    EXPECT_TRUE(prepareForPass(f->render(), 1));
    EXPECT_TRUE(prepareForPass(f->render(), 1));
    EXPECT_EQ(f->prepares, 1); // once per pass
    EXPECT_EQ(f->render().passState().fromRow, 0);

    // The view (250, 100; 20 x 100) straddles four sectors.
    const CRealRect clip = f->area()->clipRect();
    ASSERT_EQ(clip.x, 250);
    ASSERT_EQ(clip.y, 100);
    const std::int32_t x0 = 250, y0 = 100;
    // The view ends at (270, 200) and the sector borders lie at x 256 and y 128. Sector {0, 0}
    // therefore gets 6 x 28 pixels and sector {1, 1} gets 14 x 72.
    for (const CSectorAddress s :
         {CSectorAddress{0, 0}, CSectorAddress{1, 0}, CSectorAddress{0, 1}, CSectorAddress{1, 1}}) {
        CSectorDrawContext context;
        CLinearBitmap target;
        ASSERT_EQ(target.resize(256, 128), nullptr);
        // Cleared to 0 so that a 30 found later can only come from the view's fill.
        std::memset(target.pixels(), 0, std::size_t(target.stride()) * 128);
        context.target = &target;
        context.sectorColumn = s.column;
        context.sectorRow = s.row;
        context.sectorX = 256 * s.column;
        context.sectorY = 128 * s.row;
        context.clipRect = {0, 0, 256, 128};
        renderSector(f->render(), context);
        std::int32_t filled = 0;
        for (std::int32_t y = 0; y < 128; ++y)
            for (std::int32_t x = 0; x < 256; ++x) {
                const std::int32_t wx = x + context.sectorX, wy = y + context.sectorY;
                const bool inside = wx >= x0 && wx < x0 + 20 && wy >= y0 && wy < y0 + 100;
                filled += target.pixelAt(x, y)[0] == 30;
                // Fails both ways, on a view pixel left out and on a 30 outside the view. FAIL
                // leaves the test at the first wrong pixel instead of reporting thousands.
                if (inside != (target.pixelAt(x, y)[0] == 30))
                    FAIL() << "sector " << s.column << "," << s.row << " pixel " << x << "," << y;
            }
        EXPECT_GT(filled, 0);
    }
}

TEST(ViewRender, ThePassSelectsTheColourRowOfTheStateShown)
{
    // The view's own colour queries (a frame's fill, a knob's pointer, a
    // text view's colours) read the selected row: the state shown, from the
    // pass on; a view borrowing that table leaves its row alone.
    ViewTree tree("RenderRow.xml", R"(<ui:view name="root" is-root-view="true">
        <ui:view name="v" color-state="c">
          <ui:view-state state-name="on" state-attrs="color-state" color-state="-on"/></ui:view>
        <ui:view name="s" shared-color="ui.root.v" color-state="x"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* v = tree.find("ui.root.v");
    CView* s = tree.find("ui.root.s");
    ASSERT_TRUE(v && s);
    const auto selected = [v] {
        return v->colorTable()->rowName(std::uint32_t(v->colorTable()->selectedRow())).toUtf8();
    };
    EXPECT_EQ(selected(), "c");
    // The state's "-on" is appended to the view's own "c", which gives the row name "c-on".
    ASSERT_EQ(nrvtest::message(v->setStates(CTextString("on"), true)), "");
    prepareForPass(v->render(), 1);
    EXPECT_EQ(selected(), "c-on");
    // s has the colour state "x" but borrows v's table, so preparing it must not move the
    // selection v made.
    prepareForPass(s->render(), 1);
    EXPECT_EQ(selected(), "c-on");
}

TEST(ViewRender, GradientFlagTravelsDownAndRunsOnRender)
{
    // The plain object is a child that is not a view, so the flag has to get past it to reach a
    // and b.
    ViewTree tree("RenderGradient.xml", R"(<ui:view name="root" is-root-view="true" width="100" height="100">
        <core:object name="plain"/><ui:view name="a"><ui:view name="b"/></ui:view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* a = tree.find("ui.root.a");
    CView* b = tree.find("ui.root.a.b");
    // Set before the flag, because switching the animation on takes the clock's time as the start.
    tree.clock()->now = 10;
    ASSERT_EQ(tree.set("ui.root", "is-gradient-animated", "true"), "");
    EXPECT_TRUE(b->render().gradient().isAnimated());
    EXPECT_DOUBLE_EQ(b->render().gradient().startTime(), 10);
    tree.clock()->now = 10.25;
    // Clears what earlier steps marked, so the dirty state checked below comes from the event. The
    // phase is that of 10.25 − 10 = 0.25 on the clock.
    a->clearDirty();
    ASSERT_EQ(nrvtest::message(a->runEvent(CTextString("gradient-timer"))), "");
    EXPECT_DOUBLE_EQ(a->colorTable()->gradientPhase(), gradientPhaseAt(0.25));
    EXPECT_TRUE(a->colorTable()->isDirty());
    EXPECT_TRUE(a->isInvalid());
    ASSERT_EQ(tree.set("ui.root", "is-gradient-animated", "false"), "");
    EXPECT_FALSE(b->render().gradient().isAnimated());
    EXPECT_DOUBLE_EQ(a->colorTable()->gradientPhase(), gradientPhaseAt(0.25)); // until the next pass
    // Clearing the flag alone keeps the phase; the next gradient-timer event puts it back to 0.
    ASSERT_EQ(nrvtest::message(a->runEvent(CTextString("gradient-timer"))), "");
    EXPECT_EQ(a->colorTable()->gradientPhase(), 0.0);
}

TEST(ViewRender, AutoRatiosFollowTheCompactSize)
{
    struct Case {
        double compactWidth;
        const char* offsetX;
        double ratioX;
        double offsetAfter;
    };
    // The clip is 100 wide: content below one pixel shows whole, a ratio
    // above 0.99 becomes 1, an offset beyond 1 − ratio is pulled back.
    const Case cases[] = {
        {0.5, "0", 1.0, 0.0},    {100.5, "0", 1.0, 0.0}, {400, "0.9", 0.25, 0.75},
        {400, "0.5", 0.25, 0.5}, {125, "0.3", 0.8, 0.2},
    };
    // The ratio is clip width over compact width: 100 / 400 = 0.25 leaves room for an offset of
    // 0.75, so 0.9 is pulled back and 0.5 stays. 100 / 100.5 is about 0.995 and becomes 1. Each
    // case builds its own tree, so no offset or ratio carries over.
    for (const Case& c : cases) {
        ViewTree tree("RenderRatio.xml", R"(<ui:view name="root" is-root-view="true" width="300" height="200">
            <ui:view name="s" placement="left" width="100" height="full" is-scrollable="true"
                     is-auto-ratio="true"/></ui:view>)");
        ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
        CView* s = tree.find("ui.root.s");
        ASSERT_TRUE(s->isScrollable());
        ASSERT_EQ(tree.set("ui.root.s", "offset-x", c.offsetX), "");
        s->area()->setCompactWidth(c.compactWidth);
        s->area()->setCompactHeight(50);
        // Called by hand with the present rectangles, after the offset and compact sizes are set,
        // since this is the step that works out the ratios from them.
        ASSERT_EQ(nrvtest::message(s->handleViewAreaUpdate(s->area()->totalRect(), s->area()->clipRect())), "");
        EXPECT_NEAR(s->getAttrDouble(CTextString("ratio-x")), c.ratioX, 1e-12) << c.compactWidth;
        EXPECT_NEAR(s->getAttrDouble(CTextString("offset-x")), c.offsetAfter, 1e-12) << c.compactWidth;
        // The compact height 50 is less than the clip's 200, so the ratio stops at 1.
        EXPECT_EQ(s->getAttrDouble(CTextString("ratio-y")), 1.0);
    }
}

TEST(ViewRender, RectsDifferBeyondTheMachineEpsilon)
{
    const double e = 2.220446049250313e-16;
    EXPECT_FALSE(CViewRender::rectsDiffer({1, 2, 3, 4}, {1, 2, 3, 4}));
    // A difference of exactly one epsilon, of either sign, still counts as equal.
    EXPECT_FALSE(CViewRender::rectsDiffer({0, 0, 0, 0}, {e, 0, 0, -e}));
    EXPECT_TRUE(CViewRender::rectsDiffer({0, 0, 0, 0}, {0, 0, 3 * e, 0}));
    // NaN must count as a difference, although a plain "greater than epsilon" comparison is false
    // for it.
    EXPECT_TRUE(CViewRender::rectsDiffer({0, 0, 0, 0}, {0, std::nan(""), 0, 0}));
}

TEST(ViewRender, RepaintRequestsReachTheSectors)
{
    ViewTree tree("RenderDirty.xml", kScene);
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    CView* root = tree.find("ui.root");
    CView* c = tree.find("ui.root.b.c");
    CSectorMap* map = giveSectorMap(root, 600, 300);
    // Resets the rectangle of each sector taken, so that those checked later come only from
    // reports made after this.
    auto clean = [map] {
        for (const CSectorAddress& a : map->takeDirtySectors())
            map->sector(a)->dirtyRect = CRealRect{};
        map->finishDrawing();
    };
    clean();
    // Two rectangles (view coordinates) reach the sector they fall in.
    c->clearDirty();
    // c starts at (0, 20), so the first rectangle moves to (5, 25) in row 0 and the second to (20,
    // 200) in row 1. Sectors keep window coordinates: y stays 200, not 200 − 128 = 72.
    c->invalidateRect(CRealRect{5, 5, 10, 10});
    c->invalidateRect(CRealRect{20, 180, 4, 4});
    c->render().reportDirty();
    // Reporting hands the rectangles over and leaves none with the view.
    EXPECT_EQ(c->dirtyRectCount(), 0u);
    const CRealRect& top = map->sector({0, 0})->dirtyRect;
    EXPECT_EQ(top.x, 5);
    EXPECT_EQ(top.y, 25);
    EXPECT_EQ(top.width, 10);
    const CRealRect& low = map->sector({0, 1})->dirtyRect;
    EXPECT_EQ(low.x, 20);
    EXPECT_EQ(low.y, 200);
    EXPECT_EQ(map->dirtySectors().size(), 2u);
    clean();
    // A whole redraw: the clip rectangle in every sector it spans (kept in
    // window pixels; the drawing clamps it to each sector).
    c->invalidate();
    c->render().reportDirty();
    EXPECT_FALSE(c->isInvalid());
    // c spans y 20 to 220, of which only 92 pixels lie in row 1, yet the sector keeps the full
    // height of 200.
    EXPECT_EQ(map->sector({0, 1})->dirtyRect.height, 200);
    EXPECT_EQ(map->sector({0, 0})->dirtyRect.y, 20);
    EXPECT_EQ(map->dirtySectors().size(), 2u);
}
