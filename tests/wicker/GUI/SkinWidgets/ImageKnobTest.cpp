// The image knob and meter with a recording parameter: the frame shown for
// a position, drags, the wheel and keys with and without Shift, the reset
// gestures, one begin/end pair per gesture, the state strips, and counts
// of frames below 1.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIImageParamKnob;
using DataModel::GUIWidgets::CGUIImageParamMeter;
using Strings = std::vector<std::string>;

/// A knob of frames over a parameter of [min, max] (real unless said), with
/// a recorder of what reaches the parameter.
struct CKnobFixture {
  CKnobFixture(int frames, double min, double max, double value, int type = 2)
      : param(MakeParam(min, max, value, type)), recorder(*param) {
    param->GetEditableInfo().SetDefault(min + (max - min) / 4);
    knob.GetControl().Connect(param.get());
    strip.reset(MakeStrip(16, 16, frames));
    knob.GetKnobGraphics().SetImagesCount(frames);
    for (int state = 0; state < 5; ++state)
      knob.GetKnobGraphics().SetStateImage(state, strip.get(), nullptr);
    knob.GetKnobGraphics().FitSizeToImages();
    knob.SetPosition({100, 50}); // drags are measured where the knob sits
    recorder.log.clear();
  }
  GUI::IMouseTarget& Mouse() { return *knob.GetMouseTarget(); }
  GUI::IKeyboardTarget& Keys() { return *knob.GetKeyboardTarget(); }
  int Frame() { return knob.GetKnobGraphics().GetDrawer().GetFrameIndex(); }
  /// Begins and ends seen by the parameter.
  int Count(const char* what) const { return int(std::count(recorder.log.begin(), recorder.log.end(), what)); }
  /// A left drag from (x, y0) to (x, y1) in knob coordinates, Shift as given.
  void Drag(int x, int y0, int y1, bool shift = false) {
    CInput e(x, y0);
    e.shift = shift;
    Mouse().OnLeftButtonDown(e);
    e.point = {x, y1};
    Mouse().OnMouseDrag(e);
    Mouse().OnLeftButtonUp(e);
  }

  std::unique_ptr<DataModel::Objects::CCaptureParam> param;
  CParamRecorder recorder;
  CGUIImageParamKnob knob;
  std::unique_ptr<Graphics::CDIBBitmap> strip;
};

TEST(ImageKnobTest, ShowsTheFrameNearestThePosition) {
  struct Case {
    int frames;
    int positions; // a "positions_count" read after the frames; 0: none
    double value;  // of 0..1
    int frame;
  };
  const Case cases[] = {
      {31, 0, 0.5, 15}, {31, 0, 1.0, 30}, {31, 0, 0.0, 0}, {31, 0, 0.51, 15},  {31, 0, 0.52, 16},
      {4, 0, 0.4, 1},   {2, 0, 0.7, 1},   {1, 0, 0.9, 0},  {0, 0, 0.9, 0},     {-3, 0, 0.9, 0},
      {5, -1, 0.4, 2},  {5, -1, 0.3, 1},  {5, -1, 0.9, 4}, {64, 101, 0.5, 32}, // continuous: the nearer frame
  };
  for (const Case& c : cases) {
    CKnobFixture f(std::max(c.frames, 1), 0, 1, 0);
    f.knob.GetKnobGraphics().SetImagesCount(c.frames);
    if (c.positions != 0)
      f.knob.GetControl().SetPositionsCount(c.positions);
    f.param->SetValue(c.value);
    EXPECT_EQ(f.Frame(), c.frame) << c.frames << " frames at " << c.value;
  }
}

TEST(ImageKnobTest, ImagesCountBelowOneShowsFrameZeroAndWarns) {
  for (int count : {0, -3}) {
    CKnobFixture f(4, 0, 1, 1);
    CWarningLog log;
    f.knob.GetKnobGraphics().SetImagesCount(count, &log);
    ASSERT_EQ(log.warnings.size(), 1u) << count;
    EXPECT_NE(log.warnings[0].find("images_count"), std::string::npos);
    EXPECT_EQ(f.knob.GetKnobGraphics().GetFramesCount(), 1);
    EXPECT_EQ(f.knob.GetControl().GetPositionsCount(), 1);
    EXPECT_EQ(f.Frame(), 0);
    f.knob.GetKnobGraphics().FitSizeToImages();
    EXPECT_EQ(f.knob.GetSize(), Core::C2DSize(16, 64)); // the whole strip as one frame
    Graphics::Testing::Canvas canvas(16, 64);
    f.knob.GetGraphics()->Draw(*canvas.surface);
    EXPECT_EQ(canvas.At(8, 8), FrameColor(0));
  }
}

TEST(ImageKnobTest, DragsMoveTheContinuousPositionOverThePixelRange) {
  struct Case {
    int dy; // upwards positive
    bool shift;
    bool horizontal;
    int range;
    double moved;
  };
  const Case cases[] = {
      {30, false, false, 60, 0.5},  {30, true, false, 60, 0.05}, {-12, false, false, 60, -0.2},
      {30, false, true, 60, 0.5},   {15, false, false, 30, 0.5}, {30, false, false, 0, 0.0},
      {600, false, false, 60, 0.6}, // clamped at the end of the range
  };
  for (const Case& c : cases) {
    CKnobFixture f(64, 0, 1, 0.4);
    f.knob.GetControl().SetPositionsCount(-1); // continuous: no frame steps
    f.knob.SetPixelRange(c.range);
    f.knob.SetHorizontal(c.horizontal);
    if (c.horizontal) {
      CInput e(10, 5);
      f.Mouse().OnLeftButtonDown(e);
      e.point = {10 + c.dy, 40}; // along x only
      f.Mouse().OnMouseDrag(e);
      f.Mouse().OnLeftButtonUp(e);
    } else {
      f.Drag(3, 40, 40 - c.dy, c.shift);
    }
    EXPECT_NEAR(f.param->GetValue(), 0.4 + c.moved, 1e-9) << c.dy << " px, shift " << c.shift;
    EXPECT_EQ(f.Count("begin"), 1);
    EXPECT_EQ(f.Count("end"), 1);
    EXPECT_EQ(f.recorder.log.front(), "begin");
    EXPECT_EQ(f.recorder.log.back(), "end");
    EXPECT_FALSE(f.knob.GetPushableState().IsPushed());
  }
}

TEST(ImageKnobTest, ShiftInTheMiddleOfADragRestartsWithoutAJump) {
  CKnobFixture f(64, 0, 1, 0.2);
  f.knob.GetControl().SetPositionsCount(-1);
  CInput e(0, 100);
  f.Mouse().OnLeftButtonDown(e);
  EXPECT_TRUE(f.knob.GetPushableState().IsPushed());
  e.point = {0, 88}; // 12 px up: +0.2
  f.Mouse().OnMouseDrag(e);
  EXPECT_NEAR(f.param->GetValue(), 0.4, 1e-9);
  e.shift = true; // the same point with Shift: no jump
  f.Mouse().OnMouseDrag(e);
  EXPECT_NEAR(f.param->GetValue(), 0.4, 1e-9);
  e.point = {0, 76}; // 12 px more, fine: +0.02
  f.Mouse().OnMouseDrag(e);
  EXPECT_NEAR(f.param->GetValue(), 0.42, 1e-9);
  e.shift = false;
  e.point = {0, 70}; // coarse again from here: +0.1
  f.Mouse().OnMouseDrag(e);
  EXPECT_NEAR(f.param->GetValue(), 0.52, 1e-9);
  f.Mouse().OnLeftButtonUp(e);
  EXPECT_EQ(f.Count("begin"), 1);
  EXPECT_EQ(f.Count("end"), 1);
}

TEST(ImageKnobTest, ADragStepsFrameByFrame) {
  CKnobFixture f(5, 0, 1, 0); // 5 positions: 0, .25, .5, .75, 1
  f.Drag(0, 60, 40);          // a third of the range: the nearest position
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 0.25);
  EXPECT_EQ(f.Frame(), 1);
}

TEST(ImageKnobTest, TheWheelAndTheArrowsStepOnePositionAlsoWithShift) {
  struct Case {
    bool wheel;
    int amount; // notches or key repeats, negative down
    bool shift;
    double value;
  };
  // An integer parameter 0..10: 11 positions that fine mode cannot refine.
  const Case cases[] = {
      {true, 1, false, 6}, {true, 1, true, 6},    {true, -2, false, 3},  {false, 1, false, 6},
      {false, 1, true, 6}, {false, -3, false, 2}, {false, 9, false, 10},
  };
  for (const Case& c : cases) {
    CKnobFixture f(11, 0, 10, 5, 1);
    if (c.wheel) {
      CInput e;
      e.notches = c.amount;
      e.shift = c.shift;
      f.Mouse().OnMouseWheel(e);
    } else {
      CInput e = Key(c.amount > 0 ? GUI::kKeyUp : GUI::kKeyDown, c.shift, std::abs(c.amount));
      f.Keys().OnKeyDown(e);
      f.Keys().OnKeyUp(e);
    }
    EXPECT_DOUBLE_EQ(f.param->GetValue(), c.value) << (c.wheel ? "wheel " : "keys ") << c.amount << " " << c.shift;
    EXPECT_EQ(f.Count("begin"), 1);
    EXPECT_EQ(f.Count("end"), 1);
    EXPECT_FALSE(f.knob.GetControl().IsFineMode());
  }
}

TEST(ImageKnobTest, TheContinuousWheelAndKeysStepByThePixelRange) {
  struct Case {
    bool wheel;
    bool shift;
    double moved;
  };
  const Case cases[] = {
      {true, false, 1.0 / 60}, {true, true, 1.0 / 600}, {false, false, 1.0 / 60}, {false, true, 1.0 / 600}};
  for (const Case& c : cases) {
    CKnobFixture f(64, 0, 1, 0.5);
    f.knob.GetControl().SetPositionsCount(-1);
    if (c.wheel) {
      CInput e;
      e.notches = 1;
      e.shift = c.shift;
      f.Mouse().OnMouseWheel(e);
    } else {
      CInput e = Key(GUI::kKeyRight, c.shift);
      f.Keys().OnKeyDown(e);
      f.Keys().OnKeyUp(e);
    }
    EXPECT_NEAR(f.param->GetValue(), 0.5 + c.moved, 1e-12) << c.wheel << " " << c.shift;
  }
}

TEST(ImageKnobTest, AHeldArrowKeyIsOneGesture) {
  CKnobFixture f(11, 0, 10, 2, 1);
  for (int i = 0; i < 4; ++i) {
    CInput e = Key(GUI::kKeyUp);
    f.Keys().OnKeyDown(e); // auto-repeat: downs without ups
  }
  CInput up = Key(GUI::kKeyUp);
  f.Keys().OnKeyUp(up);
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 6);
  EXPECT_EQ(f.Count("begin"), 1);
  EXPECT_EQ(f.Count("end"), 1);
  EXPECT_EQ(f.recorder.log.back(), "end");
}

TEST(ImageKnobTest, PageKeysPlusAndMinusOnAReversedControl) {
  struct Case {
    int key;
    char character;
    bool reversed;
    double value;
  };
  const Case cases[] = {
      {GUI::kKeyPageUp, 0, false, 10},       {GUI::kKeyPageDown, 0, false, 0},      {GUI::kKeyCharacter, '+', false, 6},
      {GUI::kKeyCharacter, '+', true, 6},    {GUI::kKeyCharacter, '-', true, 4},    {GUI::kKeyUp, 0, true, 4},
      {GUI::kKeyCharacter, 'd', false, 2.5}, {GUI::kKeyCharacter, 'D', false, 2.5},
  };
  for (const Case& c : cases) {
    CKnobFixture f(11, 0, 10, 5); // 11 positions of a real parameter: steps of 1
    f.knob.GetControl().GetViewerConfig().SetReverse(c.reversed);
    CInput e = c.key == GUI::kKeyCharacter ? Char(c.character) : Key(c.key);
    EXPECT_TRUE(f.Keys().AcceptsKey(e));
    f.Keys().OnKeyDown(e);
    f.Keys().OnKeyUp(e);
    EXPECT_DOUBLE_EQ(f.param->GetValue(), c.value) << c.key << " '" << c.character << "' " << c.reversed;
    EXPECT_EQ(f.Count("begin"), 1);
    EXPECT_EQ(f.Count("end"), 1);
  }
  CKnobFixture f(11, 0, 10, 5);
  CInput other = Char('x');
  EXPECT_FALSE(f.Keys().AcceptsKey(other));
}

TEST(ImageKnobTest, ResetGesturesWriteTheDefaultAndStartNoDrag) {
  struct Case {
    int resetKey; // 0 Alt, 3 Ctrl
    bool alt;
    bool ctrl;
    bool right;
    bool resets;
  };
  const Case cases[] = {
      {0, true, false, false, true},  {0, false, true, false, false}, {3, false, true, false, true},
      {3, true, false, false, false}, {0, false, false, true, true},
  };
  for (const Case& c : cases) {
    CKnobFixture f(64, 0, 1, 0.9);
    f.knob.GetControl().SetPositionsCount(-1);
    f.knob.SetResetModifierKey(c.resetKey);
    CInput e(0, 50);
    e.alt = c.alt;
    e.ctrl = c.ctrl;
    if (c.right) {
      f.Mouse().OnRightButtonDown(e);
      f.Mouse().OnRightButtonUp(e);
    } else {
      f.Mouse().OnLeftButtonDown(e);
      EXPECT_EQ(f.knob.GetMouseControl().IsDragging(), !c.resets);
      e.point = {0, 44};
      f.Mouse().OnMouseDrag(e); // 6 px: +0.1 when dragging
      f.Mouse().OnLeftButtonUp(e);
    }
    EXPECT_NEAR(f.param->GetValue(), c.resets ? 0.25 : 1.0, 1e-9)
        << c.resetKey << " alt " << c.alt << " ctrl " << c.ctrl << " right " << c.right;
    EXPECT_EQ(f.Count("begin"), 1);
    EXPECT_EQ(f.Count("end"), 1);
  }
}

TEST(ImageKnobTest, StripsFollowTheStateAndDisablingWinsDuringADrag) {
  CKnobFixture f(4, 0, 1, 0);
  std::unique_ptr<Graphics::CDIBBitmap> strips[5];
  for (int s = 0; s < 5; ++s) {
    strips[s].reset(MakeStrip(16, 16, 4, true, s * 4));
    f.knob.GetKnobGraphics().SetStateImage(s, strips[s].get(), nullptr);
  }
  auto& drawer = f.knob.GetKnobGraphics().GetDrawer();
  EXPECT_EQ(drawer.GetImageIndex(), 1);
  CInput e(2, 2);
  f.Mouse().OnMouseEnter(e);
  EXPECT_EQ(drawer.GetImageIndex(), 3);
  f.Mouse().OnLeftButtonDown(e);
  EXPECT_EQ(drawer.GetImageIndex(), 4);
  f.knob.SetEnabled(false);
  EXPECT_EQ(drawer.GetImageIndex(), 0);
  f.Mouse().OnLeftButtonUp(e);
  EXPECT_EQ(drawer.GetImageIndex(), 0);
  f.knob.SetEnabled(true);
  EXPECT_EQ(drawer.GetImageIndex(), 3);
}

TEST(ImageKnobTest, ABooleanParameterKeepsTwoPositionsOverMoreFrames) {
  CKnobFixture f(101, 0, 1, 0, 0);
  EXPECT_EQ(f.knob.GetControl().GetPositionsCount(), 2);
  EXPECT_EQ(f.Frame(), 0);
  f.param->SetValue(1);
  EXPECT_EQ(f.Frame(), 100);
  f.Drag(0, 30, 40); // a sixth of the range down snaps back to the nearer value
  EXPECT_EQ(f.Frame(), 100);
}

TEST(ImageKnobTest, AKnobWithoutAParameterShowsFrameZeroAndIgnoresInput) {
  CGUIImageParamKnob knob;
  knob.GetKnobGraphics().SetImagesCount(8);
  CInput e(0, 40);
  knob.GetMouseTarget()->OnLeftButtonDown(e);
  e.point = {0, 0};
  knob.GetMouseTarget()->OnMouseDrag(e);
  knob.GetMouseTarget()->OnLeftButtonUp(e);
  CInput k = Key(GUI::kKeyUp);
  knob.GetKeyboardTarget()->OnKeyDown(k);
  knob.GetKeyboardTarget()->OnKeyUp(k);
  EXPECT_EQ(knob.GetKnobGraphics().GetDrawer().GetFrameIndex(), 0);
  EXPECT_FALSE(knob.GetControl().IsCapturing());
}

TEST(ImageMeterTest, QuantisesToItsFramesAndSwitchesToTheDisabledStrip) {
  auto param = MakeParam(0, 100, 55);
  CGUIImageParamMeter meter(param.get());
  std::unique_ptr<Graphics::CDIBBitmap> inactive(MakeStrip(8, 30, 10, true, 0));
  std::unique_ptr<Graphics::CDIBBitmap> active(MakeStrip(8, 30, 10, true, 10));
  auto& graphics = meter.GetMeterGraphics();
  graphics.SetImagesCount(10);
  graphics.SetStateImage(0, inactive.get(), nullptr);
  graphics.SetStateImage(1, active.get(), nullptr);
  graphics.FitSizeToImages();
  EXPECT_EQ(meter.GetSize(), Core::C2DSize(8, 30));
  EXPECT_EQ(meter.GetViewer().GetPositionsCount(), 10);
  EXPECT_EQ(graphics.GetDrawer().GetFrameIndex(), 5);
  Graphics::Testing::Canvas canvas(8, 30);
  meter.GetGraphics()->Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(4, 15), FrameColor(15));
  meter.SetEnabled(false);
  EXPECT_EQ(graphics.GetDrawer().GetImageIndex(), 0);
  EXPECT_EQ(graphics.GetDrawer().GetFrameIndex(), 5);
  Graphics::Testing::Canvas disabled(8, 30);
  meter.GetGraphics()->Draw(*disabled.surface);
  EXPECT_EQ(disabled.At(4, 15), FrameColor(5));
  param->SetValue(0);
  EXPECT_EQ(graphics.GetDrawer().GetFrameIndex(), 0);
}

TEST(ImageMeterTest, ClicksReachTheWidgetBelow) {
  auto* ground = new Graphics::CColorDrawer({0, 0, 0}, true);
  ground->SetSize(Core::C2DSize(100, 100));
  GUI::LightWidgets::CGraphicsLightWidget root(ground, 1);
  std::unique_ptr<Graphics::CDIBBitmap> strip(MakeStrip(8, 30, 10));
  auto* meter = new CGUIImageParamMeter;
  meter->GetMeterGraphics().SetImagesCount(10);
  meter->GetMeterGraphics().SetStateImage(1, strip.get(), nullptr);
  meter->GetMeterGraphics().FitSizeToImages();
  meter->SetPosition({20, 20});
  root.AddChild(meter, true);
  auto* knob = new CGUIImageParamKnob;
  knob->GetKnobGraphics().SetImagesCount(10);
  knob->GetKnobGraphics().SetStateImage(1, strip.get(), nullptr);
  knob->GetKnobGraphics().FitSizeToImages();
  knob->SetPosition({50, 20});
  root.AddChild(knob, true);
  EXPECT_EQ(root.FindMouseWidgetAt({24, 30}), &root);
  EXPECT_EQ(root.FindMouseWidgetAt({54, 30}), knob);
}

} // namespace
} // namespace Wicker::Testing
