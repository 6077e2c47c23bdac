// A test editor of the equalizer's band sliders: the surface with 16 bands
// between a gain ruler on its left and a frequency ruler above it, their
// labels captions in the generated compact font, the hairlines only on the
// tracks (as in the equalizer's editor), drawn
// sector by sector in two states (plain sliders; a selected, hovered band
// with coloured bands), the knobs over their shadows (which a surface hides
// unless asked). Crops of both rulers and of the surface are held
// against golden pictures; the full pictures go to
// <build>/screenshots/sorrelgeq-surface-<state>.png.
#include "GoldenCrop.h"
#include "Graphics/NrvGraphicsResources.h"
#include "ViewTreeSupport.h"

#include "Graphics/CPaletteObject.h"
#include "UI/Render/CLinearBitmap.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Render/CViewPass.h"
#include "UI/Views/CCaption.h"
#include "UI/Ruler/CRuler.h"
#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Surface/CControlSurfaceVisual.h"

#include <platform/gui/PngWriter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace nrv;
using viewtest::ViewTree;

namespace {

// Builds a small editor from markup, draws it into one ARGB image in 256 by 128 sectors, and
// checks both its geometry and its pixels. The surface tag is registered before the markup is
// parsed; the Editor then fills the bands in code and runs one update, which the geometry checks
// rely on. Drawing gathers the views in paint order, prepares each once per pass and renders them
// into every sector. Both states are drawn from the same Editor, so the second is applied on top
// of the first and the order of the states matters.
constexpr std::int32_t kWidth = 512;
// Both sizes have to be whole multiples of the 256 by 128 sector and equal to the root view's size
// in the markup. draw() divides them as integers, 512 / 256 = 2 columns and 256 / 128 = 2 rows, so
// a remainder would stay undrawn.
constexpr std::int32_t kHeight = 256;
// At least 10, because the selected state uses bands 5 and 9; the division by kBands - 1 also
// needs more than one band.
constexpr int kBands = 16;

// The object names are part of the test: it looks up ui.p, the two rulers, the control surface,
// and ruler1, ruler2 and center inside each hairlines view. The hairline rulers' size of 10 and
// the two min-max ranges are likewise what the checks below expect, so change them together.
const char* const kEditor = R"(
<palette name="p">
  <core:object name="RulerLabel" tone="98A4B0"/>
  <core:object name="CSSliderBarPit" tone="2A2F36"/>
  <core:object name="Shadow" tone="0C0E10"/>
  <core:object name="Band1" tone="E8A838"/>
  <core:object name="Band1_Hover" tone="FFD070"/>
  <core:object name="GraphCurrentLines" tone="FFFFFF"/>
</palette>
<ui:color-swatch name="swatch"><core:object name="c1" is-color="true" index="1" color="Band1"/></ui:color-swatch>
<font name="ruler-font"><core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/compact.fnt"/></font>
<template name="test:ruler-label" type="ui:caption" placement="window-overlay" font-name="ui.ruler-font"
  text-color="/RulerLabel" text-alignment="center" is-decorative="true" is-click-through="true"/>
<template name="test:ruler-label-right" type="ui:caption" placement="window-overlay" font-name="ui.ruler-font"
  text-color="/RulerLabel" text-alignment="right" is-decorative="true" is-click-through="true"/>
<template name="test:surface-hairlines" type="ui:view" placement="overlay" height="full" is-decorative="true">
  <ui:ruler name="ruler1" placement="left" height="full" ruled-view="^center" min-max="ui.gain" ruler-stepping="1/6"
    hairline-lengths="4 5 6 8" is-show-hairlines="true" ruler-size="10" label-tag="test:ruler-label" color="RulerLabel"
    is-decorative="true"/>
  <ui:ruler name="ruler2" placement="right" height="full" ruled-view="^center" min-max="ui.gain" ruler-stepping="1/6"
    hairline-lengths="4 5 6 8" is-show-hairlines="true" ruler-size="10" label-tag="test:ruler-label" color="RulerLabel"
    is-decorative="true"/>
  <ui:view name="center" placement="full" width="full" height="full" is-decorative="true"/>
</template>
<ui:min-max name="gain" min="-24" max="24"/>
<ui:min-max name="freqs" min="20" max="20000" is-log="true"/>
<ui:view name="root" is-root-view="true" width="512" height="256">
  <ui:ruler name="ruler-freqs" placement="top" width="full" height="17" color="RulerLabel" ruled-view="^control-surface"
    min-max="ui.freqs" hairline-lengths="4 5 6 8" is-show-hairlines="false" is-hairline-inward="true" is-show-labels="true"
    label-font-height="14"
    label-tag="test:ruler-label" label-format="%.0f" label-size="32" ruler-size="17" ruler-stepping="1/6"/>
  <ui:ruler name="ruler-gain" placement="left" height="full" color="RulerLabel" ruled-view="^control-surface"
    min-max="ui.gain" hairline-lengths="4 5 6 8" is-show-hairlines="false" is-hairline-inward="true" is-show-labels="true"
    label-font-height="14"
    label-tag="test:ruler-label-right" label-format="%.1f" label-size="17" label-shift="3" ruler-size="29"
    ruler-stepping="0.5/1/3 1/3/6 3/6/12 6/12/24"/>
  <ui:control-surface name="control-surface" placement="full" width="full" height="full" is-slider-mode="true"
    color-swatch="ui.swatch" ruler="^ruler-gain ^ruler-freqs" hairlines-tag="test:surface-hairlines"/>
</ui:view>)";

// Returns void because ASSERT_TRUE needs that. A failure leaves only this function, and the
// calling test goes on to its own checks of the tree.
void registerSurface()
{
    // The static makes the registration run once per process; later calls judge the stored text
    // again.
    static const std::string refused = nrvtest::registerTags(
        {{"ui:control-surface", &CControlSurfaceVisual::create, &CControlSurfaceVisual::registerClass}});
    // The module's shared rows make the drawing view for this tag; the
    // tree's lookup below checks the class either way.
    ASSERT_TRUE(refused.empty() || refused.find("already been registered") != std::string::npos) << refused;
}

// Construction can stop half way, so a user has to check tree.errors and then surface before
// touching anything else.
struct Editor {
    // The comma expression registers the graphics resources before the tree's constructor runs,
    // and then yields the file name as its first argument.
    Editor() : tree((nrvgfx::registerGraphicsResources(), "SurfaceEditor.xml"), kEditor)
    {
        // A constructor cannot use the ASSERT macros, so it returns early and leaves surface null
        // for the test to notice.
        if (!tree.errors.empty())
            return;
        tree.find("ui.root")->colorTable()->setPalette(tree.find<CPaletteObject>("ui.p")->palette());
        surface = tree.find<CControlSurfaceVisual>("ui.root.control-surface");
        if (!surface)
            return;
        // The knobs over their shadows, which a new surface hides (a "false"
        // in the definition would store nothing on a new object).
        EXPECT_EQ(
            nrvtest::message(surface->setAttrText(CTextString("ui-style-shadow-hidden"), CTextString("false"), true)),
            "");
        // The bands of the test editor are set in code: a gentle curve.
        surface->addLayer(CTextString("sliders"));
        auto* layer = surface->layerAt(0);
        layer->isEditable = layer->isVertical = true;
        // The count is set apart from the records: getPoint() below makes records but does not
        // raise pointCount.
        layer->pointCount = kBands;
        for (int i = 0; i < kBands; ++i) {
            auto* p = surface->getPoint(0, i);
            // The cast keeps the division from being an integer one, which would put every band
            // but the last at 0. Band 0 lands at 0, band 3 at 3 / 15 = 0.2 and band 15 at 1.
            p->x = p->editX = double(i) / (kBands - 1);
            // The sine keeps every knob between 0.15 and 0.85, clear of the plot's ends; band 2
            // gives 0.5 + 0.35 * sin(1.4), about 0.845. The edit position is set to the same value
            // as the drawn one.
            p->y = p->editY = 0.5 + 0.35 * std::sin(i * 0.7);
            // Matches index 1 of the swatch in the markup, whose colour is Band1.
            p->colorIndex = 1;
            // The drawing order is written by hand, each band once in index order, as nothing here
            // calls updateOrder().
            layer->order.push_back(i);
        }
        // Done before the test uses getSelection(), whose result it dereferences without a check.
        EXPECT_EQ(nrvtest::message(surface->switchSelection()), "");
        // The mark comes after the last change to the points and before the update, since the test
        // reads the tracks and hairline views straight after construction.
        surface->area()->markChanged();
        update();
    }
    // An error text from the update is reported as a non-fatal failure, so the caller carries on.
    void update() { EXPECT_EQ(nrvtest::message(tree.find("ui.root")->updateNow()), ""); }

    /// Draws the rulers and the surface over a dark background; ARGB rows.
    std::vector<std::uint32_t> draw()
    {
        std::vector<std::uint32_t> image(std::size_t(kWidth * kHeight), 0xff15181bu);
        // Shared by all calls, so each draw prepares its views under a number this function has
        // not used before.
        static std::int32_t pass = 100;
        ++pass;
        std::vector<CView*> views;
        // The candidates in paint order, back to front; views above receives, in the same order,
        // those that prepareForPass() accepts.
        std::vector<CView*> drawn;
        for (const char* name : {"ui.root.ruler-freqs", "ui.root.ruler-gain"}) {
            auto* ruler = tree.find<CRuler>(name);
            if (!ruler)
                continue;
            drawn.push_back(ruler);
            // The labels are window overlays of their ruler, drawn over it.
            drawn.insert(drawn.end(), ruler->labelViews.begin(), ruler->labelViews.end());
        }
        // Comes after the rulers and their labels, so the surface paints over them where they
        // overlap, and the hairlines added next paint over the surface.
        drawn.push_back(surface);
        // The hairlines beside every track.
        for (CView* hairlines : surface->hairlineViews)
            for (const char* name : {".ruler1", ".ruler2"})
                if (CView* ruler = dynamic_cast<CView*>(hairlines->findObject(CTextString(name))))
                    drawn.push_back(ruler);
        // Preparation happens once per view and before any sector is drawn. A view that refuses is
        // left out of all four sectors, not only of one.
        for (CView* v : drawn)
            if (v && prepareForPass(v->render(), pass))
                views.push_back(v);
        // One bitmap serves all the sectors in turn.
        CLinearBitmap sector;
        EXPECT_EQ(sector.resize(256, 128), nullptr);
        for (std::int32_t row = 0; row < kHeight / 128; ++row)
            for (std::int32_t column = 0; column < kWidth / 256; ++column) {
                // Loads the sector with its part of the background, which also overwrites what the
                // previous sector left in the bitmap. In row 1, column 1 the pixel x 3, y 2 is
                // image index (128 + 2) * 512 + 256 + 3 = 66819.
                for (std::int32_t y = 0; y < 128; ++y)
                    for (std::int32_t x = 0; x < 256; ++x)
                        std::memcpy(sector.pixelAt(x, y),
                                    &image[std::size_t((row * 128 + y) * kWidth + column * 256 + x)], 4);
                CSectorDrawContext context;
                context.target = &sector;
                // The sector's origin is in window pixels and its column and row are plain
                // indices, so the last sector has origin (256, 128) and indices (1, 1). The clip
                // rectangle is relative to the sector and therefore the same each time.
                context.sectorX = column * 256;
                context.sectorY = row * 128;
                context.sectorColumn = column;
                context.sectorRow = row;
                context.clipRect = {0, 0, 256, 128};
                for (CView* v : views)
                    renderSector(v->render(), context);
                for (std::int32_t y = 0; y < 128; ++y)
                    for (std::int32_t x = 0; x < 256; ++x) {
                        std::uint32_t px;
                        std::memcpy(&px, sector.pixelAt(x, y), 4);
                        // Same index as in the copy into the sector. The alpha is forced to
                        // opaque, whatever blending left there, so the pictures compared and
                        // written have no transparency.
                        image[std::size_t((row * 128 + y) * kWidth + column * 256 + x)] = px | 0xff000000u;
                    }
            }
        return image;
    }
    ViewTree tree;
    // Points at a view found in tree, so it must not be used after the Editor is gone.
    CControlSurfaceVisual* surface = nullptr;
};

// Hands over the image's own pixels with a row stride in bytes, 512 * 4 = 2048. The vector has to
// outlive the view and must not be resized meanwhile.
platform::gui::PixelView viewOf(const std::vector<std::uint32_t>& image)
{
    return {image.data(), kWidth, kHeight, kWidth * 4};
}

TEST(SurfaceEditorPicture, TwoStates)
{
    registerSurface();
    Editor e;
    // The streamed errors[0] is evaluated only when the assertion fails, that is, when there is at
    // least one error.
    ASSERT_TRUE(e.tree.errors.empty()) << e.tree.errors[0];
    ASSERT_TRUE(e.surface);
    ASSERT_EQ(e.surface->sliderTracks.size(), std::size_t(kBands));
    // A hairlines view per track, its rulers ranged to the plot.
    ASSERT_EQ(e.surface->hairlineViews.size(), std::size_t(kBands));
    auto* first = dynamic_cast<CRuler*>(e.surface->hairlineViews[0]->findObject(CTextString(".ruler1")));
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isRangeGiven);
    EXPECT_DOUBLE_EQ(first->scale.startPixel, e.surface->plotTop);
    // Each hairlines view centres on its track with its rulers whole beside it.
    for (std::size_t k = 0; k < std::size_t(kBands); ++k) {
        SCOPED_TRACE(k);
        CView* hairlines = e.surface->hairlineViews[k];
        auto* center = dynamic_cast<CView*>(hairlines->findObject(CTextString(".center")));
        ASSERT_TRUE(center && center->area());
        // Tracks and hairline views are paired by index.
        const auto& track = e.surface->sliderTracks[k];
        const CRealRect& area = e.surface->area()->totalRect();
        EXPECT_DOUBLE_EQ(center->area()->totalRect().width, track.rect.width);
        // Over the track body as drawn, centred on the knob's pixel.
        EXPECT_DOUBLE_EQ(center->area()->totalRect().x, track.knobX - track.rect.width / 2.0);
        const CRealRect& clip = hairlines->area()->clipRect();
        for (const char* name : {".ruler1", ".ruler2"}) {
            auto* ruler = dynamic_cast<CRuler*>(hairlines->findObject(CTextString(name)));
            ASSERT_TRUE(ruler && ruler->area());
            const CRealRect& r = ruler->area()->totalRect();
            EXPECT_DOUBLE_EQ(r.width, 10.0) << name;
            // Clipped only by the surface's own edges.
            if (r.x >= area.x && r.x + r.width <= area.x + area.width) {
                EXPECT_GE(r.x, clip.x) << name;
                EXPECT_LE(r.x + r.width, clip.x + clip.width) << name;
            }
        }
    }
    // The surface set the gain ruler's range to its plot rectangle.
    auto* gain = e.tree.find<CRuler>("ui.root.ruler-gain");
    ASSERT_TRUE(gain);
    EXPECT_TRUE(gain->isRangeGiven);
    EXPECT_DOUBLE_EQ(gain->scale.startPixel, e.surface->plotTop);
    // The end is the last pixel inside the plot, not the one after it: a plot of height 200
    // starting at 30 would end at 229.
    EXPECT_DOUBLE_EQ(gain->scale.endPixel, e.surface->plotTop + e.surface->plotHeight - 1.0);

    // The labels are captions that lay their titles out as glyphs.
    struct Labels {
        const char* ruler;
        std::vector<std::string> titles;
    };
    // The gain titles run in steps of 6 from 24 to -24. The frequency titles from 1000 upwards are
    // expected in the short form with a k, even though the ruler's label format is a plain number.
    const Labels labels[] = {
        {"ui.root.ruler-gain", {"24.0", "18.0", "12.0", "6.0", "0.0", "-6.0", "-12.0", "-18.0", "-24.0"}},
        {"ui.root.ruler-freqs", {"20", "60", "100", "300", "600", "1k", "3k", "6k", "10k", "20k"}},
    };
    // The image is thrown away; the draw is run so that the captions' glyph items are counted
    // after a paint.
    e.draw();
    for (const Labels& l : labels) {
        SCOPED_TRACE(l.ruler);
        auto* ruler = e.tree.find<CRuler>(l.ruler);
        ASSERT_TRUE(ruler);
        std::vector<std::string> shown;
        for (CView* view : ruler->labelViews) {
            auto* caption = dynamic_cast<CCaption*>(view);
            ASSERT_TRUE(caption);
            // A ruler may hold labels it does not show; those at zero opacity do not count as
            // shown.
            if (view->opacity() <= 0.0)
                continue;
            const std::string title = view->getAttrText(CTextString("title")).toUtf8();
            // The titles are ASCII, so their byte size is their number of characters: "-24.0"
            // needs at least 5 items.
            EXPECT_GE(caption->itemCount(), title.size()) << title;
            shown.push_back(title);
        }
        // Both lists are sorted as text, so the order of the labels does not matter, but a
        // missing, extra or repeated title still fails.
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = l.titles;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }

    struct State {
        const char* name;
        bool selected;
    };
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    // The plain state has to come first, because nothing resets the selection, hover and colours
    // that the second state sets.
    for (const State& s : {State{"sliders", false}, State{"selected", true}}) {
        SCOPED_TRACE(s.name);
        if (s.selected) {
            e.surface->getSelection()->add({0, 5}, false);
            // Band 9 of layer 0 is marked as hovered directly, without a pointer position passing
            // through the hit test. No update() runs between these changes and the draw.
            e.surface->hoverPoints = {{0, 9}};
            e.surface->isColorizedBandsOn = true;
        }
        const std::vector<std::uint32_t> image = e.draw();
        const CRealRect& area = e.surface->area()->totalRect();
        // The gain labels' glyphs reach the ruler's colour (98A4B0).
        std::uint32_t brightest = 0;
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < std::int32_t(area.x); ++x) {
                const std::uint32_t px = image[std::size_t(y * kWidth + x)] & 0xffffffu;
                // Pixels are ranked by their blue byte alone, and the whole pixel with the highest
                // one is kept, so the three channels checked below come from the same pixel.
                // Partly covered glyph edges lie nearer the dark background and lose.
                if ((px & 0xff) > (brightest & 0xff))
                    brightest = px;
            }
        EXPECT_NEAR(double(brightest >> 16 & 255), 0x98, 4.0);
        EXPECT_NEAR(double(brightest >> 8 & 255), 0xA4, 4.0);
        EXPECT_NEAR(double(brightest & 255), 0xB0, 4.0);
        const platform::gui::Rect crops[] = {
            platform::gui::Rect::ofSize(0, std::int32_t(area.y), std::int32_t(area.x), 120),
            platform::gui::Rect::ofSize(std::int32_t(area.x), 0, 200, std::int32_t(area.y)),
            platform::gui::Rect::ofSize(std::int32_t(area.x), std::int32_t(area.y), 200, 120),
        };
        // In the same order as the crops. Only the surface's name carries the state, so the two
        // states need four golden pictures together.
        const std::string names[] = {std::string("sorrelgeq-ruler-gain"), std::string("sorrelgeq-ruler-freqs"),
                                     std::string("sorrelgeq-surface-") + s.name};
        for (int i = 0; i < 3; ++i) {
            if (s.selected && i < 2)
                continue; // the rulers do not change with the state
            EXPECT_TRUE(lmx::test::matchesGoldenCrop(viewOf(image), crops[i],
                                                     std::string(LMX_GOLDEN_DIR) + "/" + names[i] + ".png"));
        }
        // Written for both states even after a golden crop failed, since the checks above do not
        // stop the test.
        EXPECT_TRUE(platform::gui::writePngFile(viewOf(image), std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-surface-" +
                                                                   s.name + ".png"));
    }
}

} // namespace
