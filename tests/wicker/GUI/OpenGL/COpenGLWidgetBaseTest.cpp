// The OpenGL widget base headless through EGL: the format chosen for what
// the driver grants (a fake chooser walks 4, 2 and none), the extension
// string read only when multisampling is allowed, the hooks' order over a
// re-creation, paints that reach the root's pixels, and widgets that get no
// context painting nothing.
#include "GLWidgetTestScene.h"
#include "GlFakeChooser.h"

#include "Wicker/GUI/OpenGL/COpenGLWidgetBase.h"

#include <GL/gl.h>

#include <set>

namespace Wicker::Testing {
namespace {

using GUI::OpenGL::COpenGLWidgetBase;
using platform::gui::test::FakeGlChooser;
using platform::gui::test::RefusingChooser;

class CRecordingGLWidget : public COpenGLWidgetBase {
public:
  explicit CRecordingGLWidget(bool multisampling) : COpenGLWidgetBase(multisampling) {}
  bool Make(GUI::IWidget& parent, int x, int y, int width, int height) {
    SetPosition(Core::C2DPoint(x, y));
    SetSize(Core::C2DSize(width, height));
    return CreateNativeWindow(&parent);
  }

  std::vector<std::string> log;
  std::optional<std::string> extensions; ///< set: what the context pretends to offer
  int extensionReads = 0;
  float red = 64 / 255.0f, green = 128 / 255.0f, blue = 1.0f;

protected:
  void InitializeGL() override { log.push_back("init " + std::to_string(GetSamples())); }
  void ReleaseGL() override { log.push_back("release " + std::to_string(GetSamples())); }
  void ResizeGL() override {
    log.push_back("resize");
    glViewport(0, 0, GetSize().GetWidth(), GetSize().GetHeight());
  }
  void RenderGL() override {
    log.push_back("render");
    glClearColor(red, green, blue, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void PaintGL(Core::C2DRectangle area) override {
    log.push_back("paint " + std::to_string(area.GetX()) + "," + std::to_string(area.GetY()) + " " +
                  std::to_string(area.GetWidth()) + "x" + std::to_string(area.GetHeight()));
  }
  std::string ReadExtensions() override {
    ++extensionReads;
    return extensions ? *extensions : COpenGLWidgetBase::ReadExtensions();
  }
};

using COpenGLWidgetBaseTest = CGLWidgetScene;

TEST_F(COpenGLWidgetBaseTest, TheFormatFollowsWhatTheDriverGrants) {
  struct Case {
    const char* name;
    bool multisampling;
    const char* extensions; // null: the driver's own
    std::set<int> granted;
    int samples;
    int asks; // the classic format's included
    int extensionReads;
    std::vector<std::string> log; // up to the first paint
  };
  const std::vector<std::string> once{"init 0", "resize"};
  const Case cases[] = {
      {"no extension", true, "GL_ARB_texture_env_add GL_EXT_bgra", {4, 2}, 0, 1, 1, once},
      {"four samples", true, nullptr, {4, 2}, 4, 2, 1, {"release 0", "init 4", "resize"}},
      {"only two", true, nullptr, {2}, 2, 3, 1, {"release 0", "init 2", "resize"}},
      {"none granted", true, nullptr, {}, 0, 3, 1, once},
      {"multisampling off", false, nullptr, {4, 2}, 0, 1, 0, once},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fake = std::make_unique<FakeGlChooser>(display->driverChooser(), c.granted);
    FakeGlChooser* chooser = fake.get();
    display->installChooser(std::move(fake));
    {
      CRecordingGLWidget widget(c.multisampling);
      if (c.extensions != nullptr)
        widget.extensions = c.extensions;
      ASSERT_TRUE(widget.Make(rootWidget, 20, 10, 80, 60));
      EXPECT_EQ(widget.log, c.log);
      EXPECT_EQ(widget.GetSamples(), c.samples);
      EXPECT_EQ(chooser->asks, c.asks);
      EXPECT_EQ(widget.extensionReads, c.extensionReads);
      EXPECT_NE(widget.GetGLContext(), nullptr);
      EXPECT_STRNE(widget.GetVendor(), "");
      EXPECT_STRNE(widget.GetRenderer(), "");
      EXPECT_STRNE(widget.GetVersion(), "");
      // The paint lands in the root where the widget is.
      EXPECT_EQ(Hex(Pixel(60, 40)), Hex(0xFF4080FFu));
      EXPECT_EQ(Hex(Pixel(10, 5)), Hex(0xFF808080u)); // the root's own background
    }
    Pump();
    display->installChooser(nullptr);
  }
}

TEST_F(COpenGLWidgetBaseTest, HooksRunInTheirOrderAndPaintsCoverTheWholeWidget) {
  CRecordingGLWidget widget(false);
  ASSERT_TRUE(widget.Make(rootWidget, 20, 10, 80, 60));
  Pump();
  ASSERT_GE(widget.log.size(), 4u);
  EXPECT_EQ(widget.log[2], "render");
  EXPECT_EQ(widget.log[3], "paint 0,0 80x60");
  widget.log.clear();
  widget.SetSize(Core::C2DSize(50, 30));
  Pump();
  ASSERT_GE(widget.log.size(), 3u);
  EXPECT_EQ(widget.log[0], "resize");
  EXPECT_EQ(widget.log[widget.log.size() - 1], "paint 0,0 50x30");
  // A new colour reaches the pixels; the area the widget left is the root's.
  widget.red = 1.0f;
  widget.green = 0.0f;
  widget.blue = 0.0f;
  widget.InvalidateAll();
  EXPECT_EQ(Hex(Pixel(30, 20)), Hex(0xFFFF0000u));
  EXPECT_EQ(Hex(Pixel(90, 60)), Hex(0xFF808080u));
  // Destroying the window releases with the context current, once.
  widget.log.clear();
  widget.GetLiveWindow()->destroy();
  Pump();
  EXPECT_EQ(widget.log, std::vector<std::string>{"release 0"});
  EXPECT_EQ(widget.GetGLContext(), nullptr);
}

TEST_F(COpenGLWidgetBaseTest, WithoutAContextTheWidgetPaintsNothingAndThePaintEnds) {
  struct Case {
    const char* name;
    bool refuse; // a driver without any format
    bool noDisplay;
  };
  const Case cases[] = {{"no format", true, false}, {"no display", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.refuse)
      display->installChooser(std::make_unique<RefusingChooser>());
    if (c.noDisplay)
      GUI::OpenGL::SetThreadGLDisplay(nullptr);
    {
      CRecordingGLWidget widget(true);
      ASSERT_TRUE(widget.Make(rootWidget, 20, 10, 80, 60));
      widget.InvalidateAll();
      Pump(); // returns: the paint ended without drawing
      EXPECT_EQ(widget.GetGLContext(), nullptr);
      EXPECT_FALSE(widget.MakeCurrent());
      EXPECT_TRUE(widget.log.empty()) << widget.log.front();
      EXPECT_STREQ(widget.GetVendor(), "");
      widget.SetSize(Core::C2DSize(0, 0));
      Pump();
      EXPECT_TRUE(widget.log.empty());
    }
    Pump();
    display->installChooser(nullptr);
    GUI::OpenGL::SetThreadGLDisplay(display.get());
  }
}

TEST_F(COpenGLWidgetBaseTest, AWindowMadeAgainStartsOverAndTheContextIsNeverCurrentOutsideAMessage) {
  CRecordingGLWidget widget(true);
  ASSERT_TRUE(widget.Make(rootWidget, 0, 0, 40, 40));
  EXPECT_FALSE(widget.MakeCurrent()); // no message of the window runs
  EXPECT_FALSE(display->anyCurrent());
  widget.log.clear();
  ASSERT_TRUE(widget.CreateNativeWindow(&rootWidget));
  // The old window goes (released), the new one probes and is made again.
  EXPECT_EQ(widget.log, (std::vector<std::string>{"release 4", "release 0", "init 4", "resize"}));
  EXPECT_EQ(widget.GetSamples(), 4);
  EXPECT_EQ(Hex(Pixel(20, 20)), Hex(0xFF4080FFu));
}

} // namespace
} // namespace Wicker::Testing
