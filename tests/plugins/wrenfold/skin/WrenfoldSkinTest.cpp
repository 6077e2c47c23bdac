// wrenfold's factory default skin from the build's data folder, loaded by
// the editor shell over a real viriro core on the memory back end: from
// 70 % to 200 % it loads with an empty log (no error, no warning), at its
// size times the zoom, every control bound to the core's parameter it
// names, the modified mark follows the preset's flag, and the modulation
// curves follow the LFO's parameters.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "CStereoViriro.h"
#include "CoreFixture.h"
#include "EditorTestServices.h"
#include "WidgetTestScene.h"
#include "Wicker/AppEngine/ISkinModel.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/ICapture.h"
#include "Wicker/Audio/Plugin/CPluginParameters.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CCorePresetsManager.h"
#include "Wicker/PluginGUI/CorePluginObjects.h"

namespace Wicker::Audio::Plugin {
namespace {

using platform::gui::Rect;

const std::string kData = WRENFOLD_DATA_DIR;
const std::string kDefaultSkin = kData + "/Skins/default.xml";

// The skin's size in units.
constexpr int kWidth = 640;
constexpr int kHeight = 342;

SSkinFolders Folders() {
  SSkinFolders f;
  f.dataFolder = kData;
  f.factorySkins = kData + "/Skins/";
  f.userSkins = "/nonexistent/user/Skins/";
  f.defaultSkin = kDefaultSkin;
  return f;
}

class WrenfoldSkinTest : public ::testing::Test {
protected:
  void SetUp() override {
    parent = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 1400, 800));
    ASSERT_NE(parent, nullptr);
    CAudioPluginDescription d;
    d.filter = PluginsFilters::CreateViriroFilter();
    d.paths = paths;
    d.options.runTimers = false;
    core = std::make_unique<CAudioPluginInternals>(d);
    params = std::make_unique<CPluginParameters>(core->GetInputParamInfos());
    core->ConnectHost(params.get(), nullptr, &notifier);
    // The core's presets, as wrenfold.so gives them to its editor.
    presets = std::make_unique<CCorePresetsManager>(*core);
    services.SetPresetsManager(presets.get());
    gui.AttachPlugin(&services);
    gui.SetPluginObjectsPublisher([this](AppEngine::CSkinModel& model) { PublishCoreObjects(*core, model); });
    // The log box, off in the editor, shows any error or warning here.
    gui.GetSkinWidget().SetShowLog(true);
  }
  void TearDown() override {
    gui.ReleaseWindows();
    gui.DetachServices();
    GUI::CWidgetAdapter::CollectGone();
    core->Shutdown();
  }
  Runtime::IDynamicObject* Find(const char* id) {
    return gui.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id);
  }

  Testing::CWidgetScene scene;
  platform::gui::Window* parent = nullptr;
  Testing::SScriptedDialogs dialogs;
  lmx::test::TempFolder folder{"wrenfold-skin"};
  PluginTest::CTestPaths* paths = PluginTest::CoreRig::Keep(std::make_unique<PluginTest::CTestPaths>(folder.path()));
  std::unique_ptr<CAudioPluginInternals> core;
  std::unique_ptr<CPluginParameters> params;
  PluginTest::CNotifier notifier;
  std::unique_ptr<CCorePresetsManager> presets;
  CGUIConnections services;
  CAudioPluginSkinGUI gui{Folders()};
};

TEST_F(WrenfoldSkinTest, TheDefaultSkinLoadsWithAnEmptyLogOverTheZoomRange) {
  // The ends of the zoom's range, and the zooms either side of the switch
  // from the 1x pictures to the 2x ones.
  for (const double zoom : {0.7, 1.0, 1.25, 1.5, 2.0}) {
    SCOPED_TRACE(zoom);
    gui.SetZoomPercent(zoom * 100.0);
    ASSERT_TRUE(gui.LoadSkinWithFallback());
    EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kDefaultSkin);
    EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts().front();
    EXPECT_EQ(gui.GetSize(), Core::C2DSize(int(std::lround(kWidth * zoom)), int(std::lround(kHeight * zoom))));
  }
}

TEST_F(WrenfoldSkinTest, EveryControlIsBoundToTheCoresParameterItNames) {
  ASSERT_TRUE(gui.Open(parent));
  EXPECT_TRUE(dialogs.Texts().empty()) << dialogs.Texts().front();
  // Bypass and the eight filter parameters, the shell's preset bar.
  for (int i = 0; i <= 8; ++i) {
    const std::string id = "dsp.input" + std::to_string(i);
    auto* param = Runtime::GetInterface<DataModel::ICaptureParam>(Find(id.c_str()));
    ASSERT_NE(param, nullptr) << id;
    EXPECT_EQ(param->GetValue(), params->GetItem(i).GetValue()) << id;
  }
  for (const char* id : {"OpenMenu", "OpenPresetsMenu", "NextPreset", "PreviousPreset", "current_preset.name",
                         "current_preset.modified", "wrenfold.lfo_left", "wrenfold.lfo_right"})
    EXPECT_NE(Find(id), nullptr) << id;
  // A change on the host's side reaches the skin's parameter on the
  // model's timer.
  params->At(4).SetValue(7.5);
  auto* delay = Runtime::GetInterface<DataModel::ICaptureParam>(Find("dsp.input4"));
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (delay->GetValue() != 7.5 && std::chrono::steady_clock::now() < end) {
    scene.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(delay->GetValue(), 7.5);
}

TEST_F(WrenfoldSkinTest, TheModifiedMarkShowsOnlyAfterAnEdit) {
  ASSERT_TRUE(gui.Open(parent));
  auto* mark = Runtime::GetInterface<DataModel::ICaptureParam>(Find("preset_modified.visible"));
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->GetValue(), 0.0) << "a fresh preset";
  // A gesture on a knob: the preset is modified, and the mark follows.
  auto* gain = Runtime::GetInterface<DataModel::ICaptureParam>(Find("dsp.input1"));
  Core::ICapture* capture = gui.GetSkinWidget().GetSkinData().GetCapture();
  capture->BeginCapture();
  gain->SetValue(3.0);
  dynamic_cast<Core::CEventProvider&>(*gui.GetSkinWidget().GetValueChangedEvent()).Notify();
  capture->EndCapture();
  ASSERT_TRUE(gui.IsChangedSincePresetLoaded());
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (mark->GetValue() != 1.0 && std::chrono::steady_clock::now() < end) {
    scene.Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(mark->GetValue(), 1.0);
}

TEST_F(WrenfoldSkinTest, TheModulationCurvesFollowTheLfoParameters) {
  ASSERT_TRUE(gui.Open(parent));
  auto* left = Runtime::GetInterface<DataModel::IConstCaptureCurve>(Find("wrenfold.lfo_left"));
  auto* right = Runtime::GetInterface<DataModel::IConstCaptureCurve>(Find("wrenfold.lfo_right"));
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  auto set = [&](int index, double value) {
    Runtime::GetInterface<DataModel::ICaptureParam>(Find(("dsp.input" + std::to_string(index)).c_str()))
        ->SetValue(value);
  };
  struct SCase {
    double depth, rate, spread, shape, x, left, right;
  };
  // Depth %, Rate Hz, Spread %, Shape (0 sine, 1 triangle) at time x.
  const SCase cases[] = {
      {100, 1, 0, 0, 0.25, 1.0, 1.0},    // a sine's crest, both channels
      {50, 1, 0, 0, 0.25, 0.5, 0.5},     // half the depth
      {100, 2, 0, 0, 0.125, 1.0, 1.0},   // twice the rate: the crest comes sooner
      {100, 1, 100, 0, 0.25, 1.0, -1.0}, // full spread: the right half a cycle behind
      {100, 1, 0, 1, 0.125, 0.5, 0.5},   // a triangle halfway up
      {100, 1, 50, 1, 0.25, 1.0, 0.0},   // a quarter cycle behind, on a triangle
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " " << c.rate << " " << c.spread << " " << c.shape << " " << c.x);
    set(5, c.depth);
    set(6, c.rate);
    set(7, c.spread);
    set(8, c.shape);
    EXPECT_NEAR(left->GetValue().Evaluate(c.x), c.left, 1e-6);
    EXPECT_NEAR(right->GetValue().Evaluate(c.x), c.right, 1e-6);
  }
}

} // namespace
} // namespace Wicker::Audio::Plugin
