// One editor window under two colour schemes of its dynamic palette, on the
// memory back end: two swatch views draw shade 200 of "Panel" and of
// "Logo" (the second at the scheme's opacity over the first). The pixels
// read back are those of each scheme's ramps, and the two schemes differ
// (kept as build/<tree>/screenshots/nrv-palette-<scheme>.png).
#include "UI/Window/CWindowRenderer.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/PngWriter.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/memory/MemoryBackend.h>

#include "Core/CColorRamp.h"
#include "UI/Window/CWindowClass.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace gui = platform::gui;
using nrv::CTextString;

namespace {

// One row of the test's table: the tones of the two colours as red, green and blue from 0 to 255,
// and the opacity of the upper one. The same row feeds both the definition and the expected
// pixels.
struct Scheme {
    const char* name;
    int panel[3];
    int logo[3];
    double logoOpacity;
};

// The first scheme hides the panel fully under the logo, the second mixes them half and half. The
// test's loop and its pixel array are sized for two rows.
const Scheme kSchemes[] = {
    {"dark", {0x2b, 0x31, 0x3a}, {0xe3, 0xb6, 0x5c}, 1.0},
    {"light", {0xd8, 0xd4, 0xc8}, {0x20, 0x50, 0xc0}, 0.5},
};

std::string hex(const int (&rgb)[3])
{
    // Six digits and the ending zero need seven bytes. {0x2b, 0x31, 0x3a} becomes "2b313a"; the
    // zero padding keeps a channel below 16 at two digits.
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return text;
}

std::string colour(const char* name, const int (&rgb)[3], double opacity)
{
    // The contrast of 0.5 has to stay equal to the one shade200 builds its ramp with, or the
    // expected colours no longer match the drawn ones.
    return std::string("<ui:dynamic-color name=\"") + name + "\" palette=\"ui.palette\" tone=\"" + hex(rgb) +
           "\" brightness=\"0\" contrast=\"0.5\" opacity=\"" + std::to_string(opacity) + "\" gradient-size=\"1\"/>";
}

// The logo view is a child of the panel view, so it is drawn over it. It takes the right 100 of
// the 300 columns, 200 to 299, and leaves the rest to the panel alone.
void registerScene(const std::string& name, const Scheme& s)
{
    viewtest::registerDefinition(
        name, std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
                  R"(<ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
            <ui:dynamic-palette name="palette" color-list=".color-list"><ui:value-list-manual name="color-list"/>)" +
                  colour("Panel", s.panel, 1.0) + colour("Logo", s.logo, s.logoOpacity) + R"(</ui:dynamic-palette>
            <ui:view name="main" is-root-view="true" width="300" height="100">
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5" is-retina-mode="false">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <test:swatch-view name="panel" placement="full" width="full" height="full">
                <test:swatch-view name="logo" placement="right" width="100" height="full" color="Logo"/>
              </test:swatch-view>
            </ui:view></ui:ui-event-bridge></user-interface>)");
}

// Holds a complete window for one scheme, with its own back end and UI thread object. Neither is
// shared between schemes, so the first window is gone before the second is built.
struct SchemeWindow {
    SchemeWindow(const std::string& name, const Scheme& s)
    {
        auto backend = std::make_unique<gui::MemoryBackend>();
        // A borrowed pointer, taken before the back end moves into ui and valid while ui lives.
        memory = backend.get();
        ui = gui::UiThread::adoptCurrent(std::move(backend));
        registerScene(name, s);
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Palette VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (root) {
            EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
            const std::vector<std::string> loaded =
                nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
            // Adds to the errors of the root's creation instead of replacing them, so the test
            // sees both.
            errors.insert(errors.end(), loaded.begin(), loaded.end());
            renderer = dynamic_cast<nrv::CWindowRenderer*>(root->findObject(CTextString("ui.main.window-renderer")));
        }
        // Lets the first frame be painted, so that pixels() has a finished picture to read.
        ui->pumpUntilIdle();
    }
    ~SchemeWindow()
    {
        if (root)
            nrv::CObject::destroyTree(root);
        // Runs what the destruction has queued while ui still exists; the members go after this
        // body.
        ui->pumpUntilIdle();
    }
    gui::SharedImage pixels() const
    {
        // Gives an empty image when there is no renderer or window, so it can be called after a
        // failed load.
        return renderer && renderer->window() ? memory->readback(renderer->window()->handle()) : gui::SharedImage();
    }
    gui::MemoryBackend* memory = nullptr;
    std::unique_ptr<gui::UiThread> ui;
    nrv::CObject* root = nullptr;
    nrv::CWindowRenderer* renderer = nullptr;
    std::vector<std::string> errors;
};

/// Shade 200 of the ramp built from a tone (contrast 0.5), as 0 … 255.
void shade200(const int (&rgb)[3], double (&out)[3])
{
    nrv::CColorRamp ramp;
    // The logo's opacity is left out here, because the test does that blending itself.
    ramp.build(rgb[0], rgb[1], rgb[2], 0.5, 1.0, 0.0);
    double r, g, b;
    ramp.getColor(r, g, b, 200);
    // The ramp gives channels from 0 to 1; they are scaled but not rounded, so rounding falls
    // under the tolerance of the comparison.
    out[0] = r * 255.0;
    out[1] = g * 255.0;
    out[2] = b * 255.0;
}

/// Whether a presented pixel (0xAARRGGBB) is within 2 of a colour.
::testing::AssertionResult near(std::uint32_t pixel, const double (&rgb)[3])
{
    // Unpacks red, green and blue in the order of the expected array: 0xff2b313a gives 43, 49 and
    // 58, and the alpha is ignored.
    const double got[3] = {double((pixel >> 16) & 0xff), double((pixel >> 8) & 0xff), double(pixel & 0xff)};
    // A difference of exactly 2 still passes: for a wanted 120.0 a drawn 122 is accepted and 123
    // is not. The first channel that fails is the one named, 0 being red.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(got[i] - rgb[i]) > 2.0)
            return ::testing::AssertionFailure()
                   << "pixel " << std::hex << pixel << std::dec << " channel " << i << " wants " << rgb[i];
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(PaletteSchemePaint, TheWindowDrawsEachSchemesColours)
{
    // Kept outside the loop, because each window is destroyed at the end of its pass and the last
    // check needs a pixel of both.
    std::uint32_t panelPixels[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const Scheme& s = kSchemes[k];
        SCOPED_TRACE(s.name);
        SchemeWindow window(std::string("PaletteScheme.") + s.name + ".xml", s);
        ASSERT_TRUE(window.errors.empty()) << window.errors[0];
        ASSERT_NE(window.renderer, nullptr);
        ASSERT_NE(window.renderer->window(), nullptr);
        const gui::SharedImage image = window.pixels();
        ASSERT_EQ(image.width(), 300);
        ASSERT_EQ(image.height(), 100);
        double panel[3], logo[3], mixed[3];
        shade200(s.panel, panel);
        shade200(s.logo, logo);
        // The usual blend of the logo over the panel. At opacity 1.0 it is the logo's colour
        // itself; at 0.5, channels of 200 and 100 give 150.
        for (int i = 0; i < 3; ++i)
            mixed[i] = logo[i] * s.logoOpacity + panel[i] * (1.0 - s.logoOpacity);
        // Column 50 lies in the part the panel has to itself, column 250 in the middle of the
        // logo.
        EXPECT_TRUE(near(image.pixel(50, 50), panel));
        EXPECT_TRUE(near(image.pixel(250, 50), mixed));
        panelPixels[k] = image.pixel(50, 50);
        // The window's pixels carry no alpha: the picture is kept opaque.
        std::vector<std::uint32_t> opaque;
        // Copied row by row without gaps, which is what the row length of width × 4 bytes, here
        // 1200, relies on.
        for (std::int32_t y = 0; y < image.height(); ++y)
            for (std::int32_t x = 0; x < image.width(); ++x)
                opaque.push_back(image.pixel(x, y) | 0xff000000u);
        // The view points into the vector without copying, so the vector must be complete by now
        // and live until the file is written.
        const gui::PixelView view{opaque.data(), image.width(), image.height(), image.width() * 4};
        EXPECT_TRUE(gui::writePngFile(view, std::string(LMX_SCREENSHOT_DIR) + "/nrv-palette-" + s.name + ".png"));
    }
    // Guards against both windows being drawn from one scheme; the mask keeps a difference in
    // alpha alone from passing.
    EXPECT_NE(panelPixels[0] & 0xffffff, panelPixels[1] & 0xffffff);
}
