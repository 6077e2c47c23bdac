// The equalizer's whole editor, joined to its core, drawn twice from the same
// state: once on the memory back end, once on an X11 UI thread as a child
// root of a host's window on a private Xvfb. The server's capture of the
// child equals the memory back end's presented picture byte for byte (the
// colour bytes; a depth-24 window reads no alpha), at pixel factor 1 and in
// retina mode (pixel factor 2), first as the editor settles after opening,
// then with the pointer resting on a band (XTest on the server, an injected
// move in memory): the hovered band and its hint in the hint line. The
// captures are kept as build/<tree>/screenshots/sorrelgeq-readback*.png.
// Retina mode draws what pixel factor 1 draws: the logo and the top bar's
// texts cover as many pixels at either factor.
#include "SorrelGeqEditorTree.h"

#include "UI/Views/CView.h"
#include "UI/ViewArea/CViewArea.h"
#include "UI/Window/CWindowRenderer.h"

#include "EditorTestHost.h"
#include <platform/vst2/host/EditorHostWindow.h>

#include <XvfbFixture.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using lmx::test::privateServer;

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using sorrelgeqtest::EditorPlacement;
using sorrelgeqtest::EqualizerEditor;
using namespace std::chrono_literals;

// The definition's 640 × 378 at the UI scale 1 the editors are given.
constexpr int kWidth = 640, kHeight = 378;

bool samePicture(const platform::gui::SharedImage& a, const platform::gui::SharedImage& b)
{
    if (a.isEmpty() || b.isEmpty() || a.width() != b.width() || a.height() != b.height())
        return false;
    for (std::int32_t y = 0; y < a.height(); ++y)
        for (std::int32_t x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
    return true;
}

/// The memory back end's picture once two reads 300 ms apart agree (the
/// connector's first values, the rulers' labels and any fade have landed).
platform::gui::SharedImage settledPicture(EqualizerEditor& editor)
{
    platform::gui::SharedImage previous = editor.presented();
    platform::gui::SharedImage settled;
    editor.runUntil(
        [&] {
            const auto until = std::chrono::steady_clock::now() + 300ms;
            editor.runUntil([&] { return std::chrono::steady_clock::now() >= until; }, 1s);
            platform::gui::SharedImage next = editor.presented();
            const bool same = samePicture(previous, next);
            previous = next;
            if (same)
                settled = next;
            return same;
        },
        10s);
    return settled;
}

/// The first differing pixel (colour bytes only), or empty when the capture
/// equals the image.
std::string firstDifference(const Capture& c, const platform::gui::SharedImage& image)
{
    if (c.width != image.width() || c.height != image.height())
        return "capture " + std::to_string(c.width) + "x" + std::to_string(c.height) + ", expected " +
               std::to_string(image.width()) + "x" + std::to_string(image.height());
    int count = 0;
    std::string first;
    for (std::int32_t y = 0; y < c.height; ++y)
        for (std::int32_t x = 0; x < c.width; ++x)
            if ((c.at(x, y) & 0xffffff) != (image.pixel(x, y) & 0xffffff) && count++ == 0)
                first = "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                        std::to_string(c.at(x, y) & 0xffffff) + " on X11, " +
                        std::to_string(image.pixel(x, y) & 0xffffff) + " in memory";
    return count == 0 ? std::string() : std::to_string(count) + " pixels differ, first " + first;
}

/// Polls the host window's one child until its capture equals the image
/// (10 s at most); the last difference, empty when equal.
std::string awaitEqualCapture(EditorHostWindow& host, const platform::gui::SharedImage& expected, Capture& c)
{
    std::string difference = "no child window";
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!difference.empty() && std::chrono::steady_clock::now() < end) {
        host.pump();
        const std::vector<unsigned long> children = host.children();
        if (children.size() == 1 && host.capture(children[0], c))
            difference = firstDifference(c, expected);
        if (!difference.empty())
            std::this_thread::sleep_for(20ms);
    }
    return difference;
}

/// The sixth band's knob at 0 dB, in window pixels: the band surface's view
/// rectangle as laid out, a sixteenth of its width per band, 0 dB halfway.
bool bandPoint(const EqualizerEditor& editor, int& x, int& y)
{
    auto* surface = dynamic_cast<nrv::CView*>(editor.find("ui.main-window.c.sliders.control-surface"));
    if (!surface || !surface->area())
        return false;
    // The area is in sector pixels: pixel-factor times the window's.
    const double g = editor.renderer ? editor.renderer->pixelFactor() : 1.0;
    const nrv::CRealRect& r = surface->area()->totalRect();
    x = int((r.x + r.width * (5.5 / 16.0)) / g);
    y = int((r.y + r.height * 0.5) / g);
    return true;
}

/// The pictures compared at one pixel factor.
struct Pictures {
    platform::gui::SharedImage opened, hovered;
    int hoverX = 0, hoverY = 0;
};

Pictures memoryPictures(bool retina)
{
    Pictures out;
    EqualizerEditor editor(EditorPlacement{0, retina});
    EXPECT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    out.opened = settledPicture(editor);
    if (!bandPoint(editor, out.hoverX, out.hoverY)) {
        ADD_FAILURE() << "no band surface";
        return out;
    }
    EXPECT_TRUE(editor.pointAt(out.hoverX, out.hoverY));
    out.hovered = settledPicture(editor);
    return out;
}

void keep(const Capture& c, const std::string& name)
{
    std::filesystem::create_directories(SORRELGEQ_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(SORRELGEQ_SCREENSHOT_DIR) + "/" + name));
}

class SorrelGeqReadback : public ::testing::TestWithParam<bool> {};

TEST_P(SorrelGeqReadback, TheServersCaptureEqualsTheMemoryBackEndsPicture)
{
    const bool retina = GetParam();
    const Pictures expected = memoryPictures(retina);
    ASSERT_EQ(expected.opened.width(), kWidth);
    ASSERT_EQ(expected.opened.height(), kHeight);
    ASSERT_EQ(expected.hovered.width(), kWidth);
    // The picture is the editor, not a blank: the hover changed it (the
    // band's look and its hint in the hint line).
    EXPECT_FALSE(samePicture(expected.opened, expected.hovered));

    ASSERT_TRUE(privateServer());
    std::string error;
    auto host = EditorHostWindow::create(kWidth, kHeight, "sorrelgeq readback", error);
    ASSERT_TRUE(host) << error;
    host->pump();
    // The pointer away from the editor (an earlier case left it on a band).
    if (host->hasXTest())
        host->moveTo(host->windowId(), kWidth + 40, kHeight + 40);
    EqualizerEditor editor(EditorPlacement{host->windowId(), retina});
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    const std::string suffix = retina ? "-retina" : "";
    Capture c;
    const std::string opened = awaitEqualCapture(*host, expected.opened, c);
    EXPECT_TRUE(opened.empty()) << "opened: " << opened;
    keep(c, "sorrelgeq-readback" + suffix + ".png");
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    const std::vector<unsigned long> children = host->children();
    ASSERT_EQ(children.size(), 1u);
    ASSERT_TRUE(host->moveTo(children[0], expected.hoverX, expected.hoverY));
    const std::string hovered = awaitEqualCapture(*host, expected.hovered, c);
    EXPECT_TRUE(hovered.empty()) << "hovered: " << hovered;
    keep(c, "sorrelgeq-readback-hover" + suffix + ".png");
}

/// Pixels of a box within a few steps of a colour (0xRRGGBB), or with all
/// three channels above a level when the colour is 0.
int countPixels(const platform::gui::SharedImage& image, int left, int top, int right, int bottom, std::uint32_t colour,
                int level = 0)
{
    int count = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = left; x < right && x < image.width(); ++x) {
            const std::uint32_t p = image.pixel(x, y);
            const int r = int((p >> 16) & 0xff), g = int((p >> 8) & 0xff), b = int(p & 0xff);
            if (colour == 0) {
                count += r > level && g > level && b > level;
            } else {
                count += std::abs(r - int((colour >> 16) & 0xff)) <= 24 &&
                         std::abs(g - int((colour >> 8) & 0xff)) <= 24 && std::abs(b - int(colour & 0xff)) <= 24;
            }
        }
    return count;
}

TEST(SorrelGeqReadbackScale, RetinaModeDrawsThePicturesAndTextsOfFactorOne)
{
    const Pictures one = memoryPictures(false);
    const Pictures two = memoryPictures(true);
    ASSERT_EQ(one.opened.width(), kWidth);
    ASSERT_EQ(two.opened.width(), kWidth);
    // The logo in its 112 x 24 box at (8, 4) of the top bar, in the
    // palette's logo colour; the top bar's light texts (the program name
    // and the buttons' titles) right of it.
    constexpr std::uint32_t kLogo = 0xE3B65C;
    const struct {
        const char* what;
        int left, top, right, bottom;
        std::uint32_t colour;
        int level;
    } boxes[] = {{"logo", 4, 2, 124, 30, kLogo, 0}, {"top bar texts", 124, 2, 640, 30, 0, 0xB0}};
    for (const auto& box : boxes) {
        const int a = countPixels(one.opened, box.left, box.top, box.right, box.bottom, box.colour, box.level);
        const int b = countPixels(two.opened, box.left, box.top, box.right, box.bottom, box.colour, box.level);
        EXPECT_GT(a, 50) << box.what;
        EXPECT_GT(b, a * 3 / 4) << box.what << " at factor 2: " << b << " pixels against " << a;
        EXPECT_LT(b, a * 4 / 3) << box.what << " at factor 2: " << b << " pixels against " << a;
    }
}

INSTANTIATE_TEST_SUITE_P(PixelFactor, SorrelGeqReadback, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Two" : "One"; });

} // namespace
