// Dunmerrow.so's editor in the test host under a private X server, the
// scale chosen through its own windows: XTest clicks on the title bar's
// Settings button, on the settings window's scale button and on the "125%"
// row of the list it pops up, each at the place the editor definition's
// layout gives it (design units times the window scale). The open editor
// takes the new scale at once: its window, effEditGetRect and the size it
// asks of the host (audioMasterSizeWindow) all follow; closed, the rect
// stays at the new scale, and the editor opens again at that size. A private configuration folder keeps the user's own
// settings out (the module reads its folders at load).
#include "XvfbFixture.h"

#include "EditorInHost.h"
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

// Last: its macros (None, Status, ...) would reach the headers above.
#include <X11/Xlib.h>

namespace {

// Before the module computes its folders.
[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("dunmerrow-scale-config");

using lmx::test::waitFor;

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;
using namespace std::chrono_literals;

// Nothing stored: the screen rule on the private server's 1280 × 1024
// screen, 1024 / 1080 to the nearest 0.05.
constexpr double kScale = 0.95;
// "125%" for the screen rule: 1.25 × 1024 / 1080 = 1.185, to 0.05: 1.2.
constexpr double kChosen = 1.2;
constexpr int kDesignWidth = 826, kDesignHeight = 163;

// Where the definition's layout puts what the test clicks, in design
// units of the window that holds it: the title bar's Settings button
// (48 × 22 at x 242), the settings window's scale button (56 × 24 at
// 53, 66) and, in the popup list of scales, the fifth row ("125%", 18
// units high from 72) 20 units in.
constexpr double kSettingsX = 242 + 24, kSettingsY = 11;
constexpr double kScaleButtonX = 53 + 28, kScaleButtonY = 66 + 12;
constexpr double kRowX = 20, kRowY = 72 + 9;

int px(double units)
{
    return int(std::lround(units * kScale));
}

struct Size {
    int width, height;
};

Size rectOf(Plugin& p)
{
    ERect r{};
    EXPECT_TRUE(p.editorRect(r));
    return {r.right - r.left, r.bottom - r.top};
}

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

/// Every viewable window on the private server's screen.
std::set<unsigned long> viewableWindows()
{
    std::set<unsigned long> found;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return found;
    // A window may go while the walk reads it.
    const auto previous = XSetErrorHandler(ignoreXError);
    std::vector<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty()) {
        const Window w = pending.back();
        pending.pop_back();
        Window rootReturn = 0, parent = 0;
        Window* kids = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &rootReturn, &parent, &kids, &count))
            continue;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a{};
            if (XGetWindowAttributes(display, kids[i], &a) && a.map_state == IsViewable)
                found.insert(kids[i]);
            pending.push_back(kids[i]);
        }
        if (kids)
            XFree(kids);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

/// The largest viewable window that was not among those before (a popup
/// and not one of its inner windows), or 0.
unsigned long newWindow(const std::set<unsigned long>& before)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    const auto previous = XSetErrorHandler(ignoreXError);
    unsigned long found = 0;
    long largest = 0;
    for (unsigned long w : viewableWindows()) {
        XWindowAttributes a{};
        if (!before.count(w) && XGetWindowAttributes(display, w, &a) && long(a.width) * a.height > largest) {
            largest = long(a.width) * a.height;
            found = w;
        }
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

void save(const Capture& c, const char* name)
{
    mkdir(LMX_SCREENSHOT_DIR, 0755);
    EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/dunmerrow-" + name + ".png"));
}

} // namespace

TEST(DunmerrowEditorScale, TheScalePickedInTheSettingsWindowResizesTheOpenEditorAtOnce)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost({.module = DUNMERROW_MODULE, .title = "Dunmerrow scale", .running = true, .xtest = true}));
    auto& [recorder, p, host, child] = e;
    const Size initial = rectOf(*p);
    EXPECT_EQ(initial.width, px(kDesignWidth));
    EXPECT_EQ(initial.height, px(kDesignHeight));
    ASSERT_TRUE(e.openEditor());
    ASSERT_TRUE(waitFor(
        [&] {
            host->pump();
            WindowGeometry g;
            return host->geometry(child, g) && g.mapped;
        },
        5s));
    // The first frames drawn before the click.
    std::this_thread::sleep_for(500ms);

    // Settings: its window is the one new window of 420 × 274 units.
    std::set<unsigned long> before = viewableWindows();
    ASSERT_TRUE(host->moveTo(child, px(kSettingsX), px(kSettingsY)));
    host->click(1);
    unsigned long settings = 0;
    WindowGeometry sg;
    ASSERT_TRUE(waitFor(
        [&] {
            p->idleEditor();
            settings = newWindow(before);
            return settings && host->geometry(settings, sg);
        },
        5s))
        << "no settings window after the Settings button";
    // Its rows are as high as their text, whose line heights the fonts
    // round at the window's scale: a few pixels more than the units say.
    EXPECT_NEAR(sg.width, 420 * kScale, 1.0);
    EXPECT_NEAR(sg.height, 274 * kScale, 5.0);
    std::this_thread::sleep_for(300ms);

    // The scale button pops up the list of scales.
    before = viewableWindows();
    ASSERT_TRUE(host->moveTo(settings, px(kScaleButtonX), px(kScaleButtonY)));
    host->click(1);
    unsigned long list = 0;
    WindowGeometry lg;
    ASSERT_TRUE(waitFor(
        [&] {
            p->idleEditor();
            list = newWindow(before);
            return list && host->geometry(list, lg);
        },
        5s))
        << "no list of scales after the scale button";
    // Seven rows of 18 units and the list's border.
    EXPECT_NEAR(lg.height, 130 * kScale, 5.0);
    std::this_thread::sleep_for(300ms);
    Capture shot;
    if (host->capture(list, shot))
        save(shot, "scale-list");

    // "125%": the list closes after the pick.
    ASSERT_TRUE(host->moveTo(list, px(kRowX), px(kRowY)));
    host->click(1);
    EXPECT_TRUE(waitFor(
        [&] {
            p->idleEditor();
            return !viewableWindows().count(list);
        },
        5s))
        << "the list of scales is still open";

    // Still open: the editor's window takes the new scale's size and asks
    // the host for it; the host's window follows, as a host's does.
    const Size chosen{int(std::lround(kDesignWidth * kChosen)), int(std::lround(kDesignHeight * kChosen))};
    WindowGeometry now;
    EXPECT_TRUE(waitFor(
        [&] {
            p->idleEditor();
            host->pump();
            return host->geometry(child, now) && now.width == chosen.width && now.height == chosen.height &&
                   recorder.lastWidth() == chosen.width && recorder.lastHeight() == chosen.height;
        },
        5s))
        << "the open editor is " << now.width << " x " << now.height << ", the host was asked for "
        << recorder.lastWidth() << " x " << recorder.lastHeight() << "; the new scale gives " << chosen.width << " x "
        << chosen.height;
    const Size open = rectOf(*p);
    EXPECT_EQ(open.width, chosen.width);
    EXPECT_EQ(open.height, chosen.height);
    host->resize(recorder.lastWidth(), recorder.lastHeight());
    WindowGeometry hg;
    EXPECT_TRUE(waitFor(
        [&] {
            host->pump();
            return host->geometry(host->windowId(), hg) && hg.width == chosen.width && hg.height == chosen.height;
        },
        5s));
    // The settings window took the new scale too.
    WindowGeometry sn;
    EXPECT_TRUE(host->geometry(settings, sn));
    EXPECT_NEAR(sn.width, 420 * kChosen, 1.0);
    // The whole window is drawn anew: its bottom right corner, outside the
    // old size, shows the panel, not the unpainted black.
    std::this_thread::sleep_for(500ms);
    Capture rescaled;
    ASSERT_TRUE(host->capture(child, rescaled));
    save(rescaled, "rescaled-open");
    ASSERT_EQ(rescaled.width, chosen.width);
    ASSERT_EQ(rescaled.height, chosen.height);
    const std::uint32_t corner = rescaled.at(rescaled.width - 6, rescaled.height - 6);
    EXPECT_NE(corner & 0xFFFFFFu, 0u) << "the rescaled editor's corner is not painted";

    // Closed, the editor's rect is the new scale's; opened again, its
    // window is that size and so is the rect.
    p->closeEditor();
    const Size closed = rectOf(*p);
    EXPECT_EQ(closed.width, chosen.width);
    EXPECT_EQ(closed.height, chosen.height);
    ASSERT_TRUE(p->openEditor(host->windowId()));
    WindowGeometry g;
    ASSERT_TRUE(waitFor(
        [&] {
            host->pump();
            const auto kids = host->children();
            return kids.size() == 1 && host->geometry(kids[0], g) && g.mapped;
        },
        5s));
    EXPECT_EQ(g.width, closed.width);
    EXPECT_EQ(g.height, closed.height);
    const Size reopened = rectOf(*p);
    EXPECT_EQ(reopened.width, closed.width);
    EXPECT_EQ(reopened.height, closed.height);
    p->closeEditor();
}
