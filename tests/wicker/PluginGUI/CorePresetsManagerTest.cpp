// The plug-in core's presets as the editor's presets manager: an editor
// attached to a real core steps through its presets, follows its current
// preset's name and paths, saves only user presets and reverts.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "EditorTestServices.h"
#include "WidgetTestScene.h"
#include "Wicker/GUI/CMenuBase.h"
#include "TestFiles.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CCorePresetsManager.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

namespace Wicker::Audio::Plugin {
namespace {

// The presets menu over a real core (the menu scripted): the factory
// presets in their sub-menu, a user preset written since the core started
// found by the rescan, a chosen one applied; a damaged preset file refused
// with its box, changing nothing.
class CorePresetsMenuTest : public CorePresetsManagerTest {
protected:
  void SetUp() override {
    CorePresetsManagerTest::SetUp();
    previous = GUI::CPopupMenu::SetTracker([this](platform::gui::UiThread&,
                                                  std::vector<platform::gui::controls::MenuItem> items, std::int32_t,
                                                  std::int32_t) {
      shown = std::move(items);
      return answer;
    });
  }
  void TearDown() override {
    GUI::CPopupMenu::SetTracker(previous);
    CorePresetsManagerTest::TearDown();
  }
  Testing::CWidgetScene scene;
  GUI::CPopupMenu::TTracker previous;
  std::optional<platform::gui::controls::MenuPath> answer;
  std::vector<platform::gui::controls::MenuItem> shown;
};

TEST_F(CorePresetsMenuTest, TheMenuListsTheCoresPresetsAndAChosenOneApplies) {
  WriteText(rig.User("u1.preset"), PresetText(0.3));
  answer = platform::gui::controls::MenuPath{2}; // "Factory Presets", "u0", "u1"
  gui.ShowPresetsMenu();
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "Factory Presets");
  ASSERT_EQ(shown[0].submenu.size(), 1u);
  EXPECT_EQ(shown[0].submenu[0].text, "f0");
  EXPECT_EQ(shown[1].text, "u0");
  EXPECT_EQ(shown[2].text, "u1") << "found by the rescan";
  EXPECT_DOUBLE_EQ(Value(), 0.3);
  EXPECT_EQ(presets->GetCurrentPresetPath(), rig.User("u1.preset"));
  EXPECT_EQ(presets->GetCurrentPresetIndex(), 2);
  gui.ShowPresetsMenu();
  EXPECT_TRUE(shown[2].checked) << "the current preset";
}

TEST_F(CorePresetsMenuTest, ADamagedPresetFileIsRefusedAndChangesNothing) {
  Testing::SScriptedDialogs dialogs;
  gui.GetAction("NextPreset")->Execute(); // f0
  const std::string damaged = rig.User("damaged.preset");
  WriteText(damaged, PresetText(0.9).substr(0, PresetText(0.9).size() / 2));
  dialogs.files.AnswerPath(damaged);
  gui.GetAction("LoadPreset")->Execute();
  EXPECT_EQ(dialogs.Texts(),
            std::vector<std::string>{"Load Preset Error: Could not load preset file. Invalid preset file."});
  EXPECT_DOUBLE_EQ(Value(), 0.1);
  EXPECT_EQ(presets->GetCurrentPresetPath(), rig.Factory("f0.preset"));
  EXPECT_EQ(gui.GetPresetName(), "f0");
}

TEST_F(CorePresetsMenuTest, AFailedSaveSaysSoAndKeepsTheCurrentPresetAndItsFile) {
  Testing::SScriptedDialogs dialogs;
  gui.GetAction("NextPreset")->Execute();
  gui.GetAction("NextPreset")->Execute(); // u0, a user preset
  const std::string before = lmx::test::readFile(rig.User("u0.preset"));
  rig.params->At(1).SetValue(0.6);
  const std::string nowhere = rig.User("missing folder/New.preset");
  dialogs.files.AnswerPath(nowhere);
  gui.GetAction("SavePreset")->Execute();
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Save Preset Error: Could not save preset file."});
  EXPECT_EQ(presets->GetCurrentPresetPath(), rig.User("u0.preset"));
  EXPECT_EQ(gui.GetPresetName(), "u0");
  EXPECT_EQ(lmx::test::readFile(rig.User("u0.preset")), before);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(nowhere).parent_path()));
  // A save that works replaces the file whole, with no other file left.
  dialogs.files.AnswerPath(rig.User("u0.preset"));
  gui.GetAction("SavePreset")->Execute();
  EXPECT_EQ(dialogs.Texts().size(), 1u);
  EXPECT_NE(lmx::test::readFile(rig.User("u0.preset")), before);
  int files = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(rig.User("u0.preset")).parent_path()))
    ++files;
  EXPECT_EQ(files, 1) << "no temporary file left beside it";
}

} // namespace
} // namespace Wicker::Audio::Plugin
