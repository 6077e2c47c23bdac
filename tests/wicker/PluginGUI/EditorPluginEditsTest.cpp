// Edits made in the skin through the plug-in core's objects, on the memory
// back end: the core's publishing given the editor's two listeners, a write
// to "dsp.input1" inside or outside an edit gesture, with or without a
// history, marks the preset modified and records undo steps as it should.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "EditorTestServices.h"
#include "TempFolder.h"
#include "WidgetTestScene.h"
#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CorePluginObjects.h"

#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

using platform::gui::Rect;

struct SEditCase {
  const char* label;
  bool gesture;
  bool history;
  std::vector<double> writes;
  bool modified;
  int steps;     ///< undo steps added
  int committed; ///< change-committed notices
  bool announced; ///< the editor's model-changed event heard
};

class EditorPluginEdits : public testing::TestWithParam<SEditCase> {};

struct CCount : Core::ICommand {
  void Execute() override { ++runs; }
  int runs = 0;
};

TEST_P(EditorPluginEdits, AnEditInAGestureMarksThePresetAndBecomesOneUndoStep) {
  const SEditCase& c = GetParam();
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = scene.CreatePlain(nullptr, Rect::ofSize(0, 0, 400, 200));
  ASSERT_NE(parent, nullptr);
  Testing::SScriptedDialogs dialogs;
  PluginTest::CoreRig rig;
  rig.Build();
  lmx::test::TempFolder folder{"editor-edits"};
  const std::string skin = folder.path() + "/edits.xml";
  PluginTest::WriteText(skin, "<SKIN><MODEL><EXPOSED_OBJECTS object_ids=\"dsp.input1\"/></MODEL>"
                              "<svg width='40' height='20'><rect width='40' height='20' fill='#202020'/></svg></SKIN>");
  SSkinFolders folders;
  folders.dataFolder = folder.path();
  folders.defaultSkin = skin;
  CAudioPluginSkinGUI gui{folders};
  gui.SetPluginObjectsPublisher([&rig](AppEngine::CSkinModel& model, Core::ICommand* changed, Core::ICommand* edited) {
    PublishCoreObjects(*rig.core, model, changed, edited);
  });
  CGUIConnections record;
  if (c.history)
    record.SetHistory(&rig.core->GetHistory());
  gui.AttachPlugin(&record);
  ASSERT_TRUE(gui.Open(parent)) << (dialogs.Texts().empty() ? "" : dialogs.Texts()[0]);
  CCount committed;
  gui.GetChangeCommittedEvent()->AddListener(&committed);
  CCount modelChanged;
  gui.GetModelChangedEvent()->AddListener(&modelChanged);
  auto* input = Runtime::GetInterface<DataModel::ICaptureParam>(
      gui.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject("dsp.input1"));
  ASSERT_NE(input, nullptr);
  const int stepsBefore = rig.core->GetHistory().GetCount();

  Core::ICapture* gesture = gui.GetSkinWidget().GetSkinData().GetCapture();
  if (c.gesture)
    gesture->BeginCapture();
  for (double value : c.writes)
    input->SetValue(value);
  if (c.gesture) {
    EXPECT_EQ(rig.core->GetHistory().GetCount(), stepsBefore) << "no step while the gesture lasts";
    gesture->EndCapture();
  }

  EXPECT_EQ(gui.IsChangedSincePresetLoaded(), c.modified);
  EXPECT_EQ(rig.core->GetHistory().GetCount() - stepsBefore, c.steps);
  EXPECT_EQ(committed.runs, c.committed);
  // Every change reaches the model-changed listeners, the user's or not.
  EXPECT_EQ(modelChanged.runs > 0, c.announced) << modelChanged.runs;
  if (c.steps > 0) {
    // The step is the edit: undo gives the value before the gesture back.
    EXPECT_DOUBLE_EQ(rig.params->At(1).GetValue(), c.writes.back());
    rig.core->GetHistory().Undo();
    EXPECT_NE(rig.params->At(1).GetValue(), c.writes.back());
  }
  gui.GetModelChangedEvent()->RemoveListener(&modelChanged);
  gui.GetChangeCommittedEvent()->RemoveListener(&committed);
  gui.ReleaseWindows();
  gui.DetachServices();
  GUI::CWidgetAdapter::CollectGone();
}

INSTANTIATE_TEST_SUITE_P(EditorPluginEdits, EditorPluginEdits,
                         testing::Values(SEditCase{"InAGesture", true, true, {0.2}, true, 1, 1, true},
                                         SEditCase{"TwoWritesInOneGesture", true, true, {0.3, 0.9}, true, 1, 1, true},
                                         SEditCase{"InAGestureWithoutHistory", true, false, {0.2}, true, 0, 0, true},
                                         SEditCase{"OutsideAGesture", false, true, {0.2}, false, 0, 0, true},
                                         SEditCase{"AGestureThatChangedNothing", true, true, {}, false, 0, 0, false}),
                         [](const testing::TestParamInfo<SEditCase>& info) { return std::string(info.param.label); });

} // namespace
} // namespace Wicker::Audio::Plugin
