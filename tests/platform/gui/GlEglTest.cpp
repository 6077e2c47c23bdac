// GL views on the memory back end through EGL's surfaceless platform: frames
// land in the root's readback, composed with the virtual children; the format
// choice with a fake chooser; contexts current only inside messages; sizes
// clamped, resize storms, refused contexts and the texture upload path.
#include "GlFakeChooser.h"
#include "GlTestScene.h"

#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace platform::gui::test {
namespace {

std::string hex(std::uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", v);
  return b;
}

class GlEgl : public ::testing::Test {
protected:
  void SetUp() override {
    auto owned = std::make_unique<MemoryBackend>();
    backend = owned.get();
    ui = UiThread::adoptCurrent(std::move(owned));
    ASSERT_TRUE(ui);
    std::string error;
    display = openEglDisplay(error);
    ASSERT_TRUE(display) << error;
  }

  void TearDown() override {
    if (ui)
      ui->stop();
    display.reset();
  }

  /// Pumps and checks that no context is left current.
  void pump() {
    ui->pumpUntilIdle();
    EXPECT_FALSE(display->anyCurrent()) << "a context is current between messages";
  }

  void expectScene(const GlScene& scene, const char* what) {
    SCOPED_TRACE(what);
    const SharedImage img = backend->readback(scene.root->handle());
    ASSERT_FALSE(img.isEmpty());
    for (auto [x, y] : glScenePoints()) {
      EXPECT_EQ(hex(img.pixel(x, y)), hex(expectedGlSceneColour(scene, x, y))) << "at " << x << "," << y;
    }
  }

  MemoryBackend* backend = nullptr;
  std::unique_ptr<UiThread> ui;
  std::unique_ptr<GlDisplay> display;
};

TEST_F(GlEgl, ClearedQuadLandsInTheRootsReadbackBesideVirtualChildren) {
  GlScene scene;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene));
  pump();
  ASSERT_TRUE(scene.view);
  EXPECT_TRUE(scene.view->hasContext());
  EXPECT_GE(scene.paints, 1);
  EXPECT_TRUE(scene.anyCurrentInPaint);
  expectScene(scene, "first frame");
  // Another picture: a new paint, a new frame.
  scene.picture.clear = 0xFF00FFFFu;
  scene.picture.quad = 0xFFFF00FFu;
  scene.glWindow->invalidate();
  pump();
  expectScene(scene, "second frame");
}

TEST_F(GlEgl, TheDriverGrantsFourSamplesAndNamesItself) {
  const auto config = chooseMultisampled(display->chooser(), GlFormat{32, true, 0}, GlFormat{16, true, 4});
  ASSERT_TRUE(config);
  EXPECT_EQ(config->format.samples, 4);
  GlScene scene;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene));
  pump();
  ASSERT_TRUE(scene.view && scene.view->hasContext());
  EXPECT_EQ(scene.view->config().format.samples, 4);
  EXPECT_FALSE(scene.view->vendor().empty());
  EXPECT_FALSE(scene.view->renderer().empty());
  EXPECT_FALSE(scene.view->version().empty());
  // Multisampled edges vary; interior points do not.
  expectScene(scene, "multisampled");
}

struct ChooserCase {
  const char* name;
  std::set<int> granted;
  int expectedSamples;
  int expectedAsks;
};

TEST_F(GlEgl, ChooserTableFourThenTwoThenTheClassicFormat) {
  const ChooserCase cases[] = {
      {"four granted", {4, 2}, 4, 1},
      {"only two", {2}, 2, 2},
      {"none", {}, 0, 3},
  };
  for (const ChooserCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto fake = std::make_unique<FakeGlChooser>(display->driverChooser(), c.granted);
    FakeGlChooser* f = fake.get();
    display->installChooser(std::move(fake));
    GlScene scene;
    ASSERT_TRUE(buildGlScene(*ui, *display, scene));
    pump();
    ASSERT_TRUE(scene.view);
    EXPECT_EQ(scene.view->config().format.samples, c.expectedSamples);
    EXPECT_EQ(f->asks, c.expectedAsks);
    // The classic format asks for 32 depth bits, the multisampled one 16.
    EXPECT_GE(scene.view->config().format.depthBits, c.expectedSamples ? 16 : 32);
    EXPECT_TRUE(scene.view->hasContext());
    expectScene(scene, c.name);
    scene.root->destroy();
    pump();
    EXPECT_FALSE(scene.view);
    display->installChooser(nullptr);
  }
}

TEST_F(GlEgl, MakeCurrentOutsideAMessageIsRefused) {
  GlScene scene;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene));
  pump();
  ASSERT_TRUE(scene.view && scene.view->hasContext());
  EXPECT_FALSE(scene.view->makeCurrent());
  EXPECT_FALSE(scene.view->isCurrent());
  EXPECT_FALSE(display->anyCurrent());
  // A message of another window is not one of the view's.
  bool insideOther = true;
  scene.left->setProc([&](Window& w, const Msg& m) -> std::int64_t {
    if (m.id == msg::kUser)
      insideOther = scene.view->makeCurrent();
    return w.defaultProc(m);
  });
  scene.left->send(msg::kUser);
  EXPECT_FALSE(insideOther);
  // A message of the view's window is; the context goes when it returns.
  bool insideOwn = false;
  GlView* view = scene.view.get();
  scene.glWindow->setProc(glViewProc([&](Window& w, const Msg& m) -> std::int64_t {
    if (m.id == msg::kUser)
      insideOwn = view->makeCurrent() && view->isCurrent();
    return w.defaultProc(m);
  }));
  scene.glWindow->send(msg::kUser);
  EXPECT_TRUE(insideOwn);
  EXPECT_FALSE(view->isCurrent());
  EXPECT_FALSE(display->anyCurrent());
  scene.view.reset();
}

TEST_F(GlEgl, TwoViewsInTwoRootsRenderIndependently) {
  GlScene a, b;
  ASSERT_TRUE(buildGlScene(*ui, *display, a));
  b.picture = {0xFF00FF00u, 0xFF000080u, {}};
  ASSERT_TRUE(buildGlScene(*ui, *display, b));
  pump();
  expectScene(a, "first root");
  expectScene(b, "second root");
  a.picture.clear = 0xFFFFFFFFu;
  a.glWindow->invalidate();
  pump();
  expectScene(a, "first root repainted");
  expectScene(b, "second root untouched");
}

TEST_F(GlEgl, ResizeMakesTheDrawableAnewAndAStormEndsRight) {
  GlScene scene;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene));
  pump();
  const Rect sizes[] = {Rect::ofSize(40, 10, 0, 0),   Rect::ofSize(40, 10, 1, 1),  Rect::ofSize(40, 10, 99, 3),
                        Rect::ofSize(40, 10, 3, 59),  Rect::ofSize(40, 10, 0, 60), Rect::ofSize(30, 0, 120, 100),
                        Rect::ofSize(40, 10, 100, 60)};
  for (int round = 0; round < 10; ++round) {
    for (const Rect& r : sizes) {
      scene.glWindow->setBounds(r);
      if (round % 3 == 0)
        pump(); // paint some of the sizes, skip others
    }
  }
  scene.glWindow->setBounds(Rect::ofSize(40, 10, 80, 50));
  pump();
  EXPECT_EQ(scene.view->width(), 80);
  EXPECT_EQ(scene.view->height(), 50);
  scene.glWindow->setBounds(kGlViewRect);
  pump();
  EXPECT_EQ(scene.view->width(), kGlViewRect.width());
  expectScene(scene, "after the storm");
}

TEST_F(GlEgl, HugeAndEmptyViewsAreClampedAndNeverCrash) {
  GlSceneOptions options;
  options.viewRect = Rect::ofSize(40, 10, 16384, 16384);
  GlScene scene;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene, options));
  pump();
  ASSERT_TRUE(scene.view);
  EXPECT_LE(scene.view->width(), display->maxSide());
  EXPECT_LE(scene.view->height(), display->maxSide());
  EXPECT_GE(scene.view->width(), 1);
  // The clear colour reaches the root's visible part of the view.
  const SharedImage img = backend->readback(scene.root->handle());
  ASSERT_FALSE(img.isEmpty());
  EXPECT_EQ(hex(img.pixel(150, 90)), hex(kGlYellow)); // the right child stays above
  EXPECT_EQ(hex(img.pixel(60, 20)), hex(scene.picture.clear));
  EXPECT_EQ(hex(img.pixel(135, 95)), hex(scene.picture.clear));
  scene.glWindow->setBounds(Rect::ofSize(40, 10, 0, 0));
  pump();
  EXPECT_EQ(scene.view->width(), 1);
  EXPECT_EQ(hex(backend->readback(scene.root->handle()).pixel(60, 20)), hex(kGlGrey));
}

struct RefusalCase {
  const char* name;
  std::function<std::unique_ptr<GlChooser>()> chooser;
};

TEST_F(GlEgl, ARefusedFormatOrContextLeavesAViewThatPaintsNothing) {
  const RefusalCase cases[] = {
      {"a config the driver does not know", [] { return std::make_unique<UnknownConfigChooser>(); }},
      {"no format at all", [] { return std::make_unique<RefusingChooser>(); }},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    display->installChooser(c.chooser());
    GlScene scene;
    ASSERT_TRUE(buildGlScene(*ui, *display, scene));
    pump();
    ASSERT_TRUE(scene.view);
    EXPECT_FALSE(scene.view->hasContext());
    EXPECT_EQ(scene.paints, 0);
    EXPECT_GE(scene.skipped, 1);
    EXPECT_TRUE(scene.view->vendor().empty());
    EXPECT_EQ(scene.view->drainErrors(), 0);
    EXPECT_EQ(scene.view->getProc(nullptr), nullptr);
    // The children still paint; nothing of GL reaches the view's area.
    const SharedImage img = backend->readback(scene.root->handle());
    EXPECT_EQ(hex(img.pixel(10, 50)), hex(kGlGreen));
    EXPECT_EQ(hex(img.pixel(150, 50)), hex(kGlYellow));
    EXPECT_NE(hex(img.pixel(90, 40)), hex(scene.picture.quad));
    EXPECT_NE(hex(img.pixel(60, 20)), hex(scene.picture.clear));
    scene.root->destroy();
    pump();
    display->installChooser(nullptr);
  }
}

TEST_F(GlEgl, AHiddenViewShowsWhatIsBelowAndComesBack) {
  GlScene scene;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene));
  pump();
  scene.glWindow->show(false);
  pump();
  EXPECT_EQ(hex(backend->readback(scene.root->handle()).pixel(90, 40)), hex(kGlGrey));
  scene.glWindow->show(true);
  pump();
  expectScene(scene, "shown again");
}

TEST_F(GlEgl, ErrorsAreDrainedAndTheViewGoesWithItsWindow) {
  GlScene scene;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene));
  pump();
  GlView* view = scene.view.get();
  int first = -1, second = -1;
  scene.glWindow->setProc(glViewProc([&](Window& w, const Msg& m) -> std::int64_t {
    if (m.id == msg::kUser && view->makeCurrent()) {
      GlCalls gl;
      if (gl.load(*view)) {
        gl.bindTexture(0xFFFFu, 1); // not a texture target: GL_INVALID_ENUM
        first = view->drainErrors();
        second = view->drainErrors();
      }
    }
    return w.defaultProc(m);
  }));
  scene.glWindow->send(msg::kUser);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // Destroyed without a handler that lets go of its view: the view is
  // detached at NcDestroy and stays harmless.
  scene.glWindow->destroy();
  pump();
  EXPECT_EQ(view->window(), nullptr);
  EXPECT_FALSE(view->hasContext());
  EXPECT_FALSE(view->makeCurrent());
  view->swapBuffers();
  view->syncGeometry();
  scene.view.reset();
}

// Errors are logged once per view, however many come in however many
// messages; a second view logs its own first one.
TEST_F(GlEgl, GlErrorsAreLoggedOncePerView) {
  GlScene a, b;
  ASSERT_TRUE(buildGlScene(*ui, *display, a));
  ASSERT_TRUE(buildGlScene(*ui, *display, b));
  pump();
  auto raise = [](GlScene& scene, int errors) {
    GlView* view = scene.view.get();
    int drained = -1;
    scene.glWindow->setProc(glViewProc([&drained, view, errors](Window& w, const Msg& m) -> std::int64_t {
      if (m.id == msg::kUser && view->makeCurrent()) {
        GlCalls gl;
        if (gl.load(*view)) {
          for (int i = 0; i < errors; ++i)
            gl.bindTexture(0xFFFFu, 1); // GL_INVALID_ENUM
          drained = view->drainErrors();
        }
      }
      return w.defaultProc(m);
    }));
    scene.glWindow->send(msg::kUser);
    return drained;
  };
  auto lines = [](const std::string& log) {
    std::size_t n = 0;
    for (std::size_t at = log.find("gl view: EGL error 0x0500"); at != std::string::npos;
         at = log.find("gl view: EGL error 0x0500", at + 1))
      ++n;
    return n;
  };
  ::testing::internal::CaptureStderr();
  const int first = raise(a, 1), second = raise(a, 3), third = raise(a, 1);
  const std::string logA = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1); // GL keeps one error of a kind until it is read
  EXPECT_EQ(third, 1);
  EXPECT_EQ(lines(logA), 1u) << logA;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(raise(b, 2), 1);
  const std::string logB = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines(logB), 1u) << logB;
  pump();
}

// The debug check between messages: a context made current behind the
// views' back (the view's own, bound again through EGL directly once its
// message ended) stops the next message of a GL window.
TEST_F(GlEgl, AContextLeftCurrentBetweenMessagesStopsTheNextMessage) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is an assertion of debug builds";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  GlScene scene;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene));
  pump();
  using GetCurrent = void* (*)();
  using GetCurrentSurface = void* (*)(std::int32_t);
  using MakeCurrent = unsigned (*)(void*, void*, void*, void*);
  GlView* view = scene.view.get();
  auto getDisplay = reinterpret_cast<GetCurrent>(view->getProc("eglGetCurrentDisplay"));
  auto getContext = reinterpret_cast<GetCurrent>(view->getProc("eglGetCurrentContext"));
  auto getSurface = reinterpret_cast<GetCurrentSurface>(view->getProc("eglGetCurrentSurface"));
  auto makeCurrent = reinterpret_cast<MakeCurrent>(view->getProc("eglMakeCurrent"));
  ASSERT_TRUE(getDisplay && getContext && getSurface && makeCurrent);
  void *eglDisplay = nullptr, *surface = nullptr, *context = nullptr;
  scene.glWindow->setProc(glViewProc([&](Window& w, const Msg& m) -> std::int64_t {
    if (m.id == msg::kUser && view->makeCurrent()) {
      eglDisplay = getDisplay();
      context = getContext();
      surface = getSurface(0x3059); // EGL_DRAW
    }
    return w.defaultProc(m);
  }));
  scene.glWindow->send(msg::kUser);
  ASSERT_TRUE(eglDisplay && surface && context);
  EXPECT_FALSE(display->anyCurrent()); // released when the message ended
  EXPECT_DEATH(
      {
        makeCurrent(eglDisplay, surface, surface, context);
        scene.glWindow->send(msg::kUser);
      },
      "left current between messages");
  EXPECT_FALSE(display->anyCurrent());
#endif
}

// Premultiplied ARGB32 through the texture path: halves of two colours, and a
// half-transparent pixel blended over the cleared black.
TEST_F(GlEgl, AnImageUploadedAsATextureFillsTheView) {
  GlScene scene;
  SharedImage image = SharedImage::allocate(kGlViewRect.width(), kGlViewRect.height());
  for (std::int32_t y = 0; y < image.height(); ++y)
    for (std::int32_t x = 0; x < image.width(); ++x)
      image.row(y)[x] = y < image.height() / 2 ? 0xFF336699u : (x < image.width() / 2 ? 0xFFCC0000u : 0x80004000u);
  scene.picture.image = image;
  ASSERT_TRUE(buildGlScene(*ui, *display, scene));
  pump();
  const SharedImage img = backend->readback(scene.root->handle());
  ASSERT_FALSE(img.isEmpty());
  const std::int32_t ox = kGlViewRect.left, oy = kGlViewRect.top;
  EXPECT_EQ(hex(img.pixel(ox + 10, oy + 5)), "FF336699"); // top half, top stays up
  EXPECT_EQ(hex(img.pixel(ox + 90, oy + 25)), "FF336699");
  EXPECT_EQ(hex(img.pixel(ox + 10, oy + 50)), "FFCC0000"); // bottom left
  // Premultiplied over black: the colour itself, opaque in the window.
  EXPECT_EQ(hex(img.pixel(ox + 90, oy + 50)), "FF004000");
}

// The image modes over a red backdrop, through each way the view puts the
// texture on: the copy (Replace, or Over of an opaque image, at the view's
// size; into all samples of a multisampled view where the driver allows it),
// the quad (blended for a translucent Over; stretched), and the frame read
// from the texture (Frame at the view's size). An image drawn Over after a
// Frame one lands over it.
TEST_F(GlEgl, ImageModesReplaceOrBlendOverWhatTheViewHolds) {
  struct Case {
    const char* what;
    GlImageMode mode;
    bool multisampled;
    bool halfSize;
    std::uint32_t corner;      // the image's bottom right quarter
    std::uint32_t translucent; // what that corner shows
    bool overlaid = false;     // then an image clear but for 0x80004000 in that quarter, Over
  };
  // An opaque image over the backdrop is the image: Over takes the copy then.
  const Case cases[] = {
      {"over, plain", GlImageMode::Over, false, false, 0x80004000u, 0xFF7F4000u},
      {"over, multisampled", GlImageMode::Over, true, false, 0x80004000u, 0xFF7F4000u},
      {"over, plain, opaque", GlImageMode::Over, false, false, 0xFF004000u, 0xFF004000u},
      {"over, multisampled, opaque", GlImageMode::Over, true, false, 0xFF004000u, 0xFF004000u},
      {"over, plain, opaque, stretched", GlImageMode::Over, false, true, 0xFF004000u, 0xFF004000u},
      {"replace, plain: the copy", GlImageMode::Replace, false, false, 0x80004000u, 0xFF004000u},
      {"replace, plain, stretched", GlImageMode::Replace, false, true, 0x80004000u, 0xFF004000u},
      {"replace, multisampled", GlImageMode::Replace, true, false, 0x80004000u, 0xFF004000u},
      {"frame, plain", GlImageMode::Frame, false, false, 0x80004000u, 0xFF004000u},
      {"frame, multisampled", GlImageMode::Frame, true, false, 0x80004000u, 0xFF004000u},
      {"frame, multisampled, stretched", GlImageMode::Frame, true, true, 0x80004000u, 0xFF004000u},
      {"frame, multisampled, then over", GlImageMode::Frame, true, false, 0xFF0000FFu, 0xFF00407Fu, true},
      {"frame, plain, then over", GlImageMode::Frame, false, false, 0xFF0000FFu, 0xFF00407Fu, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlScene scene;
    const std::int32_t w = kGlViewRect.width() / (c.halfSize ? 2 : 1), h = kGlViewRect.height() / (c.halfSize ? 2 : 1);
    SharedImage image = SharedImage::allocate(w, h);
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x)
        image.row(y)[x] = y < h / 2 ? 0xFF336699u : (x < w / 2 ? 0xFFCC0000u : c.corner);
    scene.picture.image = image;
    scene.picture.imageMode = c.mode;
    scene.picture.imageBackdrop = 0xFFFF0000u;
    if (c.overlaid) {
      SharedImage over = SharedImage::allocate(w, h);
      for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x)
          over.row(y)[x] = y >= h / 2 && x >= w / 2 ? 0x80004000u : 0u;
      scene.picture.overImage = over;
    }
    GlSceneOptions options;
    if (!c.multisampled)
      options.config = display->chooser().choose(GlFormat{24, true, 0});
    ASSERT_TRUE(buildGlScene(*ui, *display, scene, options));
    pump();
    ASSERT_TRUE(scene.view && scene.view->hasContext());
    EXPECT_EQ(scene.view->config().format.samples > 0, c.multisampled);
    // Painted twice: the second upload is a sub-image into the kept texture.
    scene.glWindow->invalidate();
    pump();
    EXPECT_EQ(scene.paints, 2);
    const SharedImage img = backend->readback(scene.root->handle());
    ASSERT_FALSE(img.isEmpty());
    const std::int32_t ox = kGlViewRect.left, oy = kGlViewRect.top;
    EXPECT_EQ(hex(img.pixel(ox + 10, oy + 5)), "FF336699"); // the top stays up
    EXPECT_EQ(hex(img.pixel(ox + 90, oy + 25)), "FF336699");
    EXPECT_EQ(hex(img.pixel(ox + 10, oy + 50)), "FFCC0000");
    EXPECT_EQ(hex(img.pixel(ox + 90, oy + 50)), hex(c.translucent));
  }
}

} // namespace
} // namespace platform::gui::test
