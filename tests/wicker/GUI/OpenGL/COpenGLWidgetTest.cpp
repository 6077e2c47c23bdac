// The OpenGL view with its trackball, headless through EGL: the setters'
// change rules, the wheel's bounds and steps, the reset gesture, rotation by
// a drag from the projected origin and panning with Ctrl, each checked
// against values worked out from the view's geometry and against the pixels
// of a quad drawn in the scene.
#include "GLWidgetTestScene.h"

#include "Wicker/GUI/ITypedEvents.h"
#include "Wicker/GUI/OpenGL/COpenGLWidget.h"

#include <GL/gl.h>
#include <platform/gui/Keys.h>

#include <cmath>

namespace Wicker::Testing {
namespace {

using GUI::OpenGL::COpenGLWidget;
using platform::gui::InputEvent;
using platform::gui::InputKind;

constexpr double kPi = 3.14159265358979323846;
constexpr std::uint32_t kQuad = 0xFF00FF00u;
constexpr std::uint32_t kCleared = 0xFF000000u;

/// A view whose scene is a green unit quad in the plane z = 0.
class CQuadView : public COpenGLWidget {
public:
  bool Make(GUI::IWidget& parent, int x, int y, int width, int height) {
    SetPosition(Core::C2DPoint(x, y));
    SetSize(Core::C2DSize(width, height));
    return CreateNativeWindow(&parent);
  }
  int scenes = 0;

protected:
  void DrawScene() override {
    ++scenes;
    glColor3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    glVertex3f(-0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, -0.5f, 0.0f);
    glVertex3f(0.5f, 0.5f, 0.0f);
    glVertex3f(-0.5f, 0.5f, 0.0f);
    glEnd();
  }
};

class CWheel : public GUI::IMouseWheelEvent {
public:
  CWheel(int steps, bool shift) : mSteps(steps), mShift(shift) {}
  GUI::INativeEvent* GetNativeEvent() override { return nullptr; }
  int GetWheelSteps() const override { return mSteps; }
  bool IsKeyDown(int modifier) const override { return modifier == GUI::kModifierShift && mShift; }

private:
  int mSteps;
  bool mShift;
};

class CPress : public GUI::IMouseEvent, public GUI::IPositionEvent {
public:
  GUI::INativeEvent* GetNativeEvent() override { return nullptr; }
  bool IsKeyDown(int) const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }
  Core::C2DPoint GetPosition() const override { return {}; }
};

/// Counts each of the view's six events and the capture's begin and end.
struct CEventCounts {
  explicit CEventCounts(COpenGLWidget& view) {
    Core::IEventProvider* events[] = {view.GetTranslationXChanged(),
                                      view.GetTranslationYChanged(),
                                      view.GetTranslationZChanged(),
                                      view.GetRotationXChanged(),
                                      view.GetRotationYChanged(),
                                      view.GetRotationZChanged(),
                                      view.GetCapture()->GetBeginCaptureEvent(),
                                      view.GetCapture()->GetEndCaptureEvent()};
    for (int i = 0; i < 8; ++i) {
      mProviders[i] = events[i];
      events[i]->AddListener(&counts[i]);
    }
  }
  ~CEventCounts() {
    for (int i = 0; i < 8; ++i)
      mProviders[i]->RemoveListener(&counts[i]);
  }
  std::vector<int> Get() const {
    std::vector<int> v;
    for (const CCountingListener& c : counts)
      v.push_back(c.count);
    return v;
  }
  CCountingListener counts[8];

private:
  Core::IEventProvider* mProviders[8] = {};
};

class COpenGLWidgetTest : public CGLWidgetScene {
protected:
  void SetUp() override {
    CGLWidgetScene::SetUp();
    view.SetDefaultTranslationZ(-2.0f);
    view.ResetView();
    ASSERT_TRUE(view.Make(rootWidget, kLeft, kTop, kSide, kSide));
    Pump();
  }
  void Drag(int fromX, int fromY, int toX, int toY, std::uint32_t modifiers) {
    Inject({InputKind::PointerMove, kLeft + fromX, kTop + fromY, 0, 0, 0, 0, 0, 0, modifiers});
    Inject({InputKind::ButtonDown, kLeft + fromX, kTop + fromY, 0, 0, 1, 0, 0, 0, modifiers});
    Inject(
        {InputKind::PointerMove, kLeft + toX, kTop + toY, 0, 0, 0, 0, 0, 0, modifiers | platform::gui::mods::kLButton});
    Inject({InputKind::ButtonUp, kLeft + toX, kTop + toY, 0, 0, 1, 0, 0, 0, modifiers | platform::gui::mods::kLButton});
  }

  static constexpr int kLeft = 20, kTop = 10, kSide = 80;
  CQuadView view;
};

TEST_F(COpenGLWidgetTest, TheSceneIsDrawnUnderTheViewTransform) {
  EXPECT_GE(view.scenes, 1);
  // At z = -2 the unit quad spans 0.5 / (2 tan 22.5 deg) of the half side: 24 px.
  EXPECT_EQ(Hex(Pixel(kLeft + 40, kTop + 40)), Hex(kQuad));
  EXPECT_EQ(Hex(Pixel(kLeft + 40 + 20, kTop + 40)), Hex(kQuad));
  EXPECT_EQ(Hex(Pixel(kLeft + 40 + 28, kTop + 40)), Hex(kCleared));
  EXPECT_EQ(Hex(Pixel(kLeft + 3, kTop + 3)), Hex(kCleared));
  // Turned edge-on about the vertical axis the quad all but vanishes.
  view.SetRotationY(90.0f);
  EXPECT_EQ(Hex(Pixel(kLeft + 40 + 10, kTop + 40)), Hex(kCleared));
  view.SetRotationY(0.0f);
  view.SetXRatio(0.5f); // half as wide: 12 px
  EXPECT_EQ(Hex(Pixel(kLeft + 40 + 10, kTop + 40)), Hex(kQuad));
  EXPECT_EQ(Hex(Pixel(kLeft + 40 + 16, kTop + 40)), Hex(kCleared));
}

TEST_F(COpenGLWidgetTest, SettersFireOnlyOnAChangeAndAnglesReadBackInDegrees) {
  CEventCounts events(view);
  view.SetTranslationX(0.0f);
  view.SetTranslationZ(-2.0f);
  view.SetRotationX(0.0f);
  EXPECT_EQ(events.Get(), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0}));
  view.SetRotationX(90.0f);
  view.SetTranslationY(1.5f);
  view.SetXRatio(2.0f); // no event for ratios
  EXPECT_EQ(events.Get(), (std::vector<int>{0, 1, 0, 1, 0, 0, 0, 0}));
  EXPECT_NEAR(view.GetRotationX(), 90.0f, 1e-4f);
  EXPECT_EQ(view.GetTranslationY(), 1.5f);
  EXPECT_EQ(view.GetXRatio(), 2.0f);
  view.SetDefaultRotationZ(30.0f); // defaults alone change nothing
  EXPECT_EQ(view.GetRotationZ(), 0.0f);
}

TEST_F(COpenGLWidgetTest, TheWheelStepsAlongTheViewAxisWithinItsBounds) {
  struct Case {
    float start;
    int notches;
    bool shift;
    float expected;
    int events;
  };
  const Case cases[] = {
      {-2.0f, 1, false, -2.3f, 1},   {-2.0f, -2, false, -1.4f, 1}, {-2.0f, 1, true, -2.03f, 1},
      {-0.1f, -1, false, 0.0f, 1},   {0.0f, -1, false, 0.0f, 0},   {-9.9f, 1, false, -10.0f, 1},
      {-10.0f, 3, false, -10.0f, 0}, {-5.0f, 100, true, -8.0f, 1}, {-5.0f, 0, false, -5.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " by " << c.notches << (c.shift ? " fine" : ""));
    view.SetTranslationZ(c.start);
    CEventCounts events(view);
    CWheel wheel(c.notches, c.shift);
    view.GetTrackball().OnMouseWheel(wheel);
    EXPECT_NEAR(view.GetTranslationZ(), c.expected, 1e-5f);
    EXPECT_LE(view.GetTranslationZ(), 0.0f);
    EXPECT_GE(view.GetTranslationZ(), -10.0f);
    EXPECT_EQ(events.Get(), (std::vector<int>{0, 0, c.events, 0, 0, 0, 1, 1}));
  }
}

TEST_F(COpenGLWidgetTest, ARightPressRestoresTheDefaultsAndFiresAllSixEvents) {
  {
    // Nothing differs from the defaults: still six events, one capture.
    CEventCounts events(view);
    CPress press;
    view.GetTrackball().OnRightButtonDown(press);
    EXPECT_EQ(events.Get(), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}));
  }
  view.SetDefaultTranslationX(0.25f);
  view.SetDefaultRotationY(45.0f);
  view.SetTranslationZ(-7.0f);
  view.SetRotationX(10.0f);
  Inject({InputKind::ButtonDown, kLeft + 5, kTop + 5, 0, 0, 3, 0, 0, 0, 0});
  Inject({InputKind::ButtonUp, kLeft + 5, kTop + 5, 0, 0, 3, 0, 0, 0, platform::gui::mods::kRButton});
  EXPECT_EQ(view.GetTranslationX(), 0.25f);
  EXPECT_EQ(view.GetTranslationZ(), -2.0f);
  EXPECT_NEAR(view.GetRotationY(), 45.0f, 1e-4f);
  EXPECT_EQ(view.GetRotationX(), 0.0f);
  EXPECT_FALSE(view.GetCapture()->IsCapturing());
}

TEST_F(COpenGLWidgetTest, ADragRightFromTheProjectedOriginTurnsAboutTheVerticalAxis) {
  CEventCounts events(view);
  Drag(40, 40, 50, 40, 0);
  // From the pole of the sphere to x = 2 * 10 / (80 - 1): the angle is its
  // arcsine. GL turns the scene by +angle about y; the stored angle (whose
  // matrix GL applies transposed) is its negative.
  const double expected = -std::asin(20.0 / 79.0) * 180.0 / kPi;
  EXPECT_NEAR(view.GetRotationY(), expected, 1e-3);
  EXPECT_NEAR(view.GetRotationX(), 0.0f, 1e-4f);
  EXPECT_NEAR(view.GetRotationZ(), 0.0f, 1e-4f);
  const std::vector<int> got = events.Get();
  EXPECT_EQ(got[3], got[4]);
  EXPECT_GE(got[4], 1);
  EXPECT_EQ(got[0] + got[1] + got[2], 0);
  EXPECT_EQ(got[6], 1); // one gesture
  EXPECT_EQ(got[7], 1);
  // The quad's right edge turned away from the viewer: narrower on screen.
  EXPECT_EQ(Hex(Pixel(kLeft + 40 + 20, kTop + 40)), Hex(kQuad));
  EXPECT_FALSE(view.GetTrackball().IsDragging());
}

TEST_F(COpenGLWidgetTest, ACtrlDragMovesTheSceneUnderThePointerInItsPlane) {
  Drag(40, 40, 50, 50, platform::gui::mods::kControl);
  // At distance 2 the view's 80 px span 2 * 2 * tan(22.5 deg).
  const double perPixel = 4.0 * std::tan(22.5 * kPi / 180.0) / 80.0;
  EXPECT_NEAR(view.GetTranslationX(), 10 * perPixel, 1e-4);
  EXPECT_NEAR(view.GetTranslationY(), -10 * perPixel, 1e-4); // screen down moves the scene down
  EXPECT_EQ(view.GetRotationY(), 0.0f);
  // The quad followed the pointer: 24 px from the new centre (50, 50).
  EXPECT_EQ(Hex(Pixel(kLeft + 50 + 20, kTop + 50 + 20)), Hex(kQuad));
  EXPECT_EQ(Hex(Pixel(kLeft + 40 - 20, kTop + 40 - 20)), Hex(kCleared));
}

TEST_F(COpenGLWidgetTest, DragsOnAOnePixelWidgetAreIgnoredAndEmptySizesPassHarmlessly) {
  CQuadView tiny;
  ASSERT_TRUE(tiny.Make(rootWidget, 150, 110, 1, 1));
  Pump();
  CEventCounts events(tiny);
  Inject({InputKind::PointerMove, 150, 110, 0, 0, 0, 0, 0, 0, 0});
  Inject({InputKind::ButtonDown, 150, 110, 0, 0, 1, 0, 0, 0, 0});
  Inject({InputKind::PointerMove, 159, 119, 0, 0, 0, 0, 0, 0, platform::gui::mods::kLButton});
  Inject({InputKind::ButtonUp, 159, 119, 0, 0, 1, 0, 0, 0, platform::gui::mods::kLButton});
  EXPECT_EQ(events.Get(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(tiny.GetRotationY(), 0.0f);
  // Collapsed to nothing and back, the view projects again and shows its quad.
  view.SetSize(Core::C2DSize(0, 0));
  Pump();
  view.SetSize(Core::C2DSize(kSide, 0));
  Pump();
  view.SetSize(Core::C2DSize(kSide, kSide));
  EXPECT_EQ(Hex(Pixel(kLeft + 40, kTop + 40)), Hex(kQuad));
  EXPECT_EQ(Hex(Pixel(kLeft + 40 + 28, kTop + 40)), Hex(kCleared));
}

} // namespace
} // namespace Wicker::Testing
