/*
 * Tests X11Cursors by asking the X server which cursor it shows, not only by the ids handed out.
 * CursorWindow puts a window under the pointer, a cursor is set on it, and shownCursor reads the
 * image back through XFixes after a sync. Test images are first written as a cursor file and
 * decoded again, so that path is covered as well. In each test the objects built on the display
 * live in an inner block, because they must be gone before XCloseDisplay.
 */
#include <platform/gui/x11/X11Cursors.h>

#include <XvfbFixture.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdlib>
#include <dirent.h>
#include <set>
#include <string>

#include "ImageFixtures.h"
#include "X11DataTestSupport.h"

namespace platform::gui {
namespace {

// A directory that cannot be opened gives an empty set.
std::set<std::string> filesIn(const char* dir) {
  std::set<std::string> names;
  if (DIR* d = opendir(dir)) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        names.insert(e->d_name);
    closedir(d);
  }
  return names;
}

// A mapped window under the pointer, so the server shows its cursor.
class CursorWindow {
public:
  explicit CursorWindow(Display* dpy) : mDpy(dpy) {
    XSetWindowAttributes attrs{};
    // Keeps a window manager from moving it, or the pointer at 50,50 could miss its 100x100 area.
    attrs.override_redirect = True;
    mWindow = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, 100, 100, 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWOverrideRedirect, &attrs);
    XMapRaised(dpy, mWindow);
    XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, 50, 50);
    XSync(dpy, False);
  }
  ~CursorWindow() {
    XDestroyWindow(mDpy, mWindow);
    XSync(mDpy, False);
  }
  Window id() const { return mWindow; }

private:
  Display* mDpy;
  Window mWindow;
};

struct Shown {
  // The hot spot stays at -1 when the server gives no image.
  int width = 0, height = 0, xhot = -1, yhot = -1;
  bool anyVisible = false;
  std::uint32_t at(int x, int y) const { return pixels[std::size_t(y * width + x)]; }
  std::vector<std::uint32_t> pixels;
};

Shown shownCursor(Display* dpy) {
  XSync(dpy, False);
  Shown shown;
  XFixesCursorImage* image = XFixesGetCursorImage(dpy);
  if (image == nullptr)
    return shown;
  shown.width = image->width;
  shown.height = image->height;
  shown.xhot = image->xhot;
  shown.yhot = image->yhot;
  // XFixes holds each 32-bit ARGB pixel in an unsigned long, which may be wider, so the pixels are
  // narrowed one by one.
  for (int i = 0; i < image->width * image->height; ++i) {
    shown.pixels.push_back(std::uint32_t(image->pixels[i]));
    shown.anyVisible = shown.anyVisible || (image->pixels[i] >> 24) != 0;
  }
  XFree(image);
  return shown;
}

// Every third diagonal is fully transparent, the rest opaque with red from x and blue from y: at
// (3, 2) the sum 5 leaves 2, which gives FF180010.
test::RefImage fixtureImage() {
  test::RefImage image{32, 32, {}};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      image.argb.push_back((x + y) % 3 == 0 ? 0 : 0xFF000000u | std::uint32_t(x * 8) << 16 | std::uint32_t(y * 8));
  return image;
}

TEST(X11Cursors, EveryKindGivesACursorAndNothingElseDoes) {
  Display* dpy = test::openTestDisplay();
  ASSERT_NE(dpy, nullptr);
  {
    X11Cursors cursors(dpy);
    std::set<XCursorId> made;
    for (int kind = 0; kind < kCursorKindCount; ++kind) {
      const XCursorId c = cursors.kindCursor(kind);
      EXPECT_NE(c, 0u) << kind;
      EXPECT_EQ(cursors.kindCursor(kind), c) << kind; // made once
      made.insert(c);
    }
    EXPECT_GE(made.size(), 12u); // wait and working may share the core watch
    // Numbers that name no kind give 0, above the range as well as below it.
    EXPECT_EQ(cursors.kindCursor(14), 0u);
    EXPECT_EQ(cursors.kindCursor(-1), 0u);
  }
  XCloseDisplay(dpy);
}

TEST(X11Cursors, FileCursorShowsWithItsHotSpotAndNoTemporaryFile) {
  const char* tmp = std::getenv("TMPDIR");
  ASSERT_NE(tmp, nullptr);
  // Taken before the display opens, so a file left behind by a later step shows in the last
  // compare.
  const std::set<std::string> before = filesIn(tmp);
  Display* dpy = test::openTestDisplay();
  ASSERT_NE(dpy, nullptr);
  {
    X11Cursors cursors(dpy);
    CursorWindow window(dpy);
    const test::RefImage ref = fixtureImage();
    const auto bytes = test::writeCur(ref, 32, 15, 15);
    const XCursorId file = cursors.imageCursor(decodeCursorFile(bytes.data(), bytes.size()));
    ASSERT_NE(file, 0u);
    cursors.setWindowCursor(window.id(), file);
    Shown shown = shownCursor(dpy);
    ASSERT_EQ(shown.width, 32);
    ASSERT_EQ(shown.height, 32);
    EXPECT_EQ(shown.xhot, 15);
    EXPECT_EQ(shown.yhot, 15);
    EXPECT_EQ(shown.at(0, 0), 0u);
    EXPECT_EQ(shown.at(5, 7), ref.argb[7 * 32 + 5]);

    const XCursorId hand = cursors.kindCursor(int(CursorKind::OpenHand));
    cursors.setWindowCursor(window.id(), hand);
    shown = shownCursor(dpy);
    EXPECT_EQ(shown.width, 32);
    EXPECT_EQ(shown.xhot, 15);
    EXPECT_EQ(shown.yhot, 15);
    EXPECT_EQ(shown.at(15, 15), 0xFFFFFFFFu);
  }
  XCloseDisplay(dpy);
  EXPECT_EQ(filesIn(tmp), before);
}

// Walks the count down and up again: hide gives -1, hide again -2, show -1 and still hidden, show
// 0 and visible. Hidden means below 0.
TEST(X11Cursors, HideCountingOverOurWindows) {
  Display* dpy = test::openTestDisplay();
  ASSERT_NE(dpy, nullptr);
  {
    X11Cursors cursors(dpy);
    CursorWindow window(dpy);
    const auto bytes = test::writeCur(fixtureImage(), 32, 3, 4);
    const XCursorId file = cursors.imageCursor(decodeCursorFile(bytes.data(), bytes.size()));
    cursors.setWindowCursor(window.id(), file);
    EXPECT_TRUE(shownCursor(dpy).anyVisible);
    EXPECT_EQ(cursors.showCursor(false), -1);
    EXPECT_TRUE(cursors.hidden());
    EXPECT_FALSE(shownCursor(dpy).anyVisible);
    // A grab's cursor takes the place of the window's own, so while hidden the grab has to get the
    // invisible one too.
    EXPECT_EQ(cursors.grabCursor(file), cursors.invisibleCursor());
    EXPECT_EQ(cursors.showCursor(false), -2);
    EXPECT_EQ(cursors.showCursor(true), -1);
    EXPECT_FALSE(shownCursor(dpy).anyVisible); // still below 0
    // A cursor given while hidden shows once the count is back.
    const XCursorId cross = cursors.kindCursor(int(CursorKind::Cross));
    cursors.setWindowCursor(window.id(), cross);
    EXPECT_FALSE(shownCursor(dpy).anyVisible);
    EXPECT_EQ(cursors.showCursor(true), 0);
    EXPECT_FALSE(cursors.hidden());
    const Shown shown = shownCursor(dpy);
    EXPECT_TRUE(shown.anyVisible);
    EXPECT_EQ(cursors.grabCursor(cross), cross);
  }
  XCloseDisplay(dpy);
}

} // namespace
} // namespace platform::gui
