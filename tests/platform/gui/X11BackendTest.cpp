// The X11 back end under a private X server: what the server shows equals
// the memory back end's render byte for byte (shared memory and plain puts),
// the embedded root behaves as hosts expect (a host window given the
// editor's edge colour takes it opaque, also with an alpha visual), and bad
// parents are refused.
#include "X11TestSupport.h"

#include <platform/gui/HostEdge.h>
#include <platform/gui/Monitors.h>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <optional>

namespace platform::gui::test {
namespace {

using platform::vst2::host::EditorHostWindow;
using platform::vst2::host::WindowGeometry;

std::unique_ptr<EditorHostWindow> makeHost(int w, int h) {
  return lmx::test::makeHost(w, h, "x11 back end test");
}

// One differential case: the scene at a factor, then an optional edit made
// the same way on both back ends.
struct ReadbackCase {
  const char* name;
  int factor;
  std::function<void(probe::Scene&)> edit;
};

const ReadbackCase kReadbackCases[] = {
    {"factor1", 1, {}},
    {"factor2", 2, {}},
    // Moving B damages its old and its new place only.
    {"partialDamage", 1, [](probe::Scene& s) { s.b->setBounds(Rect::ofSize(60, 30, 40, 40)); }},
    {"resize", 1, [](probe::Scene& s) { s.root->setBounds(Rect::ofSize(0, 0, 300, 200)); }},
};

class X11Readback : public ::testing::TestWithParam<bool> {};

TEST_P(X11Readback, ServerPixelsEqualTheMemoryRender) {
  ASSERT_TRUE(privateServer());
  const bool plain = GetParam();
  for (const ReadbackCase& c : kReadbackCases) {
    SCOPED_TRACE(c.name);
    const SharedImage expected = memoryRender(c.factor, c.edit);
    ASSERT_FALSE(expected.isEmpty());
    auto host = makeHost(probe::kWidth * c.factor, probe::kHeight * c.factor);
    ASSERT_TRUE(host);
    X11Options options;
    options.forcePlainPut = plain;
    X11Ui x(options);
    probe::Scene scene;
    std::uint64_t native = 0;
    bool shm = false;
    ASSERT_TRUE(x.run([&] {
      scene = probe::buildScene(*x.ui(), RootKind::Embedded, host->windowId(), c.factor);
      native = scene.root ? x.backend().nativeWindow(scene.root->handle()) : 0;
      shm = x.backend().usesSharedMemory();
    }));
    ASSERT_NE(native, 0u);
    EXPECT_EQ(shm, !plain);
    if (c.edit) {
      // The first picture first, so the edit is a real partial repaint.
      std::string diff;
      ASSERT_TRUE(waitForPixels(*host, native, memoryRender(c.factor), diff)) << diff;
      ASSERT_TRUE(x.run([&] { c.edit(scene); }));
    }
    std::string diff;
    EXPECT_TRUE(waitForPixels(*host, native, expected, diff)) << diff;
    x.stop();
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, X11Readback, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PlainPut" : "SharedMemory"; });

TEST(X11Backend, ChildIsMappedAtItsSizeWhenTheCallReturns) {
  ASSERT_TRUE(privateServer());
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  X11Ui x;
  ASSERT_TRUE(x.run([&] { probe::buildScene(*x.ui(), RootKind::Embedded, host->windowId()); }));
  // No waiting: the call synced with the server before it returned.
  const auto kids = host->children();
  ASSERT_EQ(kids.size(), 1u);
  WindowGeometry g;
  ASSERT_TRUE(host->geometry(kids[0], g));
  EXPECT_TRUE(g.mapped);
  EXPECT_EQ(g.width, probe::kWidth);
  EXPECT_EQ(g.height, probe::kHeight);
}

TEST(X11Backend, TwentyOpenCloseCyclesLeaveNoChild) {
  ASSERT_TRUE(privateServer());
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  X11Ui x;
  std::size_t errors = 0;
  for (int i = 0; i < 20; ++i) {
    probe::Scene s;
    ASSERT_TRUE(x.run([&] { s = probe::buildScene(*x.ui(), RootKind::Embedded, host->windowId()); }));
    ASSERT_TRUE(s.root);
    EXPECT_EQ(host->children().size(), 1u) << "cycle " << i;
    ASSERT_TRUE(x.run([&] {
      s.root->destroy();
      errors = x.backend().swallowedErrors();
    }));
    EXPECT_TRUE(host->children().empty()) << "cycle " << i;
  }
  EXPECT_EQ(errors, 0u);
}

TEST(X11Backend, HostDestroyingTheParentFirstMarksTheRootDead) {
  ASSERT_TRUE(privateServer());
  auto host = makeHost(probe::kWidth, probe::kHeight);
  ASSERT_TRUE(host);
  X11Ui x;
  probe::Scene s;
  WindowHandle root = 0;
  ASSERT_TRUE(x.run([&] {
    s = probe::buildScene(*x.ui(), RootKind::Embedded, host->windowId());
    root = s.root->handle();
  }));
  host.reset(); // the host's XDestroyWindow of its parent, before any close
  bool dead = false;
  EXPECT_TRUE(waitUntil([&] {
    x.run([&] { dead = x.backend().isRootDead(root) || x.ui()->tree().find(root) == nullptr; });
    return dead;
  }));
  // The close after it makes no request on the dead window and returns.
  EXPECT_TRUE(x.run([&] {
    if (Window* w = x.ui()->tree().find(root))
      w->destroy();
  }));
  EXPECT_FALSE(x.ui()->isDead());
}

TEST(X11Backend, ParentsThatDoNotExistAreRefused) {
  ASSERT_TRUE(privateServer());
  X11Ui x;
  for (std::uint64_t parent : {std::uint64_t(0), std::uint64_t(0x3FFFFFF0), std::uint64_t(0xFFFFFFFF)}) {
    SCOPED_TRACE(parent);
    probe::Scene s;
    ASSERT_TRUE(x.run([&] { s = probe::buildScene(*x.ui(), RootKind::Embedded, parent); }));
    EXPECT_EQ(s.root, nullptr);
  }
  EXPECT_FALSE(x.ui()->isDead());
}

TEST(X11Backend, AHostsWindowTakesTheBackgroundWhereTheEmbeddedRootLeavesItBare) {
  ASSERT_TRUE(privateServer());
  constexpr int kMargin = 6; // a host's allowance below the editor
  auto host = makeHost(probe::kWidth, probe::kHeight + kMargin);
  ASSERT_TRUE(host);
  X11Ui x;
  probe::Scene s;
  std::uint64_t native = 0;
  bool given = false, own = true, missing = true;
  ASSERT_TRUE(x.run([&] {
    s = probe::buildScene(*x.ui(), RootKind::Embedded, host->windowId());
    native = s.root ? x.backend().nativeWindow(s.root->handle()) : 0;
    given = x.backend().setForeignBackground(host->windowId(), 0xFF336699u);
    own = x.backend().setForeignBackground(native, 0xFF336699u); // one of our roots
    missing = x.backend().setForeignBackground(0x3FFFFFF0u, 0xFF336699u);
  }));
  ASSERT_NE(native, 0u);
  EXPECT_TRUE(given);
  EXPECT_FALSE(own);
  EXPECT_FALSE(missing);
  // The margin shows the colour, the root its own picture.
  std::string diff;
  EXPECT_TRUE(waitForPixels(*host, native, memoryRender(1), diff)) << diff;
  platform::vst2::host::Capture area;
  EXPECT_TRUE(waitUntil([&] {
    if (!host->capture(host->windowId(), area) || area.height != probe::kHeight + kMargin)
      return false;
    for (int y = probe::kHeight; y < area.height; ++y)
      for (int xx = 0; xx < area.width; ++xx)
        if ((area.at(xx, y) & 0xFFFFFFu) != 0x336699u)
          return false;
    return true;
  })) << "the margin is not the colour given";
  EXPECT_FALSE(x.ui()->isDead());
}

TEST(X11Backend, AHostsWindowWithAnAlphaVisualTakesTheBackgroundOpaque) {
  ASSERT_TRUE(privateServer());
  // A host drawing with a 32-bit ARGB visual, as composited toolkits do.
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  XVisualInfo argb{};
  if (!XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &argb)) {
    XCloseDisplay(d);
    GTEST_SKIP() << "the private server has no 32-bit visual";
  }
  XSetWindowAttributes a{};
  a.colormap = XCreateColormap(d, DefaultRootWindow(d), argb.visual, AllocNone);
  a.border_pixel = 0;
  a.background_pixel = 0;
  const ::Window host = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 40, 30, 0, 32, InputOutput, argb.visual,
                                      CWColormap | CWBorderPixel | CWBackPixel, &a);
  XMapWindow(d, host);
  XSync(d, False);
  X11Ui x;
  bool given = false;
  ASSERT_TRUE(x.run([&] { given = x.backend().setForeignBackground(host, 0xFF336699u); }));
  EXPECT_TRUE(given);
  // The window's own pixels, its alpha bits included.
  unsigned long pixel = 0;
  EXPECT_TRUE(waitUntil([&] {
    XImage* image = XGetImage(d, host, 20, 15, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
      return false;
    pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return (pixel & 0xFFFFFFu) == 0x336699u;
  })) << std::hex
      << pixel;
  EXPECT_EQ(pixel & ~(argb.red_mask | argb.green_mask | argb.blue_mask) & 0xFFFFFFFFul, 0xFF000000ul)
      << "alpha of " << std::hex << pixel;
  XDestroyWindow(d, host);
  XFreeColormap(d, a.colormap);
  XCloseDisplay(d);
  EXPECT_FALSE(x.ui()->isDead());
}

// An embedded root shown with its edge on the host: the host's window takes
// the commonest colour of the root's last row as the root paints, so the
// host's margin below it continues that edge.
TEST(X11Backend, AnEmbeddedRootGivesTheHostsWindowTheColourOfItsBottomEdge) {
  ASSERT_TRUE(privateServer());
  constexpr int kMargin = 6;
  const SharedImage expected = memoryRender(1);
  ASSERT_FALSE(expected.isEmpty());
  const std::uint32_t edge = commonestRowColour(expected, 0, probe::kHeight - 1, probe::kWidth) & 0xFFFFFFu;
  auto host = makeHost(probe::kWidth, probe::kHeight + kMargin);
  ASSERT_TRUE(host);
  X11Ui x;
  probe::Scene s;
  std::uint64_t native = 0;
  bool taken = false;
  ASSERT_TRUE(x.run([&] {
    s = probe::buildScene(*x.ui(), RootKind::Embedded, host->windowId());
    native = s.root ? x.backend().nativeWindow(s.root->handle()) : 0;
    taken = s.root != nullptr && s.root->setEdgeOnHost(true);
  }));
  ASSERT_NE(native, 0u);
  EXPECT_TRUE(taken);
  std::string diff;
  EXPECT_TRUE(waitForPixels(*host, native, expected, diff)) << diff;
  platform::vst2::host::Capture area;
  int off = -1;
  EXPECT_TRUE(waitUntil([&] {
    if (!host->capture(host->windowId(), area) || area.height != probe::kHeight + kMargin)
      return false;
    off = 0;
    for (int y = probe::kHeight; y < area.height; ++y)
      for (int xx = 0; xx < area.width; ++xx)
        off += (area.at(xx, y) & 0xFFFFFFu) != edge;
    return off == 0;
  })) << off
      << " margin pixels are not the edge's colour " << std::hex << edge;
  EXPECT_FALSE(x.ui()->isDead());
}

TEST(X11Backend, TopLevelToolAndPopupRootsMapWhereTheyArePlaced) {
  ASSERT_TRUE(privateServer());
  auto host = makeHost(200, 100);
  ASSERT_TRUE(host);
  X11Ui x;
  struct Case {
    RootKind kind;
    std::uint64_t parent;
  };
  const Case cases[] = {{RootKind::HiddenTopLevel, 0}, {RootKind::ToolWindow, host->windowId()}, {RootKind::Popup, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    probe::Scene s;
    std::uint64_t native = 0;
    ASSERT_TRUE(x.run([&] {
      s = probe::buildScene(*x.ui(), c.kind, c.parent);
      if (s.root) {
        s.root->setBounds(Rect::ofSize(120, 90, probe::kWidth, probe::kHeight));
        native = x.backend().nativeWindow(s.root->handle());
      }
    }));
    ASSERT_NE(native, 0u);
    WindowGeometry g;
    ASSERT_TRUE(host->geometry(native, g));
    // No window manager under Xvfb: the place is ours.
    EXPECT_EQ(g.x, 120);
    EXPECT_EQ(g.y, 90);
    EXPECT_EQ(g.width, probe::kWidth);
    EXPECT_TRUE(g.mapped);
    ASSERT_TRUE(x.run([&] { s.root->destroy(); }));
  }
}

TEST(X11Backend, RootOpacityIsTheWindowsOpacityProperty) {
  ASSERT_TRUE(privateServer());
  Display* dpy = XOpenDisplay(privateServer()->display().c_str());
  ASSERT_NE(dpy, nullptr);
  const Atom opacity = XInternAtom(dpy, "_NET_WM_WINDOW_OPACITY", False);
  // The property as another client reads it; nullopt when there is none.
  const auto read = [&](std::uint64_t window) -> std::optional<unsigned long> {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(dpy, static_cast<::Window>(window), opacity, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1)
      value = *reinterpret_cast<unsigned long*>(data);
    if (data)
      XFree(data);
    return value;
  };
  X11Ui x;
  probe::Scene s;
  std::uint64_t native = 0;
  ASSERT_TRUE(x.run([&] {
    s = probe::buildScene(*x.ui(), RootKind::HiddenTopLevel, 0);
    if (s.root)
      native = x.backend().nativeWindow(s.root->handle());
  }));
  ASSERT_NE(native, 0u);
  EXPECT_FALSE(read(native)); // opaque until told
  const struct {
    std::uint8_t alpha;
    std::optional<unsigned long> property;
  } cases[] = {{127, 0x7F7F7F7Ful}, {0, 0ul}, {255, std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.alpha));
    ASSERT_TRUE(x.run([&] {
      EXPECT_TRUE(s.root->setOpacity(c.alpha));
      x.backend().sync();
    }));
    EXPECT_EQ(read(native), c.property);
  }
  // Children are their owner's to compose.
  ASSERT_TRUE(x.run([&] { EXPECT_FALSE(s.b->setOpacity(10)); }));
  ASSERT_TRUE(x.run([&] { s.root->destroy(); }));
  XCloseDisplay(dpy);
}

TEST(X11Backend, AHiddenTopLevelMovesIntoAHostWindowLater) {
  ASSERT_TRUE(privateServer());
  auto host = makeHost(probe::kWidth + 20, probe::kHeight + 10);
  ASSERT_TRUE(host);
  X11Ui x;
  probe::Scene s, other;
  std::uint64_t native = 0;
  ASSERT_TRUE(x.run([&] {
    s = probe::buildScene(*x.ui(), RootKind::HiddenTopLevel, 0);
    other = probe::buildScene(*x.ui(), RootKind::HiddenTopLevel, 0);
    native = s.root ? x.backend().nativeWindow(s.root->handle()) : 0;
  }));
  ASSERT_NE(native, 0u);
  ASSERT_TRUE(other.root);
  EXPECT_TRUE(host->children().empty());
  bool moved = false, again = true, refused = true;
  RootKind kind = RootKind::HiddenTopLevel, otherKind = RootKind::Embedded;
  Rect bounds;
  ASSERT_TRUE(x.run([&] {
    moved = s.root->reparent(host->windowId(), 20, 10);
    kind = s.root->rootKind();
    bounds = s.root->bounds();
    // Once embedded it stays; a parent that does not exist is refused.
    again = s.root->reparent(host->windowId(), 0, 0);
    refused = other.root->reparent(0x3FFFFFF0, 0, 0);
    otherKind = other.root->rootKind();
    other.root->destroy(); // it lies over the host's window
  }));
  EXPECT_TRUE(moved);
  EXPECT_EQ(kind, RootKind::Embedded);
  EXPECT_EQ(bounds, Rect::ofSize(20, 10, probe::kWidth, probe::kHeight));
  EXPECT_FALSE(again);
  EXPECT_FALSE(refused);
  EXPECT_EQ(otherKind, RootKind::HiddenTopLevel);
  EXPECT_EQ(host->children(), std::vector<unsigned long>{native});
  WindowGeometry g;
  ASSERT_TRUE(host->geometry(native, g));
  EXPECT_EQ(g.x, 20);
  EXPECT_EQ(g.y, 10);
  EXPECT_TRUE(g.mapped);
  std::string diff;
  EXPECT_TRUE(waitForPixels(*host, native, memoryRender(1), diff)) << diff;
  ASSERT_TRUE(x.run([&] { s.root->destroy(); }));
  EXPECT_TRUE(host->children().empty());
  EXPECT_FALSE(x.ui()->isDead());
}

TEST(X11Backend, MonitorsAndScaleComeFromTheServer) {
  auto* server = privateServer();
  ASSERT_TRUE(server);
  ASSERT_TRUE(refreshMonitors());
  const auto list = Monitors::list();
  ASSERT_FALSE(list.empty());
  EXPECT_TRUE(list.front().primary);
  // The fixture's screen is 1280x1024 and it has no panels.
  EXPECT_EQ(list.front().bounds, Rect::ofSize(0, 0, 1280, 1024));
  EXPECT_EQ(list.front().workArea, list.front().bounds);
  // No Xft.dpi resource on a bare server.
  EXPECT_DOUBLE_EQ(displayScale(), 1.0);
}

} // namespace
} // namespace platform::gui::test
