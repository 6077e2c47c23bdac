// The test editor of the band sliders (16 bands, the gain ruler on the left
// and the frequency ruler above with caption labels, hairlines beside every
// track) in a main window embedded in a host's window on a private Xvfb,
// drawn by the window's render workers at 40 frames a second: the server
// shows every band's knob in its colour on its track and the rulers' texts
// (kept as build/<tree>/screenshots/sorrelgeq-surface-x11.png). A band
// editor whose right button opens the point menu: an XTest right click on a
// band opens the popup list of filter types (kept as
// sorrelgeq-surface-type-list.png) and a click on a type retypes the band;
// with the framework's standard popup list as the menu the same click lists
// the layer's types (sorrelgeq-surface-standard-type-list.png).
#include "Graphics/CColor.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"
#include "UI/Text/CTextParagraph.h"
#include "UI/Text/CTextView.h"
#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Surface/CControlSurfaceVisual.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <NrvX11Editor.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace gui = platform::gui;
using namespace nrv;
using Ref = CControlSurfaceStructs::CPointRef;

namespace {

constexpr std::int32_t kWidth = 512;
constexpr std::int32_t kHeight = 256;
constexpr int kBands = 16;

void registerEditor(const std::string& name)
{
    viewtest::registerDefinition(name, std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") +
                                           windowtest::kTimerTemplates + R"(
<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
<palette name="p">
  <core:object name="RulerLabel" tone="98A4B0"/>
  <core:object name="CSSliderBarPit" tone="2A2F36"/>
  <core:object name="Shadow" tone="0C0E10"/>
  <core:object name="Band1" tone="E8A838"/>
  <core:object name="Back" tone="15181B"/>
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
<test:swatch-view name="main" is-root-view="true" width="512" height="256" color="Back">
  <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5">
    <ui:update-timer name="render-timer" fps="40"/>
    <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                       update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
  <ui:ruler name="ruler-freqs" placement="top" width="full" height="17" color="RulerLabel" ruled-view="^control-surface"
    min-max="ui.freqs" hairline-lengths="4 5 6 8" is-show-hairlines="false" is-hairline-inward="true" is-show-labels="true"
    label-font-height="14" label-tag="test:ruler-label" label-format="%.0f" label-size="32" ruler-size="17"
    ruler-stepping="1/6"/>
  <ui:ruler name="ruler-gain" placement="left" height="full" color="RulerLabel" ruled-view="^control-surface"
    min-max="ui.gain" hairline-lengths="4 5 6 8" is-show-hairlines="false" is-hairline-inward="true" is-show-labels="true"
    label-font-height="14" label-tag="test:ruler-label-right" label-format="%.1f" label-size="17" label-shift="3"
    ruler-size="29" ruler-stepping="0.5/1/3 1/3/6 3/6/12 6/12/24"/>
  <ui:control-surface name="control-surface" placement="full" width="full" height="full" is-slider-mode="true"
    color-swatch="ui.swatch" ruler="^ruler-gain ^ruler-freqs" hairlines-tag="test:surface-hairlines"/>
</test:swatch-view></ui:ui-event-bridge></user-interface>)");
}

struct EditorTree {
    EditorTree(const std::string& name, std::uint64_t parent)
    {
        EXPECT_EQ(nrvtest::message(CWindowClass::instance().init(CTextString("Test Surface VST2 "))), "");
        errors = nrvtest::entries(CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                     CTextString(std::to_string(parent).c_str()), true)),
                  "");
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        auto* main = dynamic_cast<CView*>(root->findObject(CTextString("ui.main")));
        auto* palette = dynamic_cast<CPaletteObject*>(root->findObject(CTextString("ui.p")));
        surface = dynamic_cast<CControlSurfaceVisual*>(root->findObject(CTextString("ui.main.control-surface")));
        if (!main || !palette || !surface)
            return;
        main->colorTable()->setPalette(palette->palette());
        // The bands are set in code: a gentle curve.
        surface->addLayer(CTextString("sliders"));
        auto* layer = surface->layerAt(0);
        layer->isEditable = layer->isVertical = true;
        layer->pointCount = kBands;
        for (int i = 0; i < kBands; ++i) {
            auto* p = surface->getPoint(0, i);
            p->x = p->editX = double(i) / (kBands - 1);
            p->y = p->editY = 0.5 + 0.35 * std::sin(i * 0.7);
            p->colorIndex = 1;
            layer->order.push_back(i);
        }
        EXPECT_EQ(nrvtest::message(surface->switchSelection()), "");
        surface->area()->markChanged();
        EXPECT_EQ(nrvtest::message(main->updateNow()), "");
        main->invalidateTree();
    }
    ~EditorTree()
    {
        if (root)
            CObject::destroyTree(root);
    }
    CObject* root = nullptr;
    CControlSurfaceVisual* surface = nullptr;
    std::vector<std::string> errors;
};

bool near(std::uint32_t pixel, std::uint32_t rgb, int tolerance)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int(pixel >> shift & 255) - int(rgb >> shift & 255)) > tolerance)
            return false;
    return true;
}

} // namespace

TEST(SurfaceWindowX11, TheServerShowsTheBandsAndTheRulers)
{
    // Only the server's picture is read here: no XTest needed.
    std::string error;
    auto session = nrvtest::X11EditorHost::start({kWidth, kHeight, "nrv surface", "nrv-surface", false}, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    const std::string name = "SurfaceX11.xml";
    registerEditor(name);
    std::unique_ptr<EditorTree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EditorTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    ASSERT_TRUE(tree->surface);
    // Where the knobs are, as the UI thread laid them out.
    std::vector<std::pair<std::int32_t, std::int32_t>> knobs;
    CRealRect gainRuler;
    ui->callFromHost(
        [&] {
            for (const auto& track : tree->surface->sliderTracks)
                knobs.emplace_back(track.knobX, track.knobY);
            gainRuler = tree->surface->area()->totalRect();
        },
        std::chrono::milliseconds(5000));
    ASSERT_EQ(knobs.size(), std::size_t(kBands));

    // The window paints on its own; poll the server until every knob shows.
    platform::vst2::host::Capture c;
    int shown = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (shown < kBands && std::chrono::steady_clock::now() < end) {
        host->pump();
        const std::vector<unsigned long> children = host->children();
        shown = 0;
        if (children.size() == 1 && host->capture(children[0], c) && c.width == kWidth && c.height == kHeight)
            for (const auto& [x, y] : knobs)
                shown += near(c.at(x, y), 0xE8A838, 8) ? 1 : 0;
        if (shown < kBands)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(shown, kBands);
    if (c.width == kWidth && c.height == kHeight) {
        // The background between the tracks, and the gain ruler's texts:
        // lit pixels left of the surface.
        EXPECT_TRUE(near(c.at(kWidth - 3, kHeight / 2 + 40), 0x15181B, 8));
        int lit = 0;
        for (std::int32_t y = 0; y < kHeight; ++y)
            for (std::int32_t x = 0; x < std::int32_t(gainRuler.x); ++x)
                lit += (c.at(x, y) & 0xff) > 0x40 ? 1 : 0;
        EXPECT_GT(lit, 40);
        EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) +
                                                                            "/sorrelgeq-surface-x11.png"));
    }
    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, std::chrono::milliseconds(10000)));
    session->stop();
}

namespace {

constexpr std::int32_t kMenuWidth = 300;
constexpr std::int32_t kMenuHeight = 160;

const std::string kStandardWindows = std::string(LMX_SOURCE_DIR) + "/libnrv/Definitions/StandardWindows.xml";

/// A band editor of three bands (not sliders) whose right button opens the
/// point menu popupTag: "test:type-list", a popup window listing "ui.types"
/// (named here) whose rows report their pick to the opener, or a template
/// of the framework's standard windows (included when standard is set),
/// which lists the request's "popup-text-source".
void registerMenuEditor(const std::string& name, const std::string& popupTag, bool standard)
{
    const std::string templates =
        standard ? "<include file=\"" + kStandardWindows + "\"/>" : std::string(windowtest::kTimerTemplates);
    // The standard windows' fonts and image sets sit at the tree's root, where
    // an editor's include of the standard windows puts them.
    const std::string graphics = standard ? "<include file=\"" + std::string(LMX_SOURCE_DIR) +
                                                "/libnrv/Definitions/StandardWindowGraphics.xml\"/>"
                                          : std::string();
    viewtest::registerDefinition(name, "<user-interface>" + graphics + "<ui:ui-event-bridge name=\"ui\">" + templates +
                                           R"(
<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group">
  <ui:window-closer name="window-closer"/>
  <ui:window-opener name="window-opener" interval-timer-tag="core:timer" update-interval="0.2" wait-timeout="5"/>
</ui:window-shared-data>
<ui:color-swatch name="swatch"><core:object name="c1" is-color="true" index="1" color="Band1"/></ui:color-swatch>
<font name="menu-font"><core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/></font>
<ui:value-list-manual name="types" index-offset="2">
  <ui:textview-p content="Remove band"/><ui:textview-p content="---"/><ui:textview-p content="Off"/>
  <ui:textview-p content="Bell"/><ui:textview-p content="Low shelf"/><ui:textview-p content="High shelf"/>
</ui:value-list-manual>
<template name="test:type-list" type="test:swatch-view" is-root-view="true" is-popup-window="true"
    is-local-popup="true" width="120" height="compact" color="/Menu" palette="menu">
  <ui:window-renderer name="window-renderer" is-main-window="false" is-popup-window="true" num-threads="0">
    <ui:update-timer name="render-timer" fps="40"/>
    <ui:interval-timer name="update-actual-pos-timer" interval="0.3" update-timer="^render-timer"/>
  </ui:window-renderer>
  <ui:textview name="list" placement="top" width="full" height="compact" font-name="ui.menu-font" text-color="/Text" text-alignment="left"
    paragraph-select-color="/Selection" paragraph-select-text-color="/Text"
    is-read-only="true" is-paragraph-selectable="true" text-source="ui.types" text-source-single-value="-1" inner-border="LR6"
    result-target="^" result-target-redirect-attr="opener"/>
</template>
<test:swatch-view name="main" is-root-view="true" width=")" +
                                           std::to_string(kMenuWidth) + R"(" height=")" + std::to_string(kMenuHeight) +
                                           R"(" color="Back" palette="menu">
  <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0">
    <ui:update-timer name="render-timer" fps="40"/>
    <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                       update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
  <ui:control-surface name="control-surface" placement="full" width="full" height="full" color-swatch="ui.swatch"
    is-freehand-mode-allowed="false" popup-list-tag=")" +
                                           popupTag + R"(">
    <ui:control-surface-layer name="bands" is-editable="true" is-vertical="true" is-balanced="true" is-fixed-x="true"
      point-count="0" color="1" filter-mode-value-list="ui.types">
      <ui:ui-param name="ui-param-count" is-simple-attr="true" simple-min-value="0" simple-max-value="8"
        shared-attribute-value="3"/>
      <ui:ui-param name="ui-param-y" is-simple-attr="true" simple-min-value="0" simple-max-value="1"
        shared-attribute-value="0.5"/>
      <ui:ui-param name="ui-param-filter-mode" is-simple-attr="true" simple-min-value="0" simple-max-value="9"
        shared-attribute-value="1"/>
    </ui:control-surface-layer>
  </ui:control-surface>
</test:swatch-view></ui:ui-event-bridge></user-interface>)");
}

/// The shared palettes of both windows: "menu" (the editor's and the test's
/// list) and "editor" (the standard popup list's).
void ensureMenuPalettes()
{
    CObject* shared = CApplication::sharedObject()->getRoot();
    CObject* pal = shared->findChild(CTextString("pal"));
    if (!pal) {
        ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    }
    for (const char* name : {"menu", "editor"}) {
        if (pal->findChild(CTextString(name)))
            continue;
        CObject* object = nullptr;
        ASSERT_EQ(nrvtest::message(pal->addChild(object, CTextString("palette"), CTextString(name), false)), "");
        auto* palette = new CPalette;
        buildLinearRamp(palette->defaultColor, 0x15, 0x18, 0x1B);
        buildLinearRamp(palette->obtainColor(CTextString("Text")), 0xE8, 0xEC, 0xF0);
        // "Text" of a view without a colour name of its own (the standard list).
        buildLinearRamp(palette->obtainColor(CTextString("PanelText")), 0xE8, 0xEC, 0xF0);
        buildLinearRamp(palette->obtainColor(CTextString("Menu")), 0x2A, 0x30, 0x38);
        buildLinearRamp(palette->obtainColor(CTextString("Selection")), 0x3C, 0x6E, 0xAA);
        buildLinearRamp(palette->obtainColor(CTextString("Band1")), 0xE8, 0xA8, 0x38);
        buildLinearRamp(palette->obtainColor(CTextString("Back")), 0x15, 0x18, 0x1B);
        buildLinearRamp(palette->obtainColor(CTextString("CrosshairLine")), 0x5A, 0x8C, 0xC8);
        static_cast<CPaletteObject*>(object)->setPalette(palette);
    }
}

/// The shared font "shared::font.base" the standard windows write with.
void ensureSharedFont()
{
    CObject* shared = CApplication::sharedObject()->getRoot();
    if (shared->findObject(CTextString("font.base")))
        return;
    viewtest::registerDefinition("SurfaceMenuSharedFont.xml", R"(<shared><core:object name="font"><font name="base">
        <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
        </font></core:object></shared>)");
    ASSERT_EQ(nrvtest::entries(shared->loadXMLData(CTextString("SurfaceMenuSharedFont.xml"), true)),
              std::vector<std::string>{});
}

bool waitFor(const std::function<bool()>& pred, platform::vst2::host::EditorHostWindow& host)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        host.pump();
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return pred();
}

/// The band editor of registerMenuEditor in a host window on the private
/// server, its point menu opened by an XTest right click on band 0: the
/// menu's window and its list. Fatal failures end open() early.
struct MenuSession {
    ~MenuSession()
    {
        if (ui) {
            if (root)
                ui->callFromHost([&] { CObject::destroyTree(root); }, limit);
            session->stop();
        }
    }

    /// The starter's host window (with XTest) and UI thread; false with a
    /// test failure added when they cannot be had.
    bool start(const char* title, const char* threadName)
    {
        std::string error;
        session = nrvtest::X11EditorHost::start({kMenuWidth, kMenuHeight, title, threadName}, error);
        if (!session) {
            ADD_FAILURE() << error;
            return false;
        }
        host = &session->host();
        ui = &session->ui();
        backend = session->backend();
        return true;
    }

    void open(const std::string& name, const std::string& popupTag, bool standard)
    {
        ASSERT_TRUE(start("nrv surface menu", "nrv-surface-menu"));
        registerMenuEditor(name, popupTag, standard);
        std::vector<std::string> errors;
        ASSERT_TRUE(ui->callFromHost(
            [&] {
                EXPECT_EQ(nrvtest::message(CWindowClass::instance().init(CTextString("Test Surface VST2 "))), "");
                errors = nrvtest::entries(CApplication::initRootObject(root, CTextString()));
                if (!root)
                    return;
                EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
                EXPECT_EQ(
                    nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                       CTextString(std::to_string(host->windowId()).c_str()), true)),
                    "");
                ensureMenuPalettes();
                ensureSharedFont();
                errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
                surface =
                    dynamic_cast<CControlSurfaceVisual*>(root->findObject(CTextString("ui.main.control-surface")));
            },
            limit));
        ASSERT_TRUE(errors.empty()) << errors[0];
        ASSERT_TRUE(surface);

        platform::vst2::host::WindowGeometry g;
        ASSERT_TRUE(waitFor(
            [&] {
                const std::vector<unsigned long> children = host->children();
                child = children.size() == 1 ? children[0] : 0;
                return child && host->geometry(child, g) && g.mapped;
            },
            *host));
        // Band 0 (the one the one-element type parameter holds), where the
        // layout put it (window pixels).
        double bandX = 0, bandY = 0;
        ASSERT_TRUE(waitFor(
            [&] {
                bool laid = false;
                ui->callFromHost(
                    [&] {
                        for (const auto& p : surface->graphPoints)
                            if (p.ref.layer == 0 && p.ref.point == 0) {
                                bandX = p.x + surface->area()->totalRect().x;
                                bandY = p.y + surface->area()->totalRect().y;
                                laid = true;
                            }
                    },
                    limit);
                return laid;
            },
            *host));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(host->moveTo(child, int(std::lround(bandX)), int(std::lround(bandY))));
        host->click(3);

        // The opener makes the list's window a moment later.
        const auto findMenu = [&] {
            native = 0;
            list = nullptr;
            ui->callFromHost(
                [&] {
                    auto* shared =
                        dynamic_cast<CWindowSharedData*>(root->findObject(CTextString("ui.window-shared-data")));
                    for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
                        if (CWindowRenderer* r = shared->window(w);
                            r && r->isPopupWindow() && r->window() && r->window()->isAlive()) {
                            native = backend->nativeWindow(r->window()->handle());
                            list = dynamic_cast<CTextView*>(r->rootView()->findChild(CTextString("list")));
                        }
                },
                limit);
            return native != 0;
        };
        ASSERT_TRUE(waitFor(findMenu, *host)) << "no type list after the right click";
        ASSERT_NE(list, nullptr);
    }

    /// The list's rows as it holds them.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        ui->callFromHost(
            [&] {
                for (std::int32_t i = 0; i < list->editor()->paragraphCount(); ++i)
                    out.push_back(list->editor()->paragraphText(i).toUtf8());
            },
            limit);
        return out;
    }

    /// The menu's window as the server shows it with the pointer off the
    /// list (so that no row shows hovered), kept as screenshots/png; the
    /// number of pixels far from the colour of its corner (the rows' texts
    /// on the menu's background).
    int litPixels(const std::string& png)
    {
        EXPECT_TRUE(host->moveTo(child, kMenuWidth - 10, kMenuHeight - 10));
        platform::vst2::host::Capture shot;
        EXPECT_TRUE(waitFor([&] { return host->capture(native, shot) && shot.width > 0; }, *host));
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        host->pump();
        EXPECT_TRUE(host->capture(native, shot));
        int lit = 0;
        const int back = shot.width > 0 ? int(shot.at(0, 0) & 0xff) : 0;
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                lit += std::abs(int(shot.at(x, y) & 0xff) - back) > 0x60 ? 1 : 0;
        std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
        EXPECT_TRUE(
            platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/" + png));
        return lit;
    }

    const std::chrono::milliseconds limit{10000};
    std::unique_ptr<nrvtest::X11EditorHost> session;
    platform::vst2::host::EditorHostWindow* host = nullptr;
    gui::UiThread* ui = nullptr;
    gui::X11Backend* backend = nullptr;
    CObject* root = nullptr;
    CControlSurfaceVisual* surface = nullptr;
    unsigned long child = 0;
    std::uint64_t native = 0;
    CTextView* list = nullptr;
};

const std::vector<std::string> kTypeRows{"Remove band", "---", "Off", "Bell", "Low shelf", "High shelf"};

} // namespace

TEST(SurfaceWindowX11, ARightClickOnABandOpensItsTypeListAndAPickRetypesIt)
{
    MenuSession m;
    m.open("SurfaceMenuX11.xml", "test:type-list", false);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(m.rows(), kTypeRows);
    double shelfY = 0;
    ASSERT_TRUE(m.ui->callFromHost(
        [&] {
            const CTextParagraph& row = m.list->editor()->paragraph(4);
            shelfY = m.list->area()->totalRect().y + row.startY + row.height / 2;
        },
        m.limit));
    std::vector<Ref> selected;
    m.ui->callFromHost([&] { selected = m.surface->getSelection()->items(false); }, m.limit);
    EXPECT_EQ(selected, (std::vector<Ref>{{0, 0}})) << "the menu's band is the selection";
    EXPECT_GT(m.litPixels("sorrelgeq-surface-type-list.png"), 100);

    // "Low shelf" is type 4 - 2 = 2.
    ASSERT_TRUE(m.host->moveTo(m.native, 20, int(std::lround(shelfY))));
    m.host->click(1);
    double type = -1;
    EXPECT_TRUE(waitFor(
        [&] {
            m.ui->callFromHost(
                [&] {
                    const auto* data = m.surface->layerAt(0);
                    CUIParam* mode = data ? data->param(CControlSurfaceStructs::kParamFilterMode) : nullptr;
                    type = mode ? mode->getValues(0).v[0] : -1;
                },
                m.limit);
            return type == 2;
        },
        *m.host))
        << type;
}

TEST(SurfaceWindowX11, TheStandardPopupListShowsTheTypesTheSurfaceNames)
{
    // The framework's own popup list, which takes its rows from the
    // request's "popup-text-source" ("ui.types", the layer's list).
    MenuSession m;
    m.open("SurfaceMenuStandardX11.xml", "ui:window-app-popup-list", true);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    EXPECT_EQ(m.rows(), kTypeRows);
    EXPECT_GT(m.litPixels("sorrelgeq-surface-standard-type-list.png"), 100);
}

namespace {

/// A band editor of three bands over a logarithmic frequency axis and a
/// gain axis that exports its read-out, with the crosshair shown, and two
/// captions below it bound to "curpos-note" and "curpos-y".
void registerReadoutEditor(const std::string& name)
{
    viewtest::registerDefinition(name, std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") +
                                           windowtest::kTimerTemplates + R"(
<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
<ui:color-swatch name="swatch"><core:object name="c1" is-color="true" index="1" color="Band1"/></ui:color-swatch>
<font name="menu-font"><core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/></font>
<ui:min-max name="freqs" min="20" max="20000" is-log="true"/>
<ui:min-max name="gain" min="-24" max="24"/>
<test:swatch-view name="main" is-root-view="true" width=")" +
                                           std::to_string(kMenuWidth) + R"(" height=")" + std::to_string(kMenuHeight) +
                                           R"(" color="Back" palette="menu">
  <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0">
    <ui:update-timer name="render-timer" fps="40"/>
    <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                       update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
  <ui:control-surface name="control-surface" placement="top" width="full" height="112" color-swatch="ui.swatch"
    is-export-x="true" is-export-y="true" is-gain-shown="true" is-crosshair-shown="true">
    <ui:control-surface-layer name="bands" is-editable="true" is-vertical="true" is-balanced="true" is-fixed-x="true"
      point-count="0" color="1" min-max-x="ui.freqs" min-max-y="ui.gain">
      <ui:ui-param name="ui-param-count" is-simple-attr="true" simple-min-value="0" simple-max-value="8"
        shared-attribute-value="3"/>
      <ui:ui-param name="ui-param-y" is-simple-attr="true" simple-min-value="0" simple-max-value="1"
        shared-attribute-value="0.5"/>
    </ui:control-surface-layer>
  </ui:control-surface>
  <ui:caption name="note" placement="bottom" width="150" height="24" font-name="ui.menu-font" text-color="/Text"
    text-alignment="left" title="{*/ui.main.control-surface curpos-note}" is-click-through="true"/>
  <ui:caption name="gain" placement="bottom" width="150" height="24" font-name="ui.menu-font" text-color="/Text"
    text-alignment="left" title="{*/ui.main.control-surface curpos-y}" is-click-through="true"/>
</test:swatch-view></ui:ui-event-bridge></user-interface>)");
}

} // namespace

// The read-out under the pointer: XTest moves over empty space of the plot
// at 440 Hz and at 880 Hz, a quarter and three quarters up, publish the note
// and the gain there, the captions bound to them show the texts, and the
// crosshair's vertical line follows the pointer in the server's pixels
// (kept as build/<tree>/screenshots/sorrelgeq-surface-readout.png).
TEST(SurfaceWindowX11, TheReadOutFollowsThePointer)
{
    MenuSession m;
    ASSERT_TRUE(m.start("nrv surface read-out", "nrv-surface-readout"));
    const std::string name = "SurfaceReadoutX11.xml";
    registerReadoutEditor(name);
    std::vector<std::string> errors;
    CView* note = nullptr;
    CView* gain = nullptr;
    ASSERT_TRUE(m.ui->callFromHost(
        [&] {
            EXPECT_EQ(nrvtest::message(CWindowClass::instance().init(CTextString("Test Surface VST2 "))), "");
            errors = nrvtest::entries(CApplication::initRootObject(m.root, CTextString()));
            if (!m.root)
                return;
            EXPECT_EQ(nrvtest::message(m.root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
            EXPECT_EQ(nrvtest::message(m.root->setAttrText(
                          CTextString("ParentWindow"), CTextString(std::to_string(m.host->windowId()).c_str()), true)),
                      "");
            ensureMenuPalettes();
            errors = nrvtest::entries(m.root->loadXMLData(CTextString(name.c_str()), true));
            m.surface =
                dynamic_cast<CControlSurfaceVisual*>(m.root->findObject(CTextString("ui.main.control-surface")));
            note = dynamic_cast<CView*>(m.root->findObject(CTextString("ui.main.note")));
            gain = dynamic_cast<CView*>(m.root->findObject(CTextString("ui.main.gain")));
        },
        m.limit));
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_TRUE(m.surface);
    ASSERT_TRUE(note && gain);
    platform::vst2::host::WindowGeometry g;
    ASSERT_TRUE(waitFor(
        [&] {
            const std::vector<unsigned long> children = m.host->children();
            m.child = children.size() == 1 ? children[0] : 0;
            return m.child && m.host->geometry(m.child, g) && g.mapped;
        },
        *m.host));
    // The plot in window pixels, once laid out.
    double left = 0, top = 0, width = 0, height = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            m.ui->callFromHost(
                [&] {
                    const CRealRect area = m.surface->area()->totalRect();
                    left = area.x + m.surface->plotLeft;
                    top = area.y + m.surface->plotTop;
                    width = m.surface->plotWidth;
                    height = m.surface->plotHeight;
                },
                m.limit);
            return width > 10 && height > 10;
        },
        *m.host));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const struct {
        double hz, up;
        const char* note;
    } spots[] = {{440, 0.25, "A4"}, {880, 0.75, "A5"}};
    for (const auto& spot : spots) {
        SCOPED_TRACE(spot.note);
        // Between the bands (at 0, 0.5 and 1 of the plot, half way up), the
        // pointer's own position is read out. The ranges give no scale
        // power, so they map linearly (log for the frequencies).
        const double at = std::log(spot.hz / 20.0) / std::log(1000.0);
        const int x = int(std::lround(left + (width - 1) * at));
        const int y = int(std::lround(top + (height - 1) * (1.0 - spot.up)));
        // The gain at the pixel the pointer reaches, with one decimal.
        char want[32];
        std::snprintf(want, sizeof want, "%.1f", -24.0 + 48.0 * (1.0 - (y - top) / (height - 1)));
        ASSERT_TRUE(m.host->moveTo(m.child, x, y));
        std::string shownNote, shownGain, published;
        EXPECT_TRUE(waitFor(
            [&] {
                m.ui->callFromHost(
                    [&] {
                        published = m.surface->getAttrText(CTextString("curpos-note")).toUtf8();
                        shownNote = note->getAttrText(CTextString("title")).toUtf8();
                        shownGain = gain->getAttrText(CTextString("title")).toUtf8();
                    },
                    m.limit);
                return shownNote == spot.note && shownGain == want;
            },
            *m.host))
            << "published " << published << ", shown " << shownNote << " and " << shownGain << ", not " << want;
        // The crosshair's vertical line stands at the pointer: a column of
        // the line's colour through the plot at x, none a few pixels away.
        platform::vst2::host::Capture c;
        const auto lineRows = [&](int column) {
            int rows = 0;
            for (int row = int(top) + 2; row < int(top + height) - 2; ++row)
                rows += near(c.at(column, row), 0x5A8CC8, 12) ? 1 : 0;
            return rows;
        };
        EXPECT_TRUE(waitFor(
            [&] { return m.host->capture(m.child, c) && c.width == kMenuWidth && lineRows(x) > int(height) / 2; },
            *m.host))
            << lineRows(x);
        EXPECT_LT(lineRows(x + 6), 3);
        EXPECT_LT(lineRows(x - 6), 3);
        if (spot.hz == 880) {
            std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
            EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) +
                                                                                "/sorrelgeq-surface-readout.png"));
        }
    }
}
