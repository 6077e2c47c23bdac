// How a parameter control counts its positions: zooming in refines them
// when the configuration enables it (by powers of a base factor, up to a
// largest factor), and fine mode multiplies them by the fine factor while
// it is on; both change what a position writes. A viewer of a read-only
// parameter shows it through the same configuration.

#include "CViriro.h"
#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace Wicker::Testing {
namespace {

using DataModel::Controls::CParamControl;
using DataModel::Objects::CCaptureParam;

// Indexes into wrenfold's parameter table: gain is real over -20..20 dB,
// shape an enumeration of two names.
enum Param { kGain = 0, kShape = 7 };

std::unique_ptr<CCaptureParam> WrenfoldParam(int index, double value) {
  auto param = std::make_unique<CCaptureParam>();
  param->GetEditableInfo().CopyFrom(&PluginsFilters::GetViriroParamInfos().GetItem(index));
  param->SetValue(value);
  return param;
}

TEST(ParamControlPositionsTest, ZoomingInRefinesThePositionsWhenEnabled) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    bool enabled;
    int base;
    int max;
    float zoom;
    int count;      // stored positions count, -1 continuous
    double factor;  // GetPositionsZoomFactor
    int zoomed;     // GetZoomedPositionsCount
    double visible; // GetVisiblePositionsCount
  };
  const Case cases[] = {
      {false, 2, -1, 5, 11, 1, 11, 3},                                     // disabled: only the zoom
      {true, 2, -1, 5, 11, 4, 41, 9},                                      // 2^2 <= 5 < 2^3
      {true, 1, -1, 5, 11, 5, 51, 11},                                     // base 1: the whole zoom
      {true, 1, -1, 5.9f, 11, 5, 51, 0},                                   // ... rounded down (visible not checked)
      {true, 3, -1, 9, 11, 9, 91, 11},                                     // an exact power of the base
      {true, 2, 2, 5, 11, 2, 21, 5},                                       // the largest factor caps it
      {true, 2, 0, 8, 11, 1, 11, 2.25},                                    // a cap below 1 still gives 1
      {true, 2, -1, 0.5f, 11, 1, 11, 11},                                  // zoomed out: nothing to refine
      {true, 2, -1, nan, 11, 1, 11, 11},                                   // a NaN zoom refines nothing
      {true, 2, -1, 4, -1, 4, -1, -1},                                     // continuous stays continuous
      {true, 10, -1, 1e10f, 11, 1e10, std::numeric_limits<int>::max(), 0}, // the count stops at its largest
  };
  for (const Case& c : cases) {
    auto param = WrenfoldParam(kGain, 0);
    CParamControl control(param.get());
    DataModel::Controls::IParamViewerConfig& config = control.GetViewerConfig();
    config.SetPositionsZoom(c.enabled);
    config.SetPositionsZoomBaseFactor(c.base);
    config.SetMaxPositionsZoom(c.max);
    config.SetZoom(c.zoom);
    config.SetPositionsCount(c.count);
    SCOPED_TRACE(std::to_string(c.enabled) + " base " + std::to_string(c.base) + " max " + std::to_string(c.max) +
                 " zoom " + std::to_string(c.zoom));
    EXPECT_EQ(control.GetPositionsCount(), c.count);
    EXPECT_DOUBLE_EQ(control.GetPositionsZoomFactor(), c.factor);
    EXPECT_EQ(control.GetZoomedPositionsCount(), c.zoomed);
    if (c.visible != 0) {
      EXPECT_DOUBLE_EQ(control.GetVisiblePositionsCount(), c.visible);
    }
  }
}

TEST(ParamControlPositionsTest, RefinedPositionsReachValuesBetweenTheCoarseOnes) {
  // Eleven positions over -20..20 dB step by 4 dB; zoom 5 with base factor
  // 2 refines them fourfold to steps of 1 dB. Offset 0.5 shifts the view by
  // (5 - 1) * 0.5 = 2, so +1 dB (0.525 of the range) shows at 0.625.
  struct Case {
    bool enabled;
    double value;    // written first
    double position; // GetPosition
    double back;     // PositionToValue(0.625)
  };
  const Case cases[] = {
      {true, 1, 0.625, 1},   // on a fine position
      {false, 1, 0.5, 0},    // snapped to 0 dB: 0.5 of the range
      {true, 1.4, 0.625, 1}, // snapped to the nearest dB
      {true, -20, 0, 1},     // before the view
      {false, 2.5, 1.0, 0},  // snapped to 4 dB: 0.6 of the range, past the view
  };
  for (const Case& c : cases) {
    auto param = WrenfoldParam(kGain, c.value);
    CParamControl control(param.get());
    DataModel::Controls::IParamViewerConfig& config = control.GetViewerConfig();
    config.SetPositionsCount(11);
    config.SetPositionsZoom(c.enabled);
    config.SetPositionsZoomBaseFactor(2);
    config.SetZoom(5);
    config.SetOffset(0.5f);
    SCOPED_TRACE(std::to_string(c.enabled) + " at " + std::to_string(c.value));
    EXPECT_NEAR(control.GetPosition(), c.position, 1e-9);
    EXPECT_NEAR(control.PositionToValue(0.625), c.back, 1e-9);
    control.SetPosition(0.625);
    EXPECT_NEAR(param->GetValue(), c.back, 1e-9);
  }
}

TEST(ParamControlPositionsTest, TheOffsetPicksThePartOfTheZoomedRange) {
  // Zoom 4 shows a quarter of the range; offset 0 its start, 1 its end.
  struct Case {
    float offset;
    double value;
    double position;
  };
  const Case cases[] = {
      {0, -20, 0}, {0, -10, 1}, {1, 10, 0}, {1, 20, 1}, {0.5f, 0, 0.5}, {0.5f, -5, 0},
  };
  for (const Case& c : cases) {
    auto param = WrenfoldParam(kGain, c.value);
    CParamControl control(param.get());
    control.GetViewerConfig().SetZoom(4);
    control.GetViewerConfig().SetOffset(c.offset);
    SCOPED_TRACE(std::to_string(c.offset) + " at " + std::to_string(c.value));
    EXPECT_NEAR(control.GetPosition(), c.position, 1e-9);
    EXPECT_NEAR(control.PositionToValue(c.position), c.value, 1e-9);
  }
}

TEST(ParamControlPositionsTest, PositionsZoomSettingsRefreshTheWidgets) {
  auto param = WrenfoldParam(kGain, 1);
  CParamControl control(param.get());
  int changed = 0;
  struct Listener {
    int* count;
    void On() { ++*count; }
  } counter{&changed};
  Core::TCommand<Listener> listener(&counter, &Listener::On);
  control.GetChangedEvent()->AddListener(&listener);
  DataModel::Controls::IParamViewerConfig& config = control.GetViewerConfig();
  config.SetPositionsZoom(true);
  config.SetPositionsZoomBaseFactor(2);
  config.SetMaxPositionsZoom(8);
  control.GetChangedEvent()->RemoveListener(&listener);
  EXPECT_EQ(changed, 3);
}

TEST(ParamControlPositionsTest, FineModeMultipliesThePositionsWhileItIsOn) {
  struct Case {
    int param;
    int count;  // stored before; -1 continuous
    int factor; // SetFineFactor
    int fine;   // the count with fine mode on
    bool on;    // IsFineMode after switching on
  };
  const Case cases[] = {
      {kGain, 11, 10, 101, true},
      {kGain, 11, 0, 11, true}, // factor 0 is 1
      {kGain, 2, 4, 5, true},
      {kGain, -1, 10, -1, true},            // continuous: only the flag
      {kShape, 2, 10, 2, false},            // two names: the natural count caps it
      {kGain, 1 << 30, 10, 1 << 30, false}, // beyond the int range: refused
  };
  for (const Case& c : cases) {
    auto param = WrenfoldParam(c.param, 0);
    CParamControl control(param.get());
    control.SetPositionsCount(c.count);
    control.SetFineFactor(c.factor);
    SCOPED_TRACE(std::to_string(c.param) + " " + std::to_string(c.count) + " x" + std::to_string(c.factor));
    EXPECT_EQ(control.GetFineFactor(), std::max(c.factor, 1));
    control.SetFineMode(true);
    EXPECT_EQ(control.GetPositionsCount(), c.fine);
    EXPECT_EQ(control.IsFineMode(), c.on);
    control.SetFineMode(false);
    EXPECT_EQ(control.GetPositionsCount(), c.count);
    EXPECT_FALSE(control.IsFineMode());
  }
}

TEST(ParamControlPositionsTest, ANewFineFactorReappliesFineMode) {
  auto param = WrenfoldParam(kGain, 0);
  CParamControl control(param.get());
  control.SetPositionsCount(11);
  control.SetFineMode(true);
  EXPECT_EQ(control.GetPositionsCount(), 101);
  control.SetFineFactor(4);
  EXPECT_TRUE(control.IsFineMode());
  EXPECT_EQ(control.GetPositionsCount(), 41);
  // One fine step of a tenth of a coarse one reaches 0.4 dB, which eleven
  // positions could not.
  control.SetFineFactor(10);
  control.SetPosition(0.51);
  EXPECT_NEAR(param->GetValue(), 0.4, 1e-9);
  control.SetFineMode(false);
  EXPECT_EQ(control.GetPositionsCount(), 11);
}

TEST(ParamControlPositionsTest, TheSkinsViewOfTheControlIsItsPositionAndFineFactor) {
  auto param = WrenfoldParam(kGain, 10);
  CParamControl control(param.get());
  DataModel::Controls::IParamControl& seen = control;
  EXPECT_EQ(&seen.GetViewerConfig(), &control.GetViewerConfig());
  EXPECT_DOUBLE_EQ(seen.GetControlValue(), 0.75);
  seen.SetControlValue(0.25);
  EXPECT_DOUBLE_EQ(param->GetValue(), -10);
  seen.SetFineRatio(3);
  EXPECT_EQ(control.GetFineFactor(), 3);
  EXPECT_EQ(seen.GetFineRatio(), 3);
  EXPECT_EQ(seen.GetControlValueChangedEvent(), control.GetPositionChangedEvent());
}

TEST(ParamViewerTest, AReadOnlyParameterIsViewedThroughTheSameConfiguration) {
  // The viewer and a control over the same parameter and configuration
  // agree on every position; the viewer follows every write.
  struct Case {
    const char* setting;
    double value;
    double position;
  };
  const Case cases[] = {{"", 10, 0.75}, {"reverse", 10, 0.25}, {"positions", 1, 0.5}, {"zoomed", 1, 0.625}};
  for (const Case& c : cases) {
    auto param = WrenfoldParam(kGain, c.value);
    DataModel::Controls::CParamViewer viewer(param.get());
    CParamControl control(param.get());
    for (DataModel::Controls::IParamViewerConfig* config : {&viewer.GetViewerConfig(), &control.GetViewerConfig()}) {
      const std::string setting = c.setting;
      config->SetReverse(setting == "reverse");
      if (setting == "positions" || setting == "zoomed")
        config->SetPositionsCount(11);
      if (setting == "zoomed") {
        config->SetPositionsZoom(true);
        config->SetPositionsZoomBaseFactor(2);
        config->SetZoom(5);
        config->SetOffset(0.5f);
      }
    }
    SCOPED_TRACE(c.setting);
    EXPECT_NEAR(viewer.GetPosition(), c.position, 1e-9);
    EXPECT_NEAR(viewer.GetViewedValue(), control.GetPosition(), 1e-12);
    control.SetPosition(0.3);
    EXPECT_NEAR(viewer.GetViewedValue(), control.GetPosition(), 1e-12);
  }
}

TEST(ParamViewerTest, TheViewerAnnouncesChangesAndLetsGo) {
  auto param = WrenfoldParam(kGain, 0);
  auto other = WrenfoldParam(kGain, 20);
  DataModel::Controls::CParamViewer viewer;
  int moved = 0;
  struct Listener {
    int* count;
    void On() { ++*count; }
  } counter{&moved};
  Core::TCommand<Listener> listener(&counter, &Listener::On);
  viewer.GetViewedValueChangedEvent()->AddListener(&listener);
  EXPECT_EQ(viewer.GetViewedValue(), 0.0); // nothing followed
  viewer.Connect(param.get());
  EXPECT_DOUBLE_EQ(viewer.GetViewedValue(), 0.5);
  param->SetValue(10);
  EXPECT_DOUBLE_EQ(viewer.GetViewedValue(), 0.75);
  viewer.Connect(other.get());
  EXPECT_DOUBLE_EQ(viewer.GetViewedValue(), 1.0);
  const int seen = moved;
  param->SetValue(-20); // no longer followed
  EXPECT_EQ(moved, seen);
  viewer.Disconnect();
  other->SetValue(0);
  EXPECT_EQ(moved, seen);
  EXPECT_EQ(viewer.GetParam(), nullptr);
  viewer.GetViewedValueChangedEvent()->RemoveListener(&listener);
  EXPECT_EQ(seen, 3);
}

} // namespace
} // namespace Wicker::Testing
