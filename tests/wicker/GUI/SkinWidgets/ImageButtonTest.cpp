// The stepping image button and the momentary toggle switch with a
// recording parameter: steps, loops, interrupted and resumed pushes, the
// reset gestures, keys, fine steps, and the switch at 1 exactly while held.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/SkinWidgets/CGUIImageParamButton.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIImageParamButton;
using DataModel::GUIWidgets::CGUIImageParamToggleSwitch;

/// A button over an enumeration of three values (an integer 0..2) unless
/// said otherwise.
struct CButtonFixture {
  explicit CButtonFixture(int imagesCount, double value = 2, double max = 2, int type = 1)
      : param(MakeParam(0, max, value, type)), recorder(*param) {
    param->GetEditableInfo().SetDefault(1);
    button.GetControl().Connect(param.get());
    button.GetButtonGraphics().SetImagesCount(imagesCount);
    recorder.log.clear();
  }
  GUI::IMouseTarget& Mouse() { return *button.GetMouseTarget(); }
  GUI::IKeyboardTarget& Keys() { return *button.GetKeyboardTarget(); }
  /// Press and release over the widget.
  void Click(bool shift = false, bool alt = false, bool ctrl = false) {
    CInput e(3, 3);
    e.shift = shift;
    e.alt = alt;
    e.ctrl = ctrl;
    Mouse().OnMouseEnter(e);
    Mouse().OnLeftButtonDown(e);
    Mouse().OnLeftButtonUp(e);
  }
  int Count(const char* what) const { return int(std::count(recorder.log.begin(), recorder.log.end(), what)); }

  std::unique_ptr<DataModel::Objects::CCaptureParam> param;
  CParamRecorder recorder;
  CGUIImageParamButton button;
};

TEST(ImageButtonTest, ClicksStepAndLoopAsTheImagesCountAndLoopSay) {
  struct Case {
    int images;
    bool loop;
    double start;
    std::vector<double> after; // the value after each click
  };
  const Case cases[] = {
      {3, true, 2, {0, 1, 2, 0}}, {3, false, 2, {2, 2}},
      {3, true, 0, {1, 2, 0}},    {2, true, 0, {2, 0, 2}}, // the default count alternates first and last
      {1, true, 1, {1, 1}},                                // fewer than two positions never step
  };
  for (const Case& c : cases) {
    CButtonFixture f(c.images, c.start);
    f.button.SetLoop(c.loop);
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      f.Click();
      EXPECT_DOUBLE_EQ(f.param->GetValue(), c.after[i]) << c.images << " images, loop " << c.loop << ", click " << i;
    }
    EXPECT_EQ(f.Count("begin"), int(c.after.size()));
    EXPECT_EQ(f.Count("end"), int(c.after.size()));
    EXPECT_FALSE(f.button.GetPushableState().IsPushed());
  }
}

TEST(ImageButtonTest, ReleasingOutsideLeavesTheValueAndComingBackResumes) {
  CButtonFixture f(3, 0);
  CInput e(3, 3);
  f.Mouse().OnMouseEnter(e);
  f.Mouse().OnLeftButtonDown(e);
  f.Mouse().OnMouseLeave(e);
  EXPECT_FALSE(f.button.GetPushableState().IsPushed());
  f.Mouse().OnLeftButtonUp(e); // released outside
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 0);
  EXPECT_EQ(f.recorder.log, (std::vector<std::string>{"begin", "end"}));

  f.recorder.log.clear();
  f.Mouse().OnMouseEnter(e);
  f.Mouse().OnLeftButtonDown(e);
  f.Mouse().OnMouseLeave(e);
  f.Mouse().OnMouseEnter(e); // back inside, still held: the push resumes
  EXPECT_TRUE(f.button.GetPushableState().IsPushed());
  f.Mouse().OnLeftButtonUp(e);
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 1);
  EXPECT_EQ(f.Count("begin"), 2);
  EXPECT_EQ(f.Count("end"), 2);
}

TEST(ImageButtonTest, ResetGesturesWriteTheDefaultAndNeverStep) {
  struct Case {
    int resetModifier;
    bool alt;
    bool ctrl;
    double value;
  };
  const Case cases[] = {{0, true, false, 1}, {3, false, true, 1}, {3, true, false, 0}, {0, false, true, 0}};
  for (const Case& c : cases) {
    CButtonFixture f(3, 2);
    f.button.GetUserControl().SetResetModifier(c.resetModifier);
    f.Click(false, c.alt, c.ctrl);
    EXPECT_DOUBLE_EQ(f.param->GetValue(), c.value) << c.resetModifier << " " << c.alt << " " << c.ctrl;
    EXPECT_EQ(f.Count("begin"), 1);
    EXPECT_EQ(f.Count("end"), 1);
  }
  CButtonFixture f(3, 2);
  CInput e(3, 3);
  f.Mouse().OnMouseEnter(e);
  f.Mouse().OnRightButtonDown(e);
  f.Mouse().OnRightButtonUp(e);
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 1);
  EXPECT_EQ(f.recorder.log.front(), "begin");
  EXPECT_EQ(f.recorder.log.back(), "end");
}

TEST(ImageButtonTest, AHeldReturnStepsOnceAndDResets) {
  CButtonFixture f(3, 0);
  for (int i = 0; i < 3; ++i) {
    CInput down = Key(GUI::kKeyReturn);
    f.Keys().OnKeyDown(down); // the first press and two repeats
  }
  CInput up = Key(GUI::kKeyReturn);
  f.Keys().OnKeyUp(up);
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 1);
  EXPECT_EQ(f.Count("begin"), 1);
  EXPECT_EQ(f.Count("end"), 1);

  CInput big = Char('D');
  CInput small = Char('d');
  f.param->SetValue(2);
  f.Keys().OnKeyDown(big);
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 1);
  EXPECT_FALSE(f.Keys().AcceptsKey(big)); // only the small letter is reported
  EXPECT_TRUE(f.Keys().AcceptsKey(small));
  EXPECT_TRUE(f.Keys().AcceptsKey(up));
}

TEST(ImageButtonTest, AShiftClickOnAContinuousParameterMovesATenth) {
  CButtonFixture f(2, 0, 1, 2);
  f.Click(true);
  EXPECT_NEAR(f.param->GetValue(), 0.1, 1e-6);
  f.Click(false);
  EXPECT_NEAR(f.param->GetValue(), 1, 1e-6); // the default count: the last position
}

TEST(ImageButtonTest, ADoubleClickStepsTwice) {
  CButtonFixture f(3, 0);
  CInput e(3, 3);
  f.Mouse().OnMouseEnter(e);
  f.Mouse().OnLeftButtonDown(e);
  f.Mouse().OnLeftButtonUp(e);
  f.Mouse().OnLeftButtonDoubleClick(e);
  f.Mouse().OnLeftButtonUp(e); // the double click's own release finds nothing pushed
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 2);
}

TEST(ImageToggleSwitchTest, IsOneExactlyWhileHeld) {
  auto param = MakeParam(0, 1, 0, 0);
  CParamRecorder recorder(*param);
  CGUIImageParamToggleSwitch toggle(param.get());
  GUI::IMouseTarget& mouse = *toggle.GetMouseTarget();
  CInput e(2, 2);
  std::vector<std::string> values;
  mouse.OnMouseEnter(e);
  mouse.OnLeftButtonDown(e);
  EXPECT_DOUBLE_EQ(param->GetValue(), 1);
  EXPECT_EQ(toggle.GetPushableState().GetValue(), 4);
  mouse.OnLeftButtonUp(e);
  EXPECT_DOUBLE_EQ(param->GetValue(), 0);
  EXPECT_EQ(recorder.log,
            (std::vector<std::string>{"begin", "value 1.000000 in gesture", "value 0.000000 in gesture", "end"}));
  // Held, then the pointer leaves: 0; back inside while held: 1 again.
  mouse.OnLeftButtonDown(e);
  mouse.OnMouseLeave(e);
  EXPECT_DOUBLE_EQ(param->GetValue(), 0);
  EXPECT_FALSE(toggle.GetUserControl().IsPressed());
  mouse.OnMouseEnter(e);
  EXPECT_DOUBLE_EQ(param->GetValue(), 1);
  mouse.OnLeftButtonUp(e);
  EXPECT_DOUBLE_EQ(param->GetValue(), 0);
  mouse.OnMouseLeave(e);
  mouse.OnMouseEnter(e); // released before: nothing resumes
  EXPECT_DOUBLE_EQ(param->GetValue(), 0);
  EXPECT_FALSE(param->IsCapturing());
  // A key held: 1 until its release, one gesture.
  recorder.log.clear();
  GUI::IKeyboardTarget& keys = *toggle.GetKeyboardTarget();
  CInput down = Key(GUI::kKeyReturn);
  keys.OnKeyDown(down);
  keys.OnKeyDown(down);
  EXPECT_DOUBLE_EQ(param->GetValue(), 1);
  keys.OnKeyUp(down);
  EXPECT_DOUBLE_EQ(param->GetValue(), 0);
  EXPECT_EQ(recorder.log.front(), "begin");
  EXPECT_EQ(recorder.log.back(), "end");
  EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "begin"), 1);
  CInput d = Char('d');
  EXPECT_FALSE(keys.AcceptsKey(d)); // no reset gesture
}

TEST(ImageToggleSwitchTest, DrawsTheImageOfItsState) {
  CGUIImageParamToggleSwitch toggle;
  std::unique_ptr<Graphics::CDIBBitmap> images[5];
  for (int s = 0; s < 5; ++s) {
    images[s].reset(MakeStrip(12, 12, 1, true, s));
    toggle.GetSwitchGraphics().SetImage(s, images[s].get(), nullptr);
  }
  toggle.GetSwitchGraphics().FitSizeToImages();
  EXPECT_EQ(toggle.GetSize(), Core::C2DSize(12, 12));
  EXPECT_EQ(toggle.GetControl().GetPositionsCount(), 2);
  CInput e(2, 2);
  toggle.GetMouseTarget()->OnMouseEnter(e);
  toggle.GetMouseTarget()->OnLeftButtonDown(e);
  Graphics::Testing::Canvas canvas(12, 12);
  toggle.GetGraphics()->Draw(*canvas.surface);
  EXPECT_EQ(canvas.At(6, 6), FrameColor(4));
  toggle.GetMouseTarget()->OnLeftButtonUp(e);
  EXPECT_EQ(toggle.GetSwitchGraphics().GetDrawer().GetImageIndex(), 3);
}

} // namespace
} // namespace Wicker::Testing
