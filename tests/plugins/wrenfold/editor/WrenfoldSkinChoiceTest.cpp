// The build's wrenfold.so beside its data folder in the test host under a
// private X server: the editor's choices come back with the plug-in's
// state. The light skin chosen from the main menu ("Preset Skin" > "Light
// Compact") resizes the editor to that skin, and a fresh instance given the
// state the host saved opens on it (screenshot wrenfold-skin-chosen.png);
// 150 typed into the default skin's zoom read-out reloads the editor at
// 1.5 x (960 x 513), and so does a fresh instance given the saved state
// (screenshot wrenfold-default-150.png). The presets button's menu loads a
// factory preset: "Factory Presets" > "Classic Chorus" gives the host its
// Delay and Wet.
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "WrenfoldEditorFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include "EditorTopLevels.h"

namespace {

namespace fs = std::filesystem;
using lmx::test::editorSize;
using lmx::test::mappedTopLevels;
using lmx::test::newTopLevels;
using lmx::test::STopLevel;
using lmx::test::waitFor;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-skin-choice-config");

constexpr int kWidth = 640, kHeight = 342;
constexpr int kLightWidth = 538;
// The light skin's panel colour.
constexpr std::uint32_t kLightGround = 0xEEEBE4;
// Where the default skin puts its menu button and zoom read-out.
constexpr int kMenuX = 24, kMenuY = 25;
constexpr int kZoomX = 586, kZoomY = 297;
constexpr int kPresetsX = 490, kPresetsY = 25;
// Host parameter indices: Bypass first, then the filter's.
constexpr int kWet = 3, kDelay = 4;
// A menu's items and separators, and the border above its first item.
constexpr int kItem = 20, kSeparator = 7, kBorder = 1;

unsigned long onlyChild(EditorHostWindow& host) {
  const auto kids = host.children();
  return kids.size() == 1 ? kids[0] : 0;
}

std::uint32_t rgb(const Capture& c, int x, int y) {
  return c.at(x, y) & 0xFFFFFFu;
}

bool amber(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r > 150 && r > g + 30 && g > b + 30;
}

/// A fresh instance given state opens at width x height and paints; the
/// capture kept as name.
void reopensFromState(const std::vector<std::uint8_t>& state, int width, int height,
                      const std::function<bool(const Capture&)>& painted, const std::string& name) {
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->setChunk(state, false));
  int w = 0, h = 0;
  ASSERT_TRUE(editorSize(*p, w, h));
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  auto host = lmx::test::makeHost(width, height, "wrenfold reloaded");
  ASSERT_TRUE(host);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  Capture c;
  const bool shown = waitFor(
      [&] { return host->capture(onlyChild(*host), c) && c.width == width && c.height == height && painted(c); }, 3s);
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/" + name);
  EXPECT_TRUE(shown) << name;
  p->closeEditor();
}

TEST(WrenfoldSkinChoice, TheSkinChosenFromTheMenuComesBackWithTheSavedState) {
  const lmx::test::WrenfoldDisplay display;
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();
  std::vector<std::uint8_t> state;
  int lightHeight = 0;
  {
    lmx::test::EditorInHost e;
    ASSERT_TRUE(display.open(e, {.module = WRENFOLD_MODULE,
                                 .width = kWidth,
                                 .height = kHeight,
                                 .title = "wrenfold skin choice",
                                 .xtest = true}));
    auto& [recorder, p, host, editor] = e;
    Capture c;
    ASSERT_TRUE(waitFor([&] { return host->capture(editor, c) && c.width == kWidth && amber(c.at(245, 49)); }, 3s));
    const auto shown = mappedTopLevels(peer, *host);
    ASSERT_TRUE(host->moveTo(editor, kMenuX, kMenuY));
    std::this_thread::sleep_for(100ms);
    host->click(1);
    std::vector<STopLevel> levels;
    ASSERT_TRUE(waitFor(
        [&] {
          host->pump();
          levels = newTopLevels(peer, *host, shown);
          return !levels.empty();
        },
        5s))
        << "no menu opened";
    // "Presets", a separator, then "Preset Skin", whose sub-menu lists the
    // factory skins by file name: "Light Compact" before "Default".
    const STopLevel main = levels[0];
    host->moveTo(main.id, 20, kBorder + kItem + kSeparator + kItem / 2);
    ASSERT_TRUE(waitFor(
        [&] {
          host->pump();
          levels = newTopLevels(peer, *host, shown);
          return levels.size() == 2;
        },
        5s))
        << "no skin sub-menu";
    host->moveTo(levels[1].id, 20, kBorder + kItem / 2);
    // The menu takes the release once it has seen the pointer arrive.
    std::this_thread::sleep_for(300ms);
    host->click(1);
    ASSERT_TRUE(waitFor(
        [&] {
          host->pump();
          return newTopLevels(peer, *host, shown).empty();
        },
        5s))
        << "the menu stayed open";
    int width = 0, height = 0;
    ASSERT_TRUE(waitFor([&] { return editorSize(*p, width, height) && width == kLightWidth; }, 3s)) << width;
    lightHeight = height;
    EXPECT_TRUE(waitFor([&] { return host->capture(onlyChild(*host), c) && rgb(c, 3, 3) == kLightGround; }, 3s))
        << std::hex << rgb(c, 3, 3);
    state = p->getChunk(false);
    p->closeEditor();
  }
  ASSERT_FALSE(state.empty());
  {
    // Without the state a fresh instance starts on the default skin.
    RecordingHost recorder;
    auto fresh = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
    ASSERT_TRUE(fresh);
    int width = 0, height = 0;
    ASSERT_TRUE(editorSize(*fresh, width, height));
    ASSERT_EQ(width, kWidth);
  }
  reopensFromState(
      state, kLightWidth, lightHeight, [](const Capture& c) { return rgb(c, 3, 3) == kLightGround; },
      "wrenfold-skin-chosen.png");
}

TEST(WrenfoldSkinChoice, ZoomTypedIntoItsReadoutReloadsAtOneAndAHalfAndComesBackWithTheState) {
  const lmx::test::WrenfoldDisplay display;
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();
  constexpr int kZoomedWidth = 960, kZoomedHeight = 513;
  std::vector<std::uint8_t> state;
  {
    lmx::test::EditorInHost e;
    ASSERT_TRUE(
        display.open(e, {.module = WRENFOLD_MODULE, .width = kWidth, .height = kHeight, .title = "wrenfold zoom"}));
    auto& [recorder, p, host, editor] = e;
    Capture c;
    ASSERT_TRUE(waitFor([&] { return host->capture(editor, c) && c.width == kWidth && amber(c.at(245, 49)); }, 3s));
    const auto shown = mappedTopLevels(peer, *host);
    // A click gives the read-out the focus; E opens its fine-edit dialog,
    // given the input focus as a window manager would.
    ASSERT_TRUE(host->moveTo(editor, kZoomX, kZoomY));
    host->click(1);
    std::this_thread::sleep_for(150ms);
    XSetInputFocus(peer, editor, RevertToParent, CurrentTime);
    XSync(peer, False);
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(host->key("e"));
    std::vector<STopLevel> dialogs;
    ASSERT_TRUE(waitFor(
        [&] {
          host->pump();
          dialogs = newTopLevels(peer, *host, shown);
          return !dialogs.empty();
        },
        3s))
        << "no fine-edit dialog";
    XSetInputFocus(peer, dialogs.back().id, RevertToParent, CurrentTime);
    XSync(peer, False);
    std::this_thread::sleep_for(100ms);
    for (const char* key : {"1", "5", "0", "Return"})
      ASSERT_TRUE(host->key(key));
    int width = 0, height = 0;
    EXPECT_TRUE(waitFor(
        [&] {
          host->pump();
          return editorSize(*p, width, height) && width == kZoomedWidth && height == kZoomedHeight;
        },
        3s))
        << width << " x " << height;
    EXPECT_TRUE(waitFor(
        [&] {
          host->pump();
          return host->capture(onlyChild(*host), c) && c.width == kZoomedWidth && c.height == kZoomedHeight;
        },
        3s))
        << c.width << " x " << c.height;
    state = p->getChunk(false);
    p->closeEditor();
  }
  reopensFromState(
      state, kZoomedWidth, kZoomedHeight, [](const Capture& c) { return amber(c.at(245 * 3 / 2, 49 * 3 / 2)); },
      "wrenfold-default-150.png");
}

TEST(WrenfoldSkinChoice, TheFirstFactoryPresetChosenFromThePresetsMenuReachesTheHost) {
  const lmx::test::WrenfoldDisplay display;
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();
  lmx::test::EditorInHost e;
  ASSERT_TRUE(e.makeHost({.module = WRENFOLD_MODULE, .width = kWidth, .height = kHeight, .title = "wrenfold presets"}));
  auto& [recorder, p, host, editor] = e;
  ASSERT_EQ(p->parameterDisplay(kDelay), "20.00");
  ASSERT_TRUE(e.openEditor());
  Capture c;
  ASSERT_TRUE(waitFor([&] { return host->capture(editor, c) && c.width == kWidth && amber(c.at(245, 49)); }, 3s));
  const auto shown = mappedTopLevels(peer, *host);
  ASSERT_TRUE(host->moveTo(editor, kPresetsX, kPresetsY));
  std::this_thread::sleep_for(100ms);
  host->click(1);
  std::vector<STopLevel> levels;
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        levels = newTopLevels(peer, *host, shown);
        return !levels.empty();
      },
      5s))
      << "no presets menu";
  // "Factory Presets" first; its sub-menu lists the bank by name.
  host->moveTo(levels[0].id, 20, kBorder + kItem / 2);
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        levels = newTopLevels(peer, *host, shown);
        return levels.size() == 2;
      },
      5s))
      << "no factory presets sub-menu";
  host->moveTo(levels[1].id, 20, kBorder + kItem / 2);
  std::this_thread::sleep_for(300ms);
  // The screen with both levels open over the editor, kept for review.
  Capture screen;
  ASSERT_TRUE(host->capture(DefaultRootWindow(peer), screen));
  Capture shot;
  shot.width = std::min(screen.width, std::max(kWidth, levels[1].x + levels[1].width) + 10);
  shot.height =
      std::min(screen.height, std::max({kHeight, levels[0].y + levels[0].height, levels[1].y + levels[1].height}) + 10);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      shot.pixels.push_back(screen.at(x, y));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-default-presets-menu.png"));
  host->click(1);
  ASSERT_TRUE(waitFor(
      [&] {
        host->pump();
        return newTopLevels(peer, *host, shown).empty();
      },
      5s))
      << "the menu stayed open";
  // "Classic Chorus": 18 ms of delay, 60 % wet.
  EXPECT_TRUE(waitFor([&] { return p->parameterDisplay(kDelay) == "18.00"; }, 3s)) << p->parameterDisplay(kDelay);
  EXPECT_EQ(p->parameterDisplay(kWet), "60");
  p->closeEditor();
}

} // namespace
