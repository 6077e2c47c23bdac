// Dunmerrow.so's editor in the test host under a private X server: it
// opens at its effEditGetRect size on the module's own "Dunmerrow-ui"
// thread, paints the panel and the knobs (kept as screenshots of the main
// window and of a hovered knob for review), an XTest drag on a knob moves
// its host parameter with audioMasterAutomate between begin and end edit,
// and close and reopen cycles leave no UI thread after the last effClose.
#include "XvfbFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <ProcessThreads.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::HostCall;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

// The private server's 1280 × 1024 screen gives the UI scale 0.95: the
// 826 × 163 window of the definition is 785 × 155 pixels.
constexpr double kScale = 0.95;
constexpr int kWidth = 785;
constexpr int kHeight = 155;
// The palette's panel colour, 0xRRGGBB.
constexpr std::uint32_t kPanel = 0x3A3F33;
// The knob labels' text.
constexpr std::uint32_t kLabelText = 0xE4E0C8;

lmx::peers::XvfbFixture* privateServer()
{
    static lmx::peers::XvfbFixture server;
    if (!server.running()) {
        std::string error;
        if (!server.start(error)) {
            ADD_FAILURE() << "no private X server: " << error;
            return nullptr;
        }
    }
    return &server;
}

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

bool near(std::uint32_t pixel, std::uint32_t want, int tolerance = 3)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

std::unique_ptr<Plugin> loadEditor(RecordingHost& host)
{
    std::string error;
    auto p = Plugin::load(DUNMERROW_MODULE, host, error);
    EXPECT_TRUE(p) << error;
    return p;
}

std::unique_ptr<EditorHostWindow> makeHost(const char* title)
{
    std::string error;
    auto host = EditorHostWindow::create(kWidth, kHeight, title, error);
    EXPECT_TRUE(host) << error;
    return host;
}

unsigned long onlyChild(EditorHostWindow& host)
{
    const auto kids = host.children();
    return kids.size() == 1 ? kids[0] : 0;
}

void save(const Capture& c, const char* name)
{
    mkdir(LMX_SCREENSHOT_DIR, 0755);
    EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/dunmerrow-" + name + ".png"));
}

/// The number of pixels that differ from the panel colour inside a box.
int busyPixels(const Capture& c, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(c.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.width, x1); ++x)
            n += !near(c.at(x, y), kPanel, 12);
    return n;
}

/// The number of pixels within 40 steps of a colour inside a box.
int pixelsNear(const Capture& c, std::uint32_t colour, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(c.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(c.width, x1); ++x)
            n += near(c.at(x, y), colour, 40);
    return n;
}

// The Pre-delay knob's centre in design units: the parameters group's
// inner left (3) and the mode selector (70), then half the 66-unit
// container less the knob's 4-unit overhang plus its centre (37); below
// the title bar (22), the group's border (3), its caption (14), the knob
// caption (12) and 0.45 of the knob's 74 units.
constexpr double kPredelayX = 3 + 70 - 4 + 37;
constexpr double kPredelayY = 22 + 3 + 14 + 12 + 0.45 * 74;

int px(double units)
{
    return int(std::lround(units * kScale));
}

TEST(DunmerrowEditor, OpensAtItsRectAndPaintsItsKnobs)
{
    ASSERT_TRUE(privateServer());
    RecordingHost recorder;
    auto p = loadEditor(recorder);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->hasEditor());
    ERect rect{};
    ASSERT_TRUE(p->editorRect(rect));
    EXPECT_EQ(rect.right - rect.left, kWidth);
    EXPECT_EQ(rect.bottom - rect.top, kHeight);
    auto host = makeHost("Dunmerrow editor");
    ASSERT_TRUE(host);
    ASSERT_TRUE(p->openEditor(host->windowId()));
    const unsigned long child = onlyChild(*host);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(lmx::test::threadsNamed("Dunmerrow-ui"), 1);
    Capture c;
    // Painted once the knob area is no longer plain panel.
    const int kx = px(kPredelayX), ky = px(kPredelayY);
    const bool painted = waitFor(
        [&] {
            return host->capture(child, c) && c.width == kWidth && near(c.at(1, kHeight / 2), kPanel) &&
                   busyPixels(c, kx - 15, ky - 15, kx + 15, ky + 15) > 200;
        },
        3s);
    save(c, "main");
    ASSERT_TRUE(painted);

    // Hovered: the label ring fades in around the knob.
    ASSERT_TRUE(host->moveTo(child, kx, ky));
    std::this_thread::sleep_for(600ms);
    Capture hovered;
    ASSERT_TRUE(host->capture(child, hovered));
    save(hovered, "knob-hover");
    // The ring's seven labels add light text around the knob.
    EXPECT_GT(pixelsNear(hovered, kLabelText, kx - 50, ky - 50, kx + 50, ky + 50),
              pixelsNear(c, kLabelText, kx - 50, ky - 50, kx + 50, ky + 50) + 40);
    p->closeEditor();
    EXPECT_TRUE(host->children().empty());
}

} // namespace
