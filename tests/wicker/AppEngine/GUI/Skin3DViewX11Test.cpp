// A skin's 3-D view under a private X server with GLX: the view in a skin
// window makes its context on an X subwindow of that window, at its cell's
// size, and publishes the renderer the context names; a colour surface over
// its grid turned by a left drag of the pointer (XTest), kept as
// <build>/screenshots/skin-3d-view-before.png and skin-3d-view.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <filesystem>

#include <platform/gui/GlContext.h>
#include <platform/gui/PngWriter.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"
#include "Wicker/GUI/OpenGL/COpenGLWidgetBase.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace Wicker::AppEngine::Testing {
namespace {

constexpr int kWidth = 240, kHeight = 200;

/// A wavy surface seen from above and in front, over a grid on its three
/// origin planes, filling the skin's window (a window with a background
/// colour would cover it with its content widget).
const char* const kSkin = R"skin(<SKIN>
  <MODEL>
    <PARAM id="axis" min="0" max="1" default="0"/>
    <FORMULA_SURFACE id="wave" formula="0.5+0.35*sin(6*x)*cos(5*y)" x_min="0" x_max="1" y_min="0" y_max="1"
                     z_min="0" z_max="1"/>
    <EXPOSED_OBJECTS param_ids="view.renderer;view.transform.rx;view.transform.rz"/>
  </MODEL>
  <WINDOW id="w" title="Skin 3-D view" width="240" height="200" h_position="20" v_position="30" visible="true">
  <VIEW_3D id="view" width="240" height="200" transform.rx="-55" transform.rz="20" transform.tz="-2.4">
    <GRID_3D x_param_info_id="axis.info" y_param_info_id="axis.info" z_param_info_id="axis.info"
             x_position="-0.5" y_position="-0.5" z_position="-0.3"/>
    <COLOR_SURFACE_3D surface_id="wave" low_color="#2040D0" high_color="#E04020" x_position="-0.5" y_position="-0.5"
                      z_position="-0.3"/>
  </VIEW_3D>
  </WINDOW>
</SKIN>
)skin";

struct SX11Scene {
  Display* peer = nullptr;
  platform::gui::X11Backend* backend = nullptr;
  std::unique_ptr<platform::gui::UiThread> ui;
  std::unique_ptr<platform::gui::GlDisplay> gl;
  std::unique_ptr<SSkinFixture> skin;
  CWidgetOpenList outer;

  bool Start() {
    peer = platform::gui::test::openTestDisplay();
    if (peer == nullptr)
      return false;
    const std::string display = DisplayString(peer);
    ui = platform::gui::UiThread::start("skin-3d-x11", [&]() -> std::unique_ptr<platform::gui::Backend> {
      std::string error;
      platform::gui::X11Options options;
      options.displayName = display;
      auto made = platform::gui::X11Backend::open(options, error);
      backend = made.get();
      return made;
    });
    if (ui == nullptr || backend == nullptr)
      return false;
    std::string error;
    On([&] {
      gl = platform::gui::openGlxDisplay(*ui, *backend, display, error);
      GUI::OpenGL::SetThreadGLDisplay(gl.get());
    });
    EXPECT_NE(gl, nullptr) << error;
    return gl != nullptr;
  }
  template <class F> bool On(F f) { return ui->callFromHost(f, std::chrono::milliseconds(60000)); }
  ~SX11Scene() {
    if (ui != nullptr) {
      On([&] {
        skin.reset();
        GUI::OpenGL::SetThreadGLDisplay(nullptr);
        gl.reset();
      });
      ui->stop();
    }
    if (peer != nullptr)
      XCloseDisplay(peer);
  }
};

/// Loads the skin into s: the skin window's X window and the view's.
void OpenSkin(SX11Scene& s, unsigned long& native, unsigned long& glWindow) {
  bool loaded = false;
  ASSERT_TRUE(s.On([&] {
    s.skin = std::make_unique<SSkinFixture>();
    s.outer.SetOpened(false);
    CSkinUIElementsHandler::CHandlerState state;
    state.openList = &s.outer;
    s.skin->Handler().SetRootContext(state);
    loaded = s.skin->factory->ParseSkinString(kSkin, nullptr);
    s.outer.SetOpened(true);
    s.outer.Execute();
    GUI::IWindow* window = s.skin->ui.windows["w"];
    if (window != nullptr && window->HasHandle())
      native = static_cast<unsigned long>(s.backend->nativeWindow(window->GetHandle()));
    // The view's own X subwindow: its visual may differ from the
    // window's, whose image leaves such children undefined.
    if (auto* view = dynamic_cast<GUI::OpenGL::COpenGLWidgetBase*>(s.skin->ui.widgets["view"]))
      if (view->GetGLContext() != nullptr)
        glWindow = static_cast<unsigned long>(view->GetGLContext()->nativeWindow());
    s.backend->sync();
  }));
  EXPECT_TRUE(loaded) << s.skin->log.Lines(0);
  ASSERT_NE(native, 0u);
  ASSERT_NE(glWindow, 0u) << "the view has no GL context";
}

/// The view's pixels (xRGB), empty when they cannot be read.
std::vector<std::uint32_t> Grab(Display* peer, unsigned long window) {
  XImage* image = XGetImage(peer, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (image == nullptr)
    return {};
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      pixels[y * kWidth + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu;
  XDestroyImage(image);
  return pixels;
}

void Screenshot(const std::vector<std::uint32_t>& pixels, const char* name) {
  platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      shot.row(y)[x] = (y * kWidth + x < int(pixels.size()) ? pixels[y * kWidth + x] : 0u) | 0xFF000000u;
  std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
  EXPECT_TRUE(
      platform::gui::writePngFile(platform::gui::PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/" + name));
}

/// Pixels of the surface's colours (the gradient runs through the hues):
/// saturated, unlike the black background and the grey grid.
int SurfacePixels(const std::vector<std::uint32_t>& pixels) {
  int count = 0;
  for (std::uint32_t p : pixels) {
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    count += std::max({r, g, b}) - std::min({r, g, b}) > 60 ? 1 : 0;
  }
  return count;
}

int Differences(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
    count += a[i] != b[i] ? 1 : 0;
  return count;
}

TEST(Skin3DViewX11, ASkinWindowsViewGetsItsGlxContextAndPublishesItsRenderer) {
  SX11Scene s;
  ASSERT_TRUE(s.Start());
  unsigned long native = 0, glWindow = 0;
  OpenSkin(s, native, glWindow);
  if (HasFatalFailure())
    return;
  // The renderer the view read from its context, as the skin publishes it.
  std::string renderer;
  ASSERT_TRUE(s.On([&] {
    auto* text = Runtime::GetInterface<DataModel::IConstCaptureString>(
        s.skin->ui.model.GetObjects().FindObject("view.renderer"));
    if (text != nullptr && text->GetValue() != nullptr)
      renderer = text->GetValue();
  }));
  EXPECT_NE(renderer, "");
  // The context's window is the view's X subwindow inside the skin window.
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  ASSERT_TRUE(XQueryTree(s.peer, glWindow, &root, &parent, &children, &count));
  if (children != nullptr)
    XFree(children);
  EXPECT_EQ(parent, native);
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(s.peer, glWindow, &attributes));
  EXPECT_EQ(attributes.width, kWidth);
  EXPECT_EQ(attributes.height, kHeight);
}

TEST(Skin3DViewX11, ADragOfThePointerTurnsTheSkinsSurface) {
  SX11Scene s;
  ASSERT_TRUE(s.Start());
  unsigned long native = 0, glWindow = 0;
  OpenSkin(s, native, glWindow);
  if (HasFatalFailure())
    return;
  // Drawn once a good part of the view shows the surface.
  std::vector<std::uint32_t> before;
  for (int i = 0; i < 250; ++i) {
    before = Grab(s.peer, glWindow);
    if (SurfacePixels(before) > kWidth * kHeight / 10)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Screenshot(before, "skin-3d-view-before.png");
  ASSERT_GT(SurfacePixels(before), kWidth * kHeight / 10);
  // The skin's capture follows the view's gestures.
  struct SCounter {
    int begins = 0;
    void Count() { ++begins; }
  } counter;
  Core::TCommand<SCounter> listener(&counter, &SCounter::Count);
  ASSERT_TRUE(s.On([&] { s.skin->ui.capture.GetBeginCaptureEvent()->AddListener(&listener); }));
  // A left drag across the view, through the server as a user's.
  Window child = 0;
  int rootX = 0, rootY = 0;
  ASSERT_TRUE(XTranslateCoordinates(s.peer, glWindow, DefaultRootWindow(s.peer), kWidth / 2, kHeight / 2, &rootX,
                                    &rootY, &child));
  XTestFakeMotionEvent(s.peer, -1, rootX, rootY, CurrentTime);
  XSync(s.peer, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  XTestFakeButtonEvent(s.peer, 1, True, CurrentTime);
  XSync(s.peer, False);
  for (int step = 1; step <= 12; ++step) {
    XTestFakeMotionEvent(s.peer, -1, rootX + step * 6, rootY + step * 3, CurrentTime);
    XSync(s.peer, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  XTestFakeButtonEvent(s.peer, 1, False, CurrentTime);
  XSync(s.peer, False);
  std::vector<std::uint32_t> after;
  for (int i = 0; i < 250; ++i) {
    after = Grab(s.peer, glWindow);
    if (Differences(before, after) > kWidth * kHeight / 10)
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Screenshot(after, "skin-3d-view.png");
  EXPECT_GT(Differences(before, after), kWidth * kHeight / 10) << "the drag did not turn the view";
  EXPECT_GT(SurfacePixels(after), kWidth * kHeight / 20) << "the turned surface went out of sight";
  // The published angles follow the turn, and the gesture was one capture.
  double rx = -55, rz = 20;
  bool capturing = true;
  int begins = 0;
  ASSERT_TRUE(s.On([&] {
    auto value = [&](const char* id, double fallback) {
      auto* param = Runtime::GetInterface<DataModel::ICaptureParam>(s.skin->ui.model.GetObjects().FindObject(id));
      return param != nullptr ? param->GetValue() : fallback;
    };
    rx = value("view.transform.rx", -55);
    rz = value("view.transform.rz", 20);
    capturing = s.skin->ui.capture.IsCapturing();
    begins = counter.begins;
    s.skin->ui.capture.GetBeginCaptureEvent()->RemoveListener(&listener);
  }));
  EXPECT_TRUE(std::abs(rx + 55) > 1 || std::abs(rz - 20) > 1) << rx << " " << rz;
  EXPECT_EQ(begins, 1);
  EXPECT_FALSE(capturing);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
