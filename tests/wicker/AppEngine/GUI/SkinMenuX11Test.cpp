// A skin's popup menu under a private X server: a skin loaded before its
// host window shows, an XTest right click on the skin opens the menu of its
// right-click action, and a click on the first entry runs that entry's
// action, which hands its page to a recording spawner (nothing is started).
// The screen with the menu open is kept as <build>/screenshots/skin-menu.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "SkinX11TestSupport.h"
#include "Wicker/AppEngine/SkinShellOpen.h"

#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace Wicker::AppEngine::Testing {
namespace {

const std::string kFixtures = std::string(LMX_SKIN_UI_FIXTURES) + "/widget/";

/// What the actions handed to the desktop, from any thread.
struct SStarted {
  std::mutex mutex;
  std::vector<std::vector<std::string>> argv;
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return argv.size();
  }
};

using platform::gui::test::mappedTopLevels;

TEST(SkinMenuX11, ARightClickOpensTheSkinsMenuAndAnEntryRunsItsAction) {
  SStarted started;
  const TShellSpawner previousSpawner = SetShellSpawner([&](const std::vector<std::string>& argv) {
    std::lock_guard<std::mutex> lock(started.mutex);
    started.argv.push_back(argv);
    return true;
  });
  const TShellOpenLog previousLog = SetShellOpenLog([](const std::string&) {});
  // The spawner and the log come back once the session has stopped.
  struct SRestore {
    std::function<void()> run;
    ~SRestore() { run(); }
  } restore{[&] {
    SetShellSpawner(previousSpawner);
    SetShellOpenLog(previousLog);
  }};

  SX11Scene s;
  ASSERT_TRUE(s.Start("skin-menu-x11")) << s.error;
  Display* const peer = s.peer;
  int event = 0, error = 0, major = 0, minor = 0;
  ASSERT_TRUE(XTestQueryExtension(peer, &event, &error, &major, &minor));
  // Whatever fails, a menu left open closes first (it would hold the UI
  // thread), then the window goes and the pointer leaves, before the
  // session stops.
  struct STeardown {
    std::function<void()> run;
    ~STeardown() { run(); }
  } teardown{[&] {
    XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, XK_Escape), True, 0);
    XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, XK_Escape), False, 0);
    XFlush(peer);
    s.Close();
    // Off the windows of the program's other tests.
    XTestFakeMotionEvent(peer, -1, 1 << 14, 1 << 14, 0);
    XFlush(peer);
  }};
  bool loaded = false;
  // Loaded before the host shows: the window is resized twice before the
  // server answers, and both answers come back.
  ASSERT_TRUE(s.MakeHost(180, 100, "Skin menu host",
                         [&] { loaded = s.widget->LoadSkin((kFixtures + "menu.xml").c_str(), 1.0); }));
  const unsigned long native = s.Native();
  ASSERT_TRUE(loaded);
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(WaitMapped(peer, native));
  const int before = mappedTopLevels(peer);
  int hostX = 0, hostY = 0;
  Window child = 0;
  ASSERT_TRUE(XTranslateCoordinates(peer, native, DefaultRootWindow(peer), 0, 0, &hostX, &hostY, &child));

  // A right click inside the skin: the menu opens at the pointer.
  XTestFakeMotionEvent(peer, -1, hostX + 4, hostY + 50, 0);
  XTestFakeButtonEvent(peer, 3, True, 0);
  XTestFakeButtonEvent(peer, 3, False, 20);
  XFlush(peer);
  ASSERT_TRUE(WaitFor([&] { return mappedTopLevels(peer) > before; })) << "no menu opened";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // Onto the first entry, to show it highlighted in the screenshot.
  XTestFakeMotionEvent(peer, -1, hostX + 4 + 26, hostY + 50 + 10, 0);
  XFlush(peer);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XWindowAttributes screen{};
  ASSERT_NE(XGetWindowAttributes(peer, DefaultRootWindow(peer), &screen), 0);
  const int left = std::max(0, hostX - 10), top = std::max(0, hostY - 10);
  const int width = std::min(screen.width - left, 640), height = std::min(screen.height - top, 480);
  const platform::gui::SharedImage shot = GrabArea(peer, DefaultRootWindow(peer), left, top, width, height);
  ASSERT_FALSE(shot.isEmpty());
  int skin = 0;
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      skin += RgbAt(shot, column, row) == 0x207040u ? 1 : 0;
  // The skin shows around the menu, which covers part of it.
  EXPECT_GT(skin, 0);
  EXPECT_LT(skin, 160 * 80);
  EXPECT_TRUE(SaveScreenshot(shot, "skin-menu.png"));

  XTestFakeButtonEvent(peer, 1, True, 0);
  XTestFakeButtonEvent(peer, 1, False, 20);
  XFlush(peer);
  EXPECT_TRUE(WaitFor([&] { return started.Count() > 0; })) << "the entry's action did not run";
  EXPECT_TRUE(WaitFor([&] { return mappedTopLevels(peer) == before; })) << "the menu stayed open";
  {
    std::lock_guard<std::mutex> lock(started.mutex);
    EXPECT_EQ(started.argv, (std::vector<std::vector<std::string>>{{"xdg-open", "https://lanternmix.example/manual"}}));
  }
}

} // namespace
} // namespace Wicker::AppEngine::Testing
