// The controls' texts over wrenfold's own parameters: values shown through
// each parameter's format, unit and names, typed text read back through the
// same converter, and a drop-down list of the enumerated parameter showing
// names rather than numbers.

#include "NativeControlsTestScene.h"

#include "CViriro.h"
#include "Wicker/DataModel/Controls/CParamTextControl.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Wicker::Testing {
namespace {

using DataModel::Controls::CParamControl;
using DataModel::GUIWidgets::CGUISysParamDropDownList;
using DataModel::Objects::CCaptureParam;

/// Counts the notifications of one event.
struct Counter {
  explicit Counter(Core::IEventProvider* event) : event(event) { event->AddListener(&listener); }
  ~Counter() { event->RemoveListener(&listener); }
  void On() { ++count; }
  Core::IEventProvider* event;
  int count = 0;
  Core::TCommand<Counter> listener{this, &Counter::On};
};

// Indexes into wrenfold's parameter table.
enum Param { kGain = 0, kDry = 1, kDelay = 3, kRate = 5, kShape = 7 };

std::unique_ptr<CCaptureParam> WrenfoldParam(int index, double value) {
  auto param = std::make_unique<CCaptureParam>();
  param->GetEditableInfo().CopyFrom(&PluginsFilters::GetViriroParamInfos().GetItem(index));
  param->SetValue(value);
  return param;
}

TEST(ParamControlTextTest, ValuesShowThroughTheParametersOwnFormatUnitAndNames) {
  struct Case {
    int param;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {kGain, 3.5, "+3.5 dB"}, {kGain, -20, "-20.0 dB"}, {kDry, 100, "100 %"},    {kDelay, 20, "20.00 ms"},
      {kRate, 0.4, "0.40 Hz"}, {kShape, 0, "Sine"},      {kShape, 1, "Triangle"},
  };
  for (const Case& c : cases) {
    auto param = WrenfoldParam(c.param, c.value);
    CParamControl control(param.get());
    EXPECT_EQ(control.GetText(), c.text) << c.param << " " << c.value;
    DataModel::Controls::CParamTextControl text(param.get());
    EXPECT_STREQ(text.GetValue(), c.text) << c.param << " " << c.value;
  }
}

TEST(ParamControlTextTest, TypedTextReadsBackThroughTheSameConverter) {
  const double kUnchanged = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int param;
    const char* typed;
    double written; // NaN: nothing written
  };
  const Case cases[] = {
      {kShape, "Triangle", 1}, {kShape, "sine", 0},     {kShape, "1", 1},          {kShape, "Square", kUnchanged},
      {kGain, "+6.0", 6},      {kGain, "-3.25", -3.25}, {kGain, "30", 20},         {kGain, "loud", kUnchanged},
      {kDelay, "12.5", 12.5},  {kDry, "", kUnchanged},  {kDry, "nan", kUnchanged},
  };
  for (const Case& c : cases) {
    auto param = WrenfoldParam(c.param, 0);
    CParamRecorder recorder(*param);
    CParamControl control(param.get());
    const bool written = control.SetText(c.typed);
    EXPECT_EQ(written, !std::isnan(c.written)) << c.typed;
    if (std::isnan(c.written))
      EXPECT_TRUE(recorder.log.empty()) << c.typed;
    else
      EXPECT_DOUBLE_EQ(param->GetValue(), c.written) << c.typed;
  }
}

TEST(ParamControlTextTest, TheTemplateAndNumberFormatAreTheControlsOwn) {
  struct Case {
    const char* textTemplate;
    const char* format; // null: as chosen on connection
    const char* text;
  };
  const Case cases[] = {
      {"{text_value} {unit}", nullptr, "+3.5 dB"}, {"{value}", nullptr, "3.5"},
      {"{value} {unit}", "%.2f", "3.50 dB"},       {"{name}: {text_value}", nullptr, "Gain: +3.5"},
      {"{min}..{max}", "%.0f", "-20..20"},
  };
  for (const Case& c : cases) {
    auto param = WrenfoldParam(kGain, 3.5);
    CParamControl control(param.get());
    Counter changed(control.GetChangedEvent());
    control.GetTextConverter().SetTemplate(c.textTemplate);
    if (c.format != nullptr)
      control.GetTextConverter().SetNumberFormat(c.format);
    EXPECT_EQ(control.GetText(), c.text) << c.textTemplate;
    EXPECT_GE(changed.count, 1) << "lists refill on a new template";
  }
}

TEST(ParamControlTextTest, SteppedParametersConnectedFirstCountInWholeNumbers) {
  auto shape = WrenfoldParam(kShape, 1);
  auto gain = WrenfoldParam(kGain, 3.5);
  CParamControl control(shape.get());
  control.GetTextConverter().SetTemplate("{value}");
  EXPECT_EQ(control.GetText(), "1");
  // A later connection keeps the format already chosen.
  control.Connect(gain.get());
  EXPECT_EQ(control.GetText(), "4");
}

TEST(ParamControlTextTest, ARenamedEnumerationRefillsTheTexts) {
  auto param = WrenfoldParam(kShape, 1);
  CParamControl control(param.get());
  param->GetEditableInfo().SetValueToText(new DataModel::Objects::CEnumToText("Sine;Saw", 0), true);
  EXPECT_EQ(control.GetText(), "Saw");
}

TEST(ParamControlTextTest, TheDropDownOfAnEnumeratedParameterShowsItsNames) {
  CControlsScene scene;
  auto param = WrenfoldParam(kShape, 1);
  CGUISysParamDropDownList list(param.get());
  ASSERT_TRUE(scene.Make(list, 10, 10));
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetDropList()->itemText(0), "Sine");
  EXPECT_EQ(list.GetDropList()->itemText(1), "Triangle");
  EXPECT_EQ(list.GetSelection(), 1);
  param->SetValue(0);
  EXPECT_EQ(list.GetSelection(), 0);
}

} // namespace
} // namespace Wicker::Testing
