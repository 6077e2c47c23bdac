// The test editor of the band sliders (16 bands, the gain ruler on the left
// and the frequency ruler above with caption labels, hairlines beside every
// track) in a main window embedded in a host's window on a private Xvfb,
// drawn by the window's render workers at 40 frames a second: the server
// shows every band's knob in its colour on its track and the rulers' texts
// (kept as build/<tree>/screenshots/sorrelgeq-surface-x11.png).
#include "Other/CPaletteObject.h"
#include "UI/CViewArea.h"
#include "UI/CViewColorTable.h"
#include "UI/CWindowClass.h"
#include "UI/CWindowRenderer.h"
#include "UI/Surface/CControlSurfaceSelection.h"
#include "UI/Surface/CControlSurfaceVisual.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/vst2/host/EditorHostWindow.h>

#include <XvfbFixture.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace gui = platform::gui;
using namespace nrv;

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
    static lmx::peers::XvfbFixture server;
    std::string error;
    ASSERT_TRUE(server.running() || server.start(error)) << error;
    auto host = platform::vst2::host::EditorHostWindow::create(kWidth, kHeight, "nrv surface", error);
    ASSERT_TRUE(host) << error;
    host->pump();
    auto ui = gui::UiThread::start("nrv-surface", []() -> std::unique_ptr<gui::Backend> {
        std::string why;
        auto backend = gui::X11Backend::open({}, why);
        if (!backend)
            ADD_FAILURE() << why;
        return backend;
    });
    ASSERT_TRUE(ui);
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
    ui->stop();
}
