// A plug-in without an editor of its own in the slot of the build's
// wrenfold.so, in the test host under openbox on a private X server, the
// host window away from the screen's origin, as a user meets it: Debian's
// MaGigaverb (dpf-plugins-vst: eight parameters, no editor) is put into the
// slot through the state, as a saved song brings it back; a click on the
// name "wrenfold" opens the plug-in's menu, its "Plug-in Slot..." the
// slot's menu, whose "Show Editor" opens the slot's window. That window
// shows the generic editor skin that the default skin names beside itself
// ("Generic Editor/Generic Editor.xml" of the data folder), at the skin's
// size: the plug-in's name, a knob per parameter with its name above and
// its value below. The wheel on a knob turns the hosted parameter (read
// back from the state the host saves) and its read-out follows; the
// window's close button closes it. wrenfold's own zoom (150 % in its
// state) leaves the generic editor at its skin's size. The same module
// copied alone shows the same editor from the copy it carries built in.
// The slot's window shown and moved by the user is in the state the host
// saves, and a new instance given that state reopens it at that place.
// Screenshots: wrenfold-slot-generic-editor.png (the screen
// around both windows), wrenfold-slot-generic-editor-alone.png and
// wrenfold-slot-generic-editor-reopened.png.
#include "EditorTestHost.h"
#include "PrivateConfigFolder.h"
#include "SlotChunks.h"
#include "WrenfoldEditorFixture.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Module.h>
#include <platform/vst2/host/Plugin.h>

#include <gtest/gtest.h>

#include <algorithm>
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
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-generic-config");

constexpr const char* kGigaverb = "/usr/lib/vst/MaGigaverb-vst.so";
constexpr const char* kGigaverbName = "MaGigaverb";
constexpr int kParams = 8;

// Where the host window is put: well away from the screen's origin.
constexpr int kHostX = 200, kHostY = 150;
// The name "wrenfold" in the default skin's top bar; a menu's item height.
constexpr int kNameX = 97, kNameY = 25;
constexpr int kItem = 20, kSeparator = 7;

// The generic editor skin's layout (units are pixels at 100 %): a margin of
// 10, the name row of 20, 8 between rows, then per parameter a column 64
// wide (4 between) of its name (14 high), 2, the knob (40), 2, the value
// read-out (16).
constexpr int kMargin = 10, kColumn = 64, kColumnGap = 4;
constexpr int kNameRowTop = kMargin, kNamesTop = kMargin + 20 + 8;
constexpr int kKnobTop = kNamesTop + 14 + 2, kValueTop = kKnobTop + 40 + 2;
constexpr int kSkinWidth = 2 * kMargin + kParams * kColumn + (kParams - 1) * kColumnGap;
constexpr int kSkinHeight = kValueTop + 16 + kMargin;

int columnLeft(int param) {
  return kMargin + param * (kColumn + kColumnGap);
}

/// Pixels much darker than the skin's light background (#EEEBE4): text and
/// the knob's marks, in the rectangle of c.
int ink(const Capture& c, int left, int top, int width, int height) {
  int n = 0;
  for (int y = std::max(0, top); y < std::min(c.height, top + height); ++y)
    for (int x = std::max(0, left); x < std::min(c.width, left + width); ++x) {
      const std::uint32_t p = c.at(x, y);
      n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 150;
    }
  return n;
}

/// The pixels of a rectangle of c, for telling whether it changed.
std::vector<std::uint32_t> crop(const Capture& c, int left, int top, int width, int height) {
  std::vector<std::uint32_t> out;
  for (int y = top; y < std::min(c.height, top + height); ++y)
    for (int x = left; x < std::min(c.width, left + width); ++x)
      out.push_back(c.at(x, y) & 0xFFFFFFu);
  return out;
}

/// The hosted parameter index's value in a slot's stored form; -1 when it
/// holds none.
double hostedValue(const std::string& slot, int index) {
  const std::string key = " p" + std::to_string(index) + "=\"";
  const std::size_t at = slot.find(key, slot.find("<plugin"));
  return at == std::string::npos ? -1.0 : std::atof(slot.c_str() + at + key.size());
}

/// The same in the slot of a saved state.
double hostedValue(const std::vector<std::uint8_t>& chunk, int index) {
  return hostedValue(lmx::test::slotOf(lmx::test::chunkText(chunk)), index);
}

/// wrenfold.so's editor under openbox with a plug-in in its slot, and the
/// slot's window as the window manager manages it.
struct SSlotEditor {
  lmx::test::WrenfoldDisplay display{true};
  lmx::test::EditorInHost e;
  Display* peer = display.peer();
  ~SSlotEditor() {
    // The host's teardown order: the editor closed, then the module.
    if (e.plugin)
      e.plugin->closeEditor();
  }
  void pump() { e.host->pump(); }

  /// module loaded with element in its slot (given through the state, with
  /// its "skinZoom" entry replaced by zoom unless that is empty; or the
  /// whole state given, when not empty), its editor
  /// open in a host window that openbox manages, moved to (kHostX, kHostY),
  /// and painted.
  bool open(const char* module, const std::string& element, const std::string& zoom = "",
            const std::vector<std::uint8_t>& whole = {}) {
    if (!display.ready())
      return false;
    const auto giveState = [&] {
      std::vector<std::uint8_t> state = whole.empty() ? lmx::test::withSlot(e.plugin->getChunk(false), element) : whole;
      if (!zoom.empty()) {
        std::string text = lmx::test::chunkText(state);
        const std::string unzoomed = "skinZoom=\"1\"";
        const std::size_t at = text.find(unzoomed);
        if (at == std::string::npos) {
          ADD_FAILURE() << "no zoom in the state: " << text;
          return false;
        }
        text.replace(at, unzoomed.size(), zoom);
        state.assign(text.begin(), text.end());
        state.push_back(0);
      }
      if (e.plugin->setChunk(state, false))
        return true;
      ADD_FAILURE() << "the state with the slot was refused";
      return false;
    };
    if (!display.open(e, {.module = module, .title = "wrenfold with a slotted plug-in", .xtest = true}, kHostX, kHostY,
                      giveState))
      return false;
    Capture c;
    // The skin painted its amber read-outs, not the host's black.
    const bool painted = waitFor(
        [&] {
          pump();
          return e.host->capture(e.child, c) && c.width > 245 && (c.at(245, 49) & 0xFFFFFFu) != 0;
        },
        5s);
    if (!painted)
      ADD_FAILURE() << "wrenfold's editor did not paint";
    return painted;
  }

  /// The name's menu, "Plug-in Slot...", then "Show Editor".
  bool chooseShowEditor() {
    return lmx::test::chooseShowEditor(peer, *e.host, e.child, kNameX, kNameY, kItem, [&] { pump(); });
  }

  /// The managed window whose title names the plug-in; false when none
  /// shows within the limit.
  bool slotWindow(lmx::test::ManagedWindow& out, std::chrono::milliseconds limit = 5s) {
    return waitFor(
        [&] {
          pump();
          for (unsigned long w : lmx::test::managedClients())
            if (w != e.host->windowId() && lmx::test::describe(w, out) && out.viewable &&
                out.title.find(kGigaverbName) != std::string::npos)
              return true;
          return false;
        },
        limit);
  }

  /// The slot's window painted its skin: the generic editor's light
  /// background where the parameters' names are.
  bool paintedGeneric(unsigned long window, Capture& c) {
    return waitFor(
        [&] {
          pump();
          return e.host->capture(window, c) && c.width == kSkinWidth && c.height == kSkinHeight &&
                 ink(c, columnLeft(0), kNamesTop, kColumn, 14) > 10;
        },
        5s);
  }

  /// The screen around the host window and the slot's window.
  void shoot(const lmx::test::ManagedWindow& slot, const std::string& name) {
    Capture screen;
    lmx::test::ManagedWindow host;
    if (!e.host->capture(DefaultRootWindow(peer), screen) || !lmx::test::describe(e.host->windowId(), host))
      return;
    const int left = std::max(0, std::min(host.x, slot.x) - 10);
    const int top = std::max(0, std::min(host.y - host.frameTop, slot.y - slot.frameTop) - 10);
    const int right = std::min(screen.width, std::max(host.x + host.width, slot.x + slot.width) + 10);
    const int bottom = std::min(screen.height, std::max(host.y + host.height, slot.y + slot.height) + 10);
    Capture shot;
    shot.width = right - left;
    shot.height = bottom - top;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        shot.pixels.push_back(screen.at(x, y));
    fs::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/" + name));
  }
};

/// Stored slot paths are relative to the first VST2 folder; the peer stays
/// mapped so that the leak check can name it.
bool prepareGigaverb() {
  if (!fs::exists(kGigaverb))
    return false;
  setenv("VST_PATH", "/usr/lib/vst", 1);
  std::string error;
  EXPECT_TRUE(platform::vst2::host::Module::keepMapped(kGigaverb, error)) << error;
  return true;
}

#define REQUIRE_GIGAVERB()                                                                                             \
  do {                                                                                                                 \
    if (!prepareGigaverb()) {                                                                                          \
      const char* ci = std::getenv("CI");                                                                              \
      if (ci != nullptr && std::string(ci) == "true")                                                                  \
        FAIL() << kGigaverb << " is not installed";                                                                    \
      GTEST_SKIP() << kGigaverb << " is not installed (Debian's dpf-plugins-vst)";                                     \
    }                                                                                                                  \
  } while (0)

TEST(WrenfoldSlotGenericEditor, ShowEditorOpensTheGenericSkinOverThePluginsParameters) {
  REQUIRE_GIGAVERB();
  ASSERT_TRUE(lmx::test::privateServer());
  SSlotEditor s;
  const std::string element = lmx::test::slotElement(kGigaverb);
  ASSERT_FALSE(element.empty());
  ASSERT_TRUE(s.open(WRENFOLD_MODULE, element));
  lmx::test::ManagedWindow slot;
  ASSERT_FALSE(s.slotWindow(slot, 300ms)) << "the slot's window showed before it was asked for";
  ASSERT_TRUE(s.chooseShowEditor());
  ASSERT_TRUE(s.slotWindow(slot)) << "no window titled for " << kGigaverbName;

  // The skin's size: eight columns and one row of them.
  EXPECT_EQ(slot.width, kSkinWidth);
  EXPECT_EQ(slot.height, kSkinHeight);
  Capture c;
  ASSERT_TRUE(s.paintedGeneric(slot.window, c)) << "the slot's window did not show the generic editor";
  // The plug-in's name; each parameter's name, knob and value read-out.
  EXPECT_GT(ink(c, kMargin, kNameRowTop, kSkinWidth - 2 * kMargin, 20), 40) << "no plug-in name";
  for (int i = 0; i < kParams; ++i) {
    EXPECT_GT(ink(c, columnLeft(i), kNamesTop, kColumn, 14), 10) << "no name for parameter " << i;
    EXPECT_GT(ink(c, columnLeft(i) + 12, kKnobTop, 40, 40), 10) << "no knob for parameter " << i;
    EXPECT_GT(ink(c, columnLeft(i), kValueTop, kColumn, 16), 10) << "no value for parameter " << i;
  }
  s.shoot(slot, "wrenfold-slot-generic-editor.png");

  // The wheel over a knob turns its hosted parameter: the state the host
  // saves holds the new value, and the read-out shows it.
  constexpr int kTurned = 4;
  const double before = hostedValue(s.e.plugin->getChunk(false), kTurned);
  ASSERT_GE(before, 0.0);
  ASSERT_LT(before, 0.9);
  const auto readout = crop(c, columnLeft(kTurned), kValueTop, kColumn, 16);
  ASSERT_TRUE(s.e.host->moveTo(slot.window, columnLeft(kTurned) + kColumn / 2, kKnobTop + 20));
  std::this_thread::sleep_for(100ms);
  s.e.host->wheel(3);
  double after = before;
  EXPECT_TRUE(waitFor(
      [&] {
        s.pump();
        after = hostedValue(s.e.plugin->getChunk(false), kTurned);
        return after > before + 1e-4;
      },
      5s))
      << "the hosted parameter stayed at " << after;
  // The three notches may arrive one by one: the value settles.
  double settled = -1.0;
  EXPECT_TRUE(waitFor(
      [&] {
        s.pump();
        std::this_thread::sleep_for(200ms);
        settled = after;
        after = hostedValue(s.e.plugin->getChunk(false), kTurned);
        return after == settled;
      },
      5s));
  EXPECT_LE(after, 1.0);
  EXPECT_TRUE(waitFor(
      [&] {
        s.pump();
        return s.e.host->capture(slot.window, c) && crop(c, columnLeft(kTurned), kValueTop, kColumn, 16) != readout;
      },
      5s))
      << "the read-out did not follow the knob";
  // The other parameters kept their values.
  EXPECT_EQ(hostedValue(s.e.plugin->getChunk(false), kTurned + 1), hostedValue(element, kTurned + 1));

  // The window manager's close button closes the slot's window; the slot
  // keeps the plug-in, and the state keeps the value.
  ASSERT_TRUE(lmx::test::sendDelete(slot.window));
  EXPECT_TRUE(waitFor(
      [&] {
        s.pump();
        lmx::test::ManagedWindow gone;
        return !lmx::test::describe(slot.window, gone) || !gone.viewable;
      },
      5s))
      << "the slot's window stayed";
  lmx::test::ManagedWindow again;
  EXPECT_FALSE(s.slotWindow(again, 300ms));
  EXPECT_NEAR(hostedValue(s.e.plugin->getChunk(false), kTurned), after, 1e-6);
}

// The slot's window as a song keeps it: shown and moved by the user, the
// state the host saves holds both, and a new instance given that state
// shows the window again at the place it was moved to once its editor
// opens, without a click.
TEST(WrenfoldSlotGenericEditor, AStateSavedWithTheSlotsWindowOpenReopensItWhereItWas) {
  REQUIRE_GIGAVERB();
  ASSERT_TRUE(lmx::test::privateServer());
  const std::string element = lmx::test::slotElement(kGigaverb);
  ASSERT_FALSE(element.empty());
  // Away from where the window manager would put it and from the host's window.
  constexpr int kMovedX = 700, kMovedY = 600;
  std::vector<std::uint8_t> saved;
  lmx::test::ManagedWindow moved;
  {
    SSlotEditor s;
    ASSERT_TRUE(s.open(WRENFOLD_MODULE, element));
    ASSERT_TRUE(s.chooseShowEditor());
    lmx::test::ManagedWindow slot;
    ASSERT_TRUE(s.slotWindow(slot)) << "no window titled for " << kGigaverbName;
    XMoveWindow(s.peer, slot.window, kMovedX, kMovedY);
    XSync(s.peer, False);
    // Where the window manager put it (its frame's corner at the place).
    ASSERT_TRUE(waitFor(
        [&] {
          s.pump();
          return lmx::test::describe(slot.window, moved) && std::abs(moved.x - kMovedX) <= 8 &&
                 std::abs(moved.y - moved.frameTop - kMovedY) <= 8;
        },
        5s))
        << "the window manager did not move the slot's window";
    // The move reaches the state the host saves.
    ASSERT_TRUE(waitFor(
        [&] {
          s.pump();
          saved = s.e.plugin->getChunk(false);
          const std::string text = lmx::test::chunkText(saved);
          // Shown, and the place the window manager gave the moved window.
          return text.find("value=\"1\" name=\"slot_show_editor\"") != std::string::npos &&
                 text.find("value=\"" + std::to_string(kMovedX) + "\" name=\"slot_editor_x\"") != std::string::npos &&
                 text.find("value=\"" + std::to_string(kMovedY) + "\" name=\"slot_editor_y\"") != std::string::npos;
        },
        5s))
        << "the moved window is not in the state: " << lmx::test::chunkText(saved);
  }
  // A new instance given that state, as a saved song reopens.
  SSlotEditor s;
  ASSERT_TRUE(s.open(WRENFOLD_MODULE, "", "", saved));
  lmx::test::ManagedWindow slot;
  ASSERT_TRUE(s.slotWindow(slot)) << "the slot's window did not reopen";
  EXPECT_EQ(slot.x, moved.x) << "not where it was moved to";
  EXPECT_EQ(slot.y, moved.y) << "not where it was moved to";
  Capture c;
  EXPECT_TRUE(s.paintedGeneric(slot.window, c)) << "the reopened window does not show the generic editor";
  s.shoot(slot, "wrenfold-slot-generic-editor-reopened.png");
}

// A right click beside the generic editor's knobs opens the editor's menu
// as a hosted plug-in's editor has it: nothing it cannot do (no settings
// and no preset skin of its own), and its About is wrenfold's, whose slot
// hosts it. Screenshot: wrenfold-slot-generic-editor-menu.png.
TEST(WrenfoldSlotGenericEditor, ItsMenuHoldsWhatItDoesAndItsAboutNamesWrenfold) {
  REQUIRE_GIGAVERB();
  ASSERT_TRUE(lmx::test::privateServer());
  const std::string element = lmx::test::slotElement(kGigaverb);
  ASSERT_FALSE(element.empty());
  SSlotEditor s;
  ASSERT_TRUE(s.open(WRENFOLD_MODULE, element));
  ASSERT_TRUE(s.chooseShowEditor());
  lmx::test::ManagedWindow slot;
  ASSERT_TRUE(s.slotWindow(slot)) << "no window titled for " << kGigaverbName;
  Capture c;
  ASSERT_TRUE(s.paintedGeneric(slot.window, c));
  const auto shown = mappedTopLevels(s.peer, *s.e.host);
  // Right of the name row, where no widget is.
  ASSERT_TRUE(s.e.host->moveTo(slot.window, kSkinWidth - 30, kNameRowTop + 10));
  std::this_thread::sleep_for(100ms);
  s.e.host->click(3);
  std::vector<STopLevel> levels;
  ASSERT_TRUE(lmx::test::waitForNewTopLevels(
      s.peer, *s.e.host, [&] { s.pump(); }, shown, 1, levels, 5s))
      << "no menu";
  // The separator after the (absent) undo and redo, "Check for Updates"
  // (wrenfold's site), a separator, "About": no preset skin, no settings.
  const STopLevel menu = levels[0];
  const int frame = menu.height - 2 * kItem - 2 * kSeparator;
  EXPECT_GE(frame, 0) << menu.height;
  EXPECT_LE(frame, 8) << "not the menu of two items: " << menu.height << " pixels high";
  s.shoot(slot, "wrenfold-slot-generic-editor-menu.png");
  s.e.host->moveTo(menu.id, 20, menu.height - frame / 2 - kItem / 2);
  // The menu takes the release once it has seen the pointer arrive.
  std::this_thread::sleep_for(300ms);
  s.e.host->click(1);
  lmx::test::ManagedWindow about;
  EXPECT_TRUE(waitFor(
      [&] {
        s.pump();
        for (unsigned long w : lmx::test::managedClients())
          if (lmx::test::describe(w, about) && about.viewable && about.title.rfind("About ", 0) == 0)
            return true;
        return false;
      },
      5s))
      << "no about box";
  // wrenfold's own about box, titled with its product's name (the name
  // its registrations give it), not the hosted plug-in's.
  EXPECT_EQ(about.title, "About Fennick's Viriro 4 (Stereo)");
  EXPECT_EQ(about.title.find(kGigaverbName), std::string::npos) << about.title;
  if (about.window != 0)
    lmx::test::sendDelete(about.window);
}

// The generic editor has a zoom of its own, 100 %, which nothing changes
// and nothing saves: wrenfold's editor zoomed to 150 % by its state leaves
// the slot's window at the generic skin's own size.
TEST(WrenfoldSlotGenericEditor, WrenfoldsZoomLeavesTheGenericEditorAtItsOwnSize) {
  REQUIRE_GIGAVERB();
  ASSERT_TRUE(lmx::test::privateServer());
  const std::string element = lmx::test::slotElement(kGigaverb);
  ASSERT_FALSE(element.empty());
  SSlotEditor s;
  ASSERT_TRUE(s.open(WRENFOLD_MODULE, element, "skinZoom=\"1.5\""));
  ERect rect{};
  ASSERT_TRUE(s.e.plugin->editorRect(rect));
  EXPECT_EQ(rect.right - rect.left, 960) << "wrenfold's editor is not at 150 %";
  ASSERT_TRUE(s.chooseShowEditor());
  lmx::test::ManagedWindow slot;
  ASSERT_TRUE(s.slotWindow(slot)) << "no window titled for " << kGigaverbName;
  EXPECT_EQ(slot.width, kSkinWidth);
  EXPECT_EQ(slot.height, kSkinHeight);
  Capture c;
  EXPECT_TRUE(s.paintedGeneric(slot.window, c));
  // What the state keeps is wrenfold's own zoom alone.
  const std::string state = lmx::test::chunkText(s.e.plugin->getChunk(false));
  EXPECT_NE(state.find("skinZoom=\"1.5\""), std::string::npos);
}

// The module alone in a folder, without its data folder: the default skin
// it writes out from its built-in copy names the generic editor skin
// beside itself all the same, which the module wrote out with it.
TEST(WrenfoldSlotGenericEditor, AModuleCopiedAloneShowsTheGenericSkinFromItsBuiltInCopy) {
  REQUIRE_GIGAVERB();
  ASSERT_TRUE(lmx::test::privateServer());
  const fs::path folder(WRENFOLD_ALONE_FOLDER);
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A copy, not a link: the loader would take a link to the module already
  // loaded (the same file) for that module, with the data folder it found.
  fs::copy_file(WRENFOLD_MODULE, folder / "wrenfold.so");
  ASSERT_FALSE(fs::exists(folder / "wrenfold data"));
  const std::string element = lmx::test::slotElement(kGigaverb);
  ASSERT_FALSE(element.empty());
  {
    SSlotEditor s;
    ASSERT_TRUE(s.open((folder / "wrenfold.so").c_str(), element));
    ASSERT_TRUE(s.chooseShowEditor());
    lmx::test::ManagedWindow slot;
    ASSERT_TRUE(s.slotWindow(slot)) << "no window titled for " << kGigaverbName;
    EXPECT_EQ(slot.width, kSkinWidth);
    EXPECT_EQ(slot.height, kSkinHeight);
    Capture c;
    EXPECT_TRUE(s.paintedGeneric(slot.window, c)) << "the slot's window did not show the generic editor";
    for (int i = 0; i < kParams; ++i)
      EXPECT_GT(ink(c, columnLeft(i), kNamesTop, kColumn, 14), 10) << "no name for parameter " << i;
    s.shoot(slot, "wrenfold-slot-generic-editor-alone.png");
    ASSERT_TRUE(lmx::test::sendDelete(slot.window));
    EXPECT_TRUE(waitFor(
        [&] {
          s.pump();
          lmx::test::ManagedWindow gone;
          return !lmx::test::describe(slot.window, gone) || !gone.viewable;
        },
        5s));
  }
  fs::remove_all(folder);
}

} // namespace
