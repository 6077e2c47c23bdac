// Under a real window manager (openbox on the private X server) the
// standard windows Dunmerrow's editor opens (Information and Settings, the
// Preset Manager, the Reverb Mode Editor) are managed top-level dialogs:
// each opened by an XTest click on its trigger is transient for the host's
// top-level window, typed _NET_WM_WINDOW_TYPE_DIALOG and titled, follows a
// drag of the window manager's title bar, and closes on WM_DELETE_WINDOW
// as on its own Close button.
#include "EditorTestHost.h"
#include "ManagedEditor.h"
#include "WindowManager.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>
#include <platform/vst2/host/RecordingHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <sys/stat.h>
#include <thread>

// Last: its macros (None, Status, ...) would reach the headers above.
#include <X11/Xlib.h>

namespace {

using lmx::test::ManagedWindow;
using lmx::test::privateServer;
using lmx::test::waitFor;
using platform::vst2::host::RecordingHost;
using platform::vst2::host::WindowGeometry;
using namespace std::chrono_literals;

// The private server's 1280 × 1024 screen gives the UI scale 0.95.
constexpr double kScale = 0.95;

int px(double units) {
  return int(std::lround(units * kScale));
}

unsigned long screenRoot() {
  Display* d = XOpenDisplay(nullptr);
  if (!d)
    return 0;
  const unsigned long root = DefaultRootWindow(d);
  XCloseDisplay(d);
  return root;
}

struct Trigger {
  const char* title; ///< the window's own title
  const char* shot;  ///< the screenshot's name
  double x, y;       ///< the trigger in the main window, design units
};

// The title bar's Settings (48 × 22 at x 242) and Presets (48 × 22 at x
// 290) buttons, and the mode selector's glyph.
const Trigger kTriggers[] = {
    {"Information and Settings", "settings", 242 + 24, 11},
    {"Preset Manager", "presets", 290 + 24, 11},
    {"Reverb Mode Editor", "mode-editor", 3 + 70 - 3 - 7, 22 + 3 + 14 + 14 + 9},
};

TEST(ManagedWindows, DunmerrowsStandardWindowsAreDialogsTheWindowManagerMovesAndCloses) {
  ASSERT_TRUE(privateServer());
  lmx::test::WindowManager wm;
  ASSERT_TRUE(wm.running()) << "openbox did not start on the private server";
  lmx::test::EditorInHost e;
  ASSERT_TRUE(
      lmx::test::openManaged(e, {.module = DUNMERROW_MODULE, .title = "Dunmerrow under openbox", .xtest = true}));
  auto& [recorder, p, host, child] = e;
  const unsigned long root = screenRoot();

  for (const Trigger& t : kTriggers) {
    SCOPED_TRACE(t.title);
    const auto before = lmx::test::managedClients();
    ASSERT_TRUE(host->moveTo(child, px(t.x), px(t.y)));
    host->click(1);
    ManagedWindow dialog;
    ASSERT_TRUE(waitFor(
        [&] {
          host->pump();
          for (unsigned long w : lmx::test::managedClients())
            // The title and the manager's frame can follow the map by a
            // round trip of the window manager.
            if (std::find(before.begin(), before.end(), w) == before.end() && lmx::test::describe(w, dialog) &&
                dialog.viewable && !dialog.title.empty() && dialog.frameTop > 0)
              return true;
          return false;
        },
        5s))
        << "no managed window after the click";
    EXPECT_EQ(dialog.transientFor, host->windowId());
    EXPECT_EQ(dialog.type, "_NET_WM_WINDOW_TYPE_DIALOG");
    EXPECT_EQ(dialog.title, t.title);
    EXPECT_GT(dialog.frameTop, 0) << "no title bar from the window manager";

    // Kept for review.
    std::this_thread::sleep_for(300ms);
    platform::vst2::host::Capture shot;
    if (host->capture(dialog.window, shot)) {
      mkdir(LMX_SCREENSHOT_DIR, 0755);
      EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) +
                                                                             "/dunmerrow-managed-" + t.shot + ".png"));
    }

    // A drag on the window manager's title bar moves it: press, steps and
    // release each seen by the window manager before the next is sent.
    // (Sent in one burst to a window manager that is behind, the steps
    // reach it merged into one: the move starts at the last step, and the
    // release ends it where it began.)
    ASSERT_TRUE(lmx::test::describe(dialog.window, dialog));
    const int fromX = dialog.x + dialog.width / 2, fromY = dialog.y - dialog.frameTop / 2;
    ASSERT_TRUE(host->moveTo(root, fromX, fromY));
    bool answered = lmx::test::windowManagerCaughtUp();
    host->press(1);
    answered = lmx::test::windowManagerCaughtUp() && answered;
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      host->moveTo(root, fromX + 60 * i / kSteps, fromY + 40 * i / kSteps);
      answered = lmx::test::windowManagerCaughtUp() && answered;
    }
    host->release(1);
    EXPECT_TRUE(answered) << "the window manager did not answer during the drag";
    ManagedWindow moved;
    EXPECT_TRUE(waitFor(
        [&] {
          host->pump();
          return lmx::test::describe(dialog.window, moved) && std::abs(moved.x - (dialog.x + 60)) <= 2 &&
                 std::abs(moved.y - (dialog.y + 40)) <= 2;
        },
        5s))
        << "at " << moved.x << ", " << moved.y << " after a drag from " << dialog.x << ", " << dialog.y;

    // WM_DELETE_WINDOW closes it as its own Close button does.
    ASSERT_TRUE(lmx::test::sendDelete(dialog.window));
    EXPECT_TRUE(waitFor(
        [&] {
          host->pump();
          p->idleEditor();
          const auto clients = lmx::test::managedClients();
          return std::find(clients.begin(), clients.end(), dialog.window) == clients.end();
        },
        5s))
        << "still managed after WM_DELETE_WINDOW";
  }
  p->closeEditor();
  host.reset();
}

} // namespace
