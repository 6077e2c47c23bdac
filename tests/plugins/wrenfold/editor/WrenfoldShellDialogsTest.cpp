// The build's wrenfold.so beside its data folder in the test host under
// openbox on a private X server, the host window away from the screen's
// origin: what the editor's own windows and menus tell the user. The
// settings dialogs are titled with the product's name before their own,
// the skin file field under a ticked "Use global skin" shows its path
// greyed and that label stands by its check box; the about box is titled
// with the product (its lines, "wrenfold" and "Copyright" once, are the
// about skin test's and the screenshot's); the presets menu checks the
// factory preset in use (the "Default" a new instance plays included) and
// offers Revert once it is changed; "Save Preset As" opens over the editor,
// titled once (by the window manager). The screens are kept as
// screenshots/wrenfold-shell-<name>.png.
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "WrenfoldEditorFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>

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

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-shell-dialogs-config");

const std::string kProduct = "Fennick's Viriro 4 (Stereo)";
// The default skin's bottom margin below the shape's section: no widget.
constexpr int kPanelX = 320, kPanelY = 337;
// The default skin's presets button and its Gain knob (host parameter 1).
constexpr int kPresetsX = 490, kPresetsY = 25;
constexpr int kKnobX = 54, kKnobY = 128, kGain = 1;
// Where the host window is put: well away from the screen's origin.
constexpr int kHostX = 240, kHostY = 180;
// A menu's items and separators, the border above its first item and the
// column of its check marks.
constexpr int kItem = 20, kSeparator = 7, kBorder = 1, kCheckColumn = 22;
// The main menu's last rows, from its bottom: "About", a separator, "Check
// for Updates", a separator, "Global Settings...", "Preset Settings...".
constexpr int kAboutFromBottom = kBorder + kItem / 2;
constexpr int kGlobalFromBottom = kBorder + kItem + kSeparator + kItem + kSeparator + kItem / 2;
constexpr int kPresetFromBottom = kGlobalFromBottom + kItem;
// The caption strip's colour of the drawn dialogs, where no window manager
// titles them.
constexpr std::uint32_t kDialogCaptionStrip = 0x3C4650;
// The current preset's "General" page: the inside of the skin file field
// (500 x 20 after the label "Skin file path:", in the row under "Use global
// skin"), in the dialog's client area.
constexpr int kSkinFieldLeft = 140, kSkinFieldRight = 420, kSkinFieldTop = 60, kSkinFieldBottom = 73;
// The row of "Use global skin" above it.
constexpr int kUseGlobalTop = 32, kUseGlobalBottom = 50;

/// The editor in its managed host window, placed away from the origin.
struct SShell {
  lmx::test::WrenfoldDisplay display{true};
  lmx::test::EditorInHost e;

  bool Open(const char* title) {
    Capture c;
    return display.ready() &&
           display.open(e, {.module = WRENFOLD_MODULE, .title = title, .xtest = true}, kHostX, kHostY) &&
           waitFor([&] { return e.host->capture(e.child, c) && c.width > kPanelX && c.height > kPanelY; }, 5s);
  }
  void Pump() { e.host->pump(); }

  /// A click of button at (x, y) of the editor; the menu level it opened.
  bool OpenMenu(unsigned button, int x, int y, STopLevel& menu) {
    const auto before = mappedTopLevels(display.peer(), *e.host);
    if (!e.host->moveTo(e.child, x, y))
      return false;
    std::this_thread::sleep_for(100ms);
    e.host->click(button);
    std::vector<STopLevel> levels;
    if (!waitFor(
            [&] {
              Pump();
              levels = newTopLevels(display.peer(), *e.host, before);
              return !levels.empty();
            },
            5s))
      return false;
    menu = levels.back();
    return true;
  }

  /// Hovers the item at y of menu and waits for the sub-menu it opens.
  bool OpenSubMenu(const STopLevel& menu, int y, STopLevel& sub) {
    const auto before = mappedTopLevels(display.peer(), *e.host);
    e.host->moveTo(menu.id, 20, y);
    std::vector<STopLevel> levels;
    if (!waitFor(
            [&] {
              Pump();
              levels = newTopLevels(display.peer(), *e.host, before);
              return !levels.empty();
            },
            5s))
      return false;
    sub = levels.back();
    return true;
  }

  /// Clicks the item at y of menu; true once every menu level closed.
  bool Choose(const STopLevel& menu, int y, const std::vector<STopLevel>& shown) {
    e.host->moveTo(menu.id, 20, y);
    // The menu takes the release once it has seen the pointer arrive.
    std::this_thread::sleep_for(300ms);
    e.host->click(1);
    return waitFor(
        [&] {
          Pump();
          const auto now = newTopLevels(display.peer(), *e.host, shown);
          return std::none_of(now.begin(), now.end(), [&](const STopLevel& w) { return w.id == menu.id; });
        },
        5s);
  }

  /// The client the window manager began managing since before.
  bool NewClient(const std::vector<unsigned long>& before, lmx::test::ManagedWindow& out) {
    return waitFor(
        [&] {
          Pump();
          for (unsigned long w : lmx::test::managedClients())
            if (std::find(before.begin(), before.end(), w) == before.end() && lmx::test::describe(w, out) &&
                out.viewable)
              return true;
          return false;
        },
        10s);
  }

  /// The screen's part around the editor and the windows given, kept.
  void Keep(const std::string& name, const std::vector<STopLevel>& around = {}) {
    Capture screen;
    ASSERT_TRUE(e.host->capture(DefaultRootWindow(display.peer()), screen));
    lmx::test::ManagedWindow host;
    ASSERT_TRUE(lmx::test::describe(e.host->windowId(), host));
    int left = host.x, top = host.y - host.frameTop, right = host.x + host.width, bottom = host.y + host.height;
    for (const STopLevel& w : around) {
      left = std::min(left, w.x);
      top = std::min(top, w.y);
      right = std::max(right, w.x + w.width);
      bottom = std::max(bottom, w.y + w.height);
    }
    left = std::max(0, left - 10);
    top = std::max(0, top - 10);
    right = std::min(screen.width, right + 10);
    bottom = std::min(screen.height, bottom + 10);
    Capture shot;
    shot.width = right - left;
    shot.height = bottom - top;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        shot.pixels.push_back(screen.at(x, y));
    fs::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/wrenfold-shell-" + name + ".png"));
  }

  /// Closes a managed window as its close box does.
  bool Close(unsigned long window) {
    lmx::test::sendDelete(window);
    return waitFor(
        [&] {
          Pump();
          lmx::test::ManagedWindow gone;
          return !lmx::test::describe(window, gone) || !gone.viewable;
        },
        5s);
  }
};

int Luma(std::uint32_t p) {
  return static_cast<int>((((p >> 16) & 0xFF) * 3 + ((p >> 8) & 0xFF) * 6 + (p & 0xFF)) / 10);
}

/// The dark pixels of a menu item's check column: none on an item without
/// a check mark.
int CheckInk(const Capture& menu, int itemTop) {
  int ink = 0;
  for (int y = itemTop + 2; y < itemTop + kItem - 2; ++y)
    for (int x = kBorder + 2; x < kCheckColumn - 2; ++x) {
      ink += Luma(menu.at(x, y)) < 110 ? 1 : 0;
    }
  return ink;
}

TEST(WrenfoldShellDialogs, TheSettingsDialogsAreTitledWithTheProductsNameFirst) {
  ASSERT_TRUE(lmx::test::privateServer());
  SShell s;
  ASSERT_TRUE(s.Open("wrenfold settings"));
  const auto shown = mappedTopLevels(s.display.peer(), *s.e.host);
  struct SCase {
    int fromBottom;
    const char* title;
    const char* shot;
  };
  for (const SCase& c : {SCase{kPresetFromBottom, " Current Preset Settings", "preset-settings"},
                         SCase{kGlobalFromBottom, " Global Settings", "global-settings"}}) {
    SCOPED_TRACE(c.shot);
    STopLevel menu{};
    ASSERT_TRUE(s.OpenMenu(3, kPanelX, kPanelY, menu)) << "no main menu on the right click";
    const auto clients = lmx::test::managedClients();
    ASSERT_TRUE(s.Choose(menu, menu.height - c.fromBottom, shown));
    lmx::test::ManagedWindow dialog;
    ASSERT_TRUE(s.NewClient(clients, dialog)) << "no settings dialog";
    EXPECT_EQ(dialog.title, kProduct + c.title);
    std::this_thread::sleep_for(500ms);
    if (c.fromBottom == kPresetFromBottom) {
      // "Use global skin" is ticked: the skin path row under it is greyed,
      // its field's text with it.
      Capture client;
      ASSERT_TRUE(s.e.host->capture(dialog.window, client));
      int darkest = 255, inked = 0;
      for (int y = kSkinFieldTop; y < kSkinFieldBottom; ++y)
        for (int x = kSkinFieldLeft; x < kSkinFieldRight; ++x) {
          const int luma = Luma(client.at(x, y));
          darkest = std::min(darkest, luma);
          inked += luma < 200 ? 1 : 0;
        }
      EXPECT_GT(inked, 20) << "no path in the skin file field";
      EXPECT_GT(darkest, 100) << "the greyed skin file field shows its path as if it were editable";
      // "Use global skin" stands beside its check box, at the row's 5
      // pixels from the box's 20 (the square drawn in it is smaller).
      std::vector<int> columns;
      for (int x = 0; x < 300; ++x) {
        bool ink = false;
        for (int y = kUseGlobalTop; y < kUseGlobalBottom; ++y)
          ink = ink || Luma(client.at(x, y)) < 100;
        if (ink)
          columns.push_back(x);
      }
      ASSERT_FALSE(columns.empty()) << "no check box";
      std::size_t boxEnd = 0;
      while (boxEnd + 1 < columns.size() && columns[boxEnd + 1] - columns[boxEnd] < 3)
        ++boxEnd;
      ASSERT_LT(boxEnd + 1, columns.size()) << "no label beside the check box";
      EXPECT_LE(columns[boxEnd + 1] - columns[0], 20 + 5 + 4)
          << "the label starts " << columns[boxEnd + 1] - columns[0] << " pixels right of its check box";
    }
    s.Keep(c.shot, {STopLevel{dialog.window, dialog.x, dialog.y - dialog.frameTop, dialog.width,
                              dialog.height + dialog.frameTop}});
    ASSERT_TRUE(s.Close(dialog.window)) << "the dialog stayed open";
  }
  s.e.plugin->closeEditor();
}

TEST(WrenfoldShellDialogs, TheAboutBoxIsTitledWithTheProductAndShowsItsSkin) {
  ASSERT_TRUE(lmx::test::privateServer());
  SShell s;
  ASSERT_TRUE(s.Open("wrenfold about"));
  const auto shown = mappedTopLevels(s.display.peer(), *s.e.host);
  STopLevel menu{};
  ASSERT_TRUE(s.OpenMenu(3, kPanelX, kPanelY, menu)) << "no main menu on the right click";
  const auto clients = lmx::test::managedClients();
  ASSERT_TRUE(s.Choose(menu, menu.height - kAboutFromBottom, shown));
  lmx::test::ManagedWindow about;
  ASSERT_TRUE(s.NewClient(clients, about)) << "no about box";
  EXPECT_EQ(about.title, "About " + kProduct);
  std::this_thread::sleep_for(500ms);
  s.Keep("about",
         {STopLevel{about.window, about.x, about.y - about.frameTop, about.width, about.height + about.frameTop}});
  ASSERT_TRUE(s.Close(about.window)) << "the about box stayed open";
  s.e.plugin->closeEditor();
}

TEST(WrenfoldShellDialogs, SavePresetAsOpensOverTheEditorWithItsFolderShown) {
  ASSERT_TRUE(lmx::test::privateServer());
  SShell s;
  ASSERT_TRUE(s.Open("wrenfold save as"));
  const auto shown = mappedTopLevels(s.display.peer(), *s.e.host);
  // The presets menu's "Save As...", after "Load...", "Revert" and "Save".
  const int saveAsY = kBorder + 2 * kItem + 2 * kSeparator + 3 * kItem + kItem / 2;
  STopLevel menu{};
  ASSERT_TRUE(s.OpenMenu(1, kPresetsX, kPresetsY, menu)) << "no presets menu";
  const auto clients = lmx::test::managedClients();
  ASSERT_TRUE(s.Choose(menu, saveAsY, shown));
  lmx::test::ManagedWindow dialog;
  ASSERT_TRUE(s.NewClient(clients, dialog)) << "no file dialog";
  EXPECT_EQ(dialog.title, "Save Preset As");
  lmx::test::ManagedWindow host;
  ASSERT_TRUE(lmx::test::describe(s.e.host->windowId(), host));
  // Over its editor: the two overlap.
  EXPECT_LT(dialog.x, host.x + host.width);
  EXPECT_GT(dialog.x + dialog.width, host.x);
  EXPECT_LT(dialog.y, host.y + host.height);
  EXPECT_GT(dialog.y + dialog.height, host.y);
  std::this_thread::sleep_for(500ms);
  // Titled once, by the window manager's frame: no strip of the dialog's own
  // repeats the title under it.
  Capture client;
  ASSERT_TRUE(s.e.host->capture(dialog.window, client));
  int strip = 0;
  for (int y = 0; y < std::min(client.height, 20); ++y)
    for (int x = 0; x < client.width; ++x)
      strip += (client.at(x, y) & 0xFFFFFFu) == kDialogCaptionStrip ? 1 : 0;
  EXPECT_LT(strip, client.width) << "the dialog shows its title a second time under the frame's";
  // The folder line at its top keeps the folder's start and its own name.
  s.Keep("save-preset-as", {STopLevel{dialog.window, dialog.x, dialog.y - dialog.frameTop, dialog.width,
                                      dialog.height + dialog.frameTop}});
  ASSERT_TRUE(s.Close(dialog.window)) << "the dialog stayed open";
  s.e.plugin->closeEditor();
}

/// The rows of the presets menu's "Factory Presets" that carry a check
/// mark; the screen kept as wrenfold-shell-<shot>.png. The menu is closed
/// again.
std::vector<int> CheckedFactoryRows(SShell& s, const std::vector<STopLevel>& shown, const std::string& shot) {
  std::vector<int> checked;
  STopLevel menu{}, factory{};
  if (!s.OpenMenu(1, kPresetsX, kPresetsY, menu) || !s.OpenSubMenu(menu, kBorder + kItem / 2, factory)) {
    ADD_FAILURE() << "no factory presets menu";
    return checked;
  }
  // The pointer back on "Factory Presets": no item of the bank is lit.
  s.e.host->moveTo(menu.id, 20, kBorder + kItem / 2);
  std::this_thread::sleep_for(300ms);
  Capture items;
  EXPECT_TRUE(s.e.host->capture(factory.id, items));
  for (int row = 0; row < (factory.height - 2 * kBorder) / kItem; ++row)
    if (CheckInk(items, kBorder + row * kItem) > 6)
      checked.push_back(row);
  s.Keep(shot, {menu, factory});
  // A click on the screen's empty part dismisses it.
  s.e.host->moveTo(DefaultRootWindow(s.display.peer()), 8, 8);
  std::this_thread::sleep_for(100ms);
  s.e.host->click(1);
  EXPECT_TRUE(waitFor(
      [&] {
        s.Pump();
        return newTopLevels(s.display.peer(), *s.e.host, shown).empty();
      },
      5s))
      << "the presets menu stayed open";
  return checked;
}

/// The darkest text of a menu item's label: black when enabled, grey when
/// greyed.
int LabelLuma(const Capture& menu, int itemTop) {
  int darkest = 255;
  for (int y = itemTop + 2; y < itemTop + kItem - 2; ++y)
    for (int x = kCheckColumn; x < std::min(menu.width, kCheckColumn + 60); ++x) {
      darkest = std::min(darkest, Luma(menu.at(x, y)));
    }
  return darkest;
}

TEST(WrenfoldShellDialogs, RevertIsOfferedOnceTheFactoryPresetInUseIsChanged) {
  ASSERT_TRUE(lmx::test::privateServer());
  SShell s;
  ASSERT_TRUE(s.Open("wrenfold revert"));
  const auto shown = mappedTopLevels(s.display.peer(), *s.e.host);
  // The presets menu's rows: "Factory Presets", a separator, "MIDI Program
  // Change", a separator, "Load...", "Revert", "Save" (greyed: a factory
  // preset is not overwritten).
  const int revertTop = kBorder + 2 * kItem + 2 * kSeparator + kItem, saveTop = revertTop + kItem;
  auto revertAndSave = [&](const std::string& shot) {
    std::pair<int, int> luma{-1, -1};
    STopLevel menu{};
    if (!s.OpenMenu(1, kPresetsX, kPresetsY, menu)) {
      ADD_FAILURE() << "no presets menu";
      return luma;
    }
    // The pointer off the items: none is lit.
    s.e.host->moveTo(menu.id, menu.width + 40, kBorder + kItem / 2);
    std::this_thread::sleep_for(300ms);
    Capture items;
    EXPECT_TRUE(s.e.host->capture(menu.id, items));
    luma = {LabelLuma(items, revertTop), LabelLuma(items, saveTop)};
    s.Keep(shot, {menu});
    return luma;
  };
  const auto fresh = revertAndSave("revert-fresh");
  EXPECT_GT(fresh.first, 100) << "Revert offered before any change";
  EXPECT_GT(fresh.second, 100) << "Save offered for a factory preset";
  // Choosing nothing closes the menu.
  s.e.host->moveTo(DefaultRootWindow(s.display.peer()), 8, 8);
  std::this_thread::sleep_for(100ms);
  s.e.host->click(1);
  ASSERT_TRUE(waitFor(
      [&] {
        s.Pump();
        return newTopLevels(s.display.peer(), *s.e.host, shown).empty();
      },
      5s));
  // A turn of the Gain knob changes the preset.
  const std::string gain = s.e.plugin->parameterDisplay(kGain);
  // Step by step, as a hand would: the editor sees the press, each move and
  // the release.
  ASSERT_TRUE(s.e.host->moveTo(s.e.child, kKnobX, kKnobY));
  std::this_thread::sleep_for(100ms);
  s.e.host->press(1);
  for (int dy = 5; dy <= 40; dy += 5) {
    std::this_thread::sleep_for(20ms);
    s.e.host->moveTo(s.e.child, kKnobX, kKnobY - dy);
  }
  std::this_thread::sleep_for(50ms);
  s.e.host->release(1);
  ASSERT_TRUE(waitFor(
      [&] {
        s.Pump();
        return s.e.plugin->parameterDisplay(kGain) != gain;
      },
      5s))
      << "the drag did not turn Gain";
  std::this_thread::sleep_for(300ms);
  const auto changed = revertAndSave("revert-changed");
  EXPECT_LT(changed.first, 80) << "Revert greyed for a changed preset";
  EXPECT_GT(changed.second, 100) << "Save offered for a factory preset";
  // Revert brings the preset's Gain back.
  STopLevel menu = newTopLevels(s.display.peer(), *s.e.host, shown).back();
  ASSERT_TRUE(s.Choose(menu, revertTop + kItem / 2, shown));
  EXPECT_TRUE(waitFor(
      [&] {
        s.Pump();
        return s.e.plugin->parameterDisplay(kGain) == gain;
      },
      5s))
      << s.e.plugin->parameterDisplay(kGain) << " after Revert, " << gain << " before the turn";
  s.e.plugin->closeEditor();
}

TEST(WrenfoldShellDialogs, ThePresetsMenuChecksTheFactoryPresetInUse) {
  ASSERT_TRUE(lmx::test::privateServer());
  SShell s;
  ASSERT_TRUE(s.Open("wrenfold presets"));
  const auto shown = mappedTopLevels(s.display.peer(), *s.e.host);
  // The bank in file order: "Classic Chorus", "Default", "Doubler", ...
  // A new instance plays the factory "Default".
  EXPECT_EQ(CheckedFactoryRows(s, shown, "presets-first"), std::vector<int>{1});
  // "Factory Presets" > "Doubler".
  STopLevel menu{}, factory{};
  ASSERT_TRUE(s.OpenMenu(1, kPresetsX, kPresetsY, menu)) << "no presets menu";
  ASSERT_TRUE(s.OpenSubMenu(menu, kBorder + kItem / 2, factory)) << "no factory presets";
  ASSERT_TRUE(s.Choose(factory, kBorder + 2 * kItem + kItem / 2, shown));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(CheckedFactoryRows(s, shown, "presets-chosen"), std::vector<int>{2});
  s.e.plugin->closeEditor();
}

} // namespace
