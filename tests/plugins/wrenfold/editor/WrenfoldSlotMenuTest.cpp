// The build's wrenfold.so beside its data folder in the test host under a
// private X server: a click on the default skin's name "wrenfold" opens the
// plug-in's own menu ("Plug-in Slot...", a separator, "About wrenfold..."),
// and its first entry opens the slot's menu: for an empty slot "Select",
// "Load VST...", "Load VST3...", "Paste", a separator and "Track Undo". With
// Debian's LSP delay compensator in the slot (put there through the state,
// as a saved song brings it back) the skin shows the slot's plug-in by name
// under the zoom read-out, where an empty slot shows nothing. Screenshots:
// wrenfold-slot-menu.png (the screen with the slot's menu open) and
// wrenfold-slot-loaded.png (the editor with the slot's name). The factory
// light skin's name opens the same menus (wrenfold-light-slot-menu.png).
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "SlotChunks.h"
#include "WrenfoldEditorFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Module.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include "EditorTopLevels.h"

namespace {

namespace fs = std::filesystem;
using lmx::test::mappedTopLevels;
using lmx::test::newTopLevels;
using lmx::test::STopLevel;
using lmx::test::waitFor;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::Plugin;
using platform::vst2::host::RecordingHost;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-slot-menu-config");

constexpr int kWidth = 640, kHeight = 342;
// The name "wrenfold" in the top bar, after the main menu's button.
constexpr int kNameX = 97, kNameY = 25;
// The light skin's width and its name, first in its header.
constexpr int kLightWidth = 538, kLightNameX = 55, kLightNameY = 25;
// A menu's items and separators.
constexpr int kItem = 20, kSeparator = 7;
// Where the skin shows the slot's plug-in: the bottom of the SHAPE panel.
constexpr int kSlotLeft = 492, kSlotTop = 306, kSlotRight = 628, kSlotBottom = 330;
constexpr const char* kLsp = "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so";

unsigned long onlyChild(EditorHostWindow& host) {
  const auto kids = host.children();
  return kids.size() == 1 ? kids[0] : 0;
}

bool amber(std::uint32_t pixel) {
  const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
  return r > 150 && r > g + 30 && g > b + 30;
}

/// Pixels of the slot name's blue (#5FB4E6, blended into the panel).
int slotTextPixels(const Capture& c) {
  int n = 0;
  for (int y = kSlotTop; y < kSlotBottom && y < c.height; ++y)
    for (int x = kSlotLeft; x < kSlotRight && x < c.width; ++x) {
      const std::uint32_t p = c.at(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      n += b > 120 && b > r + 50 && g > r + 20;
    }
  return n;
}

/// Opens the editor of e (its module loaded into its host window) and waits
/// for its paint.
bool openPainted(lmx::test::EditorInHost& e, Capture& c) {
  if (!e.openEditor())
    return false;
  return waitFor([&] { return e.host->capture(onlyChild(*e.host), c) && c.width == kWidth && amber(c.at(245, 49)); },
                 5s);
}

/// A click on the skin's name at (nameX, nameY) of the editor opens the
/// plug-in's own menu, whose first entry opens the slot's menu; Escape
/// closes it. The screen with the slot's menu open goes to shot.
void expectTheNameOpensTheSlotsMenu(Display* peer, EditorHostWindow& host, unsigned long editor, int nameX, int nameY,
                                    const std::string& shot) {
  const auto shown = mappedTopLevels(peer, host);
  ASSERT_TRUE(host.moveTo(editor, nameX, nameY));
  std::this_thread::sleep_for(100ms);
  host.click(1);
  std::vector<STopLevel> levels;
  ASSERT_TRUE(lmx::test::waitForNewTopLevels(
      peer, host, [&] { host.pump(); }, shown, 1, levels, 5s))
      << "the plug-in's menu did not open";
  // Two items and a separator; what is left is the menu's frame.
  const STopLevel own = levels[0];
  const int frame = own.height - 2 * kItem - kSeparator;
  ASSERT_GE(frame, 0) << own.height;
  ASSERT_LE(frame, 8) << own.height;
  const int top = frame / 2;
  host.moveTo(own.id, 20, top + kItem / 2);
  // The menu takes the release once it has seen the pointer arrive.
  std::this_thread::sleep_for(300ms);
  host.click(1);
  // The plug-in's menu closes and the slot's opens in its place.
  ASSERT_TRUE(waitFor(
      [&] {
        host.pump();
        levels = newTopLevels(peer, host, shown);
        return levels.size() == 1 && levels[0].id != own.id;
      },
      5s))
      << "the slot's menu did not open";
  // "Select" (the slots saved in the plug-in's documents folder), "Load
  // VST...", "Load VST3...", "Paste", a separator, "Track Undo".
  EXPECT_EQ(levels[0].height, frame + 5 * kItem + kSeparator);
  {
    Capture screen;
    if (host.capture(DefaultRootWindow(peer), screen)) {
      fs::create_directories(LMX_SCREENSHOT_DIR);
      EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/" + shot);
    }
  }
  host.key("Escape");
  EXPECT_TRUE(waitFor(
      [&] {
        host.pump();
        return newTopLevels(peer, host, shown).empty();
      },
      5s))
      << "the slot's menu stayed open";
}

TEST(WrenfoldSlotMenu, TheNameOpensThePluginsMenuWhoseFirstEntryOpensTheSlotsMenu) {
  const lmx::test::WrenfoldDisplay display;
  ASSERT_TRUE(display.ready());
  lmx::test::EditorInHost e;
  ASSERT_TRUE(e.makeHost({.module = WRENFOLD_MODULE, .width = kWidth, .height = kHeight, .title = "wrenfold slot"}));
  auto& [recorder, p, host, editor] = e;
  Capture c;
  ASSERT_TRUE(openPainted(e, c));
  ASSERT_TRUE(host->hasXTest());
  // An empty slot shows no name.
  EXPECT_EQ(slotTextPixels(c), 0);
  expectTheNameOpensTheSlotsMenu(display.peer(), *host, onlyChild(*host), kNameX, kNameY, "wrenfold-slot-menu.png");
  p->closeEditor();
}

// The factory light skin, chosen through the state as a saved song brings
// it back, has the same way to the slot: its name in the header.
TEST(WrenfoldSlotMenu, TheLightSkinsNameOpensTheSameMenus) {
  const lmx::test::WrenfoldDisplay display;
  ASSERT_TRUE(display.ready());
  Display* const peer = display.peer();
  RecordingHost recorder;
  auto p = lmx::test::loadModule(WRENFOLD_MODULE, recorder);
  ASSERT_TRUE(p);
  const fs::path light = fs::path(WRENFOLD_MODULE).parent_path() / "wrenfold data" / "Skins" / "Light Compact.xml";
  ASSERT_TRUE(fs::exists(light)) << light;
  ASSERT_TRUE(p->setChunk(lmx::test::namingSkin(p->getChunk(false), light.string()), false));
  ERect rect{};
  ASSERT_TRUE(p->editorRect(rect));
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  EXPECT_EQ(width, kLightWidth) << "not the light skin's size";
  auto host = lmx::test::makeHost(width, height, "wrenfold light slot");
  ASSERT_TRUE(host);
  ASSERT_TRUE(host->hasXTest());
  // Away from the screen's corner (no window manager: it goes where asked).
  XMoveWindow(peer, host->windowId(), 300, 240);
  XSync(peer, False);
  ASSERT_TRUE(p->openEditor(host->windowId()));
  // Painted: the header's name in its teal.
  Capture c;
  ASSERT_TRUE(waitFor(
      [&] {
        if (!host->capture(onlyChild(*host), c) || c.width != width)
          return false;
        for (int x = kLightNameX - 25; x < kLightNameX + 25; ++x)
          if ((c.at(x, kLightNameY) & 0xFFFFFFu) == 0x185A65u)
            return true;
        return false;
      },
      5s))
      << "the light skin's name was not painted";
  expectTheNameOpensTheSlotsMenu(peer, *host, onlyChild(*host), kLightNameX, kLightNameY,
                                 "wrenfold-light-slot-menu.png");
  p->closeEditor();
}

TEST(WrenfoldSlotMenu, APluginInTheSlotIsShownByNameUnderTheZoom) {
  if (!fs::exists(kLsp))
    GTEST_SKIP() << kLsp << " is not installed (Debian peer plug-in)";
  // Stored slot paths are relative to the first VST2 folder.
  setenv("VST_PATH", "/usr/lib/vst", 1);
  std::string error;
  platform::vst2::host::Module::keepMapped(kLsp, error);
  const lmx::test::WrenfoldDisplay display;
  ASSERT_TRUE(display.ready());
  lmx::test::EditorInHost e;
  ASSERT_TRUE(e.makeHost({.module = WRENFOLD_MODULE, .width = kWidth, .height = kHeight, .title = "wrenfold slot"}));
  auto& [recorder, p, host, editor] = e;
  const std::string element = lmx::test::slotElement(kLsp);
  ASSERT_FALSE(element.empty());
  ASSERT_TRUE(p->setChunk(lmx::test::withSlot(p->getChunk(false), element), false));
  Capture c;
  ASSERT_TRUE(openPainted(e, c));
  EXPECT_TRUE(waitFor([&] { return host->capture(onlyChild(*host), c) && slotTextPixels(c) > 20; }, 5s))
      << slotTextPixels(c);
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-slot-loaded.png");
  p->closeEditor();
}

} // namespace
