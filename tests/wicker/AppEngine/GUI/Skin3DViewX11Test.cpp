// A skin's 3-D view under a private X server with GLX: the view in a skin
// window makes its context on an X subwindow of that window, at its cell's
// size, and publishes the renderer the context names.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <platform/gui/GlContext.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/x11/X11Backend.h>

#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"
#include "Wicker/GUI/OpenGL/COpenGLWidgetBase.h"
#include "X11DataTestSupport.h"

// Last: Xlib's macros would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Wicker::AppEngine::Testing {
namespace {

constexpr int kWidth = 240, kHeight = 200;

/// A wavy surface seen from above and in front, over a grid on its three
/// origin planes, filling the skin.
const char* const kSkin = R"skin(<SKIN>
  <MODEL>
    <PARAM id="axis" min="0" max="1" default="0"/>
    <FORMULA_SURFACE id="wave" formula="0.5+0.35*sin(6*x)*cos(5*y)" x_min="0" x_max="1" y_min="0" y_max="1"
                     z_min="0" z_max="1"/>
    <EXPOSED_OBJECTS param_ids="view.renderer"/>
  </MODEL>
  <WINDOW id="w" title="Skin 3-D view" width="240" height="200" h_position="20" v_position="30" visible="true"
          background_color="#202020">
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

TEST(Skin3DViewX11, ASkinWindowsViewGetsItsGlxContextAndPublishesItsRenderer) {
  SX11Scene s;
  ASSERT_TRUE(s.Start());
  bool loaded = false;
  unsigned long native = 0;
  unsigned long glWindow = 0;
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

} // namespace
} // namespace Wicker::AppEngine::Testing
