// The script library "OpenGL" on GLX: a private Xvfb, a 64 x 64 X window
// with a GLX context, and a script's quad read back from the back buffer.
#include "../ScriptOpenGLTestSupport.h"
#include "XvfbFixture.h"

// After GoogleTest: Xlib's macros (None, Bool, Status) would rename its names.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace Wicker::AngelScriptEngine {
namespace {

using Testing::ScriptEngineTest;

class ScriptOpenGLGlxTest : public ScriptEngineTest {
protected:
  void SetUp() override {
    ScriptEngineTest::SetUp();
    display = Connection();
    ASSERT_NE(display, nullptr);
    const int attributes[] = {GLX_DRAWABLE_TYPE,
                              GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE,
                              GLX_RGBA_BIT,
                              GLX_RED_SIZE,
                              8,
                              GLX_GREEN_SIZE,
                              8,
                              GLX_BLUE_SIZE,
                              8,
                              GLX_DOUBLEBUFFER,
                              True,
                              None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    ASSERT_TRUE(configs != nullptr && count > 0);
    const GLXFBConfig config = configs[0];
    XFree(configs);
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    ASSERT_NE(visual, nullptr);
    XSetWindowAttributes set = {};
    set.colormap = XCreateColormap(display, RootWindow(display, visual->screen), visual->visual, AllocNone);
    colormap = set.colormap;
    window = XCreateWindow(display, RootWindow(display, visual->screen), 0, 0, Testing::kFrameSide, Testing::kFrameSide,
                           0, visual->depth, InputOutput, visual->visual, CWColormap, &set);
    XFree(visual);
    XMapWindow(display, window);
    XSync(display, False);
    context = glXCreateNewContext(display, config, GLX_RGBA_TYPE, nullptr, True);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(glXMakeContextCurrent(display, window, window, context));
  }
  void TearDown() override {
    if (display != nullptr) {
      glXMakeContextCurrent(display, None, None, nullptr);
      if (context != nullptr)
        glXDestroyContext(display, context);
      if (window != 0)
        XDestroyWindow(display, window);
      if (colormap != 0)
        XFreeColormap(display, colormap);
      XSync(display, False);
    }
  }

  /// One server and connection for the program: closing the connection
  /// unloads Mesa's driver, whose process caches LeakSanitizer then reports
  /// without names.
  static Display* Connection() {
    static lmx::peers::XvfbFixture server;
    static Display* connection = [] {
      std::string error;
      if (!server.start(error)) {
        ADD_FAILURE() << error;
        return static_cast<Display*>(nullptr);
      }
      return XOpenDisplay(server.display().c_str());
    }();
    return connection;
  }

  Display* display = nullptr;
  Window window = 0;
  Colormap colormap = 0;
  GLXContext context = nullptr;
};

TEST_F(ScriptOpenGLGlxTest, AScriptQuadIsReadBack) {
  // The back buffer, before any swap.
  glReadBuffer(GL_BACK);
  Testing::DrawQuadAndCheck(engine, log);
}

} // namespace
} // namespace Wicker::AngelScriptEngine
