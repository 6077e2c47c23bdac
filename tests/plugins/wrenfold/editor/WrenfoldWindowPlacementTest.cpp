// The windows wrenfold's editor opens, on a 1 366 × 768 screen under
// openbox, the host window away from the screen's origin: the slot's
// plug-in window (Debian's MaGigaverb, no editor of its own, in the slot)
// restored by a song at a place below the screen's edge, and Debian's
// Dragonfly Room reverb's tall editor opened for the first time over an
// editor at the screen's bottom, lie on the work area with their frames;
// the error box of a skin a reopened song names (one that does not parse) stands
// over its editor near the screen's bottom-right corner, on the work area,
// at the first opening, when the song is opened again and when the editor
// opened in a withdrawn host window (the box waits for it to be shown); so
// does the about box.
// Screenshots: wrenfold-slot-window-restored.png, wrenfold-slot-window-first.png,
// wrenfold-skin-box-1.png, -2.png, -withdrawn.png, wrenfold-about-placed.png.
#include "EditorInHost.h"
#include "EditorTestHost.h"
#include "ManagedEditor.h"
#include "PrivateConfigFolder.h"
#include "SlotChunks.h"
#include "TempFolder.h"
#include "WindowManager.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Module.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib's macros would clash with the names above.
#include "EditorTopLevels.h"

namespace {

namespace fs = std::filesystem;
using lmx::test::ManagedWindow;
using lmx::test::mappedTopLevels;
using lmx::test::newTopLevels;
using lmx::test::STopLevel;
using lmx::test::waitFor;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using namespace std::chrono_literals;

[[maybe_unused]] const std::string& kConfigFolder = lmx::test::usePrivateConfigFolder("wrenfold-placement-config");

constexpr int kScreenWidth = 1366, kScreenHeight = 768;
constexpr const char* kGigaverb = "/usr/lib/vst/MaGigaverb-vst.so";
constexpr const char* kGigaverbName = "MaGigaverb";
// The name "wrenfold" in the default skin's top bar; a menu's item height.
constexpr int kNameX = 97, kNameY = 25;
constexpr int kItem = 20;

bool startServer() {
  return lmx::test::privateServer(kScreenWidth, kScreenHeight) != nullptr;
}

/// The frame of a managed window lies on the screen (openbox's work area
/// is the whole screen without panels).
void ExpectOnScreen(const ManagedWindow& w, const char* what) {
  EXPECT_GE(w.x, 0) << what;
  EXPECT_GE(w.y - w.frameTop, 0) << what;
  EXPECT_LE(w.x + w.width, kScreenWidth) << what << " reaches beyond the right edge";
  EXPECT_LE(w.y + w.height, kScreenHeight)
      << what << ": " << w.y + w.height - kScreenHeight << " px below the bottom edge";
}

void Shoot(Display* peer, EditorHostWindow& host, const std::string& name) {
  Capture screen;
  if (!host.capture(DefaultRootWindow(peer), screen))
    return;
  fs::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/" + name));
}

/// wrenfold.so's editor under openbox, given a state first, its host
/// window moved to (x, y).
struct SEditor {
  lmx::test::WindowManager wm;
  lmx::test::EditorInHost e;
  Display* peer = XOpenDisplay(nullptr);
  ~SEditor() {
    if (e.plugin)
      e.plugin->closeEditor();
    if (peer != nullptr)
      XCloseDisplay(peer);
  }
  void pump() { e.host->pump(); }

  bool open(int x, int y, const std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)>& edit) {
    if (!wm.running() || peer == nullptr) {
      ADD_FAILURE() << "openbox did not start on the private server";
      return false;
    }
    const auto giveState = [&] {
      // Before the editor opens, so that what comes at once (a box) finds
      // the editor at its place.
      if (x >= 0) {
        XMoveWindow(peer, e.host->windowId(), x, y);
        XSync(peer, False);
      }
      const std::vector<std::uint8_t> state = edit(e.plugin->getChunk(false));
      if (!state.empty() && e.plugin->setChunk(state, false))
        return true;
      ADD_FAILURE() << "the state was refused";
      return false;
    };
    if (!lmx::test::openManaged(e, {.module = WRENFOLD_MODULE, .title = "wrenfold placed", .xtest = true}, giveState))
      return false;
    if (x < 0)
      return true;
    // Again: a window manager may place a window it had not managed yet.
    XMoveWindow(peer, e.host->windowId(), x, y);
    XSync(peer, False);
    return waitFor(
        [&] {
          pump();
          ManagedWindow w;
          return lmx::test::describe(e.host->windowId(), w) && std::abs(w.x - x) <= 8 &&
                 std::abs(w.y - w.frameTop - y) <= 8;
        },
        5s);
  }

  /// The name's menu, "Plug-in Slot...", then "Show Editor".
  bool chooseShowEditor() {
    return lmx::test::chooseShowEditor(peer, *e.host, e.child, kNameX, kNameY, kItem, [&] { pump(); });
  }

  /// The first viewable managed window not in before (nor the host's),
  /// once it settled (two reads 200 ms apart agree on its place).
  bool newWindow(const std::vector<unsigned long>& before, ManagedWindow& out) {
    ManagedWindow last;
    return waitFor(
        [&] {
          pump();
          std::this_thread::sleep_for(200ms);
          for (unsigned long w : lmx::test::managedClients()) {
            ManagedWindow d;
            if (w != e.host->windowId() && std::find(before.begin(), before.end(), w) == before.end() &&
                lmx::test::describe(w, d) && d.viewable) {
              const bool same = d.window == last.window && d.x == last.x && d.y == last.y && d.width == last.width;
              last = d;
              out = d;
              return same;
            }
          }
          return false;
        },
        10s);
  }

  /// Closes window as the title bar's close button does and waits for it
  /// to go.
  bool close(unsigned long window) {
    if (!lmx::test::sendDelete(window))
      return false;
    return waitFor(
        [&] {
          pump();
          const auto now = lmx::test::managedClients();
          return std::find(now.begin(), now.end(), window) == now.end();
        },
        5s);
  }

  /// The viewable managed window whose title holds text, once it settled
  /// (two reads 200 ms apart agree on its place).
  bool window(const std::string& text, ManagedWindow& out) {
    ManagedWindow last;
    return waitFor(
        [&] {
          pump();
          std::this_thread::sleep_for(200ms);
          for (unsigned long w : lmx::test::managedClients()) {
            ManagedWindow d;
            if (w != e.host->windowId() && lmx::test::describe(w, d) && d.viewable &&
                d.title.find(text) != std::string::npos) {
              const bool same = d.window == last.window && d.x == last.x && d.y == last.y && d.width == last.width;
              last = d;
              out = d;
              return same;
            }
          }
          return false;
        },
        8s);
  }
};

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

/// text with the stored value of the skin's persistent parameter name set.
bool setStored(std::string& text, const std::string& name, const std::string& value) {
  const std::string tail = "\" name=\"" + name + "\"";
  const std::size_t at = text.find(tail);
  if (at == std::string::npos)
    return false;
  const std::size_t start = text.rfind("value=\"", at);
  if (start == std::string::npos)
    return false;
  text.replace(start, at - start, "value=\"" + value);
  return true;
}

// A song saved on a taller screen brings the slot's window back at (0, 632):
// on this screen it comes back on the work area, its frame whole.
TEST(WrenfoldWindowPlacement, TheSlotsWindowRestoredBelowTheScreensEdgeComesBackOnTheWorkArea) {
  REQUIRE_GIGAVERB();
  ASSERT_TRUE(startServer());
  const std::string element = lmx::test::slotElement(kGigaverb);
  ASSERT_FALSE(element.empty());
  SEditor s;
  bool stored = true;
  ASSERT_TRUE(s.open(300, 120, [&](const std::vector<std::uint8_t>& state) {
    std::string text = lmx::test::chunkText(lmx::test::withSlot(state, element));
    stored = setStored(text, "slot_show_editor", "1") && setStored(text, "slot_editor_x", "0") &&
             setStored(text, "slot_editor_y", "632");
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
  }));
  ASSERT_TRUE(stored) << "the state holds no slot window's place";
  ManagedWindow slot;
  ASSERT_TRUE(s.window(kGigaverbName, slot)) << "the slot's window did not reopen";
  ExpectOnScreen(slot, "the restored slot window");
  EXPECT_LE(slot.x, 8) << "not at the left edge it was saved at";
  Shoot(s.peer, *s.e.host, "wrenfold-slot-window-restored.png");
}

// The editor at the bottom of the screen and a plug-in whose own editor is
// tall (Debian's Dragonfly Room reverb): the slot's window, opened for the
// first time, is centred over the editor as far as the work area lets it.
TEST(WrenfoldWindowPlacement, AFirstSlotWindowOverAnEditorAtTheBottomStaysOnTheWorkArea) {
  constexpr const char* kRoom = "/usr/lib/lxvst/DragonflyRoomReverb-vst.so";
  if (!fs::exists(kRoom)) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && std::string(ci) == "true")
      FAIL() << kRoom << " is not installed";
    GTEST_SKIP() << kRoom << " is not installed (Debian's dragonfly-reverb-vst)";
  }
  // Stored slot paths are relative to the first VST2 folder.
  setenv("VST_PATH", "/usr/lib/lxvst", 1);
  // The reverb and the GL libraries its editor loads stay mapped, so that
  // the leak check can name what they leave.
  std::string error;
  for (const char* library : {kRoom, "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
    if (fs::exists(library) || library[0] != '/')
      platform::vst2::host::Module::keepMapped(library, error);
  ASSERT_TRUE(startServer());
  const std::string element = lmx::test::slotElement(kRoom);
  ASSERT_FALSE(element.empty());
  SEditor s;
  // Its frame on the screen's bottom edge (the default skin is 342 high).
  ASSERT_TRUE(s.open(300, kScreenHeight - 342 - 24,
                     [&](const std::vector<std::uint8_t>& state) { return lmx::test::withSlot(state, element); }));
  ManagedWindow host;
  ASSERT_TRUE(lmx::test::describe(s.e.host->windowId(), host));
  ASSERT_GT(host.y, kScreenHeight / 3) << "the editor is not near the bottom";
  const bool chosen = s.chooseShowEditor();
  if (!chosen)
    Shoot(s.peer, *s.e.host, "wrenfold-slot-window-first-failed.png");
  ASSERT_TRUE(chosen) << "the slot's menu did not open or close";
  ManagedWindow slot;
  ASSERT_TRUE(s.window("Dragonfly", slot)) << "no window titled for the reverb";
  ASSERT_GT(slot.height, kScreenHeight - (host.y + host.height / 2)) << "too small to reach below the edge";
  ExpectOnScreen(slot, "the first slot window");
  // Centred across the editor still.
  EXPECT_NEAR(slot.x + slot.width / 2, host.x + host.width / 2, 12);
  Shoot(s.peer, *s.e.host, "wrenfold-slot-window-first.png");
}

/// A box of width × height centred over the editor's window, moved onto
/// the screen as far as needed: where the box's frame should stand.
void ExpectOverEditor(const ManagedWindow& box, const ManagedWindow& editor) {
  const auto clamp = [](int v, int low, int high) { return std::max(low, std::min(v, high)); };
  const int x = clamp(editor.x + (editor.width - box.width) / 2, 0, kScreenWidth - box.width);
  const int y = clamp(editor.y + (editor.height - box.height) / 2, box.frameTop, kScreenHeight - box.height);
  EXPECT_NEAR(box.x, x, 12) << "the box's left edge, the editor at (" << editor.x << ", " << editor.y << ")";
  EXPECT_NEAR(box.y, y, 12) << "the box's top edge, the editor at (" << editor.x << ", " << editor.y << ")";
  // On the part of the editor the screen shows.
  EXPECT_LT(box.x, std::min(editor.x + editor.width, kScreenWidth));
  EXPECT_GT(box.x + box.width, editor.x);
  EXPECT_LT(box.y, std::min(editor.y + editor.height, kScreenHeight));
  EXPECT_GT(box.y + box.height, editor.y);
}

// A song reopened (its chunk given to a fresh instance) names a skin that
// does not parse, the host's window near the screen's bottom-right corner,
// where a box centred over the editor would cross the right and bottom
// edges: the error box stands over the editor with its frame on the work
// area, and so it does when the host opens the song again in the same
// instance and the editor once more.
TEST(WrenfoldWindowPlacement, TheErrorBoxOfASongsSkinStandsOverItsEditorOnTheWorkArea) {
  ASSERT_TRUE(startServer());
  lmx::test::TempFolder folder("skin-box");
  const std::string file = folder.file("broken.xml");
  std::ofstream(file) << R"(<SKIN><ROW><IMAGE image="none.png"></ROW></SKIN>)";
  SEditor s;
  std::vector<unsigned long> before = lmx::test::managedClients();
  std::vector<std::uint8_t> song;
  ASSERT_TRUE(s.open(956, 644, [&](const std::vector<std::uint8_t>& state) {
    song = lmx::test::namingSkin(state, file);
    return song;
  }));
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening == 0 ? "the first opening" : "the song opened again");
    ManagedWindow editor, box;
    ASSERT_TRUE(lmx::test::describe(s.e.host->windowId(), editor));
    ASSERT_TRUE(s.newWindow(before, box)) << "no error box";
    std::printf("opening %d: editor at (%d, %d) %d x %d, box \"%s\" at (%d, %d) %d x %d\n", opening + 1, editor.x,
                editor.y, editor.width, editor.height, box.title.c_str(), box.x, box.y, box.width, box.height);
    ExpectOnScreen(box, "the error box");
    ExpectOverEditor(box, editor);
    Shoot(s.peer, *s.e.host, "wrenfold-skin-box-" + std::to_string(opening + 1) + ".png");
    // The box, then the file dialog to choose another skin, answered as
    // the close button does.
    before.push_back(box.window);
    ASSERT_TRUE(s.close(box.window));
    ManagedWindow next;
    while (s.newWindow(before, next)) {
      ExpectOnScreen(next, next.title.c_str());
      before.push_back(next.window);
      ASSERT_TRUE(s.close(next.window));
    }
    if (opening == 1)
      break;
    // The host closes the editor, gives the instance the song again and
    // opens the editor once more.
    s.e.plugin->closeEditor();
    ASSERT_TRUE(s.e.plugin->setChunk(song, false));
    ASSERT_TRUE(s.e.openEditor());
  }
}

// The same song given while the host's window is withdrawn (a host that
// maps its window only after effEditOpen, or unmaps it to move it): the box
// waits for the editor on the screen and then stands over it, on the work
// area, once the host maps its window at (956, 644).
TEST(WrenfoldWindowPlacement, TheErrorBoxOfAnEditorOpenedInAWithdrawnWindowStandsOverItOnceShown) {
  ASSERT_TRUE(startServer());
  lmx::test::TempFolder folder("skin-box-late");
  const std::string file = folder.file("broken.xml");
  std::ofstream(file) << R"(<SKIN><ROW><IMAGE image="none.png"></ROW></SKIN>)";
  SEditor s;
  ASSERT_TRUE(s.wm.running());
  const std::vector<unsigned long> before = lmx::test::managedClients();
  ASSERT_TRUE(s.e.makeHost({.module = WRENFOLD_MODULE, .title = "wrenfold withdrawn", .xtest = true}));
  const unsigned long hostWindow = s.e.host->windowId();
  const auto managed = [&] {
    const auto now = lmx::test::managedClients();
    return std::find(now.begin(), now.end(), hostWindow) != now.end();
  };
  ASSERT_TRUE(waitFor(
      [&] {
        s.pump();
        return managed();
      },
      10s));
  XUnmapWindow(s.peer, hostWindow);
  XSync(s.peer, False);
  ASSERT_TRUE(waitFor(
      [&] {
        s.pump();
        return !managed();
      },
      5s))
      << "the window manager kept the withdrawn window";
  ASSERT_TRUE(s.e.plugin->setChunk(lmx::test::namingSkin(s.e.plugin->getChunk(false), file), false));
  ASSERT_TRUE(s.e.openEditor());
  for (int i = 0; i < 10; ++i) {
    s.pump();
    std::this_thread::sleep_for(50ms);
  }
  XMoveWindow(s.peer, hostWindow, 956, 644);
  XMapWindow(s.peer, hostWindow);
  XSync(s.peer, False);
  ManagedWindow editor;
  ASSERT_TRUE(waitFor(
      [&] {
        s.pump();
        XMoveWindow(s.peer, hostWindow, 956, 644);
        XSync(s.peer, False);
        return managed() && lmx::test::describe(hostWindow, editor) && editor.viewable &&
               std::abs(editor.x - 956) <= 8 && std::abs(editor.y - editor.frameTop - 644) <= 8;
      },
      10s))
      << "the host window did not come back at its place";
  ManagedWindow box;
  ASSERT_TRUE(s.newWindow(before, box)) << "no error box";
  ASSERT_TRUE(lmx::test::describe(hostWindow, editor));
  std::printf("withdrawn: editor at (%d, %d) %d x %d, box \"%s\" at (%d, %d) %d x %d\n", editor.x, editor.y,
              editor.width, editor.height, box.title.c_str(), box.x, box.y, box.width, box.height);
  ExpectOnScreen(box, "the error box");
  ExpectOverEditor(box, editor);
  Shoot(s.peer, *s.e.host, "wrenfold-skin-box-withdrawn.png");
  EXPECT_TRUE(s.close(box.window));
}

// The about box (the name's menu's last entry, "About wrenfold...") over the
// editor near the screen's bottom-right corner: centred over it as far as
// the work area lets it, its frame on the area.
TEST(WrenfoldWindowPlacement, TheAboutBoxOverAnEditorAtTheBottomRightStaysOnTheWorkArea) {
  ASSERT_TRUE(startServer());
  SEditor s;
  const std::vector<unsigned long> before = lmx::test::managedClients();
  ASSERT_TRUE(s.open(956, 644, [](const std::vector<std::uint8_t>& state) { return state; }));
  const auto shown = mappedTopLevels(s.peer, *s.e.host);
  ASSERT_TRUE(s.e.host->moveTo(s.e.child, kNameX, kNameY));
  std::this_thread::sleep_for(100ms);
  s.e.host->click(1);
  std::vector<STopLevel> levels;
  ASSERT_TRUE(waitFor(
      [&] {
        s.pump();
        levels = newTopLevels(s.peer, *s.e.host, shown);
        return levels.size() == 1;
      },
      5s))
      << "no menu";
  ASSERT_TRUE(s.e.host->moveTo(levels.front().id, 20, levels.front().height - 1 - kItem / 2));
  std::this_thread::sleep_for(300ms);
  s.e.host->click(1);
  ManagedWindow editor, about;
  ASSERT_TRUE(lmx::test::describe(s.e.host->windowId(), editor));
  ASSERT_TRUE(s.newWindow(before, about)) << "no about box";
  std::printf("editor at (%d, %d) %d x %d, \"%s\" at (%d, %d) %d x %d\n", editor.x, editor.y, editor.width,
              editor.height, about.title.c_str(), about.x, about.y, about.width, about.height);
  ExpectOnScreen(about, "the about box");
  ExpectOverEditor(about, editor);
  Shoot(s.peer, *s.e.host, "wrenfold-about-placed.png");
  EXPECT_TRUE(s.close(about.window));
}

} // namespace
