// A simple slider in an editor window embedded in a host's window on a
// private Xvfb, driven by XTest: a drag of the thumb raises its value step
// by step with the pointer hidden, the release shows the pointer again on
// the thumb where it was grabbed (as a second X client reads it), a double
// click on the moved thumb resets the default. The thumb lights up in its hover
// colour under the pointer (the window is kept as
// build/<tree>/screenshots/nrv-slider-hover-x11.png).
#include "Core/CApplication.h"
#include "Graphics/CColor.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowSharedData.h"
#include "UI/Controls/CSimpleSlider.h"
#include "UI/Controls/CUIParamController.h"
#include "UI/Params/CUIParam.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <NrvX11Editor.h>

// After gtest: Xlib's macros would break its templates.
#include <X11/Xlib.h>

#include <chrono>
#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace gui = platform::gui;
using nrv::CTextString;

namespace {

constexpr std::int32_t kWidth = 300;
constexpr std::int32_t kHeight = 200;

constexpr std::uint32_t kBar = 0x3c78b4, kHover = 0xf0a028;

/// Within 3 per channel: the tile's edge shade and the window's conversion
/// may round each channel by a step or two.
bool near(std::uint32_t a, std::uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > 3)
            return false;
    return true;
}

/// "shared::pal.slider": the thumb's colours, plain and hovered.
void ensureSliderPalette()
{
    nrv::CObject* shared = nrv::CApplication::sharedObject()->getRoot();
    if (shared->findObject(CTextString("pal.slider")))
        return;
    nrv::CObject* pal = shared->findChild(CTextString("pal"));
    if (!pal) {
        ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    }
    nrv::CObject* object = nullptr;
    ASSERT_EQ(nrvtest::message(pal->addChild(object, CTextString("palette"), CTextString("slider"), false)), "");
    auto* palette = new nrv::CPalette;
    const auto flat = [palette](const char* name, std::uint32_t rgb) {
        nrv::buildLinearRamp(palette->obtainColor(CTextString(name)), int(rgb >> 16), int((rgb >> 8) & 0xff),
                             int(rgb & 0xff));
    };
    flat("CSSliderBar", kBar);
    flat("CSSliderBar_Hover", kHover);
    static_cast<nrv::CPaletteObject*>(object)->setPalette(palette);
}

void registerSliderWindow(const std::string& name)
{
    ensureSliderPalette();
    viewtest::registerDefinition(
        name,
        std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
            R"(<core:object name="is"><imageset name="panel" file="../../../Gfx/Imagesets/panel.is"/></core:object>
            <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
            <ui:global-settings name="global-settings" drag-precision="0" shift-key-precision="0"
                                mouse-wheel-precision="0"/>
            <ui:view name="main" is-root-view="true" width="300" height="200" palette="slider">
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <ui:view name="pad" placement="top" width="full" height="100"/>
              <ui:simple-slider name="slider" placement="top" width="260" height="40" image-set="ui.is.panel"
                                image-set-range="Tile" is-intercepting="true">
                <ui:ui-param name="ui-param" is-simple-attr="true" shared-attribute-value="0.25"
                             simple-min-value="0" simple-max-value="1" simple-def-value="0.5"/>
                <ui:ui-param-controller name="ui-param-controller" ui-param="^ui-param" is-vertical="false"
                                        is-click-through="true" placement="inline" width="compact" height="compact"/>
              </ui:simple-slider>
            </ui:view></ui:ui-event-bridge></user-interface>)");
}

struct EditorTree {
    EditorTree(const std::string& name, std::uint64_t parent)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Slider VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                     CTextString(std::to_string(parent).c_str()), true)),
                  "");
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        slider = dynamic_cast<nrv::CSimpleSlider*>(root->findObject(CTextString("ui.main.slider")));
        param = dynamic_cast<nrv::CUIParam*>(root->findObject(CTextString("ui.main.slider.ui-param")));
        shared = dynamic_cast<nrv::CWindowSharedData*>(root->findObject(CTextString("ui.window-shared-data")));
    }
    ~EditorTree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    nrv::CObject* root = nullptr;
    nrv::CSimpleSlider* slider = nullptr;
    nrv::CUIParam* param = nullptr;
    nrv::CWindowSharedData* shared = nullptr;
    std::vector<std::string> errors;
};

/// What the UI thread sees of the slider now.
struct Seen {
    double value = -1;
    bool dragging = false;
    bool hidden = false;
    double cursorX = 0, cursorY = 0;
};

} // namespace

TEST(SliderDragX11, XTestDragMovesTheValueWithThePointerHidden)
{
    std::string error;
    auto session = nrvtest::X11EditorHost::start({kWidth, kHeight, "nrv slider", "nrv-slider"}, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    const std::string name = "SliderX11.xml";
    registerSliderWindow(name);
    std::unique_ptr<EditorTree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EditorTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    ASSERT_NE(tree->slider, nullptr);
    ASSERT_NE(tree->param, nullptr);
    const auto see = [&] {
        Seen s;
        ui->callFromHost(
            [&] {
                s.value = tree->param->getNormalizedValues(0).v[0];
                s.dragging = tree->slider->controller() && tree->slider->controller()->isDragActive();
                s.hidden = tree->shared && tree->shared->inputState.cursorHidden;
                if (tree->shared) {
                    s.cursorX = tree->shared->cursorX;
                    s.cursorY = tree->shared->cursorY;
                }
            },
            std::chrono::milliseconds(5000));
        return s;
    };
    const auto waitFor = [&](const std::function<bool(const Seen&)>& done, int seconds = 10) {
        Seen s = see();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done(s) && std::chrono::steady_clock::now() < end) {
            host->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            s = see();
        }
        return s;
    };
    // The window shows itself; the slider has laid out (travel 260 − 32).
    const unsigned long editor = session->editorWindow();
    ASSERT_NE(editor, 0u);
    double travel = 0;
    nrv::CRealRect area;
    ui->callFromHost(
        [&] {
            travel = tree->slider->travel();
            area = tree->slider->area()->totalRect();
        },
        std::chrono::milliseconds(5000));
    ASSERT_DOUBLE_EQ(travel, 228);
    ASSERT_GE(area.y, 80.0); // below the pad, clear of the screen's wrap margins
    EXPECT_NEAR(see().value, 0.25, 1e-9);

    // Value 0.25: the thumb centre is 16 + 57 = 73 px along, in the middle
    // across; grabbed 3 px right of it.
    const int grabX = int(area.x) + 76, grabY = int(area.y + area.height / 2);
    // The thumb in its colour, then lit under the pointer.
    const auto thumbColour = [&](std::uint32_t want, bool keep) {
        platform::vst2::host::Capture shot;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::uint32_t seen = 0;
        do {
            host->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (host->capture(editor, shot) && shot.width > grabX && shot.height > grabY)
                seen = shot.at(grabX - 3, grabY) & 0xffffff;
        } while (!near(seen, want) && std::chrono::steady_clock::now() < until);
        if (keep) {
            std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
            EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) +
                                                                                   "/nrv-slider-hover-x11.png"));
        }
        return seen;
    };
    ASSERT_TRUE(host->moveTo(editor, grabX, grabY - 30)); // above the slider
    const std::uint32_t plain = thumbColour(kBar, false);
    EXPECT_TRUE(near(plain, kBar)) << std::hex << plain;
    ASSERT_TRUE(host->moveTo(editor, grabX, grabY));
    waitFor([](const Seen&) { return false; }, 1); // let the move arrive
    bool hovered = false;
    ui->callFromHost([&] { hovered = tree->slider->isHovered(); }, std::chrono::milliseconds(5000));
    EXPECT_TRUE(hovered);
    const std::uint32_t lit = thumbColour(kHover, true);
    EXPECT_TRUE(near(lit, kHover)) << std::hex << lit;
    host->press(1);
    Seen s = waitFor([](const Seen& v) { return v.dragging; });
    ASSERT_TRUE(s.dragging);
    double last = s.value;
    for (int dx = 12; dx <= 114; dx += 12) {
        ASSERT_TRUE(host->moveTo(editor, grabX + dx, grabY));
        const double want = 0.25 + dx / 228.0;
        // Simple values are kept as text with four decimals.
        s = waitFor([&](const Seen& v) { return std::fabs(v.value - want) < 1e-4; });
        EXPECT_NEAR(s.value, want, 1e-4) << dx;
        EXPECT_GT(s.value, last) << dx;
        EXPECT_TRUE(s.hidden) << dx;
        last = s.value;
    }
    host->release(1);
    s = waitFor([](const Seen& v) { return !v.dragging && !v.hidden; });
    EXPECT_FALSE(s.dragging);
    EXPECT_FALSE(s.hidden);
    EXPECT_NEAR(s.value, 0.25 + 108.0 / 228.0, 1e-4);
    // The server's pointer is back on the thumb where it was grabbed (3 px
    // right of its centre, which moved 108 px), as a second client sees it.
    const int backX = grabX + 108;
    Display* display = XOpenDisplay(session->server().display().c_str());
    ASSERT_NE(display, nullptr);
    int pointerX = -1, pointerY = -1;
    const auto pointerBack = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        host->pump();
        Window rootWindow = 0, childWindow = 0;
        int rootX = 0, rootY = 0;
        unsigned int mask = 0;
        XQueryPointer(display, editor, &rootWindow, &childWindow, &rootX, &rootY, &pointerX, &pointerY, &mask);
        if (pointerX == backX && pointerY == grabY)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < pointerBack);
    XCloseDisplay(display);
    EXPECT_EQ(pointerX, backX);
    EXPECT_EQ(pointerY, grabY);

    // A double click on the thumb (now at 16 + round(0.7237 × 228) = 181)
    // resets the default.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ASSERT_TRUE(host->moveTo(editor, int(area.x) + 181, grabY));
    waitFor([](const Seen&) { return false; }, 1);
    host->doubleClick(1);
    s = waitFor([](const Seen& v) { return std::fabs(v.value - 0.5) < 1e-9 && !v.dragging; });
    EXPECT_NEAR(s.value, 0.5, 1e-9);
    EXPECT_FALSE(s.hidden);

    EXPECT_TRUE(ui->callFromHost([&] { tree.reset(); }, std::chrono::milliseconds(10000)));
    session->stop();
}
