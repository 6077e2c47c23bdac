// The parameter text widget and the parameter text control with a
// recording parameter: the text without and with a parameter, no redraw for
// a value whose text stays, clicks that pass through the display-only
// widget, the control's colour per state (a colour it has already is no
// redraw) and its knob-like drag over 60 pixels.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/GUI/SkinWidgets/CGUIParamTextControl.h"
#include "Wicker/GUI/SkinWidgets/CGUIParamTextWidget.h"

#include <gtest/gtest.h>

#include <memory>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIParamTextControl;
using DataModel::GUIWidgets::CGUIParamTextWidget;
namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;

TEST(ParamTextWidgetTest, ShowsTheValueTextAndRedrawsOnlyWhenItChanges) {
  CGUIParamTextWidget empty;
  EXPECT_STREQ(empty.GetTextViewer().GetValue(), "");
  EXPECT_FALSE(empty.IsMouseSensitive()) << "clicks reach the widget below";

  // The parameter's own text has two decimals, and no unit.
  auto param = MakeParam(0, 10, 1.041);
  CGUIParamTextWidget text(param.get());
  EXPECT_STREQ(text.GetTextViewer().GetValue(), "1.04 ");
  CInvalidations redraws(text.GetTextDrawer());
  param->SetValue(1.043); // the same text
  EXPECT_EQ(redraws.count, 0);
  param->SetValue(2.5);
  EXPECT_STREQ(text.GetTextViewer().GetValue(), "2.50 ");
  EXPECT_GT(redraws.count, 0);
}

TEST(ParamTextControlTest, TheTextTakesTheColourOfTheStateAndAKnownColourIsNoRedraw) {
  auto param = MakeParam(0, 1, 0.5);
  CGUIParamTextControl control(param.get());
  EXPECT_TRUE(control.IsMouseSensitive());
  auto& graphics = control.GetTextGraphics();
  graphics.SetStateTextColor(PushableWidget::kNormal, {10, 20, 30});
  graphics.SetStateTextColor(PushableWidget::kPushed, {200, 0, 0});
  EXPECT_EQ(graphics.GetTextDrawer().GetColor().blue, 30);
  CInvalidations redraws(graphics);
  graphics.SetStateTextColor(PushableWidget::kNormal, {10, 20, 30});
  EXPECT_EQ(redraws.count, 0) << "the colour it has already";
  control.GetPushableState().SetPushed(true);
  EXPECT_EQ(graphics.GetTextDrawer().GetColor().red, 200);
  EXPECT_GT(redraws.count, 0);
  control.GetPushableState().SetPushed(false);
  EXPECT_EQ(graphics.GetTextDrawer().GetColor().red, 10);
}

TEST(ParamTextControlTest, DraggingSixtyPixelsUpCoversTheWholeRangeInOneGesture) {
  auto param = MakeParam(0, 1, 0);
  CParamRecorder recorder(*param);
  CGUIParamTextControl control(param.get());
  control.SetPosition({20, 10});
  CInput e(5, 70);
  control.GetMouseTarget()->OnLeftButtonDown(e);
  e.point = {5, 10};
  control.GetMouseTarget()->OnMouseDrag(e);
  control.GetMouseTarget()->OnLeftButtonUp(e);
  EXPECT_DOUBLE_EQ(param->GetValue(), 1.0);
  ASSERT_GE(recorder.log.size(), 3u);
  EXPECT_EQ(recorder.log.front(), "begin");
  EXPECT_EQ(recorder.log.back(), "end");
  EXPECT_EQ(std::count(recorder.log.begin(), recorder.log.end(), "begin"), 1);
}

} // namespace
} // namespace Wicker::Testing
