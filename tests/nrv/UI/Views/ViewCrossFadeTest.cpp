// A view cross-fading between two colour states, drawn by the pass: the
// states step on the window's "render" with a clock the test drives, the
// pass copies them into the view's cross-fade record, prepares a colour row
// per side and draws each side with its own row and image range; the pixels
// follow the blend rule at several points of the morph. The image colours a
// drawing thread prepares come from the row and range of the side it draws.
#include "ViewTreeSupport.h"

#include "Core/CClassRecord.h"
#include "Graphics/CColor.h"
#include "Graphics/CImage.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageSet.h"
#include "Graphics/CPalette.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Views/CViewStateData.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

/// Fills its clip area with colour 0 of the row the pass hands it, and
/// notes the image range of each side it is asked to draw.
class FadeView : public CView {
public:
    static CObject* create() { return new FadeView; }
    void drawContent(CSectorDrawContext& context) const override
    {
        ranges.push_back(context.imageSetRange->toUtf8());
        if (const CColor* color = render().colorFor(context, 0))
            render().fillClipArea(context, 0, *color, 255);
    }
    mutable std::vector<std::string> ranges;
};

void registerFadeView()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    static CClassRecord record;
    CView::registerHandlers(record);
    ASSERT_EQ(registerCreator(CTextString("test:fade-view"), &FadeView::create, &record), nullptr);
    viewtest::registerTestWindow();
}

constexpr int kBackground = 10, kDim = 40, kLit = 220;

/// One pass over the view into a sector filled with the background: the
/// grey 5 pixels into the view, and whether a pixel outside it stayed.
int drawPass(FadeView* view, std::int32_t pass, bool& outsideKept)
{
    CLinearBitmap target;
    EXPECT_EQ(target.resize(256, 128), nullptr);
    std::memset(target.pixels(), kBackground, std::size_t(target.stride()) * 128);
    CSectorDrawContext context;
    context.target = &target;
    context.clipRect = {0, 0, 256, 128};
    view->ranges.clear();
    prepareForPass(view->render(), pass);
    renderSector(view->render(), context);
    const CRealRect clip = view->area()->clipRect();
    const std::uint8_t* in = target.pixelAt(std::int32_t(clip.x) + 5, std::int32_t(clip.y) + 5);
    EXPECT_TRUE(in[0] == in[1] && in[1] == in[2]) << "a grey stays grey";
    outsideKept = target.pixelAt(5, 100)[0] == kBackground;
    return in[0];
}

/// d + ⌊w · (s − d) / 65536⌋ with w = ⌊a · 65536 + 0.5⌋; both greys here
/// lie above what they are blended over, so the quotient is positive.
int blendOver(int d, int s, double a)
{
    const long long w = static_cast<long long>(std::floor(a * 65536 + 0.5));
    return w >= 65536 ? s : d + int(w * (s - d) / 65536);
}

} // namespace

TEST(ViewCrossFade, ThePassDrawsBothStatesWithTheirOwnRowsAndRanges)
{
    registerFadeView();
    CPalette palette;
    buildLinearRamp(palette.obtainColor(CTextString("Fade")), kDim, kDim, kDim);
    buildLinearRamp(palette.obtainColor(CTextString("Fade_lit")), kLit, kLit, kLit);
    ViewTree tree("CrossFade.xml", R"(<test:window name="win"/>
      <ui:view name="root" is-root-view="true" window="ui.win" width="256" height="128">
        <test:fade-view name="v" placement="top" width="100" height="40" color="Fade"
                        image-set-range="dim" has-view-states="true">
          <ui:view-state state-name="lit" state-attrs="color-state image-set-range" color-state="lit"
                         image-set-range="bright" morph-duration="1"/>
        </test:fade-view></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    tree.find("ui.root")->colorTable()->setPalette(&palette);
    auto* v = tree.find<FadeView>("ui.root.v");
    ASSERT_NE(v, nullptr);
    bool outside = false;

    // At rest: the base row, one side, the base range.
    EXPECT_EQ(drawPass(v, 1, outside), kDim);
    EXPECT_TRUE(outside);
    EXPECT_EQ(v->ranges, std::vector<std::string>{"dim"});

    tree.clock()->now = 10;
    tree.root->becomeThreadOwner(nullptr);
    ASSERT_EQ(nrvtest::message(v->setStates(CTextString("lit"), false)), "");
    struct Step {
        double time;
        bool handedOver;
    };
    // The morph runs from 10 s to 11 s; above 0.95 (past 10.86 s) it hands
    // over to the target (still morphing, at progress 0), and the next step
    // ends it.
    const Step steps[] = {{10.0, false}, {10.003, false}, {10.25, false}, {10.5, false}, {10.75, false}, {10.9, true}};
    std::int32_t pass = 2;
    for (const Step& s : steps) {
        tree.clock()->now = s.time;
        ASSERT_EQ(nrvtest::message(tree.find<CObject>("ui.win")->notify(CTextString("render"))), "");
        const double f = s.time - 10.0;
        const double t = s.handedOver ? 0.0 : (1 - std::cos(std::numbers::pi * f)) / 2;
        const int grey = drawPass(v, pass++, outside);
        const CViewMorph& record = v->render().morphRecord();
        EXPECT_TRUE(record.isVisualMorphing) << s.time;
        EXPECT_NEAR(record.morphProgress, t, 1e-12) << s.time;
        EXPECT_EQ(record.toColorState.toUtf8(), "lit") << s.time;
        EXPECT_EQ(record.fromColorState.toUtf8(), s.handedOver ? "lit" : "") << s.time;
        const int fromGrey = s.handedOver ? kLit : kDim;
        int want = kBackground;
        std::vector<std::string> sides;
        if (1 - t > 0.01) {
            want = blendOver(want, fromGrey, 1 - t);
            sides.push_back(s.handedOver ? "bright" : "dim");
        }
        if (t > 0.01) {
            want = blendOver(want, kLit, t);
            sides.push_back("bright");
        }
        EXPECT_EQ(grey, want) << s.time;
        EXPECT_EQ(v->ranges, sides) << s.time;
        EXPECT_TRUE(outside) << s.time;
        EXPECT_EQ(v->render().passState().fromRow, s.handedOver ? 1 : 0) << s.time;
        EXPECT_EQ(v->render().passState().toRow, 1) << s.time;
    }

    // Settled: one side again, in the target's row and range.
    tree.clock()->now = 11.2;
    ASSERT_EQ(nrvtest::message(tree.find<CObject>("ui.win")->notify(CTextString("render"))), "");
    EXPECT_EQ(drawPass(v, pass++, outside), kLit);
    EXPECT_FALSE(v->render().morphRecord().isVisualMorphing);
    EXPECT_EQ(v->ranges, std::vector<std::string>{"bright"});
    // Drawing never moves the table's selected row; the pass selects the
    // row of the state shown, for the view's own colour queries.
    EXPECT_EQ(v->colorTable()->selectedRow(), 1);
}

TEST(ViewCrossFade, ImageColoursFollowTheRowAndRangeBeingDrawn)
{
    registerFadeView();
    CPalette palette;
    for (const char* name : {"Fade", "Fade_lit", "FadeDeep", "FadeDeep_lit"})
        buildLinearRamp(palette.obtainColor(CTextString(name)), 1, 2, 3);
    ViewTree tree("CrossFadeImages.xml", R"(<ui:view name="root" is-root-view="true" width="256" height="128">
        <test:fade-view name="v" placement="top" width="100" height="40" color="Fade"/></ui:view>)");
    ASSERT_TRUE(tree.errors.empty()) << tree.errors[0];
    tree.find("ui.root")->colorTable()->setPalette(&palette);
    auto* v = tree.find<FadeView>("ui.root.v");
    CViewColorTable* table = v->colorTable();
    table->setSlotName(1, CTextString("Deep"));
    const std::int32_t lit = table->prepareRow(CTextString("lit"));
    ASSERT_EQ(lit, 1);
    // Image 0 of one layer (slot 1); the range "bright" (image 1 on) two
    // layers (slots 0 and 1).
    CImageSet set;
    set.createImage(0).addLayer().colorSlot = 1;
    CImage& bright = set.createImage(1);
    bright.addLayer().colorSlot = 0;
    bright.addLayer().colorSlot = 1;
    set.setGroup(CTextString("bright"), 1, 1);
    v->render().setImageSet(&set);

    auto colour = [&palette](const char* name) { return &palette.obtainColor(CTextString(name)); };
    struct Case {
        const char* range;
        std::int32_t row;
        std::vector<const CColor*> want;
    };
    const Case cases[] = {
        {"", 0, {colour("FadeDeep")}},
        {"", lit, {colour("FadeDeep_lit")}},
        {"bright", lit, {colour("Fade_lit"), colour("FadeDeep_lit")}},
        {"bright", -1, {colour("Fade"), colour("FadeDeep")}}, // −1: the selected row
    };
    for (const Case& c : cases) {
        const CTextString range(c.range);
        CSectorDrawContext context;
        context.imageSetRange = &range;
        context.colorRow = c.row;
        CViewRender::CPreparedColors colors;
        v->render().prepareImageColors(context, 0, true, colors);
        std::vector<const CColor*> got;
        for (std::uint32_t i = 0; i < colors.size(); ++i)
            got.push_back(colors[i]);
        EXPECT_EQ(got, c.want) << c.range << " " << c.row;
    }

    // Disabled in the tree (as the pass found it): the disabled colour for
    // every layer, whatever the row.
    ASSERT_EQ(nrvtest::message(v->setDisabled(true)), "");
    prepareForPass(v->render(), 1);
    const CTextString range("bright");
    CSectorDrawContext context;
    context.imageSetRange = &range;
    context.colorRow = lit;
    CViewRender::CPreparedColors colors;
    v->render().prepareImageColors(context, 0, true, colors);
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], &table->preparedDisabledColor());
    EXPECT_EQ(colors[1], &table->preparedDisabledColor());
}
