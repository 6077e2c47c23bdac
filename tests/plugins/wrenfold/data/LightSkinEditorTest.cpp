// wrenfold.so's editor showing the light skin in the test host under a
// private X server: the module in a plug-in folder of its own whose factory
// default skin is the light skin (with its images); the rectangle before
// open is the skin's size, and the painted editor shows the panel's ground,
// the header band, a knob's value arc at the parameter's default and the
// read-outs, kept as screenshots/wrenfold-light.png for review; at 200 %
// (set through the plug-in's state) the window is twice the size and shows
// the same panel (wrenfold-light-200.png); and an XTest drag up the Gain
// knob raises the parameter the host reads, inside begin/automate/end; 150
// typed into the zoom read-out reloads the editor at 1.5 x, and a fresh
// instance given the saved state opens there (wrenfold-light-150.png).
#include "PrivateConfigFolder.h"
#include "XvfbFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include "EditorTopLevels.h"

namespace {

namespace fs = std::filesystem;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-light-config");

/// The light skin's panel and header colours.
constexpr std::uint32_t kGround = 0xEEEBE4, kHeader = 0xE2DED5;
/// The skin's width; the first knob's centre (Gain: the margin, the header,
/// the spacing and the name above it); the host's index of Gain (Bypass is
/// first).
constexpr int kWidth = 538;
constexpr int kGainX = 10 + 58 / 2, kGainY = 10 + 30 + 8 + 14 + 2 + 20;
constexpr int kGain = 1;
/// The zoom read-out: after the knobs and the shape's column's label, on
/// the read-outs' line.
constexpr int kZoomX = 10 + 7 * (58 + 4) + 34 + 2 + 48 / 2, kZoomY = 10 + 30 + 8 + 14 + 2 + 40 + 2 + 8;

/// wrenfold.so hard-linked into a folder of its own (the module finds its
/// data folder through its resolved path), with the build's model files,
/// preferences and presets, and the light skin as the factory default.
const std::string& modulePath() {
  static const std::string path = [] {
    const fs::path folder = fs::path(WRENFOLD_LIGHT_FOLDER);
    const fs::path built = fs::path(WRENFOLD_MODULE);
    const fs::path builtData = built.parent_path() / "wrenfold data";
    const fs::path skins = fs::path(WRENFOLD_DATA_SOURCE) / "Skins";
    fs::remove_all(folder);
    fs::create_directories(folder / "wrenfold data" / "Skins");
    fs::create_hard_link(built, folder / "wrenfold.so");
    for (const char* entry : {"Model", "global.pref", "Presets"})
      if (fs::exists(builtData / entry))
        fs::create_symlink(builtData / entry, folder / "wrenfold data" / entry);
    fs::copy_file(skins / "Light Compact.xml", folder / "wrenfold data" / "Skins" / "default.xml");
    fs::copy(skins / "Light Compact", folder / "wrenfold data" / "Skins" / "Light Compact");
    return (folder / "wrenfold.so").string();
  }();
  return path;
}

lmx::peers::XvfbFixture* privateServer() {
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

bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (done())
      return true;
    std::this_thread::sleep_for(10ms);
  }
  return done();
}

std::uint32_t rgb(const Capture& c, int x, int y) {
  return c.at(x, y) & 0xFFFFFFu;
}

/// Whether any pixel of the row between x0 and x1 is close to colour.
bool rowHas(const Capture& c, int y, int x0, int x1, std::uint32_t colour) {
  auto near = [](std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
      if (d < -24 || d > 24)
        return false;
    }
    return true;
  };
  for (int x = x0; x < x1; ++x)
    if (near(rgb(c, x, y), colour))
      return true;
  return false;
}

TEST(WrenfoldLightEditor, OpensAtTheSkinsSizeAndPaintsThePanel) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  std::string error;
  auto p = Plugin::load(modulePath(), recorder, error);
  ASSERT_TRUE(p) << error;
  ERect rect{};
  ASSERT_TRUE(p->editorRect(rect));
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  EXPECT_EQ(width, kWidth);
  EXPECT_GE(height, 100);
  EXPECT_LE(height, 140);

  auto host = EditorHostWindow::create(width, height, "wrenfold light", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const auto kids = host->children();
  ASSERT_EQ(kids.size(), 1u);
  Capture c;
  // Painted once the margin shows the ground and the header its band.
  ASSERT_TRUE(waitFor(
      [&] {
        return host->capture(kids[0], c) && c.width == width && c.height == height && rgb(c, 3, 3) == kGround &&
               rgb(c, 200, 14) == kHeader;
      },
      3s))
      << std::hex << (c.width > 3 ? rgb(c, 3, 3) : 0u);
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-light.png"));
  // The first knob (Gain, at its default of 0 dB: half way) has the teal
  // value arc across its upper left, and the read-outs' dark text is below.
  const int knobTop = 10 + 30 + 8 + 14 + 2;
  EXPECT_TRUE(rowHas(c, knobTop + 6, 10, 10 + 58, 0x2A8C9C)) << "Gain's value arc";
  EXPECT_TRUE(rowHas(c, knobTop + 40 + 2 + 8, 10, 10 + 58, 0x2B2D33)) << "Gain's read-out";
  p->closeEditor();
  EXPECT_TRUE(host->children().empty());
}

/// The plug-in's state with the editor's zoom set to factor.
std::vector<std::uint8_t> withZoom(const std::vector<std::uint8_t>& chunk, double factor) {
  std::string text(chunk.begin(), chunk.end());
  const std::string name = "skinZoom=\"";
  const std::size_t at = text.find(name);
  if (at == std::string::npos)
    return chunk;
  const std::size_t start = at + name.size();
  text.replace(start, text.find('"', start) - start, std::to_string(factor));
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(WrenfoldLightEditor, AtTwiceTheZoomTheWindowIsTwiceTheSizeAndShowsThePanel) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  std::string error;
  auto p = Plugin::load(modulePath(), recorder, error);
  ASSERT_TRUE(p) << error;
  ERect rect{};
  ASSERT_TRUE(p->editorRect(rect));
  const int height = rect.bottom - rect.top;
  const std::vector<std::uint8_t> chunk = p->getChunk(false);
  const std::vector<std::uint8_t> zoomed = withZoom(chunk, 2.0);
  ASSERT_NE(zoomed, chunk) << std::string(chunk.begin(), chunk.end());
  ASSERT_TRUE(p->setChunk(zoomed, false));
  ASSERT_TRUE(p->editorRect(rect));
  ASSERT_EQ(rect.right - rect.left, 2 * kWidth);
  ASSERT_EQ(rect.bottom - rect.top, 2 * height);
  auto host = EditorHostWindow::create(2 * kWidth, 2 * height, "wrenfold light 200 %", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const auto kids = host->children();
  ASSERT_EQ(kids.size(), 1u);
  Capture c;
  ASSERT_TRUE(waitFor(
      [&] {
        return host->capture(kids[0], c) && c.width == 2 * kWidth && c.height == 2 * height &&
               rgb(c, 6, 6) == kGround && rgb(c, 400, 28) == kHeader;
      },
      3s));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-light-200.png"));
  // Gain's arc and read-out where the 100 % panel has them, twice as far.
  EXPECT_TRUE(rowHas(c, 2 * (kGainY - 20 + 6), 20, 2 * (10 + 58), 0x2A8C9C)) << "Gain's value arc";
  EXPECT_TRUE(rowHas(c, 2 * (kGainY + 20 + 2 + 8), 20, 2 * (10 + 58), 0x2B2D33)) << "Gain's read-out";
  p->closeEditor();
}

TEST(WrenfoldLightEditor, DraggingTheGainKnobUpRaisesGainInsideOneGesture) {
  ASSERT_TRUE(privateServer());
  RecordingHost recorder;
  std::string error;
  auto p = Plugin::load(modulePath(), recorder, error);
  ASSERT_TRUE(p) << error;
  ERect rect{};
  ASSERT_TRUE(p->editorRect(rect));
  auto host = EditorHostWindow::create(rect.right - rect.left, rect.bottom - rect.top, "wrenfold light knob", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(host->hasXTest());
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const auto kids = host->children();
  ASSERT_EQ(kids.size(), 1u);
  const unsigned long editor = kids[0];
  Capture c;
  ASSERT_TRUE(waitFor([&] { return host->capture(editor, c) && c.width == kWidth && rgb(c, 3, 3) == kGround; }, 3s));
  const float before = p->getParameter(kGain);
  recorder.clear();
  // Step by step, as a hand would: the press, each move, the release.
  ASSERT_TRUE(host->moveTo(editor, kGainX, kGainY));
  std::this_thread::sleep_for(100ms);
  host->press(1);
  for (int dy = 5; dy <= 60; dy += 5) {
    std::this_thread::sleep_for(20ms);
    host->moveTo(editor, kGainX, kGainY - dy);
  }
  std::this_thread::sleep_for(50ms);
  host->release(1);
  const bool raised = waitFor([&] { return p->getParameter(kGain) > before; }, 2s);
  host->capture(editor, c);
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-light-dragged.png");
  ASSERT_TRUE(raised) << p->getParameter(kGain);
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
  // The arc now runs past the knob's top towards its right.
  EXPECT_TRUE(rowHas(c, kGainY - 20 + 6, kGainX + 4, 10 + 58, 0x2A8C9C)) << "Gain's value arc";
  p->closeEditor();
}

TEST(WrenfoldLightEditor, ZoomTypedIntoItsReadoutReloadsAtOneAndAHalfAndComesBackWithTheState) {
  ASSERT_TRUE(privateServer());
  Display* peer = XOpenDisplay(nullptr);
  ASSERT_NE(peer, nullptr);
  struct SClose {
    Display* d;
    ~SClose() { XCloseDisplay(d); }
  } closePeer{peer};
  std::vector<std::uint8_t> state;
  int zoomedWidth = 0, zoomedHeight = 0;
  {
    RecordingHost recorder;
    std::string error;
    auto p = Plugin::load(modulePath(), recorder, error);
    ASSERT_TRUE(p) << error;
    ERect rect{};
    ASSERT_TRUE(p->editorRect(rect));
    const int height = rect.bottom - rect.top;
    zoomedWidth = kWidth * 3 / 2;
    zoomedHeight = height * 3 / 2;
    auto host = EditorHostWindow::create(kWidth, height, "wrenfold light zoom", error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->hasXTest());
    ASSERT_TRUE(p->openEditor(host->windowId()));
    const auto kids = host->children();
    ASSERT_EQ(kids.size(), 1u);
    Capture c;
    ASSERT_TRUE(
        waitFor([&] { return host->capture(kids[0], c) && c.width == kWidth && rgb(c, 3, 3) == kGround; }, 10s));
    const auto pump = [&] { host->pump(); };
    ASSERT_TRUE(lmx::test::typeIntoReadout(peer, *host, kids[0], kZoomX, kZoomY, {"1", "5", "0", "Return"}, pump))
        << "no fine-edit dialog";
    int width = 0, h = 0;
    EXPECT_TRUE(lmx::test::pumpUntil(
        pump,
        [&] {
          ERect now{};
          if (!p->editorRect(now))
            return false;
          width = now.right - now.left;
          h = now.bottom - now.top;
          return width == zoomedWidth && h == zoomedHeight;
        },
        10s))
        << width << " x " << h;
    EXPECT_TRUE(lmx::test::pumpUntil(
        pump,
        [&] {
          const auto now = host->children();
          return now.size() == 1 && host->capture(now[0], c) && c.width == zoomedWidth && c.height == zoomedHeight;
        },
        10s))
        << c.width << " x " << c.height;
    state = p->getChunk(false);
    p->closeEditor();
  }
  // A fresh instance given the saved state opens at 1.5 x, painted.
  RecordingHost recorder;
  std::string error;
  auto p = Plugin::load(modulePath(), recorder, error);
  ASSERT_TRUE(p) << error;
  ASSERT_TRUE(p->setChunk(state, false));
  ERect rect{};
  ASSERT_TRUE(p->editorRect(rect));
  EXPECT_EQ(rect.right - rect.left, zoomedWidth);
  EXPECT_EQ(rect.bottom - rect.top, zoomedHeight);
  auto host = EditorHostWindow::create(zoomedWidth, zoomedHeight, "wrenfold light reloaded", error);
  ASSERT_TRUE(host) << error;
  ASSERT_TRUE(p->openEditor(host->windowId()));
  const auto kids = host->children();
  ASSERT_EQ(kids.size(), 1u);
  Capture c;
  const bool shown = waitFor(
      [&] {
        return host->capture(kids[0], c) && c.width == zoomedWidth && c.height == zoomedHeight &&
               rgb(c, 4, 4) == kGround && rgb(c, 300, 21) == kHeader;
      },
      10s);
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-light-150.png"));
  EXPECT_TRUE(shown);
  // The zoom read-out where the 100 % panel has it, half as far again.
  EXPECT_TRUE(rowHas(c, kZoomY * 3 / 2, (kZoomX - 20) * 3 / 2, (kZoomX + 20) * 3 / 2, 0x2B2D33)) << "zoom read-out";
  p->closeEditor();
}

} // namespace
