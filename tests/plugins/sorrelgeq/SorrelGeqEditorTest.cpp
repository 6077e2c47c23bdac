// sorrelgeq.so's editor in the test host under a private X server: the
// rectangle before and after open, our child root in the host's window at
// once, a second open refused, painting and timers with no effEditIdle,
// close and reopen, two instances on one "sorrelgeq-ui" thread, and no such
// thread after the last effClose; the panel and the logo painted from the
// definition, read back from the server; clicks on the bypass button
// through XTest reaching the host as automation between begin and end edit;
// each band slider and the output gain dragged, and one table of the other
// controls (hints, the colour scheme's X-button steps, the channel-group
// rows) checked by read-back. The capture of the window is kept as
// screenshots/sorrelgeq-main.png for review, its first painted picture as
// screenshots/nrv-editor-window.png, the editor after the controls' run as
// screenshots/sorrelgeq-controls.png and sorrelgeq-bands-dragged.png, a
// band's value typed into its read-out's box as sorrelgeq-value-typed.png.
#include "PrivateConfigFolder.h"
#include "SorrelGeqFixture.h"
#include "SorrelGeqRoutedState.h"
#include "XvfbFixture.h"

#include "EditorInHost.h"
#include "EditorTestHost.h"
#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <ProcessThreads.h>
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using lmx::test::privateServer;
using lmx::test::waitFor;

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;
using namespace std::chrono_literals;

// The private server's one screen is 1280 × 1024: the UI scale follows its
// smaller side, 1024 / 1080 = 0.948, rounded to 0.95, so the 640 × 378
// window of the definition is 608 × 359 pixels.
constexpr int kWidth = 608;
constexpr int kHeight = 359;

// The editor keeps the colour scheme, its palette cache and window
// positions per user: this program keeps them in a folder of its own
// (before the module first computes its folders), so a scheme stepped here
// never reaches the user's settings or other programs.
[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("sorrelgeq-editor-config");

int threadCount()
{
    int n = 0;
    DIR* d = opendir("/proc/self/task");
    while (d) {
        dirent* e = readdir(d);
        if (!e)
            break;
        n += e->d_name[0] != '.';
    }
    if (d)
        closedir(d);
    return n;
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

// The definition's colour scheme: the panel and the logo at full
// shade, as 0xRRGGBB.
constexpr std::uint32_t kPanel = 0x2B313A;
constexpr std::uint32_t kLogo = 0xE3B65C;

/// Within two steps in every channel: the tiles are sampled from their
/// texture page at the window's scale, which may round a step down.
bool near(std::uint32_t pixel, std::uint32_t want, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xff) - int((want >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

// The logo's box in the top bar: 112 × 24 design units at (8, 4) with its
// picture centred, here about (7.6, 3.8) to (114, 26.6) pixels, with a
// pixel or two of slack for the picture's own margins.
constexpr int kLogoLeft = 5, kLogoRight = 118, kLogoTop = 2, kLogoBottom = 32;

// The hint line over the bottom edge: from 350 of the 378 design units
// down, here from 332.5 pixels.
constexpr int kHintLineTop = 333;

/// Panel colour along every edge above the hint line, the hint line's own
/// (one colour, not the panel's) along the bottom edge and the sides below
/// its top; logo colour only in the top bar's logo box.
void expectPanelAndLogo(const Capture& c)
{
    ASSERT_EQ(c.width, kWidth);
    ASSERT_EQ(c.height, kHeight);
    const std::uint32_t line = c.at(kWidth / 2, kHeight - 1);
    EXPECT_FALSE(near(line, kPanel)) << std::hex << line;
    for (int x = 0; x < kWidth; x += 7) {
        EXPECT_TRUE(near(c.at(x, 0), kPanel)) << x;
        EXPECT_TRUE(near(c.at(x, kHeight - 1), line)) << x;
    }
    for (int y = 0; y < kHeight; y += 7) {
        const std::uint32_t want = y < kHintLineTop ? kPanel : line;
        EXPECT_TRUE(near(c.at(0, y), want)) << y;
        EXPECT_TRUE(near(c.at(kWidth - 1, y), want)) << y;
    }
    int logo = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!near(c.at(x, y), kLogo, 8))
                continue;
            const bool inBox = x >= kLogoLeft && x <= kLogoRight && y >= kLogoTop && y <= kLogoBottom;
            ++(inBox ? logo : outside);
        }
    // The mark and the word cover a good part of the box, nothing outside it.
    EXPECT_GT(logo, 200);
    EXPECT_EQ(outside, 0);
}

// The band surface below the frequency ruler and above the bottom edge, the
// bands left of the output gain, and the knobs' fill.
constexpr int kSurfaceTop = 40, kSurfaceBottom = 350, kBandsRight = 540;
constexpr std::uint32_t kKnob = 0xE8A83A;
// The palette's "RulerLabel": ruler labels and hairlines.
constexpr std::uint32_t kRulerLabel = 0xB4BEC9;
// The A/B switch's letters: the current one and the other one.
constexpr std::uint32_t kSelection = 0xF5D28A, kButtonAB = 0xA8B2BE;

unsigned long onlyChild(EditorHostWindow& host)
{
    const auto kids = host.children();
    return kids.size() == 1 ? kids[0] : 0;
}

/// Whether a pixel of the logo box's middle row has the logo's colour.
bool logoShows(const Capture& c)
{
    for (int x = kLogoLeft; x <= kLogoRight; ++x)
        if (near(c.at(x, (kLogoTop + kLogoBottom) / 2), kLogo, 8))
            return true;
    return false;
}

/// The child's capture once its panel colour is at a corner and the logo's
/// in its box (2 s at most).
bool capturePainted(EditorHostWindow& host, Capture& c)
{
    const unsigned long child = onlyChild(host);
    return child != 0 && waitFor(
                             [&] {
                                 return host.capture(child, c) && c.width == kWidth && c.height == kHeight &&
                                        near(c.at(4, 4), kPanel) && logoShows(c);
                             },
                             2s);
}

bool settledCapture(EditorHostWindow& host, Capture& out);

/// The editor in a host window of its size titled title.
lmx::test::EditorOpening editor(const char* title)
{
    return {.module = SORRELGEQ_MODULE, .width = kWidth, .height = kHeight, .title = title};
}

TEST(SorrelGeqEditor, OpensAsAChildRootAtTheScaledSize)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("sorrelgeq editor")));
    auto& [recorder, p, host, child] = e;
    EXPECT_TRUE(p->hasEditor());
    ERect before{};
    ASSERT_TRUE(p->editorRect(before));
    EXPECT_EQ(before.top, 0);
    EXPECT_EQ(before.left, 0);
    EXPECT_EQ(before.bottom, kHeight);
    EXPECT_EQ(before.right, kWidth);
    ASSERT_TRUE(e.openEditor());
    WindowGeometry g;
    ASSERT_TRUE(host->geometry(child, g));
    EXPECT_TRUE(g.mapped);
    EXPECT_EQ(g.width, kWidth);
    EXPECT_EQ(g.height, kHeight);
    ERect after{};
    ASSERT_TRUE(p->editorRect(after));
    EXPECT_EQ(after.right - after.left, g.width);
    EXPECT_EQ(after.bottom - after.top, g.height);
    EXPECT_EQ(lmx::test::threadsNamed("sorrelgeq-ui"), 1);
    // A second open while open is refused and builds nothing.
    EXPECT_EQ(p->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(host->windowId())), 0);
    EXPECT_EQ(host->children().size(), 1u);

    // Painted from the render timer with no idle: the panel's colour at a
    // corner and the logo's in the top bar within 2 s, then the whole picture.
    Capture c;
    const bool painted = capturePainted(*host, c);
    ASSERT_TRUE(painted) << std::hex << (c.width ? c.at(4, 4) : 0u);
    expectPanelAndLogo(c);
    // The first picture the host's window shows, as the window layer drew it.
    mkdir(LMX_SCREENSHOT_DIR, 0755);
    EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/nrv-editor-window.png"));
    // The picture kept for review is the settled one: the parameters
    // connected, the knobs at their values, the rulers labelled.
    Capture settled;
    EXPECT_TRUE(settledCapture(*host, settled));
    mkdir(LMX_SCREENSHOT_DIR, 0755);
    EXPECT_TRUE(EditorHostWindow::writePng(settled, std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-main.png"));

    p->closeEditor();
    EXPECT_TRUE(host->children().empty());
}

TEST(SorrelGeqEditor, CloseAndReopenManyTimes)
{
    ASSERT_TRUE(privateServer());
    RecordingHost recorder;
    auto p = lmx::test::loadModule(SORRELGEQ_MODULE, recorder);
    ASSERT_TRUE(p);
    auto host = lmx::test::makeHost(kWidth, kHeight, "sorrelgeq reopen");
    ASSERT_TRUE(host);
    p->closeEditor(); // close without open: nothing to do
    int threadsAt10 = 0;
    long residentAt10 = 0;
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(p->openEditor(host->windowId())) << "round " << i;
        ASSERT_EQ(host->children().size(), 1u) << "round " << i;
        p->closeEditor();
        ASSERT_TRUE(host->children().empty()) << "round " << i;
        if (i == 9) {
            threadsAt10 = threadCount();
            residentAt10 = residentKb();
        }
    }
    // Flat from round 10 on: the pool's workers and the UI thread are made
    // once; leaks show under LSan in the test tree, and as resident memory
    // in the optimized tree (the sanitizers' quarantine grows on its own).
    EXPECT_EQ(threadCount(), threadsAt10);
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(residentKb() - residentAt10, 4096) << "kB grown over 90 rounds";
#endif
    (void)residentAt10;
    EXPECT_EQ(lmx::test::threadsNamed("sorrelgeq-ui"), 1);
}

TEST(SorrelGeqEditor, HostCallsInAnyOrder)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("sorrelgeq calls")));
    auto& [recorder, p, host, child] = e;
    // Idle before any open, at 50 Hz and at 2 Hz while open; a chunk set
    // while open; getRect from another thread meanwhile.
    p->idleEditor();
    ASSERT_TRUE(e.openEditor());
    std::thread other([&] {
        for (int i = 0; i < 20; ++i) {
            ERect r{};
            EXPECT_TRUE(p->editorRect(r));
            EXPECT_EQ(r.right, kWidth);
        }
    });
    for (int i = 0; i < 10; ++i) {
        p->idleEditor();
        std::this_thread::sleep_for(20ms);
    }
    other.join();
    const std::vector<uint8_t> chunk = p->getChunk(false);
    ASSERT_FALSE(chunk.empty());
    EXPECT_TRUE(p->setChunk(chunk, false));
    p->idleEditor();
    std::this_thread::sleep_for(500ms);
    p->idleEditor();
    EXPECT_EQ(host->children().size(), 1u);
    // Idle at either rate leaves the picture as the render timer paints it.
    Capture c;
    ASSERT_TRUE(capturePainted(*host, c));
    expectPanelAndLogo(c);
    // The host destroys its window first (the common order), then closes.
    host.reset();
    p->closeEditor();
    // The editor opens again into a new window.
    auto again = lmx::test::makeHost(kWidth, kHeight, "sorrelgeq calls again");
    ASSERT_TRUE(again);
    ASSERT_TRUE(p->openEditor(again->windowId()));
    EXPECT_EQ(again->children().size(), 1u);
    p->closeEditor();
    EXPECT_TRUE(again->children().empty());
}

TEST(SorrelGeqEditor, TwoInstancesShareOneUiThreadWhichGoesWithTheLast)
{
    ASSERT_TRUE(privateServer());
    RecordingHost recorderA, recorderB;
    auto a = lmx::test::loadModule(SORRELGEQ_MODULE, recorderA);
    auto b = lmx::test::loadModule(SORRELGEQ_MODULE, recorderB);
    ASSERT_TRUE(a && b);
    auto hostA = lmx::test::makeHost(kWidth, kHeight, "sorrelgeq A");
    auto hostB = lmx::test::makeHost(kWidth, kHeight, "sorrelgeq B");
    ASSERT_TRUE(hostA && hostB);
    ASSERT_TRUE(a->openEditor(hostA->windowId()));
    ASSERT_TRUE(b->openEditor(hostB->windowId()));
    EXPECT_EQ(hostA->children().size(), 1u);
    EXPECT_EQ(hostB->children().size(), 1u);
    EXPECT_EQ(lmx::test::threadsNamed("sorrelgeq-ui"), 1);
    // Both paint, on the one UI thread. The hosts' windows lie on top of
    // each other: B's is read first, then B goes and A's, now uncovered,
    // is read once it is painted again.
    {
        Capture c;
        ASSERT_TRUE(capturePainted(*hostB, c)) << "B";
        expectPanelAndLogo(c);
    }
    b->closeEditor();
    hostB.reset();
    {
        Capture c;
        ASSERT_TRUE(capturePainted(*hostA, c)) << "A";
        expectPanelAndLogo(c);
    }
    hostB = lmx::test::makeHost(kWidth, kHeight, "sorrelgeq B again");
    ASSERT_TRUE(hostB);
    ASSERT_TRUE(b->openEditor(hostB->windowId()));
    // effClose with the editor still open.
    a.reset();
    EXPECT_EQ(lmx::test::threadsNamed("sorrelgeq-ui"), 1);
    EXPECT_TRUE(hostA->children().empty());
    EXPECT_EQ(hostB->children().size(), 1u);
    b->closeEditor();
    b.reset();
    EXPECT_TRUE(waitFor([] { return lmx::test::threadsNamed("sorrelgeq-ui") == 0; }, 5s));
}

/// The number of pixels that differ between two captures of one size,
/// counted within the columns [left, right).
int changedPixels(const Capture& a, const Capture& b, int left = 0, int right = kWidth)
{
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = left; x < right; ++x)
            n += !near(a.at(x, y), b.at(x, y), 6);
    return n;
}

/// A capture taken once the picture has settled (two equal reads in a row).
bool settledCapture(EditorHostWindow& host, Capture& out)
{
    Capture previous;
    if (!capturePainted(host, previous))
        return false;
    return waitFor(
        [&] {
            std::this_thread::sleep_for(150ms);
            Capture next;
            if (!host.capture(onlyChild(host), next))
                return false;
            const bool same = changedPixels(previous, next) == 0;
            previous = next;
            if (same)
                out = next;
            return same;
        },
        3s);
}

/// A capture once the picture differs from before and has settled: the
/// editor repaints at its next frame after a host call or a click, so the
/// first read that differs tells the change has begun.
bool changedCapture(EditorHostWindow& host, const Capture& before, Capture& out)
{
    const bool changed = waitFor(
        [&] {
            Capture now;
            return host.capture(onlyChild(host), now) && now.width == before.width && now.height == before.height &&
                   changedPixels(before, now) > 0;
        },
        10s);
    return changed && settledCapture(host, out);
}

/// The host's edit calls in order: "begin I", "automate I V", "end I".
std::vector<std::string> editCalls(const RecordingHost& recorder)
{
    std::vector<std::string> seen;
    for (const auto& call : recorder.calls()) {
        if (call.opcode == audioMasterBeginEdit)
            seen.push_back("begin " + std::to_string(call.index));
        else if (call.opcode == audioMasterAutomate)
            seen.push_back("automate " + std::to_string(call.index) + " " + std::to_string(call.opt));
        else if (call.opcode == audioMasterEndEdit)
            seen.push_back("end " + std::to_string(call.index));
    }
    return seen;
}

// A click on the bypass button reaches the host as its parameter 0: begin
// edit, automate, end edit; the host's own automation of the bypass moves
// the button, which the next click shows by turning it the other way.
TEST(SorrelGeqEditor, BypassClicksAndHostAutomationMeetInTheButton)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("sorrelgeq clicks")));
    auto& [recorder, p, host, child] = e;
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    ASSERT_TRUE(e.openEditor());
    Capture c;
    ASSERT_TRUE(settledCapture(*host, c));
    // The bypass button: 58 × 22 design units at the right end of the top bar.
    const int x = int(603 * 0.95), y = int(16 * 0.95);
    // Each step: the host's own setting first (negative: none), then a
    // click. A click toggles what the button shows, so after the host set
    // the bypass the click turns it the other way: host automation reached
    // the button.
    const struct {
        float hostSets;
        float clickGives;
    } steps[] = {{-1.0f, 1.0f}, {-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.hostSets) + " then a click");
        if (step.hostSets >= 0.0f) {
            p->setParameter(0, step.hostSets);
            // The editor hears it at its next frame.
            std::this_thread::sleep_for(300ms);
        }
        recorder.clear();
        ASSERT_TRUE(host->moveTo(onlyChild(*host), x, y));
        host->click(1);
        ASSERT_TRUE(waitFor([&] { return !recorder.callsOf(audioMasterEndEdit).empty(); }, 3s));
        const std::vector<std::string> seen = editCalls(recorder);
        const std::vector<std::string> expected = {"begin 0", "automate 0 " + std::to_string(step.clickGives), "end 0"};
        EXPECT_EQ(seen, expected);
        EXPECT_FLOAT_EQ(p->getParameter(0), step.clickGives);
    }
    p->closeEditor();
}

/// The band knobs' centres from left to right: the runs of knob-coloured
/// pixels left of the output gain, split where a column has none.
std::vector<double> bandKnobCentres(const Capture& c)
{
    std::vector<double> centres;
    double sumY = 0.0;
    int count = 0;
    for (int x = 0; x < kBandsRight; ++x) {
        int inColumn = 0;
        for (int y = kSurfaceTop; y < kSurfaceBottom; ++y)
            if (near(c.at(x, y), kKnob, 24)) {
                sumY += y;
                ++count;
                ++inColumn;
            }
        if (inColumn == 0 && count > 0) {
            centres.push_back(sumY / count);
            sumY = 0.0;
            count = 0;
        }
    }
    return centres;
}

/// The output gain's knob: its centre in the columns right of the bands;
/// x and y stay unset when it is not drawn.
bool outGainKnob(const Capture& c, int& x, int& y)
{
    long sx = 0, sy = 0;
    int count = 0;
    for (int yy = kSurfaceTop; yy < kSurfaceBottom; ++yy)
        for (int xx = kBandsRight + 10; xx < kWidth; ++xx)
            if (near(c.at(xx, yy), kKnob, 24)) {
                sx += xx;
                sy += yy;
                ++count;
            }
    if (count < 10)
        return false;
    x = int(sx / count);
    y = int(sy / count);
    return true;
}

// The channel-group rows' buttons: their centres (a quarter each of the row
// right of its label) on the row's middle line.
constexpr int kGroupRow = 347;
constexpr int kEditGroupButtons[4] = {107, 165, 220, 277};
constexpr int kUnderlayButtons[4] = {400, 458, 515, 572};

// Host automation of every band's gain and of the output gain of both
// channel groups moves that knob by the next frame, and no other: the top
// of the range above 0 dB, 0 dB halfway between the ends. The second
// group's knobs show once its edit-group button is clicked (XTest), the
// first group's moves left behind.
TEST(SorrelGeqEditor, HostAutomationOfABandMovesItsKnob)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("sorrelgeq knobs")));
    auto& [recorder, p, host, child] = e;
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    ASSERT_TRUE(host->moveTo(host->windowId(), kWidth + 40, kHeight + 40));
    ASSERT_TRUE(e.openEditor());
    Capture c;
    ASSERT_TRUE(settledCapture(*host, c));

    const std::vector<double> start = bandKnobCentres(c);
    ASSERT_EQ(start.size(), 16u);
    for (double y : start)
        EXPECT_NEAR(y, start[0], 1.0) << "every band starts at 0 dB";
    int outX = 0, outStart = 0;
    ASSERT_TRUE(outGainKnob(c, outX, outStart));
    // Host parameters per channel group g: 1 + 17 g + band for a band,
    // 17 + 17 g the output gain.
    std::vector<float> values;
    for (int i = 0; i < p->numParams(); ++i)
        values.push_back(p->getParameter(i));
    ASSERT_EQ(values.size(), 35u);
    ASSERT_EQ(values[17], values[34]) << "both output gains start alike";
    // What the knobs show for group g, from the host's values.
    const auto expectKnobs = [&](int g) {
        const std::vector<double> now = bandKnobCentres(c);
        ASSERT_EQ(now.size(), 16u);
        for (std::size_t b = 0; b < 16; ++b) {
            const float v = values[1 + 17 * std::size_t(g) + b];
            if (v == 0.5f)
                EXPECT_NEAR(now[b], start[b], 1.0) << b;
            else if (v == 1.0f)
                EXPECT_LT(now[b], start[b] - 40.0) << b;
            else
                EXPECT_GT(now[b], start[b] + 40.0) << b;
        }
        int x = 0, y = 0;
        ASSERT_TRUE(outGainKnob(c, x, y));
        const float out = values[17 + 17 * std::size_t(g)];
        if (out == 1.0f)
            EXPECT_LT(y, outStart - 40) << "the output gain's knob up";
        else if (out == 0.0f)
            EXPECT_GT(y, outStart + 40) << "the output gain's knob down";
        else
            EXPECT_NEAR(y, outStart, 1) << "the output gain's knob where it was";
    };
    struct Step {
        int param;
        float value;
    };
    // In each group every band to one end of its range (even bands up, odd
    // ones down), then band 0 to the other end and back to 0 dB, and the
    // output gain up and down.
    std::vector<Step> steps;
    for (int g = 0; g < 2; ++g) {
        for (int band = 0; band < 16; ++band)
            steps.push_back({1 + 17 * g + band, band % 2 ? 0.0f : 1.0f});
        steps.insert(steps.end(), {{1 + 17 * g, 0.0f}, {17 + 17 * g, 1.0f}, {17 + 17 * g, 0.0f}, {1 + 17 * g, 0.5f}});
    }
    int shown = 0;
    double top0 = -1.0, bottom0 = -1.0;
    for (const Step& step : steps) {
        SCOPED_TRACE("parameter " + std::to_string(step.param) + " to " + std::to_string(step.value));
        const int g = step.param > 17 ? 1 : 0;
        if (g != shown) {
            ASSERT_TRUE(host->moveTo(onlyChild(*host), kEditGroupButtons[g], kGroupRow));
            host->click(1);
            ASSERT_TRUE(host->moveTo(onlyChild(*host), kWidth - 4, 4));
            shown = g;
            // The other group's knobs and its highlighted button.
            const Capture before = c;
            ASSERT_TRUE(changedCapture(*host, before, c));
            SCOPED_TRACE("group " + std::to_string(g + 1) + " shown");
            expectKnobs(g);
        }
        // Every step moves a knob of the group shown.
        const Capture before = c;
        p->setParameter(step.param, step.value);
        values[std::size_t(step.param)] = step.value;
        ASSERT_TRUE(changedCapture(*host, before, c));
        expectKnobs(g);
        if (step.param == 1 && step.value == 1.0f)
            top0 = bandKnobCentres(c)[0];
        else if (step.param == 1 && step.value == 0.0f)
            bottom0 = bandKnobCentres(c)[0];
    }
    // Band 0 went to both ends: 0 dB lies halfway between them.
    ASSERT_GE(top0, 0.0);
    ASSERT_GE(bottom0, 0.0);
    EXPECT_NEAR((top0 + bottom0) / 2.0, start[0], 1.5);
    p->closeEditor();
}

// The rulers once the gain range reached them: the band frequencies above
// the bands, the gain scales left of the bands and of the output gain, the
// band values below, and the hairlines
// beside the first and the last band's track, in the rulers' colour.
TEST(SorrelGeqEditor, RulersShowTheirLabelsAndHairlines)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.open(editor("sorrelgeq rulers")));
    auto& [recorder, p, host, child] = e;
    Capture c;
    ASSERT_TRUE(settledCapture(*host, c));
    const struct {
        const char* name;
        int left, top, right, bottom;
        int atLeast;
    } regions[] = {
        {"band frequency labels", 30, 44, 520, 59, 100}, {"band gain labels", 0, 55, 30, 340, 100},
        {"band value labels", 30, 316, 520, 331, 100},   {"output gain labels", 518, 40, 548, 340, 100},
        {"first band hairlines", 33, 60, 43, 330, 20},   {"last band hairlines", 517, 60, 527, 330, 20},
    };
    for (const auto& r : regions) {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += near(c.at(x, y), kRulerLabel, 64);
        EXPECT_GE(count, r.atLeast) << r.name;
    }
    p->closeEditor();
}

/// Pixels of a box within a few steps of a colour.
int countNear(const Capture& c, int left, int top, int right, int bottom, std::uint32_t want, int tolerance = 24)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            count += near(c.at(x, y), want, tolerance);
    return count;
}

// The A/B switch shows the current state's letter in "Selection" and the
// other in "ButtonAB"; a click swaps them, and so does the host's program
// switch between the two (the parameter the switch listens to).
TEST(SorrelGeqEditor, TheCurrentOfAAndBIsHighlighted)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("sorrelgeq a/b")));
    auto& [recorder, p, host, child] = e;
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    ASSERT_TRUE(e.openEditor());
    Capture c;
    ASSERT_TRUE(settledCapture(*host, c));
    // The switch: 40 × 22 design units left of the copy button; each letter
    // in its half.
    const int left = 401, middle = 421, right = 441, top = 10, bottom = 27;
    const struct {
        bool click;
        bool isA;
    } steps[] = {{false, true}, {true, false}, {true, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.click ? "after a click " : "at first ") + (step.isA ? "A" : "B"));
        if (step.click) {
            ASSERT_TRUE(host->moveTo(onlyChild(*host), middle, (top + bottom) / 2));
            host->click(1);
            std::this_thread::sleep_for(300ms);
            ASSERT_TRUE(settledCapture(*host, c));
        }
        const int a = countNear(c, left, top, middle, bottom, kSelection);
        const int b = countNear(c, middle, top, right, bottom, kSelection);
        const int aOther = countNear(c, left, top, middle, bottom, kButtonAB);
        const int bOther = countNear(c, middle, top, right, bottom, kButtonAB);
        EXPECT_GT(step.isA ? a : b, 8) << "the current letter in the selection colour";
        EXPECT_EQ(step.isA ? b : a, 0) << "only the current letter";
        EXPECT_GT(step.isA ? bOther : aOther, 8) << "the other letter in its own colour";
    }
    p->closeEditor();
}

// A drag of each band's knob, or of the output gain's, through XTest reaches
// the host as that parameter: begin edit, automates of the same parameter
// only, end edit; up raises the gain, down lowers it. The press reaches the
// surface (the hairlines over the tracks let it through). The audio output
// follows the parameter: a sine at the band's centre frequency (1 kHz for
// the output gain) comes out of the edited instance as it comes out of a
// second one, without an editor, whose parameters the host set to the
// values it saw, and louder or softer by the decibels the host's parameter
// display moved (in the direction only below 300 Hz, where the filter's
// length smears a band over its neighbours). Both instances take a stored
// program, written by the equalizer's own core, that routes host channels 1
// and 2 through the first channel group and 3 and 4 through the second:
// each row measures a host channel its group processes, and a channel of
// the other group keeps its level. With the second group's Edit group
// button clicked, a drag reaches the host as that group's parameter
// (18 + band, 34 the output gain) and none of the first group's, and moves
// host channel 3 as the display says while channel 1 stays.
TEST(SorrelGeqEditor, DraggingABandKnobAutomatesItsGain)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("sorrelgeq drag")));
    auto& [recorder, p, host, child] = e;
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    // Host channels 1 and 2 carry internal channels 1 and 2 (the first
    // group), host channels 3 and 4 internal channels 3 and 4 (the second
    // group); the other host channels none.
    const std::vector<std::uint8_t> routed =
        sorrelgeqtest::routedProgramChunk({1, 2, 3, 4, 0, 0, 0, 0}, {0, 0, 1, 1, 2, 2, 3, 3});
    ASSERT_FALSE(routed.empty());
    ASSERT_TRUE(p->setChunk(routed, true));
    constexpr double kRate = 48000.0;
    constexpr int kTaps = 2048;
    // The host channels measured: one of each group.
    constexpr int kFirstGroupChannel = 0, kSecondGroupChannel = 2;
    p->setup(float(kRate), 8192);
    p->resume();
    // The last settled response of each measured output.
    std::vector<std::vector<double>> response(std::size_t(p->numOutputs()));
    for (int ch : {kFirstGroupChannel, kSecondGroupChannel})
        response[std::size_t(ch)] = sorrelgeqtest::settledResponse(*p, {}, kTaps, ch);
    // Routed, the second group processes its channels as the first does its
    // own: every gain at 0 dB.
    EXPECT_EQ(response[kSecondGroupChannel], response[kFirstGroupChannel]);
    RecordingHost referenceHost;
    auto reference = lmx::test::loadModule(SORRELGEQ_MODULE, referenceHost);
    ASSERT_TRUE(reference);
    ASSERT_TRUE(reference->setChunk(routed, true));
    reference->setup(float(kRate), 8192);
    reference->resume();
    std::vector<std::vector<double>> referenceResponse(response.size());
    for (int ch : {kFirstGroupChannel, kSecondGroupChannel})
        referenceResponse[std::size_t(ch)] = sorrelgeqtest::settledResponse(*reference, {}, kTaps, ch);
    ASSERT_TRUE(e.openEditor());
    Capture c;
    ASSERT_TRUE(settledCapture(*host, c));
    const std::vector<double> start = bandKnobCentres(c);
    ASSERT_EQ(start.size(), 16u);
    int outX = 0, outY = 0;
    ASSERT_TRUE(outGainKnob(c, outX, outY));
    // Host parameter 1 + 17 g + band for a band of channel group g; 17 + 17 g
    // its output gain.
    constexpr int kOutGain = 17, kOutGain2 = 34;
    // The bands' curve passes near each band's gain at its centre; its
    // neighbours, dragged before, pull it a little.
    constexpr double kSweepSlackDb = 1.0;
    struct Drag {
        int param;
        int dy;
        int group = 0;                    ///< the channel group edited (its Edit group button clicked first)
        int channel = kFirstGroupChannel; ///< the host output measured: one the group processes
        int other = kSecondGroupChannel;  ///< a host output of the other group: it keeps its level
    };
    std::vector<Drag> drags = {{1 + 0, -60}, {1 + 5, 60}, {1 + 15, -30}, {kOutGain, -50}, {kOutGain, 80}};
    // Every other band too, up from 0 dB: each of the sixteen sliders moves
    // its own parameter.
    for (int band = 1; band < 15; ++band)
        if (band != 5)
            drags.insert(drags.end() - 2, Drag{1 + band, -40});
    // The second group edited: a low, a middle and a high band and its
    // output gain.
    constexpr int kG2 = kSecondGroupChannel, kG1 = kFirstGroupChannel;
    drags.insert(drags.end(), {{18 + 2, -50, 1, kG2, kG1},
                               {18 + 9, 40, 1, kG2, kG1},
                               {18 + 14, -30, 1, kG2, kG1},
                               {kOutGain2, -40, 1, kG2, kG1}});
    int edited = 0;
    for (const auto& d : drags) {
        SCOPED_TRACE("parameter " + std::to_string(d.param) + " by " + std::to_string(d.dy) + " in group " +
                     std::to_string(d.group + 1));
        if (d.group != edited) {
            ASSERT_TRUE(host->moveTo(onlyChild(*host), kEditGroupButtons[d.group], kGroupRow));
            host->click(1);
            edited = d.group;
            // Its knobs, all at 0 dB, shown before the drag.
            ASSERT_TRUE(host->moveTo(onlyChild(*host), 4, 4));
            EXPECT_TRUE(waitFor(
                [&] {
                    std::this_thread::sleep_for(150ms);
                    if (!settledCapture(*host, c))
                        return false;
                    const std::vector<double> now = bandKnobCentres(c);
                    if (now.size() != 16)
                        return false;
                    for (std::size_t b = 0; b < 16; ++b)
                        if (std::fabs(now[b] - start[b]) > 1.0)
                            return false;
                    return true;
                },
                5s))
                << "group " << d.group + 1 << "'s knobs at 0 dB";
        }
        const float before = p->getParameter(d.param);
        const bool isOutGain = d.param == kOutGain || d.param == kOutGain2;
        const int bandOf = (d.param - 1) % 17;
        // Bands sit on a logarithmic axis from 20 Hz to 20 kHz.
        const double frequency = isOutGain ? 1000.0 : 20.0 * std::pow(1000.0, bandOf / 15.0);
        const double shownBefore = std::stod(p->parameterDisplay(d.param));
        const double soundBefore = sorrelgeqtest::sineGainDb(*p, frequency, kRate, d.channel);
        const double otherBefore = sorrelgeqtest::sineGainDb(*p, frequency, kRate, d.other);
        int x = outX, y = outY;
        if (!isOutGain) {
            // The knob's column: the bands sit evenly between the first and
            // the last knob found.
            const int band = bandOf;
            x = int(45 + (506 - 45) * band / 15.0 + 0.5);
            y = int(start[std::size_t(band)] + 0.5);
        } else {
            // The knob where the last drag left it, not hovered (the pointer
            // off the surface).
            ASSERT_TRUE(host->moveTo(onlyChild(*host), 4, 4));
            std::this_thread::sleep_for(300ms);
            ASSERT_TRUE(settledCapture(*host, c));
            ASSERT_TRUE(outGainKnob(c, x, y));
        }
        recorder.clear();
        host->drag(onlyChild(*host), x, y, x, y + d.dy);
        ASSERT_TRUE(waitFor([&] { return !recorder.callsOf(audioMasterEndEdit).empty(); }, 3s));
        std::vector<std::string> order;
        int automates = 0;
        float last = before;
        for (const auto& call : recorder.calls()) {
            if (call.opcode == audioMasterBeginEdit)
                order.push_back("begin " + std::to_string(call.index));
            else if (call.opcode == audioMasterEndEdit)
                order.push_back("end " + std::to_string(call.index));
            else if (call.opcode == audioMasterAutomate) {
                EXPECT_EQ(call.index, d.param) << "only the dragged parameter";
                EXPECT_FALSE(order.empty() || order.back() != "begin " + std::to_string(d.param))
                    << "automation inside the edit";
                ++automates;
                last = call.opt;
            }
        }
        const std::string index = std::to_string(d.param);
        EXPECT_EQ(order, (std::vector<std::string>{"begin " + index, "end " + index}));
        EXPECT_GE(automates, 1);
        EXPECT_FLOAT_EQ(p->getParameter(d.param), last);
        if (d.dy < 0) {
            EXPECT_GT(last, before + 0.05f);
        } else {
            EXPECT_LT(last, before - 0.05f);
        }
        // The edited group's output settles on a new response; the other
        // group's is the one it had.
        const std::size_t ch = std::size_t(d.channel);
        response[ch] = sorrelgeqtest::settledResponse(*p, response[ch], kTaps, d.channel);
        for (int i = 0; i < p->numParams(); ++i)
            reference->setParameter(i, p->getParameter(i));
        referenceResponse[ch] = sorrelgeqtest::settledResponse(*reference, referenceResponse[ch], kTaps, d.channel);
        const double soundAfter = sorrelgeqtest::sineGainDb(*p, frequency, kRate, d.channel);
        EXPECT_NEAR(soundAfter, sorrelgeqtest::sineGainDb(*reference, frequency, kRate, d.channel), 0.01)
            << "at " << frequency << " Hz on host channel " << d.channel + 1 << ", as the host's values give";
        const double otherAfter = sorrelgeqtest::sineGainDb(*p, frequency, kRate, d.other);
        EXPECT_NEAR(otherAfter, otherBefore, 0.01) << "host channel " << d.other + 1 << " of the other group";
        EXPECT_NEAR(otherAfter, sorrelgeqtest::sineGainDb(*reference, frequency, kRate, d.other), 0.01)
            << "host channel " << d.other + 1 << ", as the host's values give";
        EXPECT_EQ(sorrelgeqtest::impulseResponse(*p, kTaps, d.other), response[std::size_t(d.other)])
            << "host channel " << d.other + 1 << "'s response";
        const double shown = std::stod(p->parameterDisplay(d.param)) - shownBefore;
        const double sound = soundAfter - soundBefore;
        EXPECT_GT(std::fabs(shown), 1.0) << "the display moves";
        EXPECT_GT(sound * shown, 0.0) << "at " << frequency << " Hz, " << sound << " dB for " << shown;
        if (frequency >= 300.0) {
            EXPECT_NEAR(sound, shown, kSweepSlackDb) << "at " << frequency << " Hz";
        }
    }
    // Every band of the first group where its drag left it, kept for review.
    ASSERT_TRUE(host->moveTo(onlyChild(*host), kEditGroupButtons[0], kGroupRow));
    host->click(1);
    ASSERT_TRUE(host->moveTo(onlyChild(*host), 4, 4));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(settledCapture(*host, c));
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-bands-dragged.png"));
    p->closeEditor();
}

// Bypass, undo, redo, A/B and Copy clicked through XTest in the running
// editor, as the host sees them: Bypass is one undo step, undo clears it
// and redo sets it again, each reaching the host as one edit of the bypass
// (begin, the value, end); A/B keeps each state's band gains (the first
// switch to B starts B from A), and Copy copies the current state into the
// other one.
TEST(SorrelGeqEditor, UndoRedoAndCopyClickedInTheRunningEditor)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("sorrelgeq history")));
    auto& [recorder, p, host, child] = e;
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    ASSERT_TRUE(e.openEditor());
    Capture c;
    ASSERT_TRUE(settledCapture(*host, c));
    // The top bar's buttons in design units x 0.95, 22 units high from
    // y 5: Bypass 574 to 632, undo 512 to 540 and redo 542 to 570, Copy
    // 468 to 508, the A/B switch 424 to 464.
    constexpr int kRow = 15, kBypass = 574, kUndo = 500, kRedo = 528, kCopy = 464, kSwitch = 421;
    const auto click = [&](int x) {
        ASSERT_TRUE(host->moveTo(onlyChild(*host), x, kRow));
        host->click(1);
    };
    const auto same = [](float a, float b) { return std::fabs(a - b) < 0.002f; };
    const struct {
        const char* name;
        int x;
        float bypass;
    } history[] = {
        {"bypass", kBypass, 1.0f}, {"undo", kUndo, 0.0f}, {"redo", kRedo, 1.0f}, {"undo again", kUndo, 0.0f}};
    for (const auto& step : history) {
        SCOPED_TRACE(step.name);
        // The history reaches the buttons some polls after the change, and
        // a click on a disabled button does nothing: a second to settle.
        std::this_thread::sleep_for(1s);
        recorder.clear();
        click(step.x);
        EXPECT_TRUE(waitFor([&] { return same(p->getParameter(0), step.bypass); }, 3s))
            << p->getParameter(0) << " for " << step.bypass;
        // The host hears an undo or a redo as it heard the click: one edit
        // of the bypass carrying the value restored.
        ASSERT_TRUE(waitFor([&] { return !recorder.callsOf(audioMasterEndEdit).empty(); }, 3s));
        EXPECT_EQ(editCalls(recorder),
                  (std::vector<std::string>{"begin 0", "automate 0 " + std::to_string(step.bypass), "end 0"}));
    }

    // Band 1's gain (host parameter 1) set by the host in each state.
    constexpr int kBand = 1;
    p->setParameter(kBand, 0.9f);
    const float inA = p->getParameter(kBand);
    click(kSwitch);
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(same(p->getParameter(kBand), inA)) << "B starts from A: " << p->getParameter(kBand);
    p->setParameter(kBand, 0.2f);
    const float inB = p->getParameter(kBand);
    ASSERT_FALSE(same(inA, inB));
    const struct {
        const char* name;
        int x;
        float gain;
    } steps[] = {{"to A", kSwitch, inA}, {"to B", kSwitch, inB}, {"copy B into A", kCopy, inB}, {"to A", kSwitch, inB}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        click(step.x);
        std::this_thread::sleep_for(500ms);
        EXPECT_TRUE(waitFor([&] { return same(p->getParameter(kBand), step.gain); }, 3s))
            << p->getParameter(kBand) << " for " << step.gain;
    }
    p->closeEditor();
}

// The hint line's rows at either edge of the window it jumps between (28
// design units over the bottom edge or under the top edge), inside its
// border.
constexpr int kHintRows[2][2] = {{3, 24}, {336, 356}};
constexpr int kHintLeft = 8, kHintRight = 600;

std::vector<std::uint32_t> statusPixels(const Capture& c)
{
    std::vector<std::uint32_t> out;
    for (const auto& rows : kHintRows)
        for (int y = rows[0]; y < rows[1]; ++y)
            for (int x = kHintLeft; x < kHintRight; ++x)
                out.push_back(c.at(x, y) & 0xffffff);
    return out;
}

// The colour scheme's selector: 58 x 22 design units left of A/B.
std::vector<std::uint32_t> schemeSelectorPixels(const Capture& c)
{
    std::vector<std::uint32_t> out;
    for (int y = 6; y < 26; ++y)
        for (int x = 345; x < 398; ++x)
            out.push_back(c.at(x, y) & 0xffffff);
    return out;
}

// The instance preset selector's "<" and ">" (128 to 146 and 336 to 354
// design units).
constexpr int kPrevPreset = 130, kNextPreset = 328;
// The value rulers' read-outs: the row's middle, and a band's column.
constexpr int kValueRow = 323;
constexpr int kBandX(int band)
{
    return int(45 + (506 - 45) * band / 15.0 + 0.5);
}

enum class Answer {
    Hint,       ///< hovered, its hint and no other control's in the hint line
    SameHint,   ///< hovered, the hint line as for the control named
    SchemeStep, ///< an X button steps the colour scheme: the selector's title changes
    Highlight,  ///< a click moves its row's highlight to the clicked button
    Program,    ///< a click steps the instance's program: the host sees its number, name and parameters
    TypedValue, ///< a double-click opens an edit box; the typed value reaches the host as one edit
    Untouched,  ///< a double-click opens an edit box; what is typed there changes nothing
};

struct ControlCase {
    const char* name;
    Answer answer;
    int x, y;                      ///< window pixels: the design position x 0.95
    unsigned button = 0;           ///< SchemeStep: 9 forward, 8 back
    const char* sameAs = nullptr;  ///< SameHint
    const int* row = nullptr;      ///< Highlight: the row's button centres
    const char* program = nullptr; ///< Program: the program's name the host then reads
    float lowestBand = -1.0f;      ///< Program: host parameter 1 then (negative: not checked)
    int param = -1;                ///< TypedValue: the host parameter edited
    const char* typed = nullptr;   ///< TypedValue, Untouched: the keys typed, in dB
    const char* finish = "Return"; ///< TypedValue, Untouched: the key that closes the box
};

/// The keysym of a character typed into an edit box.
std::string keysymOf(char c)
{
    return c == '.' ? "period" : c == '-' ? "minus" : std::string(1, c);
}

/// The read-out below a value ruler's column x (a band's or the output
/// gain's), as the server shows it.
std::vector<std::uint32_t> readoutPixels(const Capture& c, int x)
{
    std::vector<std::uint32_t> out;
    for (int y = 316; y < 331; ++y)
        for (int xx = x - 13; xx <= x + 13; ++xx)
            out.push_back(c.at(xx, y) & 0xffffff);
    return out;
}

/// The host's value of a gain parameter for a text in decibels, as the
/// gain converter reads it: decibels on a scale from -12 to +12 dB.
float normalizedGain(const char* dB)
{
    return float((std::stod(dB) + 12.0) / 24.0);
}

// Every other control of the main window, driven through XTest in the
// running editor and checked by what the server shows: hovered, each
// control puts its own hint in the hint line (the two gain scales share
// theirs; the channel-group rows, under the line at the bottom edge, move
// it to the top edge and name theirs there); the mouse's X buttons over the colour scheme's selector step to
// the next scheme and the one after, and back again to the one before; a
// click on a button of either channel-group row moves that row's
// highlight to it; the instance preset selector's "<" and ">" step the
// session programs (wrapping at both ends), and the host reads the new
// program's number and name, is told to update its display, and reads the
// program's parameter values; a double-click on a value ruler's read-out
// opens its edit box, and the value typed there (Return) reaches the host
// as begin edit, automation of that band's (or the output gain's)
// parameter (of the group edited) with the value the converter makes of
// the text, end edit, its display showing the typed decibels and the
// read-out the value as host automation of it shows it; a value dropped
// with Escape, and a text that does not parse, close the box and leave the
// parameter, the host and the read-out as they were. The band sliders, the output gain, bypass, undo, redo,
// A/B and Copy are driven by the cases above.
TEST(SorrelGeqEditor, EveryOtherControlAnswersRealInput)
{
    lmx::test::EditorInHost e;
    ASSERT_TRUE(e.makeHost(editor("sorrelgeq controls")));
    auto& [recorder, p, host, child] = e;
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    // The pointer off the editor before it opens: no hint at first. Every
    // key typed a keysym before the editor's connection opens.
    ASSERT_TRUE(host->moveTo(host->windowId(), kWidth + 40, kHeight + 40));
    for (const char* name : {"0", "3", "4", "5", "6", "period", "minus", "Return", "Escape"})
        ASSERT_TRUE(host->bindKey(name)) << name;
    ASSERT_TRUE(e.openEditor());
    Capture c;
    ASSERT_TRUE(settledCapture(*host, c));
    // A part of the window once two reads 150 ms apart agree and it differs
    // from before (empty when it did not within 5 s).
    const auto settledChange = [&](const std::function<std::vector<std::uint32_t>(const Capture&)>& part,
                                   const std::vector<std::uint32_t>& before) {
        std::vector<std::uint32_t> previous, settled;
        waitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                Capture now;
                if (!host->capture(child, now) || now.width != kWidth || now.height != kHeight)
                    return false;
                std::vector<std::uint32_t> seen = part(now);
                const bool done = seen == previous && seen != before;
                previous = std::move(seen);
                if (done)
                    settled = previous;
                return done;
            },
            5s);
        return settled;
    };

    const ControlCase cases[] = {
        {"logo", Answer::Hint, 60, 15},
        {"instance program", Answer::Hint, 231, 15},
        {"colour scheme", Answer::Hint, 371, 15},
        {"A/B", Answer::Hint, 421, 15},
        {"Copy", Answer::Hint, 464, 15},
        {"undo", Answer::Hint, 500, 15},
        {"redo", Answer::Hint, 528, 15},
        {"bypass", Answer::Hint, 572, 15},
        {"frequency ruler", Answer::Hint, 200, 53},
        {"band gain scale", Answer::Hint, 14, 100},
        {"band surface", Answer::Hint, 200, 250},
        {"band value ruler", Answer::Hint, 200, 323},
        {"output gain scale", Answer::SameHint, 533, 100, 0, "band gain scale"},
        {"output gain surface", Answer::Hint, 573, 250},
        {"output value ruler", Answer::Hint, 567, 323},
        {"edit group row", Answer::Hint, 30, 347},
        {"underlay row", Answer::Hint, 330, 347},
        {"next colour scheme", Answer::SchemeStep, 371, 15, 9},
        {"the scheme after it", Answer::SchemeStep, 371, 15, 9},
        {"the scheme before", Answer::SchemeStep, 371, 15, 8},
        // The value rulers' read-outs below band 4, band 12 and the output gain,
        // while the first group is edited.
        {.name = "band 4's value typed",
         .answer = Answer::TypedValue,
         .x = kBandX(3),
         .y = kValueRow,
         .param = 4,
         .typed = "6.5"},
        {.name = "band 12's value typed",
         .answer = Answer::TypedValue,
         .x = kBandX(11),
         .y = kValueRow,
         .param = 12,
         .typed = "-3"},
        {.name = "the output gain typed",
         .answer = Answer::TypedValue,
         .x = 567,
         .y = kValueRow,
         .param = 17,
         .typed = "-4.5"},
        // Escape drops the typed value; texts the converter cannot read
        // (a sign inside the number, a sign and a point without a digit)
        // are dropped on Return.
        {.name = "band 7's value dropped with Escape",
         .answer = Answer::Untouched,
         .x = kBandX(6),
         .y = kValueRow,
         .param = 7,
         .typed = "5",
         .finish = "Escape"},
        {.name = "band 9's text that does not parse",
         .answer = Answer::Untouched,
         .x = kBandX(8),
         .y = kValueRow,
         .param = 9,
         .typed = "3-3"},
        {.name = "the output gain's sign and point alone",
         .answer = Answer::Untouched,
         .x = 567,
         .y = kValueRow,
         .param = 17,
         .typed = "-."},
        {"edit group 3", Answer::Highlight, kEditGroupButtons[2], kGroupRow, 0, nullptr, kEditGroupButtons},
        {"underlay 4", Answer::Highlight, kUnderlayButtons[3], kGroupRow, 0, nullptr, kUnderlayButtons},
        // The second group edited: its band 4 is host parameter 18 + 3.
        {"edit group 2", Answer::Highlight, kEditGroupButtons[1], kGroupRow, 0, nullptr, kEditGroupButtons},
        {.name = "band 4's value typed in group 2",
         .answer = Answer::TypedValue,
         .x = kBandX(3),
         .y = kValueRow,
         .param = 21,
         .typed = "-6"},
        // The selector's buttons: 18 design units at each end of its frame.
        {"next preset", Answer::Program, kNextPreset, 15, 0, nullptr, nullptr, "Brighter and Bassy"},
        {"previous preset", Answer::Program, kPrevPreset, 15, 0, nullptr, nullptr, "Default", 0.5f},
        {"previous preset, wrapping", Answer::Program, kPrevPreset, 15, 0, nullptr, nullptr, "Ultra Bass Boost", 1.0f},
        {"next preset, wrapping back", Answer::Program, kNextPreset, 15, 0, nullptr, nullptr, "Default", 0.5f},
    };
    const std::vector<std::uint32_t> empty = statusPixels(c);
    std::vector<std::pair<std::string, std::vector<std::uint32_t>>> hints;
    std::vector<std::uint32_t> lastHint = empty;
    std::vector<std::vector<std::uint32_t>> schemes = {schemeSelectorPixels(c)};
    for (const ControlCase& k : cases) {
        SCOPED_TRACE(k.name);
        switch (k.answer) {
        case Answer::Hint:
        case Answer::SameHint: {
            ASSERT_TRUE(host->moveTo(child, k.x, k.y));
            // Each hovered control's hint differs from its neighbour's in the
            // table before it: the hint line changes to it.
            const std::vector<std::uint32_t> seen = settledChange(statusPixels, lastHint);
            ASSERT_FALSE(seen.empty()) << "the hint line changes";
            EXPECT_NE(seen, empty) << "a hint shows";
            for (const auto& [name, pixels] : hints) {
                if (k.answer == Answer::SameHint && name == k.sameAs)
                    EXPECT_EQ(pixels, seen) << "the same hint as the " << name;
                else
                    EXPECT_NE(pixels, seen) << "a hint other than the " << name << "'s";
            }
            hints.emplace_back(k.name, seen);
            lastHint = seen;
            // The hint line over the plot's bottom edge, and over the top
            // one after the mouse entered it there, to look at.
            if (const std::string name = k.name; name == "band surface" || name == "logo") {
                Capture shot;
                if (host->capture(child, shot)) {
                    EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-hint-" +
                                                                     (name == "logo" ? "logo" : "surface") + ".png"));
                }
            }
            break;
        }
        case Answer::SchemeStep: {
            ASSERT_TRUE(host->moveTo(child, k.x, k.y));
            host->click(k.button);
            const std::vector<std::uint32_t> seen = settledChange(schemeSelectorPixels, schemes.back());
            ASSERT_FALSE(seen.empty()) << "X button " << k.button << " changes the scheme";
            if (k.button == 8) {
                ASSERT_GE(schemes.size(), 2u);
                EXPECT_EQ(seen, schemes[schemes.size() - 2]) << "back to the scheme before";
            } else {
                for (const auto& before : schemes)
                    EXPECT_NE(seen, before) << "a scheme not shown yet";
            }
            schemes.push_back(seen);
            break;
        }
        case Answer::Highlight: {
            // The hint line off the row (the pointer onto the row moves it
            // to the top edge when it lies over it), the pointer away from
            // the row while it is read.
            ASSERT_TRUE(host->moveTo(child, 300, kGroupRow));
            std::this_thread::sleep_for(150ms);
            ASSERT_TRUE(host->moveTo(child, 300, 200));
            std::this_thread::sleep_for(300ms);
            ASSERT_TRUE(host->capture(child, c));
            const auto colourAt = [&](const Capture& shot, int button) {
                return shot.at(k.row[button] - 18, kGroupRow) & 0xffffff;
            };
            int clicked = -1, active = -1;
            for (int b = 0; b < 4; ++b) {
                clicked = k.row[b] == k.x ? b : clicked;
                // The highlighted button: the one whose colour the others lack.
                int same = 0;
                for (int o = 0; o < 4; ++o)
                    same += near(colourAt(c, b), colourAt(c, o), 6);
                if (same == 1)
                    active = b;
            }
            ASSERT_GE(clicked, 0) << "the case clicks one of the row's buttons";
            ASSERT_GE(active, 0) << "one button highlighted";
            ASSERT_NE(active, clicked);
            const std::uint32_t lit = colourAt(c, active), plain = colourAt(c, clicked);
            ASSERT_TRUE(host->moveTo(child, k.x, k.y));
            host->click(1);
            ASSERT_TRUE(host->moveTo(child, 300, 200));
            EXPECT_TRUE(waitFor(
                [&] {
                    Capture now;
                    return host->capture(child, now) && now.width == kWidth && near(colourAt(now, clicked), lit, 6) &&
                           near(colourAt(now, active), plain, 6);
                },
                5s))
                << "the highlight moves from button " << active + 1 << " to " << clicked + 1;
            break;
        }
        case Answer::TypedValue:
        case Answer::Untouched: {
            const bool takes = k.answer == Answer::TypedValue;
            const float before = p->getParameter(k.param);
            const std::string shownBefore = p->parameterDisplay(k.param);
            if (takes) {
                ASSERT_NE(std::stod(shownBefore), std::stod(k.typed));
            }
            // The read-out before, the pointer off it (the box takes the
            // pointer's place when it opens).
            ASSERT_TRUE(host->moveTo(child, 300, 200));
            std::this_thread::sleep_for(300ms);
            ASSERT_TRUE(host->capture(child, c));
            const std::vector<std::uint32_t> readoutBefore = readoutPixels(c, k.x);
            recorder.clear();
            ASSERT_TRUE(host->moveTo(child, k.x, k.y));
            host->doubleClick(1);
            // The box opens on the UI thread: typing waits for it.
            std::this_thread::sleep_for(500ms);
            for (const char* ch = k.typed; *ch; ++ch) {
                ASSERT_TRUE(host->key(keysymOf(*ch)));
                std::this_thread::sleep_for(20ms);
            }
            // The open box with the typed text, kept for review.
            std::this_thread::sleep_for(200ms);
            Capture typed;
            ASSERT_TRUE(host->capture(child, typed));
            EXPECT_NE(readoutPixels(typed, k.x), readoutBefore) << "the box shows the typed text";
            if (k.param == 4) {
                std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
                EXPECT_TRUE(
                    EditorHostWindow::writePng(typed, std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-value-typed.png"));
            }
            ASSERT_TRUE(host->key(k.finish));
            ASSERT_TRUE(host->moveTo(child, 300, 200));
            if (!takes) {
                // The box closes on the read-out as it was; nothing reaches
                // the host, the parameter keeps its value.
                const std::vector<std::uint32_t> seen = settledChange(
                    [&](const Capture& now) { return readoutPixels(now, k.x); }, readoutPixels(typed, k.x));
                EXPECT_EQ(seen, readoutBefore) << "the box closed on the value before";
                EXPECT_TRUE(recorder.callsOf(audioMasterBeginEdit).empty());
                EXPECT_TRUE(recorder.callsOf(audioMasterAutomate).empty());
                EXPECT_TRUE(recorder.callsOf(audioMasterEndEdit).empty());
                EXPECT_EQ(p->getParameter(k.param), before);
                EXPECT_EQ(p->parameterDisplay(k.param), shownBefore);
                const auto stray = host->takeReceivedKeys();
                EXPECT_TRUE(stray.empty()) << stray.size() << " key events reached the host window";
                break;
            }
            ASSERT_TRUE(waitFor([&] { return !recorder.callsOf(audioMasterEndEdit).empty(); }, 3s))
                << "no end edit; the display reads " << p->parameterDisplay(k.param);
            std::vector<std::string> order;
            float automated = -1.0f;
            for (const auto& call : recorder.calls()) {
                if (call.opcode == audioMasterBeginEdit)
                    order.push_back("begin " + std::to_string(call.index));
                else if (call.opcode == audioMasterEndEdit)
                    order.push_back("end " + std::to_string(call.index));
                else if (call.opcode == audioMasterAutomate) {
                    if (order.empty() || order.back() != "automate")
                        order.push_back(call.index == k.param ? "automate" : "automate " + std::to_string(call.index));
                    if (call.index == k.param)
                        automated = call.opt;
                }
            }
            const std::string index = std::to_string(k.param);
            EXPECT_EQ(order, (std::vector<std::string>{"begin " + index, "automate", "end " + index}));
            // The host hears the value the converter makes of the text, as
            // the plug-in's own text-to-parameter call for the host gives.
            EXPECT_NEAR(automated, normalizedGain(k.typed), 1e-4) << k.typed << " dB";
            {
                RecordingHost otherHost;
                auto other = lmx::test::loadModule(SORRELGEQ_MODULE, otherHost);
                ASSERT_TRUE(other);
                std::string text = k.typed;
                EXPECT_NE(other->dispatch(effString2Parameter, k.param, 0, text.data()), 0);
                EXPECT_NEAR(automated, other->getParameter(k.param), 1e-6);
            }
            EXPECT_FLOAT_EQ(p->getParameter(k.param), automated);
            EXPECT_NEAR(std::stod(p->parameterDisplay(k.param)), std::stod(k.typed), 0.05)
                << p->parameterDisplay(k.param);
            // The read-out shows the new value, as host automation of the
            // value shows it: back to the old value and to the new again.
            const std::vector<std::uint32_t> readoutTyped =
                settledChange([&](const Capture& now) { return readoutPixels(now, k.x); }, readoutBefore);
            ASSERT_FALSE(readoutTyped.empty()) << "the read-out changes";
            p->setParameter(k.param, before);
            EXPECT_EQ(settledChange([&](const Capture& now) { return readoutPixels(now, k.x); }, readoutTyped),
                      readoutBefore)
                << "the old value's read-out";
            p->setParameter(k.param, automated);
            EXPECT_EQ(settledChange([&](const Capture& now) { return readoutPixels(now, k.x); }, readoutBefore),
                      readoutTyped)
                << "the typed value's read-out is the host's value's";
            const auto stray = host->takeReceivedKeys();
            EXPECT_TRUE(stray.empty()) << stray.size() << " key events reached the host window";
            break;
        }
        case Answer::Program: {
            const int before = p->program();
            std::vector<float> values;
            for (int i = 0; i < p->numParams(); ++i)
                values.push_back(p->getParameter(i));
            recorder.clear();
            ASSERT_TRUE(host->moveTo(child, k.x, k.y));
            host->click(1);
            EXPECT_TRUE(waitFor([&] { return p->program() != before && p->programName() == k.program; }, 5s))
                << "program " << p->program() << " \"" << p->programName() << "\" for \"" << k.program << "\"";
            EXPECT_EQ(p->programNameIndexed(p->program()), k.program);
            EXPECT_TRUE(waitFor([&] { return !recorder.callsOf(audioMasterUpdateDisplay).empty(); }, 3s))
                << "the host is told to update its display";
            // The program's own values reach the host's parameters.
            EXPECT_TRUE(waitFor(
                [&] {
                    for (int i = 0; i < p->numParams(); ++i)
                        if (std::fabs(p->getParameter(i) - values[std::size_t(i)]) > 0.002f)
                            return true;
                    return false;
                },
                3s))
                << "the parameters change with the program";
            if (k.lowestBand >= 0.0f) {
                EXPECT_TRUE(waitFor([&] { return std::fabs(p->getParameter(1) - k.lowestBand) < 0.002f; }, 3s))
                    << p->getParameter(1) << " for " << k.lowestBand;
            }
            break;
        }
        }
    }
    // The editor after the run, kept for review.
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(host->capture(child, c));
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-controls.png"));
    p->closeEditor();
}

// The preset's name in the title bar, renamed through XTest in the running
// editor: a single click opens its edit box with the name selected, the name
// typed there (Return) becomes the current program's name as the host reads
// it (effGetProgramName and by index) and shows in the title bar; Escape
// drops what was typed; the name stays with its program when the arrows
// step away and back.
TEST(SorrelGeqEditor, ANameTypedInThePresetNamesBoxRenamesTheProgram)
{
    ASSERT_TRUE(privateServer());
    RecordingHost recorder;
    auto p = lmx::test::loadModule(SORRELGEQ_MODULE, recorder);
    ASSERT_TRUE(p);
    auto host = lmx::test::makeHost(kWidth, kHeight, "sorrelgeq preset name");
    ASSERT_TRUE(host);
    if (!host->hasXTest())
        GTEST_SKIP() << "no XTest on the private server";
    ASSERT_TRUE(host->moveTo(host->windowId(), kWidth + 40, kHeight + 40));
    for (const char* name : {"Shift_L", "w", "a", "r", "m", "space", "l", "o", "s", "c", "d", "Return", "Escape"})
        ASSERT_TRUE(host->bindKey(name)) << name;
    ASSERT_TRUE(p->openEditor(host->windowId()));
    Capture c;
    ASSERT_TRUE(settledCapture(*host, c));
    const unsigned long child = onlyChild(*host);
    ASSERT_NE(child, 0u);
    ASSERT_EQ(p->programName(), "Default");
    const int program = p->program();
    // The name's frame between the selector's arrows.
    const auto namePixels = [&](const Capture& shot) {
        std::vector<std::uint32_t> out;
        for (int y = 6; y < 25; ++y)
            for (int x = kPrevPreset + 12; x < kNextPreset - 12; ++x)
                out.push_back(shot.at(x, y) & 0xffffff);
        return out;
    };
    // Capitals with Shift held, as a user types them.
    const auto type = [&](const std::string& text) {
        for (const char ch : text) {
            const bool upper = ch >= 'A' && ch <= 'Z';
            if (upper) {
                ASSERT_TRUE(host->keyDown("Shift_L"));
            }
            ASSERT_TRUE(host->key(ch == ' ' ? std::string("space") : std::string(1, char(std::tolower(ch)))));
            if (upper) {
                ASSERT_TRUE(host->keyUp("Shift_L"));
            }
            std::this_thread::sleep_for(20ms);
        }
    };
    const auto settledName = [&] {
        std::vector<std::uint32_t> previous, seen;
        waitFor(
            [&] {
                std::this_thread::sleep_for(150ms);
                Capture now;
                if (!host->capture(child, now) || now.width != kWidth)
                    return false;
                seen = namePixels(now);
                const bool same = seen == previous;
                previous = seen;
                return same;
            },
            3s);
        return seen;
    };
    const struct {
        const char* typed;
        const char* finish;
        const char* name; ///< the program's name the host then reads
    } cases[] = {
        {"Warm Lows", "Return", "Warm Lows"}, {"Cold", "Escape", "Warm Lows"}, {"Default", "Return", "Default"}};
    std::vector<std::uint32_t> shownBefore = settledName();
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.typed) + " then " + k.finish);
        const std::string before = p->programName();
        ASSERT_TRUE(host->moveTo(child, (kPrevPreset + kNextPreset) / 2, 15));
        host->click(1);
        // The box opens once the click is known to be no double click.
        std::this_thread::sleep_for(700ms);
        type(k.typed);
        std::this_thread::sleep_for(200ms);
        ASSERT_TRUE(host->capture(child, c));
        EXPECT_NE(namePixels(c), shownBefore) << "the box shows what is typed";
        ASSERT_TRUE(host->key(k.finish));
        ASSERT_TRUE(host->moveTo(child, 300, 200));
        if (std::string(k.name) != before) {
            EXPECT_TRUE(waitFor([&] { return p->programName() == k.name; }, 3s)) << p->programName();
        } else {
            std::this_thread::sleep_for(500ms);
            EXPECT_EQ(p->programName(), k.name);
        }
        EXPECT_EQ(p->program(), program) << "the same program, renamed";
        EXPECT_EQ(p->programNameIndexed(program), k.name);
        const std::vector<std::uint32_t> shown = settledName();
        if (std::string(k.name) == before) {
            EXPECT_EQ(shown, shownBefore) << "the title bar shows the name as it was";
        } else {
            EXPECT_NE(shown, shownBefore) << "the title bar shows the new name";
        }
        if (std::string(k.typed) == "Warm Lows") {
            std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
            ASSERT_TRUE(host->capture(child, c));
            EXPECT_TRUE(
                EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-program-renamed.png"));
            // Away to the next program and back: the name stays with it.
            for (const int x : {kNextPreset, kPrevPreset}) {
                ASSERT_TRUE(host->moveTo(child, x, 15));
                host->click(1);
                std::this_thread::sleep_for(300ms);
            }
            EXPECT_TRUE(waitFor([&] { return p->program() == program; }, 3s));
            EXPECT_EQ(p->programName(), "Warm Lows");
            EXPECT_EQ(settledName(), shown) << "the name shown again after the steps";
        }
        shownBefore = shown;
    }
    p->closeEditor();
}

} // namespace
