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

#include <platform/gui/GlContext.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "SkinX11SkinSession.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"
#include "Wicker/GUI/OpenGL/COpenGLWidgetBase.h"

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

/// The shared skin session with a GLX display on its UI thread for the
/// skin's 3-D view; the display goes after the skin, before the session
/// stops.
struct SGlxSkinSession : SX11SkinSession {
  std::unique_ptr<platform::gui::GlDisplay> gl;

  bool Start() {
    if (!SX11Session::Start("skin-3d-x11"))
      return false;
    const std::string display = DisplayString(peer);
    std::string glError;
    On([&] {
      gl = platform::gui::openGlxDisplay(*ui, *backend, display, glError);
      GUI::OpenGL::SetThreadGLDisplay(gl.get());
    });
    EXPECT_NE(gl, nullptr) << glError;
    return gl != nullptr;
  }
  ~SGlxSkinSession() {
    if (ui != nullptr)
      On([&] {
        f.reset();
        GUI::OpenGL::SetThreadGLDisplay(nullptr);
        gl.reset();
      });
  }
};

/// Loads the skin into s: the skin window's X window and the view's.
void OpenSkin(SGlxSkinSession& s, unsigned long& native, unsigned long& glWindow) {
  ASSERT_TRUE(s.Load(kSkin, {}, [&] {
    // The view's own X subwindow: its visual may differ from the
    // window's, whose image leaves such children undefined.
    if (auto* view = dynamic_cast<GUI::OpenGL::COpenGLWidgetBase*>(s.f->ui.widgets["view"]))
      if (view->GetGLContext() != nullptr)
        glWindow = static_cast<unsigned long>(view->GetGLContext()->nativeWindow());
  }));
  EXPECT_TRUE(s.loaded) << s.f->log.Lines(0);
  native = s.WindowOf("w");
  ASSERT_NE(native, 0u);
  ASSERT_NE(glWindow, 0u) << "the view has no GL context";
}

/// Pixels of the surface's colours (the gradient runs through the hues):
/// saturated, unlike the black background and the grey grid.
int SurfacePixels(const platform::gui::SharedImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const std::uint32_t p = RgbAt(image, x, y);
      const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      count += std::max({r, g, b}) - std::min({r, g, b}) > 60 ? 1 : 0;
    }
  return count;
}

int Differences(const platform::gui::SharedImage& a, const platform::gui::SharedImage& b) {
  int count = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      count += RgbAt(a, x, y) != RgbAt(b, x, y) ? 1 : 0;
  return count;
}

TEST(Skin3DViewX11, ASkinWindowsViewGetsItsGlxContextAndPublishesItsRenderer) {
  SGlxSkinSession s;
  ASSERT_TRUE(s.Start());
  unsigned long native = 0, glWindow = 0;
  OpenSkin(s, native, glWindow);
  if (HasFatalFailure())
    return;
  // The renderer the view read from its context, as the skin publishes it.
  std::string renderer;
  ASSERT_TRUE(s.On([&] {
    auto* text =
        Runtime::GetInterface<DataModel::IConstCaptureString>(s.f->ui.model.GetObjects().FindObject("view.renderer"));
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
  SGlxSkinSession s;
  ASSERT_TRUE(s.Start());
  unsigned long native = 0, glWindow = 0;
  OpenSkin(s, native, glWindow);
  if (HasFatalFailure())
    return;
  // Drawn once a good part of the view shows the surface.
  const platform::gui::SharedImage before =
      GrabWindow(s.peer, glWindow, kWidth, kHeight,
                 [](const platform::gui::SharedImage& i) { return SurfacePixels(i) > kWidth * kHeight / 10; });
  ASSERT_FALSE(before.isEmpty());
  EXPECT_TRUE(SaveScreenshot(before, "skin-3d-view-before.png"));
  ASSERT_GT(SurfacePixels(before), kWidth * kHeight / 10);
  // The skin's capture follows the view's gestures.
  struct SCounter {
    int begins = 0;
    void Count() { ++begins; }
  } counter;
  Core::TCommand<SCounter> listener(&counter, &SCounter::Count);
  ASSERT_TRUE(s.On([&] { s.f->ui.capture.GetBeginCaptureEvent()->AddListener(&listener); }));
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
  const platform::gui::SharedImage after =
      GrabWindow(s.peer, glWindow, kWidth, kHeight,
                 [&](const platform::gui::SharedImage& i) { return Differences(before, i) > kWidth * kHeight / 10; });
  ASSERT_FALSE(after.isEmpty());
  EXPECT_TRUE(SaveScreenshot(after, "skin-3d-view.png"));
  EXPECT_GT(Differences(before, after), kWidth * kHeight / 10) << "the drag did not turn the view";
  EXPECT_GT(SurfacePixels(after), kWidth * kHeight / 20) << "the turned surface went out of sight";
  // The published angles follow the turn, and the gesture was one capture.
  double rx = -55, rz = 20;
  bool capturing = true;
  int begins = 0;
  ASSERT_TRUE(s.On([&] {
    auto value = [&](const char* id, double fallback) {
      auto* param = Runtime::GetInterface<DataModel::ICaptureParam>(s.f->ui.model.GetObjects().FindObject(id));
      return param != nullptr ? param->GetValue() : fallback;
    };
    rx = value("view.transform.rx", -55);
    rz = value("view.transform.rz", 20);
    capturing = s.f->ui.capture.IsCapturing();
    begins = counter.begins;
    s.f->ui.capture.GetBeginCaptureEvent()->RemoveListener(&listener);
  }));
  EXPECT_TRUE(std::abs(rx + 55) > 1 || std::abs(rz - 20) > 1) << rx << " " << rz;
  EXPECT_EQ(begins, 1);
  EXPECT_FALSE(capturing);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
