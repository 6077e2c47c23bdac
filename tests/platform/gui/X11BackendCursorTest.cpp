// Cursors through the X11 back end, as the server shows them over a root:
// kinds, a cursor image, the parent's cursor back, and ShowCursor's count
// hiding the cursor and showing it again.
#include "X11CursorReadback.h"
#include "X11TestSupport.h"

#include <platform/gui/Cursor.h>
#include <platform/gui/x11/X11Cursors.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

namespace platform::gui::test {
namespace {

using Shown = ShownCursor;

TEST(X11BackendCursors, ARootShowsTheCursorItWasGivenAndHidesItByTheCount) {
  lmx::peers::XvfbFixture* server = privateServer();
  ASSERT_TRUE(server);
  Display* dpy = XOpenDisplay(server->display().c_str());
  ASSERT_NE(dpy, nullptr);
  Shown cross, parent;
  {
    X11Cursors references(dpy);
    cross = shownOver(dpy, references.kindCursor(int(CursorKind::Cross)), 700, 600);
    parent = shownOver(dpy, 0, 700, 600);
  }
  ASSERT_GT(cross.width, 0);
  ASSERT_FALSE(cross == parent);

  X11Ui x;
  ASSERT_TRUE(x.ui());
  Window* root = nullptr;
  std::uint64_t native = 0;
  ASSERT_TRUE(x.run([&] {
    ClassRegistry::add({"LmxCursorRoot", 0, 0xFF203040u});
    CreateParams p;
    p.className = "LmxCursorRoot";
    p.style = ws::kVisible;
    p.rootKind = RootKind::HiddenTopLevel;
    p.bounds = Rect::ofSize(500, 300, 100, 100);
    root = Window::create(*x.ui(), p);
    native = root ? x.backend().nativeWindow(root->handle()) : 0;
  }));
  ASSERT_NE(native, 0u);
  XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 550, 350);
  // Runs body on the UI thread, then waits until the server shows expected.
  const auto showsAfter = [&](const std::function<void()>& body, const std::function<bool(const Shown&)>& expected) {
    EXPECT_TRUE(x.run(body));
    return waitUntil([&] { return expected(shownCursor(dpy)); });
  };
  const WindowHandle h = root->handle();
  EXPECT_TRUE(showsAfter([&] { x.backend().setRootCursor(h, int(CursorKind::Cross)); },
                         [&](const Shown& s) { return s == cross; }));
  int count = 0;
  EXPECT_TRUE(showsAfter([&] { count = x.backend().showCursor(false); },
                         [](const Shown& s) { return s.width > 0 && !s.anyVisible(); }));
  EXPECT_EQ(count, -1);
  EXPECT_TRUE(showsAfter([&] { count = x.backend().showCursor(true); }, [&](const Shown& s) { return s == cross; }));
  EXPECT_EQ(count, 0);
  // The open hand as a cursor image, with its hot spot.
  bool set = false;
  EXPECT_TRUE(showsAfter(
      [&] {
        const auto bytes = openHandCursorFile();
        set = x.backend().setRootCursorImage(h, decodeCursorFile(bytes.data(), bytes.size()));
      },
      [](const Shown& s) { return s.width == 32 && s.xhot == 15 && s.yhot == 15; }));
  EXPECT_TRUE(set);
  // Not a kind: the parent's cursor again.
  EXPECT_TRUE(
      showsAfter([&] { x.backend().setRootCursor(h, kCursorKindCount); }, [&](const Shown& s) { return s == parent; }));
  std::uint64_t given = 1;
  EXPECT_TRUE(x.run([&] { given = x.backend().rootCursor(h); }));
  EXPECT_EQ(given, 0u);
  x.stop();
  XCloseDisplay(dpy);
}

} // namespace
} // namespace platform::gui::test
