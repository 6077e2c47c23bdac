// The parameter adapters between the host's normalised values and the
// framework's plain values: the control setting's range, no news without a
// change, gestures and automation.
#include "WickerExt/VSTPlugin/CVSTParamAdapter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace WickerExt::VSTPlugin;
using Wicker::Audio::Plugin::CInputMIDICCSetting;
using Wicker::Audio::Plugin::CPluginParameter;
using Wicker::DataModel::Objects::CParamInfo;

struct CRecorder : IVSTParamHost {
  struct Change {
    int index;
    float value;
    bool automate;
  };
  std::vector<Change> changes;
  int begins = 0, ends = 0;
  void OnParamChanged(int index, float n, bool automate) override { changes.push_back({index, n, automate}); }
  void OnParamBeginEdit(int) override { ++begins; }
  void OnParamEndEdit(int) override { ++ends; }
};

struct CCounter : Wicker::Core::ICommand {
  int runs = 0;
  void Execute() override { ++runs; }
};

struct Rig {
  CParamInfo info{2, 0.0, 10.0, 5.0, "Level"};
  CPluginParameter param{info};
  CInputMIDICCSetting setting;
  CRecorder host;
  CCounter changed;
  std::unique_ptr<CVSTParamAdapter> adapter;
  Rig(double min = 0.0, double max = 10.0) {
    setting.SetMin(min);
    setting.SetMax(max);
    adapter = std::make_unique<CVSTParamAdapter>(&host, param, &setting, 3);
    param.GetValueChangedEvent()->AddListener(&changed);
  }
  ~Rig() { param.GetValueChangedEvent()->RemoveListener(&changed); }
};

TEST(CVSTParamAdapter, HostValuesGoThroughTheSettingsRange) {
  struct Case {
    double min, max;
    float normalised;
    double plain;
  };
  // The setting maps the host's 0..1 onto its own part of the range; a
  // setting reaching beyond the parameter's range is held to it.
  for (const Case& c : {Case{0, 10, 0.25f, 2.5}, Case{2, 6, 0.0f, 2.0}, Case{2, 6, 1.0f, 6.0}, Case{2, 6, 0.5f, 4.0},
                        Case{-10, 20, 1.0f, 10.0}, Case{-10, 20, 0.0f, 0.0}, Case{10, 0, 0.25f, 7.5}}) {
    Rig r(c.min, c.max);
    r.adapter->SetFromHost(c.normalised);
    EXPECT_NEAR(r.param.GetValue(), c.plain, 1e-6) << c.min << ".." << c.max << " at " << c.normalised;
  }
  Rig r(2, 6);
  r.param.SetValue(5.0);
  EXPECT_FLOAT_EQ(r.adapter->GetNormalized(), 0.75f);
  r.param.SetValue(9.0);
  EXPECT_FLOAT_EQ(r.adapter->GetNormalized(), 1.0f) << "beyond the setting's range";
}

TEST(CVSTParamAdapter, UnchangedOrNaNHostValuesChangeNothing) {
  Rig r;
  const float current = r.adapter->GetNormalized();
  r.adapter->SetFromHost(current);
  r.adapter->SetFromHost(std::numeric_limits<float>::quiet_NaN());
  // A collapsed setting range maps every host value onto the same plain value.
  Rig collapsed(5.0, 5.0);
  collapsed.adapter->SetFromHost(0.9f);
  EXPECT_EQ(r.changed.runs, 0);
  EXPECT_EQ(collapsed.changed.runs, 0);
  EXPECT_EQ(collapsed.param.GetValue(), 5.0);
  EXPECT_FLOAT_EQ(collapsed.adapter->GetNormalized(), 0.0f);
  r.adapter->SetFromHost(0.1f);
  EXPECT_EQ(r.changed.runs, 1);
  EXPECT_TRUE(r.host.changes.empty()) << "the host is not told its own value";
}

TEST(CVSTParamAdapter, CapturesAreOneGestureAndRecordAutomation) {
  Rig r;
  r.adapter->BeginCapture();
  r.adapter->BeginCapture();
  EXPECT_EQ(r.host.begins, 1);
  r.adapter->SetValue(7.5);
  ASSERT_EQ(r.host.changes.size(), 1u);
  EXPECT_EQ(r.host.changes[0].index, 3);
  EXPECT_FLOAT_EQ(r.host.changes[0].value, 0.75f);
  EXPECT_TRUE(r.host.changes[0].automate);
  // While the state is read nothing is recorded, even inside a gesture.
  r.adapter->SetReportToHost(false);
  r.adapter->SetValue(2.5);
  r.adapter->SetReportToHost(true);
  ASSERT_EQ(r.host.changes.size(), 2u);
  EXPECT_FALSE(r.host.changes[1].automate);
  r.adapter->EndCapture();
  r.adapter->EndCapture();
  EXPECT_EQ(r.host.ends, 1);
  r.adapter->SetValue(1.0);
  ASSERT_EQ(r.host.changes.size(), 3u);
  EXPECT_FALSE(r.host.changes[2].automate) << "outside a gesture";
}

// A capture while the state is read is no gesture for the host; one the
// host heard begin is ended even when the read started meanwhile.
TEST(CVSTParamAdapter, CapturesWhileTheStateIsReadAreNoGestures) {
  Rig r;
  r.adapter->SetReportToHost(false);
  r.adapter->BeginCapture();
  r.adapter->SetValue(7.5);
  r.adapter->SetReportToHost(true);
  r.adapter->EndCapture();
  EXPECT_EQ(r.host.begins, 0);
  EXPECT_EQ(r.host.ends, 0);
  r.adapter->BeginCapture();
  r.adapter->SetReportToHost(false);
  r.adapter->EndCapture();
  r.adapter->SetReportToHost(true);
  EXPECT_EQ(r.host.begins, 1);
  EXPECT_EQ(r.host.ends, 1);
}

TEST(CVSTOutputParamAdapter, AutomatedOutputsHoldOneGesture) {
  CParamInfo info(2, 0.0, 1.0, 0.0, "Meter");
  Wicker::Audio::Plugin::CMIDICCSetting setting(true);
  setting.SetMax(1.0);
  CRecorder host;
  CVSTOutputParamAdapter out(&host, info, &setting, 9);
  out.SetAutomated(0.5);
  out.SetAutomated(0.5);
  out.SetAutomated(0.25);
  EXPECT_EQ(host.begins, 1);
  ASSERT_EQ(host.changes.size(), 2u);
  EXPECT_FLOAT_EQ(host.changes[1].value, 0.25f);
  out.SetDirect(0.75);
  EXPECT_EQ(host.changes.size(), 2u);
  EXPECT_FLOAT_EQ(out.GetNormalized(), 0.75f);
  out.EndCapture();
  out.EndCapture();
  EXPECT_EQ(host.ends, 1);
}

} // namespace
