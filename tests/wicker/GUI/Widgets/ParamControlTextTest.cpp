// The controls' texts over wrenfold's own parameters: values shown through
// each parameter's format, unit and names, typed text read back through the
// same converter, and a drop-down list of the enumerated parameter showing
// names rather than numbers.

#include "NativeControlsTestScene.h"

#include "CViriro.h"
#include "Wicker/DataModel/Controls/CParamTextControl.h"
#include "Wicker/DataModel/Controls/CParamTextViewer.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/ResponseCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <thread>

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

TEST(ParamControlTextTest, SteppedParametersConnectedAfterConstructionKeepTheDefaultFormat) {
  // As a skin's controllers are: made empty, connected when the model links.
  auto shape = WrenfoldParam(kShape, 1);
  CParamControl control;
  DataModel::Controls::CParamTextViewer viewer;
  control.GetTextConverter().SetTemplate("{value}");
  viewer.GetViewer().GetTextConverter().SetTemplate("{value}");
  control.Connect(shape.get());
  viewer.Connect(shape.get());
  EXPECT_EQ(control.GetText(), "1.0");
  EXPECT_STREQ(viewer.GetValue(), "1.0");
}

TEST(ParamControlTextTest, ModelParametersTypedAfterConstructionShowTheirTypesNumbers) {
  struct Case {
    int type;
    double max;
    double value;
    const char* text;
    const char* item1; // the second item (of four, or of the two a switch has)
  };
  const Case cases[] = {{1, 3, 2, "2", "1"}, {0, 1, 1, "1", "1"}, {3, 1, 0, "0", "1"}, {2, 3, 2, "2.00", "1.00"}};
  for (const Case& c : cases) {
    CControlsScene scene;
    auto param = MakeParam(0, c.max, c.value, c.type); // made real, then typed
    CGUISysParamDropDownList list(param.get());
    list.GetControl().SetPositionsCount(4);
    ASSERT_TRUE(scene.Make(list, 10, 10));
    EXPECT_EQ(list.GetControl().GetText(), c.text) << c.type;
    ASSERT_GE(list.GetCount(), 2);
    EXPECT_EQ(list.GetDropList()->itemText(1), c.item1) << c.type;
  }
}

TEST(ParamControlTextTest, ARenamedEnumerationRefillsTheTexts) {
  CControlsScene scene;
  auto param = WrenfoldParam(kShape, 1);
  CGUISysParamDropDownList list(param.get());
  ASSERT_TRUE(scene.Make(list, 10, 10));
  param->GetEditableInfo().SetValueToText(new DataModel::Objects::CEnumToText("Sine;Saw", 0), true);
  EXPECT_EQ(list.GetControl().GetText(), "Saw");
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetDropList()->itemText(1), "Saw");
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

TEST(ParamViewerConfigTest, TheConfigurationShapesPositionsBothWays) {
  enum Setting { kNone, kReverse, kZoom, kOffsetZoom, kSquare, kLinearRate, kLogScale, kFour };
  struct Case {
    Setting setting;
    int param;
    double value;
    double position; // GetPosition at value
    double back;     // PositionToValue(position)
  };
  // Rate's own mapper is an exponential law over 0..20: position p stands
  // for 20 * (101^p - 1) / 100.
  const double rateAtHalf = 20.0 * (std::sqrt(101.0) - 1.0) / 100.0;
  const Case cases[] = {
      {kNone, kGain, 10, 0.75, 10},
      {kReverse, kGain, 10, 0.25, 10},
      {kZoom, kGain, 0, 1.0, 0},
      {kOffsetZoom, kGain, 0, 0.5, 0},
      {kSquare, kGain, 0, std::sqrt(0.5), 0},
      {kNone, kRate, rateAtHalf, 0.5, rateAtHalf},
      {kLinearRate, kRate, 10, 0.5, 10},
      {kLogScale, kDelay, 3, 0.5, 3},
      {kFour, kGain, 0, 2.0 / 3, 20.0 / 3},
      {kReverse, kShape, 1, 0, 1},
  };
  for (const Case& c : cases) {
    auto param = WrenfoldParam(c.param, c.value);
    if (c.setting == kLogScale)
      param->GetEditableInfo().SetMin(0.3); // a logarithmic scale needs a positive start
    CParamControl control(param.get());
    DataModel::Controls::IParamViewerConfig& config = control.GetViewerConfig();
    switch (c.setting) {
    case kReverse:
      config.SetReverse(true);
      break;
    case kZoom:
      config.SetZoom(2);
      break;
    case kOffsetZoom:
      config.SetZoom(2);
      config.SetOffset(0.5);
      break;
    case kSquare:
      config.SetResponseCurve(DataModel::Objects::kResponseCurveSquare);
      break;
    case kLinearRate:
      config.SetUseParameterCurve(false);
      break;
    case kLogScale:
      config.SetLogScale(true);
      break;
    case kFour:
      config.SetPositionsCount(4);
      break;
    case kNone:
      break;
    }
    SCOPED_TRACE(std::to_string(c.setting) + " at " + std::to_string(c.value));
    EXPECT_NEAR(control.GetPosition(), c.position, 1e-9);
    EXPECT_NEAR(control.PositionToValue(c.position), c.back, 1e-9);
  }
}

TEST(ParamViewerConfigTest, EverySettingRefreshesTheWidgets) {
  auto param = WrenfoldParam(kGain, 10);
  CParamControl control(param.get());
  Counter changed(control.GetChangedEvent());
  Counter moved(control.GetPositionChangedEvent());
  DataModel::Controls::IParamViewerConfig& config = control.GetViewerConfig();
  config.SetReverse(true);
  config.SetZoom(1.5f);
  config.SetOffset(0.1f);
  config.SetResponseCurve(DataModel::Objects::kResponseCurveExp);
  config.SetLogScale(false);
  config.SetUseParameterCurve(false);
  config.SetPositionsCount(5);
  // Six real changes (the scale was linear already); the position moves
  // with all but the parameter curve, which is linear for gain.
  EXPECT_EQ(changed.count, 6);
  EXPECT_EQ(moved.count, 5);
  EXPECT_EQ(config.GetPositionsCount(), 5);
  EXPECT_EQ(control.GetPositionsCount(), 5);
}

TEST(ParamViewerConfigTest, NonsenseSettingsNeverGiveANonsensePositionOrValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const float fnan = std::numeric_limits<float>::quiet_NaN();
  const float finf = std::numeric_limits<float>::infinity();
  struct Case {
    float zoom;
    float offset;
  };
  const Case cases[] = {{fnan, 0}, {0, 0}, {-1, 0}, {finf, 0}, {1, fnan}, {1, finf}};
  for (const Case& c : cases) {
    auto param = WrenfoldParam(kGain, 5);
    CParamControl control(param.get());
    control.GetViewerConfig().SetZoom(c.zoom);
    control.GetViewerConfig().SetOffset(c.offset);
    SCOPED_TRACE(std::to_string(c.zoom) + " " + std::to_string(c.offset));
    const double p = control.GetPosition();
    EXPECT_TRUE(p >= 0.0 && p <= 1.0);
    for (double at : {0.0, 0.5, 1.0, nan}) {
      const double v = control.PositionToValue(at);
      EXPECT_TRUE(v >= -20.0 && v <= 20.0) << at;
    }
  }
}

TEST(ParamControlThreadsTest, WritesFromAnotherThreadAreAnnouncedOnTheUiThreadOnce) {
  struct Case {
    int writes;
    bool deleteBeforePump;
    int announced; // after the pump, on the UI thread
  };
  const Case cases[] = {{0, false, 0}, {1, false, 1}, {50, false, 1}, {3, true, 0}};
  for (const Case& c : cases) {
    CControlsScene scene;
    auto param = WrenfoldParam(kGain, 0);
    auto control = std::make_unique<CParamControl>(param.get());
    auto moved = std::make_unique<Counter>(control->GetPositionChangedEvent());
    std::thread writer([&] {
      for (int i = 1; i <= c.writes; ++i)
        param->SetValue(i * 0.25);
    });
    writer.join();
    SCOPED_TRACE(std::to_string(c.writes) + (c.deleteBeforePump ? " deleted" : ""));
    EXPECT_EQ(moved->count, 0) << "nothing reaches the widgets on the writer's thread";
    const int seen = moved->count;
    if (c.deleteBeforePump) {
      moved.reset();
      control.reset();
    }
    scene.Pump();
    EXPECT_EQ(moved != nullptr ? moved->count : seen, c.announced);
    if (control != nullptr && c.writes > 0) {
      EXPECT_DOUBLE_EQ(control->GetPosition(), (20 + c.writes * 0.25) / 40);
    }
  }
}

TEST(ParamControlThreadsTest, WritesOnTheUiThreadAreAnnouncedAtOnce) {
  CControlsScene scene;
  auto param = WrenfoldParam(kGain, 0);
  CParamControl control(param.get());
  Counter moved(control.GetPositionChangedEvent());
  for (double v : {1.0, 2.0, 3.0})
    param->SetValue(v);
  EXPECT_EQ(moved.count, 3);
  scene.Pump();
  EXPECT_EQ(moved.count, 3) << "and nothing is posted besides";
}

} // namespace
} // namespace Wicker::Testing
