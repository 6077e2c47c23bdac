// A skin's popup menu under a private X server: a skin loaded before its
// host window shows, an XTest right click on the skin opens the menu of its
// right-click action, and a click on the first entry runs that entry's
// action, which hands its page to a recording spawner (nothing is started).
// The screen with the menu open is kept as <build>/screenshots/skin-menu.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <platform/gui/PngWriter.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "Wicker/AppEngine/CGUISkinWidget.h"
#include "Wicker/AppEngine/SkinShellOpen.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/GUI/CWindow.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

namespace Wicker::AppEngine {
namespace {

const std::string kFixtures = LMX_SKIN_UI_FIXTURES "/widget/";

/// What the actions handed to the desktop, from any thread.
struct SStarted {
  std::mutex mutex;
  std::vector<std::vector<std::string>> argv;
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(mutex);
    return argv.size();
  }
};

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

/// The number of mapped windows directly under the root.
int MappedTopLevels(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
    return 0;
  int mapped = 0;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
      ++mapped;
  }
  if (children != nullptr)
    XFree(children);
  return mapped;
}

TEST(SkinMenuX11, ARightClickOpensTheSkinsMenuAndAnEntryRunsItsAction) {
  SStarted started;
  const TShellSpawner previousSpawner = SetShellSpawner([&](const std::vector<std::string>& argv) {
    std::lock_guard<std::mutex> lock(started.mutex);
    started.argv.push_back(argv);
    return true;
  });
  const TShellOpenLog previousLog = SetShellOpenLog([](const std::string&) {});

  Display* peer = platform::gui::test::openTestDisplay();
  ASSERT_NE(peer, nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  ASSERT_TRUE(XTestQueryExtension(peer, &event, &error, &major, &minor));
  const std::string display = DisplayString(peer);
  platform::gui::X11Backend* backend = nullptr;
  auto ui = platform::gui::UiThread::start("skin-menu-x11", [&]() -> std::unique_ptr<platform::gui::Backend> {
    std::string failure;
    platform::gui::X11Options options;
    options.displayName = display;
    auto made = platform::gui::X11Backend::open(options, failure);
    backend = made.get();
    return made;
  });
  ASSERT_TRUE(ui != nullptr && backend != nullptr);
  const auto on = [&](auto f) { return ui->callFromHost(f, std::chrono::milliseconds(60000)); };

  std::unique_ptr<GUI::CGenericWindow> host;
  std::unique_ptr<CGUISkinWidget> widget;
  // Whatever fails, the window goes first (it knows its content widget),
  // then the UI thread, the peer and the spawner.
  struct STeardown {
    std::function<void()> run;
    ~STeardown() { run(); }
  } teardown{[&] {
    // A menu left open would hold the UI thread.
    XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, XK_Escape), True, 0);
    XTestFakeKeyEvent(peer, XKeysymToKeycode(peer, XK_Escape), False, 0);
    XFlush(peer);
    on([&] {
      if (host != nullptr)
        host->DestroyWindow();
      widget.reset();
      host.reset();
      GUI::CWidgetAdapter::CollectGone();
    });
    // Off the windows of the program's other tests.
    XTestFakeMotionEvent(peer, -1, 1 << 14, 1 << 14, 0);
    XFlush(peer);
    ui->stop();
    XCloseDisplay(peer);
    SetShellSpawner(previousSpawner);
    SetShellOpenLog(previousLog);
  }};
  bool loaded = false;
  unsigned long native = 0;
  bool created = false;
  ASSERT_TRUE(on([&] {
    host = std::make_unique<GUI::CGenericWindow>();
    host->SetFlags(GUI::CGenericWindow::kFlagTitleBar | GUI::CGenericWindow::kFlagClose);
    host->SetTitle("Skin menu host");
    host->SetSize(Core::C2DSize(180, 100));
    widget = std::make_unique<CGUISkinWidget>();
    widget->SetShowLog(false);
    created = host->Create(0) && widget->CreateInNativeParent(host.get());
    // Loaded before the host shows: the window is resized twice before the
    // server answers, and both answers come back.
    loaded = widget->LoadSkin((kFixtures + "menu.xml").c_str(), 1.0);
    host->SetVisible(true);
    backend->sync();
  }));
  ASSERT_TRUE(created);
  ASSERT_TRUE(on([&] { native = static_cast<unsigned long>(backend->nativeWindow(host->GetHandle())); }));
  ASSERT_TRUE(loaded);
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(WaitFor([&] {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(peer, native, &attributes) != 0 && attributes.map_state == IsViewable;
  }));
  const int before = MappedTopLevels(peer);
  int hostX = 0, hostY = 0;
  Window child = 0;
  ASSERT_TRUE(XTranslateCoordinates(peer, native, DefaultRootWindow(peer), 0, 0, &hostX, &hostY, &child));

  // A right click inside the skin: the menu opens at the window's corner.
  XTestFakeMotionEvent(peer, -1, hostX + 4, hostY + 50, 0);
  XTestFakeButtonEvent(peer, 3, True, 0);
  XTestFakeButtonEvent(peer, 3, False, 20);
  XFlush(peer);
  ASSERT_TRUE(WaitFor([&] { return MappedTopLevels(peer) > before; })) << "no menu opened";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  // Onto the first entry, to show it highlighted in the screenshot.
  XTestFakeMotionEvent(peer, -1, hostX + 30, hostY + 10, 0);
  XFlush(peer);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  XWindowAttributes screen{};
  ASSERT_NE(XGetWindowAttributes(peer, DefaultRootWindow(peer), &screen), 0);
  const int left = std::max(0, hostX - 10), top = std::max(0, hostY - 10);
  const int width = std::min(screen.width - left, 640), height = std::min(screen.height - top, 480);
  XImage* image = XGetImage(peer, DefaultRootWindow(peer), left, top, width, height, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  int skin = 0;
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(width, height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) {
      const unsigned long pixel = XGetPixel(image, column, row) & 0xFFFFFFu;
      skin += pixel == 0x207040u ? 1 : 0;
      shot.row(row)[column] = static_cast<std::uint32_t>(pixel) | 0xFF000000u;
    }
  XDestroyImage(image);
  // The skin shows around the menu, which covers part of it.
  EXPECT_GT(skin, 0);
  EXPECT_LT(skin, 160 * 80);
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(platform::gui::writePngFile(platform::gui::PixelView::of(shot),
                                          std::string(LMX_SCREENSHOT_DIR) + "/skin-menu.png"));

  XTestFakeButtonEvent(peer, 1, True, 0);
  XTestFakeButtonEvent(peer, 1, False, 20);
  XFlush(peer);
  EXPECT_TRUE(WaitFor([&] { return started.Count() > 0; })) << "the entry's action did not run";
  EXPECT_TRUE(WaitFor([&] { return MappedTopLevels(peer) == before; })) << "the menu stayed open";
  {
    std::lock_guard<std::mutex> lock(started.mutex);
    EXPECT_EQ(started.argv, (std::vector<std::vector<std::string>>{{"xdg-open", "https://lanternmix.example/manual"}}));
  }
}

} // namespace
} // namespace Wicker::AppEngine
