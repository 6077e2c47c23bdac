// The plug-in settings dialog on the memory back end: which tabs a scope
// shows, the page index without "General", the remembered tab, the MIDI
// tables ("All Parameters ", one learning row, "Use global setting", the
// curve codes of each direction) and the editor's two openings through the
// modal seam: "Ok" applies (and marks the preset with one undo step even
// without a change), "Cancel" changes nothing, the global settings are
// saved, and a file that cannot be written is reported and kept.
#include <gtest/gtest.h>

#include "EditorTestServices.h"
#include "MidiLearnFakes.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "WickerManualTimers.h"
#include "WidgetTestScene.h"
#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Wicker/Core/ICommand.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CPluginSettingsDialog.h"
#include "Wicker/PluginGUI/MidiLearnCurveNames.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"
#include "Wicker/Serialization/CMemDataObject.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

namespace fs = std::filesystem;
using Testing::CFakeMIDIController;

// Returns addresses of the elements themselves, so an edit through a pointer lands in the caller's
// list. The pointers hold only while that vector isn't resized or destroyed, hence the non-const
// reference.
template <class T> std::vector<CMIDICCSetting*> Pointers(std::vector<T>& list) {
  std::vector<CMIDICCSetting*> p;
  for (T& s : list)
    p.push_back(&s);
  return p;
}

/// One dialog's working values over a fake plug-in.
class PluginSettingsDialogTest : public ::testing::Test {
protected:
  // Runs before the fixture's members are destroyed, so widgets waiting to be collected go while
  // the scene still exists.
  void TearDown() override { GUI::CWidgetAdapter::CollectGone(); }
  // Collects pointers to the fixture's own members and copies nothing: what a dialog writes can be
  // read back from `controller`, `rate` and the flags. The scope shows in which pointers are set,
  // either the refresh rate or the three use-global flags, and a pointer left out means the dialog
  // lacks that row.
  SPluginSettingsValues Values(bool inputs, bool outputs, bool globalScope) {
    SPluginSettingsValues v;
    v.lastMessage = &proxy;
    v.skinPath = &path;
    v.inputParams = &controller.inputInfos;
    v.outputParams = &controller.outputInfos;
    // Left empty, the list drops its direction's tab, even though the parameter infos above are
    // set in both cases.
    if (inputs)
      v.inputSettings = Pointers(controller.inputs);
    if (outputs)
      v.outputSettings = Pointers(controller.outputs);
    if (globalScope) {
      v.refreshRate = &rate;
    } else {
      v.useGlobalSkin = &useGlobalSkin;
      v.inputsUseGlobal = &inputsUseGlobal;
      v.outputsUseGlobal = &outputsUseGlobal;
    }
    return v;
  }

  // Members are destroyed in reverse order, so the scene outlives the values below it, and `proxy`
  // has to follow `controller` and `timers`, whose addresses it takes.
  Testing::CWidgetScene scene;
  // Three inputs and two outputs; the row counts and indexes in the tests rest on these numbers.
  CFakeMIDIController controller{3, 2};
  Testing::CManualTimers timers;
  CConstMIDICCMessageTimerProxy proxy{&controller.message, &timers};
  DataModel::CCaptureText path;
  Core::TValue<double> rate{20.0};
  Core::TValue<bool> useGlobalSkin{false}, inputsUseGlobal{false}, outputsUseGlobal{false};
};

TEST_F(PluginSettingsDialogTest, TheTabsAreThoseWithSomethingToEdit) {
  struct SCase {
    const char* name;
    // The first three go to Values(), while `skinChoice` is set on the dialog itself.
    bool inputs, outputs, globalScope, skinChoice;
    std::vector<std::string> tabs;
  };
  // "General" appears when there is a skin choice or a refresh rate to edit. The second case has
  // neither and loses the tab; the fourth has no skin choice but keeps it for the rate.
  const SCase cases[] = {
      {"preset scope with skin choice", true, true, false, true, {"General", "Control Input", "Control Output"}},
      {"preset scope without skin choice", true, true, false, false, {"Control Input", "Control Output"}},
      {"no outputs", true, false, false, true, {"General", "Control Input"}},
      {"global scope without skin choice", true, true, true, false, {"General", "Control Input", "Control Output"}},
      {"nothing but the rate", false, false, true, false, {"General"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPluginSettingsDialog dialog(Values(c.inputs, c.outputs, c.globalScope));
    dialog.SetSkinChoiceAllowed(c.skinChoice);
    ASSERT_TRUE(dialog.Create(GUI::kNoWindow));
    EXPECT_EQ(dialog.GetTabTitles(), c.tabs);
    // The titles are the dialog's own list and the count comes from the tab control, so this
    // catches the two drifting apart.
    EXPECT_EQ(dialog.GetTabs().GetTabCount(), static_cast<int>(c.tabs.size()));
    EXPECT_EQ(dialog.GetOkButton().GetButton()->text(), "Ok");
    EXPECT_EQ(dialog.GetCancelButton().GetButton()->text(), "Cancel");
  }
}

TEST_F(PluginSettingsDialogTest, APageIndexMovesDownWithoutGeneralAndTheStateRestoresTheTab) {
  {
    CPluginSettingsDialog dialog(Values(true, true, false));
    dialog.SetSkinChoiceAllowed(false);
    ASSERT_TRUE(dialog.Create(GUI::kNoWindow));
    // Page numbers count "General" as 0 whether or not it is shown. Without it they move down by
    // one: page 1 becomes tab 0 and page 2 becomes tab 1.
    dialog.SelectTab(1); // "Control Input"
    EXPECT_EQ(dialog.GetTabs().GetSelectedTab(), 0);
    dialog.SelectTab(2);
    EXPECT_EQ(dialog.GetTabs().GetSelectedTab(), 1);
    dialog.SelectTab(-1);
    EXPECT_EQ(dialog.GetTabs().GetSelectedTab(), 1) << "negative: nothing";
  }
  // Declared outside the block so that it outlives the dialog that writes it and can be read by
  // another one.
  Serialization::CMemDataObject state;
  {
    CPluginSettingsDialog dialog(Values(true, true, false));
    ASSERT_TRUE(dialog.Create(GUI::kNoWindow));
    dialog.SelectTab(2);
    EXPECT_EQ(dialog.GetTabs().GetSelectedTab(), 2);
    // Closing destroys the window, so the Serialize below has to work from a selection the dialog
    // kept, not from the tab control.
    dialog.GetCancelButton().Click();
    EXPECT_FALSE(dialog.HasHandle());
    ASSERT_TRUE(dialog.Serialize(&state)) << "after the window went";
  }
  CPluginSettingsDialog again(Values(true, true, false));
  ASSERT_TRUE(again.Create(GUI::kNoWindow));
  // A new dialog starts at the first tab, which shows that the 2 further down comes from the
  // stored state.
  EXPECT_EQ(again.GetTabs().GetSelectedTab(), 0);
  ASSERT_TRUE(again.DeSerialize(&state));
  EXPECT_EQ(again.GetTabs().GetSelectedTab(), 2);
  Serialization::CMemDataObject empty;
  // A stream without the tab makes reading fail and leaves the current selection as it was.
  EXPECT_FALSE(again.DeSerialize(&empty));
  EXPECT_EQ(again.GetTabs().GetSelectedTab(), 2);
}

TEST_F(PluginSettingsDialogTest, AllParametersSetsAColumnOfEveryRowWithTheCodesOfItsDirection) {
  // A value other than the initial 0, so that a write to another column that disturbed the numbers
  // would show.
  for (auto& s : controller.inputs)
    s.SetNumber(40);
  CPluginSettingsDialog dialog(Values(true, true, false));
  ASSERT_TRUE(dialog.Create(GUI::kNoWindow));
  CMIDICCSettingsPane& in = dialog.GetInputPane();
  CMIDICCSettingsPane& out = dialog.GetOutputPane();
  EXPECT_EQ(in.GetColumnCount(), 11);
  EXPECT_EQ(out.GetColumnCount(), 12);
  EXPECT_EQ(in.GetRowCount(), 3);
  EXPECT_EQ(out.GetRowCount(), 2);
  // This column exists for outputs alone, so the input pane answers null; callers that handle both
  // directions must check before using the result.
  EXPECT_EQ(in.GetAllParam("automationEnabled"), nullptr);
  // "Slow 2" on the input list is item 9, on the output list item 3: the
  // item is the stored code.
  in.GetAllParam("curve")->SetValue(MIDICurveItemOfName(false, "Slow 2"));
  // The first argument picks the direction's list, true for outputs. The same name gives 9 for
  // inputs and 3 for outputs, so a wrong flag would store the code of the other list.
  out.GetAllParam("curve")->SetValue(MIDICurveItemOfName(true, "Slow 2"));
  for (auto& s : controller.inputs)
    EXPECT_EQ(s.GetCurve(), 9);
  for (auto& s : controller.outputs)
    EXPECT_EQ(s.GetCurve(), 3);
  in.GetAllParam("channel")->SetValue(5);
  for (auto& s : controller.inputs) {
    EXPECT_EQ(s.GetChannel(), 5);
    EXPECT_EQ(s.GetNumber(), 40) << "the numbers stay";
  }
  // Channel 0 is an input's "every channel"; outputs start at 1.
  in.GetAllParam("channel")->SetValue(0);
  EXPECT_EQ(controller.inputs[0].GetChannel(), 0);
  EXPECT_EQ(out.GetAllParam("channel")->GetInfo()->GetMin(), 1.0);
  EXPECT_EQ(in.GetAllParam("channel")->GetInfo()->GetMin(), 0.0);
  out.GetAllParam("automationEnabled")->SetValue(1);
  for (auto& s : controller.outputs)
    EXPECT_TRUE(s.IsAutomationEnabled());
  // Any number but zero switches a flag on.
  for (const double written : {0.0, 0.25, -0.0, -1.0}) {
    // The flags are on when the loop starts, so the first 0.0 really has to switch them off. 0.25
    // must switch them on, which a conversion to int would miss by cutting it to 0; -0.0 compares
    // equal to 0.0 and means off.
    out.GetAllParam("automationEnabled")->SetValue(written);
    for (auto& s : controller.outputs)
      EXPECT_EQ(s.IsAutomationEnabled(), written != 0.0) << written;
  }
}

TEST_F(PluginSettingsDialogTest, OneRowLearnsAtATimeAndUseGlobalGreysTheTable) {
  CPluginSettingsDialog dialog(Values(true, true, false));
  ASSERT_TRUE(dialog.Create(GUI::kNoWindow));
  // The input page has to be shown and the scene pumped first, because the widgets counted further
  // down exist only once the pane has its window.
  dialog.SelectTab(1);
  scene.Pump();
  CMIDICCSettingsPane& in = dialog.GetInputPane();
  in.GetLearn(0)->SetValue(1);
  // Learning is exclusive within the table: switching row 1 on sets row 0's switch back to 0, so
  // one message can't be written to two rows.
  in.GetLearn(1)->SetValue(1);
  EXPECT_EQ(in.GetLearn(0)->GetValue(), 0.0) << "released by the other row";
  controller.message.SetMessage(3, 74, 10);
  // The message is picked up on a timer tick, not when it is set. After this tick row 1 holds
  // channel 3 and number 74, and row 0 still has its initial 0.
  timers.Tick();
  EXPECT_EQ(controller.inputs[1].GetChannel(), 3);
  EXPECT_EQ(controller.inputs[1].GetNumber(), 74);
  EXPECT_EQ(controller.inputs[0].GetNumber(), 0);
  // Released by hand this time, with no other row taking over, so the next message must reach no
  // row.
  in.GetLearn(1)->SetValue(0);
  controller.message.SetMessage(4, 75, 10);
  timers.Tick();
  EXPECT_EQ(controller.inputs[1].GetNumber(), 74) << "released: no more following";

  // The pane's window exists now: ticking "Use global setting" greys every
  // control but itself, unticking enables them again.
  ASSERT_FALSE(in.GetControls().GetWidgets().empty());
  auto enabledCount = [&] {
    int enabled = 0, controls = 0;
    for (const auto& w : in.GetControls().GetWidgets()) {
      // Labels are left out of the count, as they are not controls that can be edited.
      if (dynamic_cast<GUI::Widgets::CTextWidget*>(w.get()) != nullptr)
        continue;
      ++controls;
      enabled += w->IsEnabled() ? 1 : 0;
    }
    // Enabled controls first, then their total; the two are equal when nothing is greyed.
    return std::make_pair(enabled, controls);
  };
  EXPECT_EQ(enabledCount().first, enabledCount().second);
  // Written to the value behind the box instead of clicking it: the pane has to follow the value
  // itself, and does so without a pump in between.
  inputsUseGlobal.SetValue(true);
  EXPECT_EQ(enabledCount().first, 1) << "only the box itself";
  inputsUseGlobal.SetValue(false);
  EXPECT_EQ(enabledCount().first, enabledCount().second);
}

TEST_F(PluginSettingsDialogTest, TheRefreshRateIsHeldToItsRangeAndUseGlobalSkinGreysThePath) {
  CPluginSettingsDialog global(Values(true, true, true));
  ASSERT_TRUE(global.Create(GUI::kNoWindow));
  DataModel::ICaptureParam* r = global.GetGeneralPane().GetRefreshRateParam();
  ASSERT_NE(r, nullptr);
  // Pairs of the value written and the value kept, for a range of 1 to 500: 750 is held at 500, 0
  // and -5 at 1, and 33.4 passes without rounding. The first pair names the type for the braces
  // after it.
  for (const auto& [given, held] : {std::pair{0.0, 1.0}, {750.0, 500.0}, {33.4, 33.4}, {-5.0, 1.0}}) {
    r->SetValue(given);
    // Read from the fixture's value and not from the parameter, so the limit must already apply to
    // what is stored.
    EXPECT_DOUBLE_EQ(rate.GetValue(), held) << given;
  }
  EXPECT_EQ(global.GetGeneralPane().GetUseGlobalSkinParam(), nullptr) << "no such row in the global scope";

  CPluginSettingsDialog preset(Values(true, true, false));
  ASSERT_TRUE(preset.Create(GUI::kNoWindow));
  // The path box and the browse button are asked for below and need the page's window.
  scene.Pump();
  CGeneralSettingsPane& general = preset.GetGeneralPane();
  EXPECT_EQ(general.GetRefreshRateParam(), nullptr);
  ASSERT_NE(general.GetSkinPathBox(), nullptr);
  EXPECT_TRUE(general.GetSkinPathBox()->IsEnabled());
  useGlobalSkin.SetValue(true);
  EXPECT_FALSE(general.GetSkinPathBox()->IsEnabled());
  EXPECT_FALSE(general.GetBrowseButton()->IsEnabled());
  useGlobalSkin.SetValue(false);
  EXPECT_TRUE(general.GetBrowseButton()->IsEnabled());
}

// The editor's openings, the modal loop replaced by a script that presses a
// button.
class PluginSettingsOpenerTest : public ::testing::Test {
protected:
  // The order matters: the timer provider is set before the editor opens, and the services are
  // filled before AttachPlugin hands them over. A failed assertion here skips the test's body, but
  // TearDown still runs.
  void SetUp() override {
    gui.SetTimerProvider(&timers);
    parent = scene.CreatePlain(nullptr, platform::gui::Rect::ofSize(0, 0, 400, 200));
    ASSERT_NE(parent, nullptr);
    // The defaults are built for the same parameters as the fake controller, so the global lists
    // have its three inputs and two outputs.
    settings.SetParamInfos(controller.inputInfos, controller.outputInfos);
    services.SetMIDIController(&controller);
    services.SetHistory(&history);
    services.SetDefaultSettings(&settings);
    services.SetDataPaths(&paths);
    gui.AttachPlugin(&services);
    ASSERT_TRUE(gui.Open(parent));
    // The hook is static and captures `this`, so it would outlive the fixture if the earlier one,
    // returned here, were not put back in TearDown.
    previous = CPluginSettingsDialog::SetModalHook([this](CPluginSettingsDialog& dialog) {
      ++opened;
      // Taken before the script runs, so a script that changes the tab doesn't alter what the test
      // sees as the opening tab.
      tabOnOpen = dialog.GetTabs().GetSelectedTab();
      if (script)
        script(dialog);
      (ok ? dialog.GetOkButton() : dialog.GetCancelButton()).Click();
    });
  }
  void TearDown() override {
    CPluginSettingsDialog::SetModalHook(previous);
    // The editor lets go of its windows while the scene that holds `parent` is still alive; the
    // collection follows, to take what this released.
    gui.ReleaseWindows();
    GUI::CWidgetAdapter::CollectGone();
  }
  /// The data paths of a plug-in whose preferences live in the test's folder.
  class CPaths : public CAudioPluginFilePathsBase {
  public:
    // Only the preferences go to the temporary folder, where a test may write or destroy them; the
    // skins are read from the shared fixture folder.
    explicit CPaths(const std::string& preferences) {
      mGlobalPreferences = preferences;
      mDataFolder = LMX_EDITOR_SKINS;
      mDefaultSkin = std::string(LMX_EDITOR_SKINS) + "/default.xml";
    }
  };

  // First of the members, since `paths` takes its file name from it and `settings` in turn takes
  // the address of `paths`.
  lmx::test::TempFolder folder{"plugin-settings"};
  CPaths paths{folder.file("prefs/global.pref")};
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = nullptr;
  Testing::CManualTimers timers;
  CFakeMIDIController controller{3, 2};
  /// The plug-in state the history records: the live assignments.
  class CAssignmentsState : public virtual Serialization::ISerializable {
  public:
    explicit CAssignmentsState(CFakeMIDIController& c) : mController(c) {}
    // Writes the input numbers and nothing else, so the history sees a new state only when one of
    // those changes; an edited channel, curve or output adds no step here. Each write comes before
    // `&& ok`, so a failed one doesn't keep the later ones from running.
    bool Serialize(Serialization::IWriteDataStream* stream) const override {
      bool ok = true;
      for (std::size_t i = 0; i < mController.inputs.size(); ++i)
        ok = stream->WriteInt(("number" + std::to_string(i)).c_str(), mController.inputs[i].GetNumber()) && ok;
      return ok;
    }
    // Reads nothing back: the tests count steps and ask whether undo is possible, but don't
    // perform one.
    bool DeSerialize(Serialization::IReadDataStream*) override { return true; }

  private:
    CFakeMIDIController& mController;
  };
  CAssignmentsState target{controller};
  Serialization::CIncrementalHistoryManager history{&target};
  CAudioPluginDefaultSettings settings{&paths};
  CGUIConnections services;
  CAudioPluginSkinGUI gui{SSkinFolders{}};
  CPluginSettingsDialog::TModalHook previous;
  std::function<void(CPluginSettingsDialog&)> script;
  // Which button the hook presses after the script; true is "Ok".
  bool ok = true;
  // -1 is no tab's index, so it can't be mistaken for a dialog that opened on its first page.
  int opened = 0, tabOnOpen = -1;
};

// "Ok" always marks the preset and asks for one undo step; the history
// records a step only for a state that differs from its last one, so the
// step appears once the dialog changed something, and only one.
TEST_F(PluginSettingsOpenerTest, OkWithoutAChangeStillMarksThePresetAndAnEditAddsOneUndoStep) {
  // Gives the history a step equal to the current state. Without it the first "Ok" would have no
  // earlier step to match.
  history.RecordStep();
  ASSERT_FALSE(gui.IsChangedSincePresetLoaded());
  const int steps = history.GetCount();
  gui.ShowPresetSettingsDialog(-1);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded());
  EXPECT_EQ(history.GetCount(), steps) << "the same state: no new step";
  // Row 2's number is part of the recorded state, so going from 0 to 17 makes it differ.
  script = [](CPluginSettingsDialog& dialog) { dialog.GetInputPane().GetRow(2).number->SetValue(17); };
  gui.ShowPresetSettingsDialog(-1);
  EXPECT_EQ(history.GetCount(), steps + 1);
  EXPECT_TRUE(history.CanUndo());
}

// The editor's model-changed event tells its holder once per "Ok" of the
// preset's settings, never after "Cancel".
TEST_F(PluginSettingsOpenerTest, OkOfThePresetSettingsFiresTheModelChangedEventOnce) {
  struct CCount : Core::ICommand {
    int count = 0;
    void Execute() override { ++count; }
  } changes;
  gui.GetModelChangedEvent()->AddListener(&changes);
  ok = false;
  gui.ShowPresetSettingsDialog(-1);
  EXPECT_EQ(changes.count, 0);
  ok = true;
  gui.ShowPresetSettingsDialog(-1);
  EXPECT_EQ(changes.count, 1);
  // `changes` lives on this function's stack while the editor lives until the fixture goes, so the
  // listener must be removed before the test returns.
  gui.GetModelChangedEvent()->RemoveListener(&changes);
}

// Without a last-message source the preset's settings still open (the
// learner has nothing to show) and "Ok" applies them.
TEST_F(PluginSettingsOpenerTest, ThePresetSettingsOpenWithoutALastMessageSource) {
  controller.hasLastMessage = false;
  script = [](CPluginSettingsDialog& dialog) { dialog.GetInputPane().GetRow(1).number->SetValue(42); };
  gui.ShowPresetSettingsDialog(1);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(controller.inputs[1].GetNumber(), 42);
}

TEST_F(PluginSettingsOpenerTest, CancelAfterEditsChangesNothingAndOkAppliesTheWorkingCopies) {
  // The same edits serve both rounds, so the button alone accounts for the different outcome.
  script = [](CPluginSettingsDialog& dialog) {
    dialog.GetInputPane().GetRow(1).number->SetValue(99);
    dialog.GetOutputPane().GetAllParam("curve")->SetValue(3);
  };
  ok = false;
  const int steps = history.GetCount();
  gui.ShowPresetSettingsDialog(1);
  EXPECT_EQ(controller.inputs[1].GetNumber(), 0);
  // 6 is the curve the fake starts with, so the 3 set for the whole column went to the working
  // copy alone.
  EXPECT_EQ(controller.outputs[0].GetCurve(), 6);
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
  EXPECT_EQ(history.GetCount(), steps);
  ok = true;
  const int locks = controller.locks;
  gui.ShowPresetSettingsDialog(1);
  EXPECT_EQ(controller.inputs[1].GetNumber(), 99);
  EXPECT_EQ(controller.outputs[0].GetCurve(), 3);
  EXPECT_EQ(controller.outputs[1].GetCurve(), 3);
  EXPECT_GT(controller.locks, locks) << "the live assignments change under the lock";
  // The lock count above shows that a lock was taken; a depth of 0 shows that each one was
  // released again.
  EXPECT_EQ(controller.depth, 0);
}

TEST_F(PluginSettingsOpenerTest, UseGlobalSettingReplacesTheLiveAssignmentsWithTheGlobalOnes) {
  // Makes the fake offer the use-global choice; without it the plug-in has no such flag for the
  // dialog to edit.
  controller.withUseGlobal = true;
  std::vector<CInputMIDICCSetting> global(3);
  // Reads the present defaults first, so that writing the list back changes row 0 and leaves the
  // other rows as they were.
  settings.GetInputCCSettings(global);
  global[0].SetChannel(12);
  global[0].SetNumber(44);
  settings.SetInputCCSettings(global);
  script = [](CPluginSettingsDialog& dialog) {
    CMIDICCSettingsPane& in = dialog.GetInputPane();
    // Inside a lambda this leaves the script only; the hook still presses its button and the test
    // goes on to its own checks.
    ASSERT_NE(in.GetUseGlobalParam(), nullptr);
    // Sets up a conflict: the table says 99 and the global setting 44, and the checks below expect
    // 44.
    in.GetRow(0).number->SetValue(99); // whatever the table shows
    in.GetUseGlobalParam()->SetValue(1);
    EXPECT_EQ(dialog.GetOutputPane().GetRowCount(), 2);
  };
  gui.ShowPresetSettingsDialog(1);
  EXPECT_EQ(controller.inputs[0].GetChannel(), 12);
  EXPECT_EQ(controller.inputs[0].GetNumber(), 44);
  EXPECT_TRUE(controller.inputsUseGlobal.GetValue());
  // Each direction has its own flag, and ticking the input's leaves the output's alone.
  EXPECT_FALSE(controller.outputsUseGlobal.GetValue());
  script = nullptr;
  ok = false;
  gui.ShowPresetSettingsDialog(1);
  EXPECT_TRUE(controller.inputsUseGlobal.GetValue()) << "Cancel keeps it";
}

// "ResetPresetMIDISettings": the preset's own assignments give way to the
// global ones, both directions use them again, and that is one undo step.
TEST_F(PluginSettingsOpenerTest, ResettingThePresetsMIDISettingsTakesTheGlobalOnesAsOneUndoStep) {
  controller.withUseGlobal = true;
  std::vector<CInputMIDICCSetting> global(3);
  settings.GetInputCCSettings(global);
  global[2].SetChannel(7);
  global[2].SetNumber(33);
  settings.SetInputCCSettings(global);
  std::vector<CMIDICCSetting> globalOut(2);
  settings.GetOutputCCSettings(globalOut);
  globalOut[1].SetNumber(21);
  settings.SetOutputCCSettings(globalOut);
  // Values that differ from the global ones in both directions, so a row that was not replaced
  // would show.
  controller.inputs[2].SetNumber(99);
  controller.inputs[0].SetNumber(98);
  controller.outputs[1].SetNumber(97);
  // Recorded after the edits above, so the step counted later can come only from the reset.
  history.RecordStep();
  const int steps = history.GetCount();
  const int locks = controller.locks;
  DataModel::Objects::IConstAction* reset = gui.GetAction("ResetPresetMIDISettings");
  ASSERT_NE(reset, nullptr);
  reset->Execute();
  EXPECT_EQ(controller.inputs[2].GetChannel(), 7);
  EXPECT_EQ(controller.inputs[2].GetNumber(), 33);
  EXPECT_EQ(controller.inputs[0].GetNumber(), global[0].GetNumber());
  EXPECT_EQ(controller.outputs[1].GetNumber(), 21);
  EXPECT_TRUE(controller.inputsUseGlobal.GetValue());
  EXPECT_TRUE(controller.outputsUseGlobal.GetValue());
  EXPECT_GT(controller.locks, locks) << "the live assignments change under the lock";
  EXPECT_EQ(controller.depth, 0);
  // Two directions and two flags change, yet the history grows by one step.
  EXPECT_EQ(history.GetCount(), steps + 1);
  EXPECT_EQ(opened, 0) << "no dialog";

  // A plug-in without the use-global choice has nothing of the preset's own
  // to reset: nothing changes.
  controller.withUseGlobal = false;
  // 55 differs from the 33 last recorded, so a step asked for by this second reset would be added.
  // The unchanged count shows that none was.
  controller.inputs[2].SetNumber(55);
  reset->Execute();
  EXPECT_EQ(controller.inputs[2].GetNumber(), 55);
  EXPECT_EQ(history.GetCount(), steps + 1);
}

TEST_F(PluginSettingsOpenerTest, EachScopeRemembersItsTabAndAPageOverridesIt) {
  // Moves the tab after the opening one was noted, so the choice becomes visible only in the next
  // dialog.
  script = [](CPluginSettingsDialog& dialog) { dialog.GetTabs().SelectTab(2); };
  gui.ShowPresetSettingsDialog(-1);
  script = nullptr;
  gui.ShowPresetSettingsDialog(-1);
  EXPECT_EQ(tabOnOpen, 2) << "remembered after Ok";
  ok = false;
  gui.ShowPresetSettingsDialog(1);
  EXPECT_EQ(tabOnOpen, 1) << "the page wins";
  gui.ShowPresetSettingsDialog(-1);
  // The page given to the previous dialog has replaced the remembered 2, although that dialog was
  // cancelled.
  EXPECT_EQ(tabOnOpen, 1) << "remembered after Cancel";
  gui.ShowGlobalSettingsDialog();
  EXPECT_EQ(tabOnOpen, 0) << "the global scope keeps its own";
}

TEST_F(PluginSettingsOpenerTest, GlobalOkSavesTheDefaultsAndAnUnwritableFileIsReportedAndKept) {
  script = [](CPluginSettingsDialog& dialog) {
    dialog.GetInputPane().GetRow(0).channel->SetValue(9);
    // Above the upper limit, so the saved rate is 500 and not 900.
    dialog.GetGeneralPane().GetRefreshRateParam()->SetValue(900);
  };
  gui.ShowGlobalSettingsDialog();
  std::vector<CInputMIDICCSetting> read(3);
  settings.GetInputCCSettings(read);
  EXPECT_EQ(read[0].GetChannel(), 9);
  EXPECT_DOUBLE_EQ(settings.GetOutputRefreshRate(), 500.0);
  ASSERT_TRUE(fs::exists(folder.file("prefs/global.pref")));
  // Read now, because the file is removed further down.
  const std::string saved = lmx::test::readFile(folder.file("prefs/global.pref"));
  EXPECT_EQ(controller.inputs[0].GetChannel(), 0) << "the live preset is not the global scope's";

  // A preferences path that cannot be replaced (a folder in its place; the
  // tests run as root, so permissions would not stop them): the save
  // fails, what is there stays and an error box says so.
  Testing::SScriptedDialogs dialogs;
  fs::remove(folder.file("prefs/global.pref"));
  // The subfolder keeps the folder from being empty, so a plain remove or a rename over it fails
  // as well.
  fs::create_directories(folder.file("prefs/global.pref/kept"));
  script = [](CPluginSettingsDialog& dialog) { dialog.GetInputPane().GetRow(0).channel->SetValue(11); };
  gui.ShowGlobalSettingsDialog();
  // Stops the test here if no box came up, as the next line reads the first entry.
  ASSERT_EQ(dialogs.Texts().size(), 1u);
  EXPECT_EQ(dialogs.Texts()[0], "Error: Could not save the global settings.");
  EXPECT_TRUE(fs::is_directory(folder.file("prefs/global.pref/kept")));
  EXPECT_FALSE(saved.empty());
}

} // namespace
} // namespace Wicker::Audio::Plugin
