// The trackball view as a GLX subwindow of an embedded editor root under a
// private X server: a turned cube of six coloured faces, its pixels read
// back from the X server, a wheel notch through XTest-free input (the
// widget's own target) moving it away, and the screenshot
// <build>/screenshots/wicker-opengl-view.png for review; light widgets
// inside a GLX window with wicker-opengl-light-widgets.png.
#include "X11TestSupport.h"

#include "Wicker/GUI/CWidgetBase.h"
#include "Wicker/GUI/ITypedEvents.h"
#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/OpenGL/CGLLightWidgetAdapter.h"
#include "Wicker/GUI/OpenGL/COpenGLWidget.h"
#include "Wicker/GUI/OpenGL/GLDisplayOfThread.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <GL/gl.h>
#include <platform/gui/GlContext.h>
#include <platform/gui/PngWriter.h>
#include <platform/vst2/host/EditorHostWindow.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace {

using namespace Wicker;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;

constexpr const char* kEditorClass = "WickerOpenGLX11Editor";
constexpr int kViewX = 20, kViewY = 20, kViewW = 200, kViewH = 160;

// Face colours as the X server shows them (xRGB).
constexpr std::uint32_t kFaces[6] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u, 0x00FFFFu, 0xFF00FFu};

class CCubeView : public GUI::OpenGL::COpenGLWidget {
protected:
  void DrawScene() override {
    static const float v[8][3] = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {.5f, .5f, -.5f}, {-.5f, .5f, -.5f},
                                  {-.5f, -.5f, .5f},  {.5f, -.5f, .5f},  {.5f, .5f, .5f},  {-.5f, .5f, .5f}};
    static const int faces[6][4] = {{4, 5, 6, 7}, {1, 0, 3, 2}, {5, 1, 2, 6}, {0, 4, 7, 3}, {7, 6, 2, 3}, {0, 1, 5, 4}};
    glDisable(GL_POLYGON_SMOOTH); // smoothed polygons blend their edges into the clear colour
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
      glColor3ub((kFaces[f] >> 16) & 255, (kFaces[f] >> 8) & 255, kFaces[f] & 255);
      for (int i : faces[f])
        glVertex3fv(v[i]);
    }
    glEnd();
  }
};

class CEditorRoot : public GUI::CWidgetBase {};

/// An embedded editor root of 240 x 200 in a host window under the private
/// server, with a GLX display installed for its thread's widgets.
class OpenGLX11 : public ::testing::Test {
protected:
  void SetUp() override {
    using namespace platform::gui;
    ASSERT_TRUE(platform::gui::test::privateServer());
    std::string error;
    hostWindow = EditorHostWindow::create(240, 200, "opengl view", error);
    ASSERT_TRUE(hostWindow) << error;
    x = std::make_unique<platform::gui::test::X11Ui>();
    ASSERT_TRUE(x->run([&] {
      display = openGlxDisplay(*x->ui(), x->backend(), {}, error);
      ASSERT_TRUE(display) << error;
      GUI::OpenGL::SetThreadGLDisplay(display.get());
      ClassRegistry::add({kEditorClass, 0, 0xFF404040u});
      CreateParams p;
      p.className = kEditorClass;
      p.style = ws::kVisible;
      p.bounds = Rect::ofSize(0, 0, 240, 200);
      p.rootKind = RootKind::Embedded;
      p.nativeParent = hostWindow->windowId();
      p.proc = &GUI::CWidgetBase::WidgetProc;
      p.createParam =
          static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(static_cast<GUI::CWidgetBase*>(&root)));
      ASSERT_NE(Window::create(*x->ui(), p), nullptr);
    }));
  }

  /// Lets widget go (on the UI thread, before the root), then the root and
  /// the display; answers whether a context was current between messages.
  template <class TWidget> bool TearDownWith(std::unique_ptr<TWidget>& widget) {
    bool current = true;
    EXPECT_TRUE(x->run([&] {
      current = display->anyCurrent();
      widget.reset();
      if (platform::gui::Window* w = root.GetLiveWindow())
        w->destroy();
      GUI::OpenGL::SetThreadGLDisplay(nullptr);
      display.reset();
    }));
    x->stop();
    return current;
  }

  /// Keeps c as the review picture <build>/screenshots/<name>.
  static void Screenshot(const Capture& c, const char* name) {
    platform::gui::SharedImage shot = platform::gui::SharedImage::allocate(c.width, c.height);
    for (int py = 0; py < c.height; ++py)
      for (int px = 0; px < c.width; ++px)
        shot.row(py)[px] = c.at(px, py) | 0xFF000000u;
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(
        platform::gui::writePngFile(platform::gui::PixelView::of(shot), std::string(LMX_SCREENSHOT_DIR) + "/" + name));
  }

  std::unique_ptr<EditorHostWindow> hostWindow;
  std::unique_ptr<platform::gui::test::X11Ui> x;
  std::unique_ptr<platform::gui::GlDisplay> display;
  CEditorRoot root;
};

TEST_F(OpenGLX11, ATurnedCubeShowsThroughGlxAndTheWheelMovesItAway) {
  using namespace platform::gui::test;
  std::unique_ptr<CCubeView> view;
  std::uint64_t native = 0;
  ASSERT_TRUE(x->run([&] {
    view = std::make_unique<CCubeView>();
    view->SetPosition(Core::C2DPoint(kViewX, kViewY));
    view->SetSize(Core::C2DSize(kViewW, kViewH));
    view->SetDefaultTranslationZ(-2.5f);
    view->SetDefaultRotationX(25.0f);
    view->SetDefaultRotationY(-35.0f);
    view->ResetView();
    ASSERT_TRUE(view->CreateNativeWindow(&root));
    ASSERT_NE(view->GetGLContext(), nullptr);
    // The driver names the multisample extension and grants 4 samples: the
    // subwindow was made again with them.
    EXPECT_EQ(view->GetSamples(), 4);
    EXPECT_STRNE(view->GetRenderer(), "");
    native = view->GetGLContext()->nativeWindow();
  }));
  ASSERT_NE(native, 0u);

  const std::set<std::uint32_t> faces(std::begin(kFaces), std::end(kFaces));
  auto faceAt = [&](const Capture& c, int px, int py) { return faces.count(c.at(px, py) & 0xFFFFFFu) != 0; };
  Capture c;
  // The centre shows a face, the corners the cleared background.
  EXPECT_TRUE(waitUntil([&] {
    hostWindow->pump();
    return hostWindow->capture(native, c) && c.width == kViewW && c.height == kViewH &&
           faceAt(c, kViewW / 2, kViewH / 2) && (c.at(2, 2) & 0xFFFFFFu) == 0 &&
           (c.at(kViewW - 3, kViewH - 3) & 0xFFFFFFu) == 0;
  })) << "centre "
      << std::hex << (c.width > 0 ? c.at(kViewW / 2, kViewH / 2) : 0u);
  ASSERT_EQ(c.width, kViewW);
  // At 2.5 the cube reaches 40 px right of the centre; at 5.5 it does not.
  const int probeX = kViewW / 2 + 45;
  int nearFaces = 0;
  for (int px = kViewW / 2; px < kViewW; ++px)
    nearFaces += faceAt(c, px, kViewH / 2) ? 1 : 0;
  Screenshot(c, "wicker-opengl-view.png");
  struct CWheel : GUI::IMouseWheelEvent {
    GUI::INativeEvent* GetNativeEvent() override { return nullptr; }
    int GetWheelSteps() const override { return 10; }
    bool IsKeyDown(int) const override { return false; }
  } wheel;
  ASSERT_TRUE(x->run([&] { view->GetTrackball().OnMouseWheel(wheel); }));
  EXPECT_TRUE(waitUntil([&] {
    hostWindow->pump();
    if (!hostWindow->capture(native, c) || c.width != kViewW)
      return false;
    int farFaces = 0;
    for (int px = kViewW / 2; px < kViewW; ++px)
      farFaces += faceAt(c, px, kViewH / 2) ? 1 : 0;
    return faceAt(c, kViewW / 2, kViewH / 2) && farFaces > 0 && farFaces < nearFaces &&
           (c.at(probeX, kViewH / 2) & 0xFFFFFFu) == 0;
  })) << nearFaces;
  EXPECT_FALSE(TearDownWith(view));
}

// Light widgets inside a multisampled GLX window: a red tree with a green
// child and a half-transparent blue one, as the X server shows them, and
// the screenshot <build>/screenshots/wicker-opengl-light-widgets.png.
TEST_F(OpenGLX11, LightWidgetsShowInsideAGlxWindow) {
  using namespace platform::gui::test;
  using GUI::LightWidgets::CGraphicsLightWidget;
  auto colour = [](Graphics::CByteColor c, int left, int top, int w, int h) {
    auto* drawer = new Graphics::CColorDrawer(c, true);
    drawer->SetSize(Core::C2DSize(w, h));
    auto* widget = new CGraphicsLightWidget(drawer, 1);
    widget->SetPosition({left, top});
    return widget;
  };
  std::unique_ptr<GUI::OpenGL::CGLLightWidgetAdapter> adapter;
  std::uint64_t native = 0;
  ASSERT_TRUE(x->run([&] {
    CGraphicsLightWidget* tree = colour({200, 30, 30}, 0, 0, kViewW, kViewH);
    tree->AddChild(colour({0, 160, 0}, 20, 20, 60, 60), true);
    CGraphicsLightWidget* blue = colour({0, 0, 255}, 110, 20, 60, 60);
    blue->SetOpacity(0.5f);
    tree->AddChild(blue, true);
    adapter = std::make_unique<GUI::OpenGL::CGLLightWidgetAdapter>(tree, true);
    adapter->SetPosition(Core::C2DPoint(kViewX, kViewY));
    ASSERT_TRUE(adapter->CreateNativeWindow(&root));
    ASSERT_NE(adapter->GetCairoDevice(), nullptr);
    EXPECT_EQ(adapter->GetSamples(), 4);
    native = adapter->GetGLContext()->nativeWindow();
  }));
  ASSERT_NE(native, 0u);
  auto near = [](std::uint32_t p, std::uint32_t want) {
    for (int shift : {16, 8, 0})
      if (std::abs(int((p >> shift) & 255) - int((want >> shift) & 255)) > 2)
        return false;
    return true;
  };
  Capture c;
  EXPECT_TRUE(waitUntil([&] {
    hostWindow->pump();
    return hostWindow->capture(native, c) && c.width == kViewW && c.height == kViewH &&
           (c.at(5, 5) & 0xFFFFFFu) == 0xC81E1Eu && (c.at(50, 50) & 0xFFFFFFu) == 0x00A000u &&
           (c.at(kViewW - 5, kViewH - 5) & 0xFFFFFFu) == 0xC81E1Eu && near(c.at(140, 50), 0x640F8Fu);
  })) << std::hex
      << (c.width > 0 ? c.at(140, 50) : 0u);
  if (c.width == kViewW && c.height == kViewH)
    Screenshot(c, "wicker-opengl-light-widgets.png");
  EXPECT_FALSE(TearDownWith(adapter));
}

} // namespace
