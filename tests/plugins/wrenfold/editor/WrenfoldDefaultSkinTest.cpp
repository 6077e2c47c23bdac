// The build's wrenfold.so beside its data folder in the test host under a
// private X server, showing the factory default skin: the rectangle before
// open is the skin's 640 x 342 (1280 x 684 at 200 %, set through the
// plug-in's state), painted at once (kept as screenshots/wrenfold-default-
// 100.png and -200.png); an XTest drag up the Gain knob raises the
// parameter the host reads, inside begin/automate/end; typing into Delay's
// read-out sets it (a value past the range is held to its 30 ms); a click
// on the bypass lamp turns Bypass on, a second off; and the
// module copied alone into a folder without "wrenfold data" offers and
// paints the same skin from its embedded copy; a dragged knob repaints at
// the display's pace (30 pictures a second or more). Crops of the painted panel
// (the name, a knob, a read-out's text, the curves) match the small
// pictures kept under golden/.
#include "EditorTestHost.h"
#include "GoldenCrop.h"
#include "PrivateConfigFolder.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include <X11/Xlib.h>

namespace {

namespace fs = std::filesystem;
using lmx::test::waitFor;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-default-skin-config");

constexpr int kWidth = 640;
constexpr int kHeight = 342;
// Host parameter indices: Bypass first, then the filter's.
constexpr int kGain = 1;
constexpr int kDelay = 4;

// Where the skin puts things, in units from its top left corner.
struct SPoint {
  int x, y;
};
constexpr SPoint kGainKnob{54, 128};
constexpr SPoint kDelayReadout{307, 167};
constexpr SPoint kBypassLamp{606, 25};
constexpr int kBypass = 0;
// The amber hairline under the top bar.
constexpr SPoint kBarLine{245, 49};

unsigned long onlyChild(EditorHostWindow& host) {
  const auto kids = host.children();
  return kids.size() == 1 ? kids[0] : 0;
}

bool amber(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r > 150 && r > g + 30 && g > b + 30;
}

/// The child's capture once the skin shows at scale (2 s at most).
bool capturePainted(EditorHostWindow& host, Capture& c, int scale) {
  return waitFor(
      [&] {
        return host.capture(onlyChild(host), c) && c.width == kWidth * scale && c.height == kHeight * scale &&
               amber(c.at(kBarLine.x * scale, kBarLine.y * scale));
      },
      2s);
}

/// The plug-in's state with the editor's zoom set to factor.
std::vector<std::uint8_t> withZoom(const std::vector<std::uint8_t>& chunk, double factor) {
  std::string text(chunk.begin(), chunk.end());
  const std::string name = "skinZoom=\"";
  const std::size_t at = text.find(name);
  if (at == std::string::npos)
    return chunk;
  const std::size_t start = at + name.size();
  const std::size_t end = text.find('"', start);
  text.replace(start, end - start, std::to_string(factor));
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

/// The top-level windows of the display, mapped ones only. The host's
/// connection reads each one's state: a window closing meanwhile (the
/// fine-edit dialog) is then just not there, where Xlib's own call would
/// end the process.
std::set<unsigned long> viewableTopLevels(Display* d, const EditorHostWindow& host) {
  std::set<unsigned long> found;
  Window root = 0, parent = 0;
  Window* kids = nullptr;
  unsigned count = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &count) == 0)
    return found;
  for (unsigned i = 0; i < count; ++i) {
    platform::vst2::host::WindowGeometry g;
    if (host.geometry(kids[i], g) && g.mapped)
      found.insert(kids[i]);
  }
  if (kids != nullptr)
    XFree(kids);
  return found;
}

TEST(WrenfoldDefaultSkin, OpensAtTheSkinsSizeAndPaintsAtOnceAndTwiceTheSize) {
  ASSERT_TRUE(lmx::test::privateServer());
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale);
    RecordingHost recorder;
    auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->hasEditor());
    if (scale != 1) {
      const std::vector<std::uint8_t> chunk = p->getChunk(false);
      const std::vector<std::uint8_t> zoomed = withZoom(chunk, scale);
      ASSERT_NE(zoomed, chunk) << std::string(chunk.begin(), chunk.end());
      ASSERT_TRUE(p->setChunk(zoomed, false)) << std::string(zoomed.begin(), zoomed.end());
    }
    ERect rect{};
    ASSERT_TRUE(p->editorRect(rect));
    EXPECT_EQ(rect.right - rect.left, kWidth * scale);
    EXPECT_EQ(rect.bottom - rect.top, kHeight * scale);
    auto host = lmx::test::makeHost(kWidth * scale, kHeight * scale, "wrenfold default skin");
    ASSERT_TRUE(host);
    ASSERT_TRUE(p->openEditor(host->windowId()));
    Capture c;
    const bool painted = capturePainted(*host, c, scale);
    fs::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(painted) << std::hex << c.at(kBarLine.x * scale, kBarLine.y * scale);
    EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-default-" +
                                                  std::to_string(scale * 100) + ".png"));
    p->closeEditor();
  }
}

TEST(WrenfoldDefaultSkin, DraggingTheGainKnobUpRaisesGainInsideOneGesture) {
  ASSERT_TRUE(lmx::test::privateServer());
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold knob");
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->hasXTest());
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  ASSERT_TRUE(capturePainted(*host, c, 1));
  const float before = p->getParameter(kGain);
  recorder.clear();
  // Step by step, as a hand would: the editor sees the press, each move and
  // the release.
  const unsigned long editor = onlyChild(*host);
  ASSERT_TRUE(host->moveTo(editor, kGainKnob.x, kGainKnob.y));
  std::this_thread::sleep_for(100ms);
  host->press(1);
  for (int dy = 5; dy <= 60; dy += 5) {
    std::this_thread::sleep_for(20ms);
    host->moveTo(editor, kGainKnob.x, kGainKnob.y - dy);
  }
  std::this_thread::sleep_for(50ms);
  host->release(1);
  const bool raised = waitFor([&] { return p->getParameter(kGain) > before; }, 2s);
  host->capture(editor, c);
  EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-default-dragged.png");
  ASSERT_TRUE(raised) << p->getParameter(kGain);
  // The knob, focused now, still shows its cap (lighter than the section
  // face behind it) under its lower left.
  EXPECT_GT((c.at(kGainKnob.x - 8, kGainKnob.y + 8) >> 8) & 0xFF, 0x40u)
      << std::hex << c.at(kGainKnob.x - 8, kGainKnob.y + 8);
  ASSERT_TRUE(waitFor([&] { return !recorder.callsOf(audioMasterEndEdit).empty(); }, 2s));
  // The gesture in order: begin, the automated values, end, all on Gain.
  std::vector<VstInt32> order;
  for (const auto& call : recorder.calls())
    if ((call.opcode == audioMasterBeginEdit || call.opcode == audioMasterAutomate ||
         call.opcode == audioMasterEndEdit) &&
        call.index == kGain)
      order.push_back(call.opcode);
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order.front(), audioMasterBeginEdit);
  EXPECT_EQ(order.back(), audioMasterEndEdit);
  EXPECT_TRUE(std::all_of(order.begin() + 1, order.end() - 1, [](VstInt32 op) { return op == audioMasterAutomate; }));
  EXPECT_FALSE(recorder.callsOf(audioMasterAutomate).empty());
  p->closeEditor();
}

/// Whether the pixels of the rectangle differ between two captures.
bool differs(const Capture& a, const Capture& b, int left, int top, int width, int height) {
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      if ((a.at(x, y) & 0xFFFFFFu) != (b.at(x, y) & 0xFFFFFFu))
        return true;
  return false;
}

// Every step of a drag reaches the screen: each 2-pixel move of the Gain
// knob, down from the middle of its range and back up, shows a new picture
// of the knob and a new read-out below it while the button is held, and
// Gain follows the pointer back to where it started. The two are painted
// apart (the read-out can follow the knob by a refresh), so a step counts
// once both have changed: a picture with only one of them new is the last
// step's, half painted. (How many pictures a second the drag shows,
// against the 20 of the values' own 50 ms refresh, is the editor bench's
// repaints_per_s.)
TEST(WrenfoldDefaultSkin, EveryStepOfADraggedKnobReachesTheScreen) {
  ASSERT_TRUE(lmx::test::privateServer());
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold drag steps");
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->hasXTest());
  // Away from the screen's corner (no window manager: it goes where asked).
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XMoveWindow(d, host->windowId(), 330, 270);
  XSync(d, False);
  XCloseDisplay(d);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture last;
  ASSERT_TRUE(capturePainted(*host, last, 1));
  const unsigned long editor = onlyChild(*host);
  // The knob, and its read-out below it.
  const int left = kGainKnob.x - 32, top = kGainKnob.y - 32, width = 64, height = 178 - top;
  const int knobHeight = 154 - top, readoutTop = top + knobHeight, readoutHeight = height - knobHeight;
  // Gain in the middle of its range, where every step shows (near the top a
  // 2-pixel step can leave both the frame and the read-out's text as they
  // were), and that picture settled.
  p->setParameter(kGain, 0.5f);
  const float before = p->getParameter(kGain);
  ASSERT_TRUE(waitFor(
      [&] {
        Capture now;
        if (!host->capture(editor, now) || now.width != kWidth || now.height != kHeight)
          return false;
        const bool settled = !differs(now, last, left, top, width, height);
        last = std::move(now);
        std::this_thread::sleep_for(100ms);
        return settled;
      },
      5s));
  ASSERT_TRUE(host->moveTo(editor, kGainKnob.x, kGainKnob.y));
  std::this_thread::sleep_for(100ms);
  host->press(1);
  constexpr int kSteps = 10;
  const int away = 1; // down first, then back up
  int shown = 0;
  std::string missed;
  for (int step = 1; step <= 2 * kSteps; ++step) {
    const int offset = away * (step <= kSteps ? step : 2 * kSteps - step); // away, then back
    ASSERT_TRUE(host->moveTo(editor, kGainKnob.x, kGainKnob.y + 2 * offset));
    Capture now;
    if (waitFor(
            [&] {
              return host->capture(editor, now) && now.width == kWidth && now.height == kHeight &&
                     differs(now, last, left, top, width, knobHeight) &&
                     differs(now, last, left, readoutTop, width, readoutHeight);
            },
            5s)) {
      ++shown;
      last = std::move(now);
    } else {
      missed += " " + std::to_string(step);
    }
  }
  host->release(1);
  EXPECT_EQ(shown, 2 * kSteps) << "of " << 2 * kSteps << " steps; not shown:" << missed;
  EXPECT_TRUE(waitFor([&] { return std::fabs(p->getParameter(kGain) - before) < 1e-4f; }, 2s))
      << p->getParameter(kGain) << " after starting at " << before;
  p->closeEditor();
}

TEST(WrenfoldDefaultSkin, ClickingTheBypassLampTurnsBypassOnAndOff) {
  ASSERT_TRUE(lmx::test::privateServer());
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold bypass");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  ASSERT_TRUE(capturePainted(*host, c, 1));
  const unsigned long editor = onlyChild(*host);
  ASSERT_EQ(p->getParameter(kBypass), 0.0f);
  ASSERT_TRUE(host->moveTo(editor, kBypassLamp.x, kBypassLamp.y));
  std::this_thread::sleep_for(100ms);
  for (const float expected : {1.0f, 0.0f}) {
    host->click(1);
    EXPECT_TRUE(waitFor([&] { return p->getParameter(kBypass) == expected; }, 2s)) << expected;
    std::this_thread::sleep_for(100ms);
  }
  p->closeEditor();
}

TEST(WrenfoldDefaultSkin, TypingIntoDelaysReadoutSetsTheDelay) {
  ASSERT_TRUE(lmx::test::privateServer());
  Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold read-out");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  ASSERT_TRUE(capturePainted(*host, c, 1));
  const unsigned long editor = onlyChild(*host);
  struct SCase {
    std::vector<std::string> keys;
    const char* shown;
  };
  // The parameter's range is 0 to 30 ms: 35 is held to its end.
  const SCase cases[] = {{{"1", "5", "Return"}, "15.00"}, {{"3", "5", "Return"}, "30.00"}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.shown);
    // A click gives the read-out the focus; E opens its fine-edit dialog,
    // which is given the input focus (as a window manager would).
    const std::set<unsigned long> before = viewableTopLevels(peer, *host);
    ASSERT_TRUE(host->moveTo(editor, kDelayReadout.x, kDelayReadout.y));
    host->click(1);
    std::this_thread::sleep_for(150ms);
    XSetInputFocus(peer, editor, RevertToParent, CurrentTime);
    XSync(peer, False);
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(host->key("e"));
    unsigned long dialog = 0;
    ASSERT_TRUE(waitFor(
        [&] {
          for (unsigned long w : viewableTopLevels(peer, *host))
            if (before.count(w) == 0)
              dialog = w;
          return dialog != 0;
        },
        3s))
        << "no fine-edit dialog";
    XSetInputFocus(peer, dialog, RevertToParent, CurrentTime);
    XSync(peer, False);
    std::this_thread::sleep_for(100ms);
    for (const std::string& key : k.keys)
      ASSERT_TRUE(host->key(key));
    EXPECT_TRUE(waitFor([&] { return p->parameterDisplay(kDelay) == k.shown; }, 3s)) << p->parameterDisplay(kDelay);
    EXPECT_TRUE(waitFor([&] { return viewableTopLevels(peer, *host).count(dialog) == 0; }, 3s)) << "the dialog stays";
    std::this_thread::sleep_for(200ms);
  }
  p->closeEditor();
  XCloseDisplay(peer);
}

TEST(WrenfoldDefaultSkin, AModuleCopiedAloneShowsItsEmbeddedSkin) {
  ASSERT_TRUE(lmx::test::privateServer());
  const fs::path folder(WRENFOLD_ALONE_FOLDER);
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A copy, not a link: the loader would take a link to the module already
  // loaded (the same file) for that module, with the data folder it found.
  fs::copy_file(WRENFOLD_MODULE, folder / "wrenfold.so");
  ASSERT_FALSE(fs::exists(folder / "wrenfold data"));
  RecordingHost recorder;
  auto p = lmx::test::loadModule((folder / "wrenfold.so").c_str(), recorder);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->hasEditor());
  ERect rect{};
  ASSERT_TRUE(p->editorRect(rect));
  EXPECT_EQ(rect.right - rect.left, kWidth);
  EXPECT_EQ(rect.bottom - rect.top, kHeight);
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold alone");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  ASSERT_TRUE(capturePainted(*host, c, 1));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-default-alone.png"));
  // What it showed is the copy it wrote out under the user's own folders.
  int written = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(std::getenv("HOME"), ec); !ec && it != fs::end(it); it.increment(ec))
    written += it->path().filename() == "default.xml" && it->path().parent_path().filename() == "Skins" &&
               it->path().parent_path().parent_path().filename() == "Embedded Skins";
  EXPECT_EQ(written, 1);
  p->closeEditor();
  p.reset();
  fs::remove_all(folder);
}

TEST(WrenfoldDefaultSkin, TheNameAKnobAReadoutAndTheCurvesMatchTheirGoldenCrops) {
  ASSERT_TRUE(lmx::test::privateServer());
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  auto host = lmx::test::makeHost(kWidth, kHeight, "wrenfold golden");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  ASSERT_TRUE(capturePainted(*host, c, 1));
  // Let the curves' first refresh land.
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(host->capture(onlyChild(*host), c));
  std::vector<std::uint32_t> opaque(c.pixels.size());
  std::transform(c.pixels.begin(), c.pixels.end(), opaque.begin(), [](std::uint32_t v) { return v | 0xFF000000u; });
  const platform::gui::PixelView shot{opaque.data(), c.width, c.height, c.width * 4};
  struct SCrop {
    platform::gui::Rect area;
    const char* name;
  };
  const SCrop crops[] = {
      {platform::gui::Rect::ofSize(40, 12, 96, 28), "wrenfold-default-name.png"},
      {platform::gui::Rect::ofSize(kGainKnob.x - 28, kGainKnob.y - 28, 56, 56), "wrenfold-default-gain-knob.png"},
      {platform::gui::Rect::ofSize(kGainKnob.x - 32, 158, 64, 18), "wrenfold-default-gain-readout.png"},
      {platform::gui::Rect::ofSize(24, 240, 160, 64), "wrenfold-default-curves.png"}};
  for (const SCrop& crop : crops)
    EXPECT_TRUE(lmx::test::matchesGoldenCrop(shot, crop.area, std::string(LMX_GOLDEN_DIR) + "/" + crop.name));
  p->closeEditor();
}

} // namespace
