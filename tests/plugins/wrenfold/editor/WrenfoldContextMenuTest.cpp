// The build's wrenfold.so beside its data folder in the test host under
// openbox on a private X server, the host window away from the screen's
// origin: the factory skins name no right-click action of their own, so a
// right click on the panel beside its widgets opens the editor's main menu
// ("Presets", "Preset Skin", the settings, "About" last: a menu of many
// items) at the pointer, and a click away from it closes it. The screen with the menu open is kept as
// screenshots/wrenfold-context-menu.png.
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "WrenfoldEditorFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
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
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-context-menu-config");

// The default skin's bottom margin below the shape's section: no widget.
constexpr int kPanelX = 320, kPanelY = 337;
// Where the host window is put: well away from the screen's origin.
constexpr int kHostX = 240, kHostY = 180;
// A menu item's height; the main menu has more than eight rows.
constexpr int kItem = 20, kMainMenuRows = 8;

TEST(WrenfoldContextMenu, ARightClickOnThePanelOpensTheMainMenu) {
  const lmx::test::WrenfoldDisplay display(true);
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();
  lmx::test::EditorInHost e;
  ASSERT_TRUE(
      display.open(e, {.module = WRENFOLD_MODULE, .title = "wrenfold context menu", .xtest = true}, kHostX, kHostY));
  EditorHostWindow& host = *e.host;
  Capture c;
  ASSERT_TRUE(waitFor([&] { return host.capture(e.child, c) && c.width > kPanelX && c.height > kPanelY; }, 5s))
      << "the skin did not paint";
  const auto shown = mappedTopLevels(peer, host);

  ASSERT_TRUE(host.moveTo(e.child, kPanelX, kPanelY));
  std::this_thread::sleep_for(100ms);
  host.click(3);
  std::vector<STopLevel> levels;
  ASSERT_TRUE(waitFor(
      [&] {
        host.pump();
        levels = newTopLevels(peer, host, shown);
        return !levels.empty();
      },
      5s))
      << "no menu opened on the right click";
  const STopLevel menu = levels.back();
  EXPECT_GT(menu.height, kMainMenuRows * kItem) << "not the main menu: " << menu.height << " pixels high";
  // At the pointer, in screen coordinates, inside openbox's frame.
  Window root = 0, child = 0;
  int px = 0, py = 0, wx = 0, wy = 0;
  unsigned int mask = 0;
  ASSERT_TRUE(XQueryPointer(peer, DefaultRootWindow(peer), &root, &child, &px, &py, &wx, &wy, &mask));
  EXPECT_LE(std::abs(menu.x - px), 2) << "menu at " << menu.x << ", " << menu.y << " for the pointer at " << px << ", "
                                      << py;
  EXPECT_LE(std::abs(menu.y - py), 2) << "menu at " << menu.x << ", " << menu.y << " for the pointer at " << px << ", "
                                      << py;

  // The screen with the menu over the editor, kept for review.
  std::this_thread::sleep_for(300ms);
  Capture screen;
  ASSERT_TRUE(host.capture(DefaultRootWindow(peer), screen));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-context-menu.png"));

  // A click away from the menu, on the screen's empty part, dismisses it.
  ASSERT_TRUE(host.moveTo(DefaultRootWindow(peer), screen.width - 20, screen.height - 20));
  std::this_thread::sleep_for(100ms);
  host.click(1);
  EXPECT_TRUE(waitFor(
      [&] {
        host.pump();
        return newTopLevels(peer, host, shown).empty();
      },
      5s))
      << "the menu stayed open";
  e.plugin->closeEditor();
}

} // namespace
