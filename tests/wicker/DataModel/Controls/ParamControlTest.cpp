// The parameter control as widgets use it: positions written back clamped,
// defaults, gestures and their order, position events only for real
// moves, fine mode with its fall-back, and typed text clamped into range.

#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/Controls/CParamTextControl.h"
#include "Wicker/DataModel/Controls/CParamTextViewer.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/ParamTypes.h"

#include "../Counter.h"
#include "EventLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Wicker::DataModel::Controls {
namespace {

using namespace Objects;
using Testing::CCounter;
using Testing::CEventLog;
using Testing::TLog;

// Range, type and default are filled in before the value, so the value is set against the finished
// description. The tests declare the result ahead of the control that points at it; locals die in
// reverse order, so the parameter outlives its control.
std::unique_ptr<CCaptureParam> Param(int type, double min, double max, double value, double defaultValue = 0) {
  auto param = std::make_unique<CCaptureParam>();
  CParamInfo& info = param->GetEditableInfo();
  info.SetType(type);
  info.SetMax(max);
  info.SetMin(min);
  info.SetDefault(defaultValue);
  param->SetValue(value);
  return param;
}

TEST(ParamControlTest, PositionsAndDefaultsAreWrittenOnlyWhenEnabledAndBound) {
  struct Case {
    const char* name;
    bool enabled;
    bool reset; // ResetToDefault instead of SetPosition
    double position;
    double value; // the parameter afterwards (it starts at 3)
  };
  // Position 0.25 of the range 0 to 10 is 2.5. Positions 1.7 and -0.2 are clamped to 1 and 0 first
  // and so write 10 and 0. NaN cannot be clamped to an end, so it has to leave the starting 3
  // alone, just as a disabled control does.
  const Case cases[] = {
      {"inside", true, false, 0.25, 2.5},        {"above the end", true, false, 1.7, 10},
      {"below the start", true, false, -0.2, 0}, {"not a number", true, false, std::nan(""), 3},
      {"disabled", false, false, 0.25, 3},       {"default", true, true, 0, 7},
      {"default, disabled", false, true, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The default 7 differs from the starting 3 and from both range ends, so a reset cannot be
    // mistaken for a clamped or skipped write.
    auto param = Param(kParamTypeReal, 0, 10, 3, 7);
    CParamControl control(param.get());
    control.SetEnabled(c.enabled);
    if (c.reset)
      control.ResetToDefault();
    else
      control.SetPosition(c.position);
    EXPECT_DOUBLE_EQ(param->GetValue(), c.value);
  }
  // Without a parameter both writing calls must return without touching the null target.
  CParamControl unbound;
  unbound.SetPosition(0.5);
  unbound.ResetToDefault();
  EXPECT_EQ(unbound.GetTargetParam(), nullptr);
}

TEST(ParamControlTest, OneGesturePerBeginWithTheControlsOwnEventFirst) {
  auto param = Param(kParamTypeReal, 0, 1, 0);
  CParamControl control(param.get());
  // One log listens to both objects, which makes the order of events across control and parameter
  // visible.
  CEventLog log;
  log.Listen(control.GetBeginCaptureEvent(), "control begin");
  log.Listen(control.GetEndCaptureEvent(), "control end");
  log.Listen(param->GetBeginCaptureEvent(), "param begin");
  log.Listen(param->GetEndCaptureEvent(), "param end");
  control.EndCapture(); // no gesture yet
  control.BeginCapture();
  // Gestures are a flag and not a nesting count: the second begin adds nothing, the first end
  // closes the gesture and the second end is ignored.
  control.BeginCapture();
  EXPECT_TRUE(control.IsCapturing());
  EXPECT_TRUE(control.GetParamCapture().IsCapturing()); // mirrored from the parameter
  control.EndCapture();
  control.EndCapture();
  EXPECT_FALSE(control.GetParamCapture().IsCapturing());
  EXPECT_EQ(log.entries, (TLog{"control begin", "param begin", "control end", "param end"}));

  // A control with no parameter still keeps its own gesture state and tells its own listeners.
  CParamControl unbound;
  CEventLog own;
  own.Listen(unbound.GetBeginCaptureEvent(), "begin");
  unbound.BeginCapture();
  EXPECT_TRUE(unbound.IsCapturing());
  EXPECT_EQ(own.entries, (TLog{"begin"}));
}

TEST(ParamControlTest, ThePositionEventFiresOnlyForARealMove) {
  auto param = Param(kParamTypeReal, 0, 1, 0.5);
  CParamControl control(param.get());
  // Five positions lie at 0, 0.25, 0.5, 0.75 and 1. The count is set before the counter is
  // attached, so only the later value changes are counted.
  control.SetPositionsCount(5); // steps of 0.25
  CCounter moved(control.GetPositionChangedEvent());
  // 0.55 * 4 = 2.2 rounds to step 2, the position already held, so the parameter changes but the
  // control has nothing to tell.
  param->SetValue(0.55); // still nearest 0.5
  EXPECT_EQ(moved.count, 0);
  // 0.7 * 4 = 2.8 rounds to step 3, which is 0.75 and a different position.
  param->SetValue(0.7);
  EXPECT_EQ(moved.count, 1);
  EXPECT_DOUBLE_EQ(control.GetPosition(), 0.75);
  control.Disconnect();
  // While connected, value 0 would move the position to 0 and raise a second event.
  param->SetValue(0);
  EXPECT_DOUBLE_EQ(control.GetPosition(), 0.75); // the last one is kept
  EXPECT_EQ(moved.count, 1);
}

TEST(ParamControlTest, APositionThatIsNoNumberLeavesTheLastOne) {
  // A logarithmic scale over a range through 0 places no value.
  auto param = Param(kParamTypeReal, -1, 1, 0.5);
  // The scale is still linear here, so value 0.5 in -1 to 1 gives the position (0.5 + 1) / 2 =
  // 0.75 that must survive the rest of the test.
  CParamControl control(param.get());
  CCounter moved(control.GetPositionChangedEvent());
  control.GetViewerConfig().SetLogScale(true);
  // On the linear scale this would move the position to 0.625. The counter is attached before the
  // scale changes, so it also shows that the switch itself raises no position event.
  param->SetValue(0.25);
  EXPECT_DOUBLE_EQ(control.GetPosition(), 0.75);
  EXPECT_EQ(moved.count, 0);
  control.SetPosition(0.3); // nor does the way back: nothing is written
  EXPECT_DOUBLE_EQ(param->GetValue(), 0.25);
}

TEST(ParamControlTest, FineModeMultipliesThePositionsOrFallsBack) {
  struct Case {
    const char* name;
    int type;
    double max;
    int count; // asked for; 0 none
    int factor;
    int fine; // the count while on
    bool on;
    int after; // the count once off again
  };
  // Fine mode turns n positions into (n - 1) * factor + 1, so 11 with factor 10 become 101. An
  // integer range 0 to 20 has only 21 values: 101 does not fit, so the mode stays off and the 11
  // remain, while 3 positions become exactly 21 and are accepted. A continuous parameter has no
  // count to multiply and keeps -1.
  const Case cases[] = {
      {"real", kParamTypeReal, 1, 11, 10, 101, true, 11},
      {"continuous: only the flag", kParamTypeReal, 1, 0, 10, -1, true, -1},
      {"integer capped: falls back", kParamTypeInteger, 20, 11, 10, 11, false, 11},
      {"integer within its steps", kParamTypeInteger, 20, 3, 10, 21, true, 3},
      {"factor 0 is 1", kParamTypeReal, 1, 11, 0, 11, true, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto param = Param(c.type, 0, c.max, 0);
    CParamControl control(param.get());
    // A 0 in the table means the call is left out. Passing it on would ask for a count of 0, which
    // is not the same as asking for none.
    if (c.count != 0)
      control.SetPositionsCount(c.count);
    control.SetFineFactor(c.factor);
    // Factors below 1 are stored as 1; the mode can then be on while the count stays (11 - 1) * 1
    // + 1 = 11.
    EXPECT_EQ(control.GetFineFactor(), c.factor < 1 ? 1 : c.factor);
    control.SetFineMode(true);
    EXPECT_EQ(control.GetPositionsCount(), c.fine);
    EXPECT_EQ(control.IsFineMode(), c.on);
    // Switching off must bring back the count asked for, not the multiplied one, and must change
    // nothing in the row where the mode never came on.
    control.SetFineMode(false);
    EXPECT_EQ(control.GetPositionsCount(), c.after);
    EXPECT_FALSE(control.IsFineMode());
  }
}

TEST(ParamTextControlTest, TypedTextIsClampedIntoTheRangeAndTheTextRevertsToTheValue) {
  struct Case {
    const char* typed;
    double value; // the parameter afterwards (it starts at 4)
  };
  // Numbers outside 0 to 10 land on the nearer end, while text that holds no number, the empty
  // text included, leaves the parameter at 4.
  const Case cases[] = {{"12", 10}, {"-3", 0}, {"7.5", 7.5}, {"abc", 4}, {"", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    auto param = Param(kParamTypeReal, 0, 10, 4);
    CParamTextControl text(param.get());
    CCounter told(text.GetValueChangedEvent());
    text.SetValue(c.typed);
    EXPECT_DOUBLE_EQ(param->GetValue(), c.value);
    // The expected text comes from the control's own converter, so this check does not depend on
    // the default number format.
    EXPECT_EQ(std::string(text.GetValue()), text.GetControl().ValueToText(c.value));
    // For "abc" the parameter does not change, yet an event is still needed, or an edit field
    // would go on showing the rejected text. The exact number of events is left open.
    EXPECT_GE(told.count, 1); // the viewers show the parameter's text again
  }
  auto param = Param(kParamTypeReal, 0, 10, 4);
  CParamTextControl text(param.get());
  // Connecting to null detaches the text control. The typed 6 lies inside the range, so the
  // unchanged 4 can only come from the missing target.
  text.Connect(nullptr);
  text.SetValue("6");
  EXPECT_DOUBLE_EQ(param->GetValue(), 4);
}

TEST(ParamTextControlTest, TheTextIsToldOnlyWhenItChanges) {
  auto param = Param(kParamTypeReal, 0, 10, 4);
  CParamTextControl text(param.get());
  // A template of the bare value keeps the unit and its blank out of the compared text. It is set
  // before the counter is attached, so this change of text is not counted.
  text.GetControl().GetTextConverter().SetTemplate("{value}");
  CCounter told(text.GetValueChangedEvent());
  param->SetValue(4.01); // "4.0" both times
  EXPECT_EQ(told.count, 0);
  // 5 changes the text from "4.0" to "5.0", so this time the listeners hear of it once.
  param->SetValue(5);
  EXPECT_EQ(told.count, 1);
  EXPECT_STREQ(text.GetValue(), "5.0");
}

TEST(ParamTextViewerTest, TheTemplateShowsTheValueAndIsToldOnlyOfChanges) {
  struct Case {
    const char* textTemplate;
    const char* format;
    const char* unit;
    const char* text;
  };
  // In the third row the first brace opens no known placeholder: "{a" stays as literal text and
  // the "{value}" after it is still replaced. The last row shows that the number format applies to
  // the range ends too.
  const Case cases[] = {
      {"{value} {unit}", "%.2f", "dB", "3.14 dB"},
      {nullptr, nullptr, "", "3.14 "}, // the default: the parameter's own text, a blank, the unit
      {"{a{value}", "%.2f", "", "{a{value}3.14"},
      {"[{min}..{max}]", "%.0f", "", "[0..10]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto param = Param(kParamTypeReal, 0, 10, 3.14159);
    param->GetEditableInfo().SetUnit(c.unit);
    CParamTextViewer viewer(param.get());
    // Null leaves the viewer's default template in place; the format below is treated the same
    // way.
    if (c.textTemplate != nullptr)
      viewer.GetViewer().GetTextConverter().SetTemplate(c.textTemplate);
    if (c.format != nullptr)
      viewer.GetViewer().GetTextConverter().GetNumberSettings().SetNumberFormat(c.format);
    EXPECT_STREQ(viewer.GetValue(), c.text);
  }
  auto param = Param(kParamTypeReal, 0, 10, 3);
  CParamTextViewer viewer(param.get());
  viewer.GetViewer().GetTextConverter().SetTemplate("{value}");
  CCounter told(viewer.GetValueChangedEvent());
  param->SetValue(3.01); // "3.0" again
  // An explicit update compares texts as well, so it stays silent while the text is still "3.0".
  viewer.Update();
  EXPECT_EQ(told.count, 0);
  param->SetValue(4);
  EXPECT_EQ(told.count, 1);
  viewer.Disconnect();
  param->SetValue(5);
  EXPECT_STREQ(viewer.GetValue(), "4.0"); // the last text stays
  EXPECT_FALSE(viewer.IsCapturing());
  // The same template gives "3" for an integer parameter where a real one gives "3.0": the
  // parameter's type decides the decimals.
  auto steps = Param(kParamTypeInteger, 0, 10, 3);
  CParamTextViewer whole(steps.get());
  whole.GetViewer().GetTextConverter().SetTemplate("{value}");
  EXPECT_STREQ(whole.GetValue(), "3");
}

} // namespace
} // namespace Wicker::DataModel::Controls
