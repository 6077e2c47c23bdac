// The plug-in core's presets as the editor's presets manager: an editor
// attached to a real core steps through its presets, follows its current
// preset's name and paths, saves only user presets and reverts.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "TestFiles.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CCorePresetsManager.h"

#include <string>

namespace Wicker::Audio::Plugin {
namespace {

using PluginTest::CoreRig;
using PluginTest::PresetText;
using PluginTest::WriteText;

class CorePresetsManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    WriteText(rig.Factory("f0.preset"), PresetText(0.1));
    WriteText(rig.User("u0.preset"), PresetText(0.2));
    rig.Build();
    presets = std::make_unique<CCorePresetsManager>(*rig.core);
    record.SetPresetsManager(presets.get());
    gui.AttachPlugin(&record);
  }
  void TearDown() override {
    gui.ReleaseWindows();
    gui.AttachPlugin(nullptr);
    GUI::CWidgetAdapter::CollectGone();
  }
  double Value() { return rig.params->GetItem(1).GetValue(); }
  bool Enabled(const char* id) { return gui.GetAction(id)->IsEnabled(); }

  CoreRig rig;
  std::unique_ptr<CCorePresetsManager> presets;
  CGUIConnections record;
  CAudioPluginSkinGUI gui{SSkinFolders{}};
};

TEST_F(CorePresetsManagerTest, NextAndPreviousStepThroughTheCoresPresetsAndTheNameFollows) {
  struct SStep {
    const char* action;
    const char* name;
    double value;
    bool save; // a user preset may be saved over, a factory one never
  };
  const SStep steps[] = {
      {"NextPreset", "f0", 0.1, false},
      {"NextPreset", "u0", 0.2, true},
      {"NextPreset", "f0", 0.1, false}, // past the last: the first
      {"PreviousPreset", "u0", 0.2, true},
  };
  for (const SStep& s : steps) {
    gui.GetAction(s.action)->Execute();
    SCOPED_TRACE(std::string(s.action) + " to " + s.name);
    EXPECT_EQ(gui.GetPresetName(), s.name);
    EXPECT_DOUBLE_EQ(Value(), s.value);
    EXPECT_EQ(Enabled("SaveCurrentPreset"), s.save);
  }
  EXPECT_EQ(presets->GetCurrentPresetPath(), rig.User("u0.preset"));
  EXPECT_TRUE(presets->IsUserPreset(rig.User("u0.preset")));
  EXPECT_FALSE(presets->IsUserPreset(rig.Factory("f0.preset")));
  EXPECT_FALSE(presets->IsUserPreset(""));
}

TEST_F(CorePresetsManagerTest, SaveWritesTheUserPresetAndRevertLoadsItsFileAgain) {
  gui.GetAction("NextPreset")->Execute();
  gui.GetAction("NextPreset")->Execute(); // u0
  rig.params->At(1).SetValue(0.7);
  gui.GetAction("SaveCurrentPreset")->Execute();
  rig.params->At(1).SetValue(0.4);
  EXPECT_TRUE(presets->RevertPreset());
  EXPECT_DOUBLE_EQ(Value(), 0.7) << "the saved value came back";
  EXPECT_EQ(gui.GetPresetName(), "u0");
  // A factory preset is never written over.
  gui.GetAction("PreviousPreset")->Execute(); // f0
  const std::string before = lmx::test::readFile(rig.Factory("f0.preset"));
  rig.params->At(1).SetValue(0.9);
  EXPECT_FALSE(presets->SaveCurrentPreset());
  EXPECT_EQ(lmx::test::readFile(rig.Factory("f0.preset")), before);
  EXPECT_TRUE(presets->RevertPreset());
  EXPECT_DOUBLE_EQ(Value(), 0.1);
  // A file that no longer loads: false, the value kept.
  WriteText(rig.Factory("f0.preset"), "<NotAPreset/>");
  rig.params->At(1).SetValue(0.6);
  EXPECT_FALSE(presets->RevertPreset());
  EXPECT_DOUBLE_EQ(Value(), 0.6);
}

} // namespace
} // namespace Wicker::Audio::Plugin
