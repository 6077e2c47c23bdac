// Dunmerrow.so's editor in the test host under a private X server: it
// opens at its effEditGetRect size on the module's own "Dunmerrow-ui"
// thread, paints the panel and the knobs (kept as screenshots of the main
// window and of a hovered knob for review) with the A/B captions in the
// title bar's middle rows, an XTest drag on a knob moves
// its host parameter with audioMasterAutomate between begin and end edit,
// the Dry Mute and bypass switches flip their host parameters, undo and
// redo step a knob's drag back and forth, the A/B switch swaps the two
// states and its copy button copies the current one into the other, keys
// typed into a read-out's edit box reach the box (not the host window) and
// Enter writes the value, the mode selector's glyph opens the mode editor
// centred over the window and a drag on each of its six knobs changes the
// program's state (kept as screenshots), close
// and reopen cycles leave no UI thread after the last effClose, and
// sorrelgeq's editor opens beside it on a UI thread of its own.
#include "XvfbFixture.h"

#include "EditorInHost.h"
#include "EditorTestHost.h"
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

// Last: its macros (None, Status, ...) would reach the headers above.
#include <X11/Xlib.h>

namespace {

using lmx::test::privateServer;
using lmx::test::waitFor;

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
// The knob body at its layer's shade (235 of 255 of the palette's 9AA08A).
constexpr std::uint32_t kKnobColour = 0x8E937F;

int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

/// Whether the pointer stands at (x, y) of window, give or take a pixel;
/// false when the window is gone.
bool pointerAt(unsigned long window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const auto previous = XSetErrorHandler(ignoreXError);
    Window rootReturn = 0, childReturn = 0;
    int rootX = 0, rootY = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    const bool ok = XQueryPointer(display, window, &rootReturn, &childReturn, &rootX, &rootY, &wx, &wy, &mask);
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return ok && std::abs(wx - x) <= 1 && std::abs(wy - y) <= 1;
}

bool near(std::uint32_t pixel, std::uint32_t want, int tolerance = 3)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

void save(const Capture& c, const char* name)
{
    mkdir(LMX_SCREENSHOT_DIR, 0755);
    EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/dunmerrow-" + name + ".png"));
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
// inner left (3) and the mode selector (70), then the knob's centre 33
// units into its 66-unit container (the 74-unit knob reaches 4 units out
// on either side); below the title bar (22), the group's border (3), its
// caption (18), the knob's offset under its caption (14) and 0.45 of the
// knob's 74 units.
constexpr double kPredelayX = 3 + 70 + 33;
constexpr double kPredelayY = 22 + 3 + 18 + 14 + 0.45 * 74;

int px(double units)
{
    return int(std::lround(units * kScale));
}

/// The editor in a host window of its size titled title.
lmx::test::EditorOpening editor(const char* title)
{
    return {.module = DUNMERROW_MODULE, .width = kWidth, .height = kHeight, .title = title};
}

/// The same with the processor running and XTest at hand, as the tests of
/// input need.
lmx::test::EditorOpening drivenEditor(const char* title)
{
    lmx::test::EditorOpening how = editor(title);
    how.running = how.xtest = true;
    return how;
}

/// Knobs take input once their bridges connect: then the Pre-delay knob is
/// painted in its own colour rather than the disabled one. c is the last
/// capture of the editor's window.
bool knobsLive(EditorHostWindow& host, unsigned long child, Capture& c)
{
    const int kx = px(kPredelayX), ky = px(kPredelayY);
    return waitFor(
        [&] {
            return host.capture(child, c) && c.width == kWidth &&
                   pixelsNear(c, kKnobColour, kx - 12, ky - 12, kx + 12, ky + 12) > 50;
        },
        5s);
}

TEST(DunmerrowEditor, OpensAtItsRectAndPaintsItsKnobs)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("Dunmerrow editor")));
    auto& [recorder, p, host, child] = e;
    EXPECT_TRUE(p->hasEditor());
    ERect rect{};
    ASSERT_TRUE(p->editorRect(rect));
    EXPECT_EQ(rect.right - rect.left, kWidth);
    EXPECT_EQ(rect.bottom - rect.top, kHeight);
    ASSERT_TRUE(e.openEditor());
    // Workers the UI thread starts carry its name until they rename themselves.
    EXPECT_EQ(lmx::test::threadsNamedSettled("Dunmerrow-ui", 1), 1);
    Capture c;
    // Painted, and the knobs in their own colours once their bridges connect.
    const int kx = px(kPredelayX), ky = px(kPredelayY);
    const bool painted = waitFor(
        [&] {
            return host->capture(child, c) && c.width == kWidth && near(c.at(1, kHeight / 2), kPanel) &&
                   pixelsNear(c, kKnobColour, kx - 12, ky - 12, kx + 12, ky + 12) > 50;
        },
        3s);
    save(c, "main");
    ASSERT_TRUE(painted);
    // The A/B captions stand in the bar's middle rows, as their vertical
    // alignment asks: the switch's 40 units left of the copy button (36)
    // and the bypass switch (56); its 22-unit height in thirds.
    const int abLeft = px(826 - 56 - 36 - 40), abRight = px(826 - 56 - 36), third = px(22) / 3;
    const auto abLight = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = abLeft; x < abRight; ++x) {
                const std::uint32_t v = c.at(x, y);
                n += ((v >> 16 & 0xff) + (v >> 8 & 0xff) + (v & 0xff)) / 3 > 100;
            }
        return n;
    };
    EXPECT_GT(abLight(third, 2 * third + 1), 8);
    EXPECT_EQ(abLight(0, third - 1), 0);
    EXPECT_EQ(abLight(2 * third + 2, px(22)), 0);

    // Hovered: the label ring fades in around the knob.
    ASSERT_TRUE(host->moveTo(child, kx, ky));
    std::this_thread::sleep_for(600ms);
    Capture hovered;
    ASSERT_TRUE(host->capture(child, hovered));
    save(hovered, "knob-hover");
    // The ring's dark disk stands round the knob, and its labels in light
    // text: the one at nine o'clock 31 to 47 units left of the knob's
    // centre, where the panel shows nothing light before.
    const int x0 = kx - px(47), x1 = kx - px(31), y0 = ky - px(6), y1 = ky + px(6);
    EXPECT_GT(pixelsNear(hovered, 0x0A0B08, x0, y0, x1, y1), pixelsNear(c, 0x0A0B08, x0, y0, x1, y1) + 40);
    const auto light = [&](const Capture& shot) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t v = shot.at(x, y);
                n += ((v >> 16 & 0xff) + (v >> 8 & 0xff) + (v & 0xff)) / 3 > 110;
            }
        return n;
    };
    EXPECT_GT(light(hovered), light(c) + 5);
    // The ring covers the neighbouring Space knob where its disk (48 units
    // round, centred 3.5 units above the ring's middle) reaches over that
    // knob's column (from 139 units): dark there, away from the two labels
    // at its right, as on the server so in memory.
    const double rx = kPredelayX * kScale, ry = 90.5 * kScale;
    int covered = 0, dark = 0;
    for (int y = int(ry - px(40)); y <= int(ry + px(40)); ++y)
        for (int x = px(139); x < px(205); ++x) {
            const double d = std::hypot(x + 0.5 - rx, y + 0.5 - ry) / kScale;
            const double dy = (y + 0.5 - ry) / kScale;
            if (d < 32 || d > 46 || std::fabs(dy) < 10 || (dy > 14 && dy < 30))
                continue;
            ++covered;
            const std::uint32_t v = hovered.at(x, y);
            dark += std::max({(v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff}) < 90;
        }
    EXPECT_GT(covered, 30);
    EXPECT_EQ(dark, covered) << "the neighbour shows through at " << covered - dark << " of " << covered;
    p->closeEditor();
    EXPECT_TRUE(host->children().empty());
}

struct MainKnob {
    const char* hostName; // the host parameter's short name
    double x;             // the knob's centre in design units
};

// Group starts: 3, 343, 481 and 685 units (each group's 3-unit border,
// the mode selector in the first); 66 units a knob; the centre at 33.
// EQ Hi's element is past the two EQ gains the default program stores.
const MainKnob kMainKnobs[] = {
    {"PreDly", 106}, {"Space", 172}, {"Time", 238}, {"Width", 304},   {"DampLo", 376},  {"DampHi", 442},
    {"EQLo", 514},   {"EQMid", 580}, {"EQHi", 646}, {"RevGain", 718}, {"DryGain", 784},
};

int hostIndex(Plugin& p, const std::string& name)
{
    for (int i = 0; i < p.numParams(); ++i)
        if (p.parameterName(i) == name)
            return i;
    return -1;
}

void runBlocks(Plugin& p, int blocks)
{
    std::vector<float> l(256, 0.0f), r(256, 0.0f), ol(256), orr(256);
    float* in[2] = {l.data(), r.data()};
    float* out[2] = {ol.data(), orr.data()};
    for (int i = 0; i < blocks; ++i)
        p.process(in, out, 256);
}

/// Position of the first call of opcode for the parameter, or -1.
int firstCall(const std::vector<HostCall>& calls, VstInt32 opcode, int index)
{
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i].opcode == opcode && calls[i].index == index)
            return int(i);
    return -1;
}

int lastCall(const std::vector<HostCall>& calls, VstInt32 opcode, int index)
{
    for (std::size_t i = calls.size(); i-- > 0;)
        if (calls[i].opcode == opcode && calls[i].index == index)
            return int(i);
    return -1;
}

} // namespace

TEST(DunmerrowEditor, DraggingEachMainKnobAutomatesItsHostParameter)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.open(drivenEditor("Dunmerrow drags")));
    auto& [recorder, p, host, child] = e;
    const int y = px(kPredelayY);
    // Knobs take input once their bridges connect: then they are painted
    // in their own colours rather than the disabled one.
    Capture c;
    ASSERT_TRUE(waitFor(
        [&] {
            return host->capture(child, c) && c.width == kWidth &&
                   pixelsNear(c, kKnobColour, px(kPredelayX) - 12, y - 12, px(kPredelayX) + 12, y + 12) > 50;
        },
        5s));
    for (const MainKnob& k : kMainKnobs) {
        SCOPED_TRACE(k.hostName);
        const int index = hostIndex(*p, k.hostName);
        ASSERT_GE(index, 0);
        const float before = p->getParameter(index);
        // Up raises; a knob near its top turns down instead.
        const int dy = before > 0.8f ? 30 : -30;
        recorder.clear();
        host->drag(child, px(k.x), y, px(k.x), y + dy);
        const bool moved = waitFor(
            [&] {
                runBlocks(*p, 1);
                p->idleEditor();
                return std::fabs(p->getParameter(index) - before) > 0.01f &&
                       lastCall(recorder.calls(), audioMasterEndEdit, index) >= 0;
            },
            3s);
        ASSERT_TRUE(moved) << before << " -> " << p->getParameter(index);
        // The end of the edit is told before the drag puts the pointer back
        // where the press was: the next knob's press waits for that too.
        EXPECT_TRUE(waitFor(
            [&] {
                p->idleEditor();
                return pointerAt(child, px(k.x), y);
            },
            5s));
        EXPECT_EQ(p->getParameter(index) > before, dy < 0);
        const auto calls = recorder.calls();
        const int begin = firstCall(calls, audioMasterBeginEdit, index);
        const int automate = firstCall(calls, audioMasterAutomate, index);
        const int end = lastCall(calls, audioMasterEndEdit, index);
        ASSERT_GE(begin, 0);
        ASSERT_GE(automate, 0);
        ASSERT_GE(end, 0);
        EXPECT_LT(begin, automate);
        EXPECT_LT(lastCall(calls, audioMasterAutomate, index), end);
    }
    p->closeEditor();
}

// The switches: each click flips the host parameter, as one automated edit.
TEST(DunmerrowEditor, SwitchesToggleTheirHostParameters)
{
    struct Switch {
        const char* hostName;
        double x, y; // the switch's centre in design units
    };
    const Switch switches[] = {
        // The output group's inner left (685), 2 + 30 units in; 1 + 6 units
        // below the group's top border.
        {"DryMute", 685 + 2 + 30, 22 + 3 + 1 + 6},
        // The title bar's right end: 56 units wide, 22 high.
        {"Bypass", 826 - 28, 11},
    };
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.open(drivenEditor("Dunmerrow switches")));
    auto& [recorder, p, host, child] = e;
    Capture c;
    const int ky = px(kPredelayY);
    ASSERT_TRUE(waitFor(
        [&] {
            return host->capture(child, c) && c.width == kWidth &&
                   pixelsNear(c, kKnobColour, px(kPredelayX) - 12, ky - 12, px(kPredelayX) + 12, ky + 12) > 50;
        },
        5s));
    for (const Switch& sw : switches) {
        const int index = hostIndex(*p, sw.hostName);
        ASSERT_GE(index, 0) << sw.hostName;
        ASSERT_LT(p->getParameter(index), 0.5f) << sw.hostName;
        for (const bool want : {true, false}) {
            SCOPED_TRACE(::testing::Message() << sw.hostName << " to " << want);
            recorder.clear();
            ASSERT_TRUE(host->moveTo(child, px(sw.x), px(sw.y)));
            host->click(1);
            EXPECT_TRUE(waitFor(
                [&] {
                    runBlocks(*p, 1);
                    p->idleEditor();
                    return (p->getParameter(index) > 0.5f) == want &&
                           firstCall(recorder.calls(), audioMasterAutomate, index) >= 0;
                },
                3s))
                << p->getParameter(index);
        }
    }
    // Both lit, for review.
    for (const Switch& sw : switches) {
        ASSERT_TRUE(host->moveTo(child, px(sw.x), px(sw.y)));
        host->click(1);
    }
    const int bypass = hostIndex(*p, "Bypass");
    EXPECT_TRUE(waitFor(
        [&] {
            runBlocks(*p, 1);
            p->idleEditor();
            return p->getParameter(bypass) > 0.5f;
        },
        3s));
    std::this_thread::sleep_for(300ms);
    Capture lit;
    ASSERT_TRUE(host->capture(child, lit));
    save(lit, "switches-on");
    p->closeEditor();
}

// Undo and redo in the title bar (left of the 56-unit bypass switch, the
// 36-unit copy button and the 40-unit A/B switch; 24 units each): a knob's
// drag is one step, undone and redone by a click.
TEST(DunmerrowEditor, UndoAndRedoAKnobDrag)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.open(drivenEditor("Dunmerrow undo")));
    auto& [recorder, p, host, child] = e;
    Capture c;
    const int kx = px(kPredelayX), ky = px(kPredelayY);
    ASSERT_TRUE(knobsLive(*host, child, c));
    const int index = hostIndex(*p, "PreDly");
    ASSERT_GE(index, 0);
    const float before = p->getParameter(index);
    host->drag(child, kx, ky, kx, ky + (before > 0.5f ? 30 : -30));
    ASSERT_TRUE(waitFor(
        [&] {
            runBlocks(*p, 1);
            p->idleEditor();
            return std::fabs(p->getParameter(index) - before) > 0.01f;
        },
        3s));
    // The drag's writes are paced by the editor's update timer: the step is
    // whole once the value has stopped moving.
    float after = p->getParameter(index);
    for (auto still = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - still < 500ms;) {
        runBlocks(*p, 1);
        p->idleEditor();
        std::this_thread::sleep_for(20ms);
        if (p->getParameter(index) != after) {
            after = p->getParameter(index);
            still = std::chrono::steady_clock::now();
        }
    }
    struct Step {
        const char* name;
        double x; // the button's centre in design units
        float want;
    };
    const Step steps[] = {{"undo", 826 - 56 - 36 - 40 - 48 + 12, before}, {"redo", 826 - 56 - 36 - 40 - 12, after}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // The history reaches the buttons through the client's next poll,
        // which a loaded machine may delay: a click on a button that is not
        // enabled yet does nothing, so it is clicked again until the value
        // follows (the history holds one step, so a later click changes
        // nothing more).
        for (int i = 0; i < 10; ++i) {
            runBlocks(*p, 1);
            p->idleEditor();
            std::this_thread::sleep_for(20ms);
        }
        ASSERT_TRUE(host->moveTo(child, px(s.x), px(11)));
        bool followed = false;
        for (int attempt = 0; attempt < 8 && !followed; ++attempt) {
            host->click(1);
            followed = waitFor(
                [&] {
                    runBlocks(*p, 1);
                    p->idleEditor();
                    return std::fabs(p->getParameter(index) - s.want) < 1e-4f;
                },
                1s);
        }
        EXPECT_TRUE(followed) << p->getParameter(index) << " want " << s.want;
    }
    p->closeEditor();
}

// The A/B switch and its copy button in the title bar (left of the 56-unit
// bypass switch: copy 36 units wide, A/B 40): copy stores the current
// state as the other one, a click on A/B exchanges the two, so a value set
// after the copy goes and comes back with two clicks, and a value copied
// over stays across the swap.
TEST(DunmerrowEditor, ABSwitchSwapsAndCopyCopiesTheStates)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.open(drivenEditor("Dunmerrow A/B")));
    auto& [recorder, p, host, child] = e;
    Capture c;
    ASSERT_TRUE(knobsLive(*host, child, c));
    const int index = hostIndex(*p, "PreDly");
    const int space = hostIndex(*p, "Space");
    ASSERT_GE(index, 0);
    ASSERT_GE(space, 0);
    const auto settle = [&](int rounds = 5) {
        for (int i = 0; i < rounds; ++i) {
            runBlocks(*p, 1);
            p->idleEditor();
            std::this_thread::sleep_for(20ms);
        }
    };
    const double abX = 826 - 56 - 36 - 20, copyX = 826 - 56 - 18;
    struct Step {
        const char* what;
        float preDelay, space; // set by the host first (negative: left)
        double x;              // the button clicked then (0: none)
        float wantPreDelay, wantSpace;
    };
    // Every click changes Space, so each step waits for its click to land;
    // the copy shows in Pre-delay's 0.7 where B held 0.2 before.
    const Step steps[] = {
        {"copy A to B", 0.2f, 0.6f, copyX, 0.2f, 0.6f},
        {"set A", 0.7f, 0.1f, 0, 0.7f, 0.1f},
        {"to B", -1, -1, abX, 0.2f, 0.6f},
        {"back to A", -1, -1, abX, 0.7f, 0.1f},
        {"copy A over B", -1, -1, copyX, 0.7f, 0.1f},
        {"raise A's Space", -1, 0.9f, 0, 0.7f, 0.9f},
        {"to the copy in B", -1, -1, abX, 0.7f, 0.1f},
        {"A again", -1, -1, abX, 0.7f, 0.9f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.preDelay >= 0)
            p->setParameter(index, s.preDelay);
        if (s.space >= 0)
            p->setParameter(space, s.space);
        if (s.x > 0) {
            // The host's values reach the registry before the click.
            settle();
            ASSERT_TRUE(host->moveTo(child, px(s.x), px(11)));
            host->click(1);
        }
        EXPECT_TRUE(waitFor(
            [&] {
                runBlocks(*p, 1);
                p->idleEditor();
                return std::fabs(p->getParameter(index) - s.wantPreDelay) < 1e-3f &&
                       std::fabs(p->getParameter(space) - s.wantSpace) < 1e-3f;
            },
            3s))
            << p->getParameter(index) << " want " << s.wantPreDelay << ", space " << p->getParameter(space) << " want "
            << s.wantSpace;
        if (s.x == abX && s.wantPreDelay < 0.5f) {
            // State B lit on the switch, for review.
            std::this_thread::sleep_for(300ms);
            Capture b;
            ASSERT_TRUE(host->capture(child, b));
            save(b, "ab-state-b");
        }
        // A copy changes nothing to see: give it time to land.
        if (s.x == copyX)
            settle(25);
    }
    p->closeEditor();
}

// Typed entry in the read-outs' edit boxes: a double click on a read-out
// opens its edit box with the focus, the keys typed then reach the box
// (none reaches the host window) and Enter writes the value; the damping
// read-outs take kilohertz with "k". The read-outs sit at the bottom of
// their knob units: 12 units above the groups' bottom border (163 - 14 - 3).
TEST(DunmerrowEditor, TypedEntryInAReadoutsEditBoxReachesTheBox)
{
    struct Entry {
        const char* hostName;
        double x; // the read-out's centre in design units
        std::vector<const char*> keys;
        const char* display; // the host parameter's display afterwards
    };
    const Entry entries[] = {
        {"PreDly", 106, {"2", "5", "Return"}, "25.0"},
        {"DampHi", 442, {"3", "period", "5", "k", "Return"}, "3.50k"},
        {"DampLo", 376, {"4", "0", "0", "Return"}, "400"},
    };
    constexpr double kReadoutY = 163 - 14 - 3 - 6;
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(drivenEditor("Dunmerrow typing")));
    auto& [recorder, p, host, child] = e;
    // Every key a keysym, before the editor's connection opens.
    for (const char* name : {"0", "2", "3", "4", "5", "period", "k", "Return"})
        ASSERT_TRUE(host->bindKey(name)) << name;
    ASSERT_TRUE(e.openEditor());
    Capture c;
    ASSERT_TRUE(knobsLive(*host, child, c));
    host->takeReceivedKeys();
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.hostName);
        const int index = hostIndex(*p, e.hostName);
        ASSERT_GE(index, 0);
        ASSERT_NE(p->parameterDisplay(index), e.display);
        ASSERT_TRUE(host->moveTo(child, px(e.x), px(kReadoutY)));
        host->doubleClick(1);
        // The box opens on the UI thread; typing waits for it.
        for (int i = 0; i < 15; ++i) {
            runBlocks(*p, 1);
            p->idleEditor();
            std::this_thread::sleep_for(20ms);
        }
        if (e.x == 106) {
            // The open box, for review.
            Capture box;
            ASSERT_TRUE(host->capture(child, box));
            save(box, "readout-editbox");
        }
        for (const char* k : e.keys) {
            if (e.x == 106 && std::string(k) == "Return") {
                // The typed text in the box, for review.
                std::this_thread::sleep_for(200ms);
                Capture typed;
                ASSERT_TRUE(host->capture(child, typed));
                save(typed, "readout-typed");
            }
            ASSERT_TRUE(host->key(k)) << k;
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_TRUE(waitFor(
            [&] {
                runBlocks(*p, 1);
                p->idleEditor();
                return p->parameterDisplay(index) == e.display;
            },
            3s))
            << p->parameterDisplay(index);
        const auto stray = host->takeReceivedKeys();
        EXPECT_TRUE(stray.empty()) << stray.size() << " key events reached the host window"
                                   << (stray.empty()        ? ""
                                       : stray[0].synthetic ? " (passed on)"
                                                            : " (focused)");
    }
    p->closeEditor();
}

// The status line (the bottom 14 units) shows the hovered control's hint
// while the hints switch ("?", 22 units right of the logo's 20 and the
// name's 200) is on; a click on the switch hides the line, another shows it.
TEST(DunmerrowEditor, StatusLineShowsHintsWhileTheHintsSwitchIsOn)
{
    constexpr std::uint32_t kStatusLine = 0x2C3027, kStatusText = 0xA9AD96;
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.open(
        {.module = DUNMERROW_MODULE, .width = kWidth, .height = kHeight, .title = "Dunmerrow hints", .xtest = true}));
    auto& [recorder, p, host, child] = e;
    Capture c;
    const int kx = px(kPredelayX), ky = px(kPredelayY);
    ASSERT_TRUE(knobsLive(*host, child, c));
    const int top = px(163 - 14) + 1;
    // Text right of the idle title's end ("Dunmerrow 2.5"): a hint is longer.
    const auto hintText = [&](const Capture& shot) {
        return pixelsNear(shot, kStatusText, px(150), top, kWidth, kHeight);
    };
    // The line's own colour, told apart from the groups' (within 40 steps).
    const auto lineShown = [&](const Capture& shot) {
        int n = 0;
        for (int y = top; y < std::min(shot.height, kHeight); ++y)
            for (int x = 0; x < std::min(shot.width, kWidth); ++x)
                n += near(shot.at(x, y), kStatusLine, 6);
        return n > kWidth * 4;
    };
    EXPECT_TRUE(lineShown(c));
    const int idle = hintText(c);
    ASSERT_TRUE(host->moveTo(child, kx, ky));
    Capture hovered;
    EXPECT_TRUE(waitFor([&] { return host->capture(child, hovered) && hintText(hovered) > idle + 30; }, 3s))
        << idle << " -> " << hintText(hovered);
    save(hovered, "status-hint");
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "hints on" : "hints off");
        ASSERT_TRUE(host->moveTo(child, px(220 + 11), px(11)));
        host->click(1);
        Capture after;
        EXPECT_TRUE(waitFor([&] { return host->capture(child, after) && lineShown(after) == shown; }, 3s));
        if (!shown)
            save(after, "hints-off");
    }
    p->closeEditor();
}

TEST(DunmerrowEditor, CloseAndReopenLeaveNoUiThread)
{
    ASSERT_TRUE(privateServer());
    {
        RecordingHost recorderA, recorderB;
        auto a = lmx::test::loadModule(DUNMERROW_MODULE, recorderA);
        auto b = lmx::test::loadModule(DUNMERROW_MODULE, recorderB);
        ASSERT_TRUE(a && b);
        auto hostA = lmx::test::makeHost(kWidth, kHeight, "Dunmerrow A");
        auto hostB = lmx::test::makeHost(kWidth, kHeight, "Dunmerrow B");
        ASSERT_TRUE(hostA && hostB);
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(a->openEditor(hostA->windowId())) << "round " << i;
            ASSERT_EQ(hostA->children().size(), 1u) << "round " << i;
            a->closeEditor();
            ASSERT_TRUE(hostA->children().empty()) << "round " << i;
        }
        // Two instances open at once share the one UI thread.
        ASSERT_TRUE(a->openEditor(hostA->windowId()));
        ASSERT_TRUE(b->openEditor(hostB->windowId()));
        // Workers the UI thread starts carry its name until they rename themselves.
        EXPECT_EQ(lmx::test::threadsNamedSettled("Dunmerrow-ui", 1), 1);
        a->closeEditor();
        b->closeEditor();
    }
    EXPECT_TRUE(waitFor([] { return lmx::test::threadsNamed("Dunmerrow-ui") == 0; }, 5s));
}

TEST(DunmerrowEditor, OpensBesideTheEqualizerEachOnItsOwnUiThread)
{
    ASSERT_TRUE(privateServer());
    RecordingHost reverbHost, equalizerHost;
    auto reverb = lmx::test::loadModule(DUNMERROW_MODULE, reverbHost);
    std::string error;
    auto equalizer = Plugin::load(SORRELGEQ_MODULE, equalizerHost, error);
    ASSERT_TRUE(reverb && equalizer) << error;
    auto a = lmx::test::makeHost(kWidth, kHeight, "Dunmerrow beside");
    std::string hostError;
    auto b = EditorHostWindow::create(608, 380, "sorrelgeq beside", hostError);
    ASSERT_TRUE(a && b) << hostError;
    ASSERT_TRUE(reverb->openEditor(a->windowId()));
    ASSERT_TRUE(equalizer->openEditor(b->windowId()));
    EXPECT_EQ(a->children().size(), 1u);
    EXPECT_EQ(b->children().size(), 1u);
    EXPECT_EQ(lmx::test::threadsNamedSettled("Dunmerrow-ui", 1), 1);
    EXPECT_EQ(lmx::test::threadsNamedSettled("sorrelgeq-ui", 1), 1);
    reverb->closeEditor();
    equalizer->closeEditor();
    EXPECT_TRUE(a->children().empty());
    EXPECT_TRUE(b->children().empty());
    reverb.reset();
    EXPECT_TRUE(waitFor([] { return lmx::test::threadsNamed("Dunmerrow-ui") == 0; }, 5s));
    EXPECT_EQ(lmx::test::threadsNamed("sorrelgeq-ui"), 1); // the equalizer's stays with its instance
}

namespace {

/// A viewable window of the given size anywhere on the private server's
/// screen other than skip (the editor's popups are windows of their own),
/// or 0.
unsigned long findWindowOfSize(int width, int height, unsigned long skip)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    // A window may go while the walk reads it.
    const auto previous = XSetErrorHandler(ignoreXError);
    unsigned long found = 0;
    std::vector<Window> pending{DefaultRootWindow(display)};
    while (!pending.empty() && !found) {
        const Window w = pending.back();
        pending.pop_back();
        Window rootReturn = 0, parent = 0;
        Window* kids = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &rootReturn, &parent, &kids, &count))
            continue;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes a{};
            if (kids[i] != skip && XGetWindowAttributes(display, kids[i], &a) && a.map_state == IsViewable &&
                std::abs(a.width - width) <= 1 && std::abs(a.height - height) <= 1)
                found = kids[i];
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

/// A window's top left corner on the screen.
bool screenPosition(unsigned long window, int& x, int& y)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Window child = 0;
    const bool ok = XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XCloseDisplay(display);
    return ok;
}

} // namespace

// The mode selector's glyph (the right 14 units of the selector, which
// stands 3 units in from the mode column's sides below the group's and the
// column's captions) opens the mode editor centred over the window, kept
// as a screenshot with a hovered knob's labels; a drag on each of its six
// knobs changes the program's state and no host parameter (the mode
// parameters are not the host's); its close button closes it.
TEST(DunmerrowEditor, TheModeEditorOpensFromTheGlyphAndItsKnobsMoveTheirParameters)
{
    constexpr double kGlyphX = 3 + 70 - 3 - 7, kGlyphY = 22 + 3 + 14 + 14 + 9;
    const int editorWidth = px(478), editorHeight = px(163);
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.open(drivenEditor("Dunmerrow modes")));
    auto& [recorder, p, host, child] = e;
    Capture c;
    const int kx = px(kPredelayX), ky = px(kPredelayY);
    ASSERT_TRUE(knobsLive(*host, child, c));
    save(c, "mode-selector");
    ASSERT_EQ(findWindowOfSize(editorWidth, editorHeight, child), 0u);
    ASSERT_TRUE(host->moveTo(child, px(kGlyphX), px(kGlyphY)));
    host->click(1);
    unsigned long editor = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            p->idleEditor();
            editor = findWindowOfSize(editorWidth, editorHeight, child);
            return editor != 0;
        },
        5s));
    // Centred over the editor's window.
    int mainX = 0, mainY = 0, popupX = 0, popupY = 0;
    ASSERT_TRUE(screenPosition(child, mainX, mainY));
    ASSERT_TRUE(screenPosition(editor, popupX, popupY));
    EXPECT_NEAR(popupX + editorWidth / 2.0, mainX + kWidth / 2.0, 3.0);
    EXPECT_NEAR(popupY + editorHeight / 2.0, mainY + kHeight / 2.0, 3.0);
    Capture shot;
    ASSERT_TRUE(waitFor(
        [&] {
            return host->capture(editor, shot) && shot.width == editorWidth &&
                   pixelsNear(shot, kKnobColour, kx - 12, ky - 12, kx + 12, ky + 12) > 50;
        },
        5s));
    save(shot, "mode-editor");

    std::vector<float> hostValues;
    for (int i = 0; i < p->numParams(); ++i)
        hostValues.push_back(p->getParameter(i));
    for (int knob = 0; knob < 6; ++knob) {
        SCOPED_TRACE(knob);
        // Right of the ramp-type column (70 units), 66 units a knob.
        const int x = px(3 + 70 + 33 + 66 * knob);
        const std::vector<std::uint8_t> before = p->getChunk(true);
        if (knob == 0) {
            ASSERT_TRUE(host->moveTo(editor, x, ky));
            std::this_thread::sleep_for(600ms);
            Capture hovered;
            ASSERT_TRUE(host->capture(editor, hovered));
            save(hovered, "mode-knob-hover");
        }
        host->drag(editor, x, ky, x, ky - 30);
        // The next press waits until the editor has handled this drag to its
        // release, which puts the pointer back where the press was. Until
        // then a late motion may still wrap the pointer round the screen
        // (the popup sits at the screen's top, so the drag comes within the
        // wrapping margin): a press sent meanwhile lands at the far edge,
        // outside the popup, and closes it.
        EXPECT_TRUE(waitFor(
            [&] {
                p->idleEditor();
                return pointerAt(editor, x, ky);
            },
            5s));
        EXPECT_TRUE(waitFor(
            [&] {
                runBlocks(*p, 1);
                p->idleEditor();
                return p->getChunk(true) != before;
            },
            3s));
    }
    for (int i = 0; i < p->numParams(); ++i)
        EXPECT_EQ(p->getParameter(i), hostValues[std::size_t(i)]) << p->parameterName(i);
    Capture turned;
    ASSERT_TRUE(host->capture(editor, turned));
    save(turned, "mode-editor-turned");

    // Close: the right 48 units of its title bar.
    ASSERT_TRUE(host->moveTo(editor, px(478 - 24), px(11)));
    host->click(1);
    EXPECT_TRUE(waitFor(
        [&] {
            p->idleEditor();
            return findWindowOfSize(editorWidth, editorHeight, child) == 0;
        },
        5s));
    p->closeEditor();
}
