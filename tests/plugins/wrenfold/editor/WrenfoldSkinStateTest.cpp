// The build's wrenfold.so in the test host under openbox on a private X
// server, in a plug-in folder of its own whose skins are the fixtures of
// skins/state: the default skin with the main menu's button, the preset's
// changed mark, an Undo button and a persistent nested skin holding one
// switch; "Other", a second skin of the same controls. A skin chosen for
// the preset from the main menu ("Preset Skin" > "Other") is shown with
// the changed mark lit, and Undo brings the skin before it back. The nested
// skin's switch turned on comes back in a fresh instance given the state
// the host saved. The host windows lie away from the screen's origin.
// Screenshots: wrenfold-preset-skin-changed.png, wrenfold-preset-skin-undone.png,
// wrenfold-nested-skin-restored.png.
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "WrenfoldEditorFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-skin-state-config");

// The fixture skins' controls (centres) and colours.
constexpr int kMenuX = 30, kMenuY = 30;
constexpr int kMarkX = 80, kMarkY = 30;
constexpr int kUndoX = 130, kUndoY = 30;
constexpr int kNestedX = 180, kNestedY = 30;
constexpr std::uint32_t kDefaultGround = 0x203040, kOtherGround = 0x305020;
constexpr std::uint32_t kMarkOff = 0x505050, kMarkOn = 0xE0A020;
constexpr std::uint32_t kSwitchOff = 0x404040, kSwitchOn = 0x20C0E0;
// A menu's items and separators, and the border above its first item.
constexpr int kItem = 20, kSeparator = 7, kBorder = 1;
constexpr int kHostX = 200, kHostY = 150;

/// The plug-in folder: wrenfold.so (a hard link: the module finds its data
/// folder through its resolved path) and its data folder with the build's
/// model files and preferences and the fixture skins as its factory skins.
const std::string& modulePath() {
  static const std::string path = [] {
    const fs::path folder = fs::path(WRENFOLD_SKIN_STATE_FOLDER);
    const fs::path built = fs::path(WRENFOLD_MODULE);
    const fs::path builtData = built.parent_path() / "wrenfold data";
    fs::remove_all(folder);
    fs::create_directories(folder / "wrenfold data");
    fs::create_hard_link(built, folder / "wrenfold.so");
    for (const char* entry : {"Model", "global.pref", "Presets"})
      if (fs::exists(builtData / entry))
        fs::create_symlink(builtData / entry, folder / "wrenfold data" / entry);
    fs::copy(fs::path(WRENFOLD_SKIN_STATE_SKINS), folder / "wrenfold data" / "Skins", fs::copy_options::recursive);
    return (folder / "wrenfold.so").string();
  }();
  return path;
}

std::uint32_t pixelAt(lmx::test::EditorInHost& e, int x, int y) {
  Capture c;
  if (!e.host->capture(e.child, c) || x >= c.width || y >= c.height)
    return 0xFFFFFFFFu;
  return c.at(x, y) & 0xFFFFFFu;
}

/// Waits until the editor shows colour at (x, y).
bool shows(lmx::test::EditorInHost& e, int x, int y, std::uint32_t colour) {
  return waitFor(
      [&] {
        e.host->pump();
        return pixelAt(e, x, y) == colour;
      },
      5s);
}

void screenshot(Display* peer, EditorHostWindow& host, const std::string& name) {
  Capture screen;
  ASSERT_TRUE(host.capture(DefaultRootWindow(peer), screen));
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/" + name));
}

/// The module in a host window the window manager manages, moved away from
/// the origin, given state (when not empty) before its editor opens there.
bool openManaged(const lmx::test::WrenfoldDisplay& display, lmx::test::EditorInHost& e, const std::string& title,
                 const std::vector<std::uint8_t>& state) {
  return display.open(e, {.module = modulePath().c_str(), .title = title, .xtest = true}, kHostX, kHostY, [&] {
    if (state.empty() || e.plugin->setChunk(state, false))
      return true;
    ADD_FAILURE() << "the state was refused";
    return false;
  });
}

/// A click at (x, y) of the editor, the pointer given time to arrive.
void clickAt(lmx::test::EditorInHost& e, int x, int y) {
  ASSERT_TRUE(e.host->moveTo(e.child, x, y));
  std::this_thread::sleep_for(150ms);
  e.host->click(1);
}

TEST(WrenfoldSkinState, APresetSkinChosenFromTheMenuMarksThePresetChangedAndUndoBringsTheSkinBack) {
  const lmx::test::WrenfoldDisplay display(true);
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();
  lmx::test::EditorInHost e;
  ASSERT_TRUE(openManaged(display, e, "wrenfold preset skin", {}));
  ASSERT_TRUE(shows(e, 3, 3, kDefaultGround)) << std::hex << pixelAt(e, 3, 3);
  EXPECT_TRUE(shows(e, kMarkX, kMarkY, kMarkOff))
      << "a fresh preset is unchanged: " << std::hex << pixelAt(e, kMarkX, kMarkY);

  // The main menu: "Presets", a separator, then "Preset Skin", whose
  // sub-menu lists the factory skins: "Other" first.
  const auto shown = mappedTopLevels(peer, *e.host);
  clickAt(e, kMenuX, kMenuY);
  std::vector<STopLevel> levels;
  ASSERT_TRUE(waitFor(
      [&] {
        e.host->pump();
        levels = newTopLevels(peer, *e.host, shown);
        return !levels.empty();
      },
      10s))
      << "no main menu";
  const STopLevel main = levels[0];
  e.host->moveTo(main.id, 20, kBorder + kItem + kSeparator + kItem / 2);
  ASSERT_TRUE(waitFor(
      [&] {
        e.host->pump();
        levels = newTopLevels(peer, *e.host, shown);
        return levels.size() == 2;
      },
      10s))
      << "no skin sub-menu";
  e.host->moveTo(levels[1].id, 20, kBorder + kItem / 2);
  // The menu takes the release once it has seen the pointer arrive.
  std::this_thread::sleep_for(300ms);
  e.host->click(1);
  ASSERT_TRUE(waitFor(
      [&] {
        e.host->pump();
        return newTopLevels(peer, *e.host, shown).empty();
      },
      10s))
      << "the menu stayed open";

  // The preset's own skin, the preset marked changed.
  EXPECT_TRUE(shows(e, 3, 3, kOtherGround)) << std::hex << pixelAt(e, 3, 3);
  EXPECT_TRUE(shows(e, kMarkX, kMarkY, kMarkOn)) << std::hex << pixelAt(e, kMarkX, kMarkY);
  screenshot(peer, *e.host, "wrenfold-preset-skin-changed.png");

  // Undo: the skin the preset had before, shown again.
  clickAt(e, kUndoX, kUndoY);
  EXPECT_TRUE(shows(e, 3, 3, kDefaultGround)) << std::hex << pixelAt(e, 3, 3);
  screenshot(peer, *e.host, "wrenfold-preset-skin-undone.png");
  e.plugin->closeEditor();
}

TEST(WrenfoldSkinState, APersistentNestedSkinsSwitchComesBackWithTheSavedState) {
  const lmx::test::WrenfoldDisplay display(true);
  ASSERT_TRUE(display.ready());
  Display* peer = display.peer();
  std::vector<std::uint8_t> state;
  {
    lmx::test::EditorInHost e;
    ASSERT_TRUE(openManaged(display, e, "wrenfold nested skin", {}));
    ASSERT_TRUE(shows(e, kNestedX, kNestedY, kSwitchOff)) << std::hex << pixelAt(e, kNestedX, kNestedY);
    clickAt(e, kNestedX, kNestedY);
    ASSERT_TRUE(shows(e, kNestedX, kNestedY, kSwitchOn)) << std::hex << pixelAt(e, kNestedX, kNestedY);
    state = e.plugin->getChunk(false);
    e.plugin->closeEditor();
  }
  ASSERT_FALSE(state.empty());
  {
    // Without the state a fresh instance's switch is off.
    lmx::test::EditorInHost fresh;
    ASSERT_TRUE(openManaged(display, fresh, "wrenfold nested skin fresh", {}));
    EXPECT_TRUE(shows(fresh, kNestedX, kNestedY, kSwitchOff)) << std::hex << pixelAt(fresh, kNestedX, kNestedY);
    fresh.plugin->closeEditor();
  }
  lmx::test::EditorInHost again;
  ASSERT_TRUE(openManaged(display, again, "wrenfold nested skin restored", state));
  EXPECT_TRUE(shows(again, kNestedX, kNestedY, kSwitchOn)) << std::hex << pixelAt(again, kNestedX, kNestedY);
  screenshot(peer, *again.host, "wrenfold-nested-skin-restored.png");
  again.plugin->closeEditor();
}

} // namespace
