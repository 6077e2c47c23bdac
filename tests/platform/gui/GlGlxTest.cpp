// GL views under a private X server: each view is an X subwindow of its root
// made with the chosen GLX visual. The cleared quad reads back exactly from
// the subwindow and composed with the virtual children from the root; the
// driver grants 4 samples; re-creation for another format leaves one
// subwindow; two instances render independently; a root the host destroyed
// takes its views with it; no context is current between messages.
#include "GlFakeChooser.h"
#include "GlTestScene.h"
#include "X11TestSupport.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <functional>
#include <string>

namespace platform::gui::test {
namespace {

using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;

// Children of an X window, seen from a connection of the test's own.
std::size_t childCount(std::uint64_t window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d)
    return 0;
  ::Window rootOut = 0, parentOut = 0;
  ::Window* kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, ::Window(window), &rootOut, &parentOut, &kids, &n))
    n = 0;
  if (kids)
    XFree(kids);
  XCloseDisplay(d);
  return n;
}

// Places a host's top-level window (there is no window manager).
void moveTopLevel(std::uint64_t window, int x, int y) {
  if (Display* d = XOpenDisplay(nullptr)) {
    XMoveWindow(d, ::Window(window), x, y);
    XSync(d, False);
    XCloseDisplay(d);
  }
}

// One instance: a host window, the scene embedded in it. Its windows go on
// the UI thread before the scene their handlers refer to.
struct Instance {
  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  ~Instance() {
    if (ui && ui->ui())
      ui->run([this] {
        if (Window* w = ui->ui()->tree().find(scene.rootHandle))
          w->destroy();
      });
  }

  X11Ui* ui = nullptr;
  std::unique_ptr<EditorHostWindow> host;
  GlScene scene;
  std::uint64_t rootWindow = 0;
  std::uint64_t glWindow = 0;
};

class GlGlx : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(privateServer());
    x = std::make_unique<X11Ui>();
    ASSERT_TRUE(x->ui());
    std::string error;
    ASSERT_TRUE(x->run([&] { display = openGlxDisplay(*x->ui(), x->backend(), {}, error); }));
    ASSERT_TRUE(display) << error;
  }

  void TearDown() override {
    if (x && x->ui())
      x->run([&] { display.reset(); });
    x.reset();
  }

  bool open(Instance& in, const GlSceneOptions& given = {}) {
    std::string error;
    in.host = EditorHostWindow::create(kGlRootWidth, kGlRootHeight, "gl view test", error);
    if (!in.host) {
      ADD_FAILURE() << error;
      return false;
    }
    in.ui = x.get();
    GlSceneOptions options = given;
    options.nativeParent = in.host->windowId();
    bool built = false;
    x->run([&] {
      built = buildGlScene(*x->ui(), *display, in.scene, options);
      in.rootWindow = in.scene.root ? x->backend().nativeWindow(in.scene.root->handle()) : 0;
      in.glWindow = in.scene.view ? in.scene.view->nativeWindow() : 0;
    });
    return built && in.rootWindow != 0;
  }

  bool noneCurrent() {
    bool current = true;
    x->run([&] { current = display->anyCurrent(); });
    return !current;
  }

  // Polls a capture of window until every point (window coordinates) shows
  // its expected colour.
  bool showsColours(EditorHostWindow& host, std::uint64_t window,
                    const std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>>& points,
                    std::string& difference) {
    return waitUntil([&] {
      Capture c;
      if (!host.capture(window, c)) {
        difference = "no capture";
        return false;
      }
      difference.clear();
      for (auto [px, py, colour] : points) {
        const bool inside = px < c.width && py < c.height;
        if (inside && c.at(px, py) == colour)
          continue;
        char line[96];
        std::snprintf(line, sizeof line, "(%d,%d) %08X expected %08X; ", int(px), int(py),
                      inside ? unsigned(c.at(px, py)) : 0u, unsigned(colour));
        difference += line;
      }
      return difference.empty();
    });
  }

  std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> viewPoints(const GlScene& s) {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> out;
    const Rect v = kGlViewRect;
    for (auto [px, py] : glScenePoints())
      if (px >= v.left && px < v.right && py >= v.top && py < v.bottom)
        out.emplace_back(px - v.left, py - v.top, expectedGlSceneColour(s, px, py));
    return out;
  }

  std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> rootPoints(const GlScene& s) {
    std::vector<std::tuple<std::int32_t, std::int32_t, std::uint32_t>> out;
    for (auto [px, py] : glScenePoints())
      out.emplace_back(px, py, expectedGlSceneColour(s, px, py));
    return out;
  }

  std::unique_ptr<X11Ui> x;
  std::unique_ptr<GlDisplay> display;
};

TEST_F(GlGlx, ClearedQuadReadsBackFromTheSubwindowAndComposedFromTheRoot) {
  Instance a;
  ASSERT_TRUE(open(a));
  ASSERT_NE(a.glWindow, 0u);
  EXPECT_EQ(childCount(a.rootWindow), 1u);
  std::string diff;
  EXPECT_TRUE(showsColours(*a.host, a.glWindow, viewPoints(a.scene), diff)) << diff;
  EXPECT_TRUE(showsColours(*a.host, a.rootWindow, rootPoints(a.scene), diff)) << diff;
  EXPECT_TRUE(noneCurrent());
  // A new picture reaches the server at the next paint.
  x->run([&] {
    a.scene.picture.clear = 0xFF00FFFFu;
    a.scene.picture.quad = 0xFF800080u;
    a.scene.glWindow->invalidate();
  });
  EXPECT_TRUE(showsColours(*a.host, a.glWindow, viewPoints(a.scene), diff)) << diff;
  EXPECT_TRUE(noneCurrent());
}

TEST_F(GlGlx, TheDriverGrantsFourSamplesAndNamesItself) {
  Instance a;
  ASSERT_TRUE(open(a));
  int samples = -1;
  bool context = false;
  std::string vendor, renderer, version;
  x->run([&] {
    samples = a.scene.view->config().format.samples;
    context = a.scene.view->hasContext();
    vendor = a.scene.view->vendor();
    renderer = a.scene.view->renderer();
    version = a.scene.view->version();
  });
  EXPECT_EQ(samples, 4);
  EXPECT_TRUE(context);
  EXPECT_FALSE(vendor.empty());
  EXPECT_FALSE(renderer.empty());
  EXPECT_FALSE(version.empty());
}

struct ChooserCase {
  const char* name;
  std::set<int> granted;
  int expectedSamples;
};

TEST_F(GlGlx, ChooserTableWithTheFakeOverTheDriversConfigs) {
  const ChooserCase cases[] = {{"four granted", {4, 2}, 4}, {"only two", {2}, 2}, {"none", {}, 0}};
  for (const ChooserCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<GlConfig> config;
    x->run([&] {
      FakeGlChooser fake(display->driverChooser(), c.granted);
      config = chooseMultisampled(fake, GlFormat{32, true, 0}, GlFormat{16, true, 4});
    });
    ASSERT_TRUE(config);
    EXPECT_EQ(config->format.samples, c.expectedSamples);
    EXPECT_NE(config->native, 0u);
  }
}

// The OpenGL widget's way: a window with the classic format first, then, when
// multisampling is granted, that window destroyed and made anew with it.
TEST_F(GlGlx, ReCreationForMultisamplingLeavesExactlyOneSubwindow) {
  Instance a;
  GlSceneOptions classic;
  x->run([&] { classic.config = display->chooser().choose(GlFormat{32, true, 0}); });
  ASSERT_TRUE(classic.config);
  ASSERT_TRUE(open(a, classic));
  const std::uint64_t first = a.glWindow;
  ASSERT_NE(first, 0u);
  EXPECT_EQ(childCount(a.rootWindow), 1u);
  std::uint64_t second = 0;
  int samples = 0;
  x->run([&] {
    const auto multi = display->chooser().choose(GlFormat{16, true, 4});
    a.scene.glWindow->destroy();
    if (multi && createGlWindow(*x->ui(), *display, a.scene, multi, kGlViewRect) && a.scene.view) {
      second = a.scene.view->nativeWindow();
      samples = a.scene.view->config().format.samples;
    }
  });
  ASSERT_NE(second, 0u);
  EXPECT_NE(second, first);
  EXPECT_EQ(samples, 4);
  EXPECT_EQ(childCount(a.rootWindow), 1u);
  std::string diff;
  EXPECT_TRUE(showsColours(*a.host, second, viewPoints(a.scene), diff)) << diff;
  EXPECT_TRUE(noneCurrent());
}

TEST_F(GlGlx, TwoViewsInTwoInstancesRenderIndependently) {
  Instance a, b;
  b.scene.picture = {0xFF00FF00u, 0xFF000080u, {}};
  ASSERT_TRUE(open(a));
  ASSERT_TRUE(open(b));
  // Side by side: a window covered by another has no pixels to read.
  moveTopLevel(b.host->windowId(), kGlRootWidth + 20, 0);
  std::string diff;
  EXPECT_TRUE(showsColours(*a.host, a.glWindow, viewPoints(a.scene), diff)) << diff;
  EXPECT_TRUE(showsColours(*b.host, b.glWindow, viewPoints(b.scene), diff)) << diff;
  x->run([&] {
    a.scene.picture.clear = 0xFFFFFFFFu;
    a.scene.glWindow->invalidate();
  });
  EXPECT_TRUE(showsColours(*a.host, a.glWindow, viewPoints(a.scene), diff)) << diff;
  EXPECT_TRUE(showsColours(*b.host, b.glWindow, viewPoints(b.scene), diff)) << diff;
  EXPECT_TRUE(noneCurrent());
}

TEST_F(GlGlx, ARootTheHostDestroyedTakesItsViewsCleanly) {
  Instance a;
  ASSERT_TRUE(open(a));
  std::string diff;
  ASSERT_TRUE(showsColours(*a.host, a.glWindow, viewPoints(a.scene), diff)) << diff;
  a.host.reset(); // the host's XDestroyWindow of its parent, before any close
  bool gone = false;
  EXPECT_TRUE(waitUntil([&] {
    x->run([&] {
      Window* root = x->ui()->tree().find(a.scene.rootHandle);
      gone = !root || !a.scene.view || a.scene.view->nativeWindow() == 0;
    });
    return gone;
  }));
  // Painting and making current after it: refused, nothing crashes.
  bool current = true;
  x->run([&] {
    if (a.scene.glWindow && x->ui()->tree().find(a.scene.rootHandle)) {
      a.scene.glWindow->invalidate();
      x->ui()->pumpUntilIdle();
    }
    current = a.scene.view && a.scene.view->makeCurrent();
    if (Window* root = x->ui()->tree().find(a.scene.rootHandle))
      root->destroy();
  });
  EXPECT_FALSE(current);
  EXPECT_FALSE(x->ui()->isDead());
  EXPECT_TRUE(noneCurrent());
}

TEST_F(GlGlx, TheSubwindowFollowsItsWindowsSizePlaceAndVisibility) {
  Instance a;
  ASSERT_TRUE(open(a));
  platform::vst2::host::WindowGeometry g;
  ASSERT_TRUE(a.host->geometry(a.glWindow, g));
  EXPECT_TRUE(g.mapped);
  EXPECT_EQ(g.x, kGlViewRect.left);
  EXPECT_EQ(g.width, kGlViewRect.width());
  struct Step {
    const char* name;
    std::function<void(GlScene&)> edit;
    bool mapped;
    Rect where;
  };
  const Step steps[] = {
      {"moved and resized", [](GlScene& s) { s.glWindow->setBounds(Rect::ofSize(30, 5, 70, 40)); }, true,
       Rect::ofSize(30, 5, 70, 40)},
      {"hidden", [](GlScene& s) { s.glWindow->show(false); }, false, Rect::ofSize(30, 5, 70, 40)},
      {"shown", [](GlScene& s) { s.glWindow->show(true); }, true, Rect::ofSize(30, 5, 70, 40)},
      // No area: the subwindow cannot be 0x0, so it is hidden.
      {"empty", [](GlScene& s) { s.glWindow->setBounds(Rect::ofSize(30, 5, 0, 0)); }, false, Rect::ofSize(30, 5, 1, 1)},
      {"back", [](GlScene& s) { s.glWindow->setBounds(kGlViewRect); }, true, kGlViewRect},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    x->run([&] {
      step.edit(a.scene);
      x->ui()->pumpUntilIdle();
    });
    ASSERT_TRUE(a.host->geometry(a.glWindow, g));
    EXPECT_EQ(g.mapped, step.mapped);
    EXPECT_EQ(g.x, step.where.left);
    EXPECT_EQ(g.y, step.where.top);
    EXPECT_EQ(g.width, step.where.width());
    EXPECT_EQ(g.height, step.where.height());
  }
  std::string diff;
  EXPECT_TRUE(showsColours(*a.host, a.glWindow, viewPoints(a.scene), diff)) << diff;
  EXPECT_TRUE(noneCurrent());
}

TEST_F(GlGlx, AStormOfResizesEndsWithTheLastSizeAndPicture) {
  Instance a;
  ASSERT_TRUE(open(a));
  x->run([&] {
    for (int i = 0; i < 200; ++i) {
      const std::int32_t w = (i * 37) % 130, h = (i * 53) % 90;
      a.scene.glWindow->setBounds(Rect::ofSize(40 - (i % 7), 10, w, h));
      if (i % 10 == 0)
        x->ui()->pumpUntilIdle();
    }
    a.scene.glWindow->setBounds(kGlViewRect);
  });
  platform::vst2::host::WindowGeometry g;
  ASSERT_TRUE(a.host->geometry(a.glWindow, g));
  EXPECT_TRUE(g.mapped);
  EXPECT_EQ(g.width, kGlViewRect.width());
  EXPECT_EQ(g.height, kGlViewRect.height());
  EXPECT_EQ(childCount(a.rootWindow), 1u);
  std::string diff;
  EXPECT_TRUE(showsColours(*a.host, a.glWindow, viewPoints(a.scene), diff)) << diff;
  EXPECT_TRUE(noneCurrent());
}

TEST_F(GlGlx, AnImageUploadedAsATextureReachesTheSubwindow) {
  Instance a;
  SharedImage image = SharedImage::allocate(kGlViewRect.width(), kGlViewRect.height());
  for (std::int32_t y = 0; y < image.height(); ++y)
    for (std::int32_t px = 0; px < image.width(); ++px)
      image.row(y)[px] = y < image.height() / 2 ? 0xFF336699u : 0xFFCC0000u;
  a.scene.picture.image = image;
  ASSERT_TRUE(open(a));
  std::string diff;
  EXPECT_TRUE(
      showsColours(*a.host, a.glWindow, {{10, 5, 0xFF336699u}, {90, 25, 0xFF336699u}, {10, 50, 0xFFCC0000u}}, diff))
      << diff;
}

// Replace on a plain subwindow is the framebuffer copy: the image's pixels,
// the red backdrop gone under its half-transparent corner too. Frame alike:
// a drawable that is shown gets the frame's closing image at the swap.
TEST_F(GlGlx, AnImageReplacingThePlainViewReachesTheSubwindow) {
  for (GlImageMode mode : {GlImageMode::Replace, GlImageMode::Frame}) {
    SCOPED_TRACE(mode == GlImageMode::Frame ? "frame" : "replace");
    Instance a;
    SharedImage image = SharedImage::allocate(kGlViewRect.width(), kGlViewRect.height());
    for (std::int32_t y = 0; y < image.height(); ++y)
      for (std::int32_t px = 0; px < image.width(); ++px)
        image.row(y)[px] = y < image.height() / 2 ? 0xFF336699u : (px < image.width() / 2 ? 0xFFCC0000u : 0x80004000u);
    a.scene.picture.image = image;
    a.scene.picture.imageMode = mode;
    a.scene.picture.imageBackdrop = 0xFFFF0000u;
    GlSceneOptions options;
    x->run([&] { options.config = display->chooser().choose(GlFormat{24, true, 0}); });
    ASSERT_TRUE(options.config);
    ASSERT_TRUE(open(a, options));
    EXPECT_EQ(a.scene.view->config().format.samples, 0);
    std::string diff;
    EXPECT_TRUE(
        showsColours(*a.host, a.glWindow,
                     {{10, 5, 0xFF336699u}, {90, 25, 0xFF336699u}, {10, 50, 0xFFCC0000u}, {90, 50, 0xFF004000u}}, diff))
        << diff;
    EXPECT_TRUE(noneCurrent());
  }
}

TEST_F(GlGlx, MakeCurrentOutsideAMessageIsRefused) {
  Instance a;
  ASSERT_TRUE(open(a));
  bool made = true;
  x->run([&] { made = a.scene.view->makeCurrent(); });
  EXPECT_FALSE(made);
  EXPECT_TRUE(noneCurrent());
}

// A second private server without the GLX extension, on the display
// number it picks (-displayfd); $DISPLAY is left alone.
class ServerWithoutGlx {
public:
  ServerWithoutGlx() {
    std::string error;
    lmx::peers::startXvfb({"-screen", "0", "640x480x24", "-extension", "GLX"}, mServer, error);
  }
  ~ServerWithoutGlx() { lmx::peers::stopXvfb(mServer); }
  const std::string& name() const { return mServer.display; }

private:
  lmx::peers::XvfbProcess mServer;
};

TEST(GlGlxOpen, AServerWithoutGlxGivesNoGlDisplay) {
  ServerWithoutGlx server;
  ASSERT_FALSE(server.name().empty()) << "Xvfb without GLX did not start";
  X11Options options;
  options.displayName = server.name();
  X11Ui x(options);
  ASSERT_TRUE(x.ui());
  std::unique_ptr<GlDisplay> display;
  std::string error;
  ASSERT_TRUE(x.run([&] { display = openGlxDisplay(*x.ui(), x.backend(), server.name(), error); }));
  EXPECT_FALSE(display);
  EXPECT_NE(error.find("GLX"), std::string::npos) << error;
  x.stop();
}

/// A display number no server on this machine answers: neither its socket
/// nor its lock file exists (a shared machine may run servers anywhere).
std::string unusedDisplayName() {
  for (int n = 4095; n > 1000; --n) {
    const std::string number = std::to_string(n);
    if (::access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0 &&
        ::access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0)
      return ":" + number;
  }
  return ":4095";
}

TEST(GlGlxOpen, AnUnreachableDisplayGivesNoGlDisplay) {
  ASSERT_TRUE(privateServer());
  X11Ui x;
  std::unique_ptr<GlDisplay> display;
  std::string error;
  const std::string name = unusedDisplayName();
  ASSERT_TRUE(x.run([&] { display = openGlxDisplay(*x.ui(), x.backend(), name, error); }));
  EXPECT_FALSE(display);
  EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace platform::gui::test
