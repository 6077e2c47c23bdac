// MIDI learn and a control's MIDI menu: the curve names of each direction,
// the learner fed through the timer proxy, the menu's entries and what each
// does (through the scripted popup seam), the control's set-up window on
// the memory back end, and the editor publishing the menus of the controls
// its skin names.
#include <gtest/gtest.h>

#include "EditorTestServices.h"
#include "MidiLearnFakes.h"
#include "WickerManualTimers.h"
#include "WidgetTestScene.h"
#include "Wicker/Audio/Plugin/CConstMIDICCMessageTimerProxy.h"
#include "Wicker/Core/TValue.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/CControlSettingsDialog.h"
#include "Wicker/PluginGUI/CMidiLearnMenuCommand.h"
#include "Wicker/PluginGUI/CPluginSettingsDialog.h"
#include "Wicker/PluginGUI/MidiLearnCurveNames.h"
#include "Wicker/Serialization/CMemDataObject.h"

#include <optional>
#include <thread>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

using platform::gui::controls::MenuItem;
using platform::gui::controls::MenuPath;
using Testing::CFakeMIDIController;

TEST(MidiLearnCurveNames, EachDirectionListsTheNamesInItsOwnOrderOverTheSameCodes) {
  struct SCase {
    bool output;
    int item;
    const char* name;
  };
  const SCase cases[] = {
      {false, 0, "Fast 5"}, {false, 6, "Linear"}, {false, 9, "Slow 2"}, {false, 12, "Slow 5"},
      {true, 0, "Slow 5"},  {true, 3, "Slow 2"},  {true, 6, "Linear"},  {true, 12, "Fast 5"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.output ? "output " : "input ") + std::to_string(c.item));
    EXPECT_STREQ(MIDICurveItemName(c.output, c.item), c.name);
    EXPECT_EQ(MIDICurveItemOfName(c.output, c.name), c.item);
  }
  // Output code k carries the input name of code 12 - k.
  for (int k = 0; k < kMIDICurveCount; ++k)
    EXPECT_STREQ(MIDICurveItemName(true, k), MIDICurveItemName(false, 12 - k));
  for (int bad : {-1, 13, 1000})
    EXPECT_EQ(MIDICurveItemName(false, bad), nullptr);
  EXPECT_EQ(MIDICurveItemOfName(false, "Slow 6"), -1);
  EXPECT_EQ(MIDICurveItemOfName(true, nullptr), -1);
  EXPECT_EQ(ValidMIDICurveCode(13), 6);
  EXPECT_EQ(ValidMIDICurveCode(-2), 6);
  EXPECT_EQ(ValidMIDICurveCode(12), 12);
}

/// The audio thread's message seen through the editor's timer proxy.
struct SMessagePath {
  CFakeMIDIController controller{2, 1};
  Testing::CManualTimers timers;
  CConstMIDICCMessageTimerProxy proxy{&controller.message, &timers};
  /// One received message, then the editor's tick.
  void Send(int channel, int number, int value) {
    controller.message.SetMessage(channel, number, value);
    timers.Tick();
  }
};

TEST(MidiLearner, TheNextMessageGivesNumberAndChannelAndNothingElse) {
  SMessagePath path;
  CMIDICCSetting& setting = path.controller.inputs[0];
  setting.SetCurve(9);
  CMIDILearner learner(&path.proxy, &setting, true, &path.controller);
  path.Send(3, 21, 100);
  EXPECT_EQ(setting.GetChannel(), 3);
  EXPECT_EQ(setting.GetNumber(), 21);
  EXPECT_FALSE(setting.IsMidiEnabled()) << "switched on by the menu, not here";
  EXPECT_EQ(setting.GetCurve(), 9);
  EXPECT_EQ(path.controller.locks, 1);
  EXPECT_EQ(path.controller.depth, 0);
  // The next controller moved replaces it.
  path.Send(16, 74, 1);
  EXPECT_EQ(setting.GetChannel(), 16);
  EXPECT_EQ(setting.GetNumber(), 74);

  int changes = 0;
  Testing::CCountingCommand counter(&changes);
  learner.GetEnabledChangedEvent()->AddListener(&counter);
  learner.SetEnabled(false);
  learner.SetEnabled(false);
  EXPECT_EQ(changes, 1);
  path.Send(2, 5, 5);
  EXPECT_EQ(setting.GetNumber(), 74) << "a disabled learner writes nothing";
  learner.GetEnabledChangedEvent()->RemoveListener(&counter);
}

TEST(MidiLearner, MessagesBeforeItAndAnEmptyMessageTeachNothing) {
  SMessagePath path;
  path.controller.message.SetMessage(4, 30, 1); // before the learner
  CMIDICCSetting& setting = path.controller.inputs[1];
  setting.SetNumber(7);
  CMIDILearner learner(&path.proxy, &setting, true);
  path.timers.Tick();
  // The proxy announced the earlier message at its first tick: it is the
  // next one the learner sees.
  EXPECT_EQ(setting.GetNumber(), 30);
  CMIDICCSetting other;
  other.SetNumber(9);
  CMIDICCMessage fresh; // channel 0: nothing received yet
  Testing::CManualTimers timers;
  CConstMIDICCMessageTimerProxy proxy(&fresh, &timers);
  CMIDILearner idle(&proxy, &other, true);
  idle.OnMessage();
  EXPECT_EQ(other.GetNumber(), 9);
  EXPECT_EQ(other.GetChannel(), 0);
}

/// The skin's capture: nested gestures count as one.
class CNestedCapture : public Core::ICapture {
public:
  Core::IEventProvider* GetBeginCaptureEvent() override { return &begin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &end; }
  bool IsCapturing() const override { return depth > 0; }
  void BeginCapture() override {
    if (depth++ == 0)
      begin.Notify();
  }
  void EndCapture() override {
    if (depth > 0 && --depth == 0)
      end.Notify();
  }
  Core::CEventProvider begin, end;
  int depth = 0;
};

/// A control's menu with the popup answered by script.
class MidiMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = GUI::CPopupMenu::SetTracker(
        [this](platform::gui::UiThread&, std::vector<MenuItem> items, std::int32_t, std::int32_t) {
          shown = std::move(items);
          std::optional<MenuPath> path;
          if (answer >= 0)
            path = MenuPath{answer};
          return path;
        });
  }
  void TearDown() override {
    command.reset();
    GUI::CPopupMenu::SetTracker(previous);
    GUI::CWidgetAdapter::CollectGone();
  }
  void Make(bool output) {
    SMIDIControlMenuTarget t;
    t.setting = output ? &path.controller.outputs[0] : static_cast<CMIDICCSetting*>(&path.controller.inputs[0]);
    t.guard = &path.controller;
    t.source = &path.proxy;
    t.control = output ? &path.controller.outputInfos.infos[0] : &path.controller.inputInfos.infos[0];
    t.capture = &capture;
    t.useGlobal = &useGlobal;
    t.output = output;
    t.settings = &settingsCommand;
    t.refresh = &refreshCommand;
    t.position = [] { return Core::C2DPoint(40, 30); };
    setting = t.setting;
    command = std::make_unique<CMIDIAutomSetupCommand>(t);
  }
  void Choose(int item) {
    answer = item;
    command->Execute();
  }

  Testing::CWidgetScene scene;
  SMessagePath path;
  CNestedCapture capture;
  Core::TValue<bool> useGlobal{true};
  int settingsRuns = 0, refreshRuns = 0;
  Testing::CCountingCommand settingsCommand{&settingsRuns};
  Testing::CCountingCommand refreshCommand{&refreshRuns};
  CMIDICCSetting* setting = nullptr;
  std::unique_ptr<CMIDIAutomSetupCommand> command;
  GUI::CPopupMenu::TTracker previous;
  int answer = -1;
  std::vector<MenuItem> shown;
};

TEST_F(MidiMenuTest, TheMenuHasFiveEntriesAndGreysAutomationForInputsOnly) {
  for (bool output : {false, true}) {
    SCOPED_TRACE(output ? "output" : "input");
    Make(output);
    {
      CMIDICCSettingsLock lock(&path.controller);
      setting->SetAutomationEnabled(true);
    }
    Choose(-1);
    ASSERT_EQ(shown.size(), 5u);
    const char* texts[] = {"MIDI Learn", "MIDI Unlearn", "Enable Automation", "Control Settings...",
                           "All Controls Settings..."};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(shown[static_cast<std::size_t>(i)].text, texts[i]);
    EXPECT_FALSE(shown[0].checked);
    EXPECT_TRUE(shown[2].checked) << "the check shows even when greyed";
    EXPECT_EQ(shown[2].grayed, !output);
    EXPECT_FALSE(shown[3].grayed);
    // Dismissed: nothing changed.
    EXPECT_TRUE(useGlobal.GetValue());
    EXPECT_FALSE(setting->IsMidiEnabled());
    EXPECT_FALSE(command->IsLearning());
  }
}

TEST_F(MidiMenuTest, LearnTwiceStartsThenOnlyStopsAndTheNextControllerIsLearned) {
  Make(false);
  Choose(CMIDIAutomSetupCommand::kLearn);
  EXPECT_TRUE(command->IsLearning());
  EXPECT_TRUE(setting->IsMidiEnabled());
  EXPECT_FALSE(useGlobal.GetValue());
  path.Send(3, 21, 64);
  EXPECT_EQ(setting->GetChannel(), 3);
  EXPECT_EQ(setting->GetNumber(), 21);
  Choose(-1);
  EXPECT_TRUE(shown[0].checked) << "checked while learning";
  Choose(CMIDIAutomSetupCommand::kLearn);
  EXPECT_FALSE(command->IsLearning());
  EXPECT_TRUE(setting->IsMidiEnabled()) << "stopping changes nothing";
  path.Send(5, 40, 1);
  EXPECT_EQ(setting->GetNumber(), 21);
  EXPECT_GT(refreshRuns, 0);
  EXPECT_EQ(path.controller.depth, 0);
  EXPECT_FALSE(capture.IsCapturing()) << "every menu ends its capture";
}

TEST_F(MidiMenuTest, UnlearnSwitchesMidiOffAndKeepsTheAssignment) {
  Make(false);
  {
    CMIDICCSettingsLock lock(&path.controller);
    setting->SetMidiEnabled(true);
    setting->SetChannel(2);
    setting->SetNumber(11);
  }
  Choose(CMIDIAutomSetupCommand::kUnlearn);
  EXPECT_FALSE(setting->IsMidiEnabled());
  EXPECT_EQ(setting->GetChannel(), 2);
  EXPECT_EQ(setting->GetNumber(), 11);
  EXPECT_TRUE(useGlobal.GetValue()) << "unlearn leaves the global switch";
  // While learning: learning stops as well.
  Choose(CMIDIAutomSetupCommand::kLearn);
  Choose(CMIDIAutomSetupCommand::kUnlearn);
  EXPECT_FALSE(command->IsLearning());
  EXPECT_FALSE(setting->IsMidiEnabled());
}

TEST_F(MidiMenuTest, AutomationTogglesForOutputsOnlyAndAllControlsOpensTheSettings) {
  Make(false);
  const bool inputAutomation = setting->IsAutomationEnabled();
  command->Choose(CMIDIAutomSetupCommand::kAutomation);
  EXPECT_EQ(setting->IsAutomationEnabled(), inputAutomation);
  EXPECT_TRUE(useGlobal.GetValue());
  Make(true);
  EXPECT_FALSE(setting->IsAutomationEnabled());
  Choose(CMIDIAutomSetupCommand::kAutomation);
  EXPECT_TRUE(setting->IsAutomationEnabled());
  EXPECT_FALSE(useGlobal.GetValue());
  Choose(CMIDIAutomSetupCommand::kAutomation);
  EXPECT_FALSE(setting->IsAutomationEnabled());
  Choose(CMIDIAutomSetupCommand::kAllControlsSettings);
  EXPECT_EQ(settingsRuns, 1);
}

TEST_F(MidiMenuTest, ControlSettingsOpensOneWindowOnWhichLearnAndEditsWork) {
  for (bool output : {false, true}) {
    SCOPED_TRACE(output ? "output" : "input");
    Make(output);
    Choose(CMIDIAutomSetupCommand::kControlSettings);
    CGUIControlSetupDialog* dialog = command->GetSetupDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->HasHandle());
    EXPECT_TRUE(dialog->GetVisible());
    EXPECT_EQ(dialog->GetTitle(), std::string("\"") + (output ? "Out 0" : "In 0") + "\" - MIDI & Automation Settings");
    Choose(CMIDIAutomSetupCommand::kControlSettings);
    EXPECT_EQ(command->GetSetupDialog(), dialog) << "one window, kept";
    scene.Pump();

    // The parameters of the direction.
    EXPECT_EQ(dialog->GetParam("automationEnabled") != nullptr, output);
    const DataModel::Objects::IConstParamInfo* channel = dialog->GetParam("channel")->GetInfo();
    EXPECT_EQ(channel->GetMin(), output ? 1.0 : 0.0);
    EXPECT_EQ(channel->GetMax(), 16.0);
    EXPECT_EQ(dialog->GetParam("number")->GetInfo()->GetDefault(), 65.0);
    EXPECT_EQ(dialog->GetParam("min")->GetInfo()->GetDefault(), 0.0);
    EXPECT_EQ(dialog->GetParam("max")->GetInfo()->GetDefault(), output ? 1.0 : 10.0);
    const char* unit = dialog->GetParam("min")->GetInfo()->GetUnit();
    EXPECT_STREQ(unit != nullptr ? unit : "", output ? "" : "dB");
    // The controls: labels, check boxes, edits, "Learn", the curve list.
    int lists = 0;
    for (const auto& w : dialog->GetControls().GetWidgets())
      if (auto* list = dynamic_cast<DataModel::GUIWidgets::CGUISysParamDropDownList*>(w.get())) {
        ++lists;
        EXPECT_EQ(list->GetCount(), 13);
      }
    EXPECT_EQ(lists, 1);

    // An edit through the window goes into the setting, marks the start of
    // a gesture and leaves the global settings.
    useGlobal.SetValue(true);
    DataModel::ICaptureParam* number = dialog->GetParam("number");
    number->BeginCapture();
    EXPECT_TRUE(capture.IsCapturing());
    number->SetValue(99);
    number->EndCapture();
    EXPECT_FALSE(capture.IsCapturing());
    EXPECT_EQ(setting->GetNumber(), 99);
    EXPECT_FALSE(useGlobal.GetValue());
    // Out-of-range writes never reach the setting.
    dialog->GetParam("channel")->SetValue(17);
    dialog->GetParam("curve")->SetValue(13);
    EXPECT_LE(setting->GetChannel(), 16);
    EXPECT_LE(setting->GetCurve(), 12);

    // "Learn" follows the next controller; "midiEnabled" stays.
    const bool midiBefore = setting->IsMidiEnabled();
    dialog->GetParam("learn")->SetValue(1);
    const int channelSent = output ? 4 : 3, numberSent = output ? 22 : 21;
    path.Send(channelSent, numberSent, 9);
    EXPECT_EQ(dialog->GetParam("channel")->GetValue(), channelSent);
    EXPECT_EQ(dialog->GetParam("number")->GetValue(), numberSent);
    EXPECT_EQ(setting->IsMidiEnabled(), midiBefore);
    // Closing the window stops learning; it opens again unlearning.
    dialog->DestroyWindow();
    scene.Pump();
    EXPECT_FALSE(dialog->GetLearner().IsEnabled());
    Choose(CMIDIAutomSetupCommand::kControlSettings);
    ASSERT_TRUE(dialog->HasHandle());
    EXPECT_EQ(dialog->GetParam("learn")->GetValue(), 0.0);
    command.reset();
    scene.Pump();
  }
}

// The editor publishes a control's menu under "Show_dsp.input<N>_ControlSetup"
// only with a MIDI controller, and only for the ids the skin names.
class MidiLearnEditorTest : public ::testing::Test {
protected:
  void SetUp() override {
    gui.SetTimerProvider(&timers);
    parent = scene.CreatePlain(nullptr, platform::gui::Rect::ofSize(0, 0, 400, 200));
    ASSERT_NE(parent, nullptr);
    previous = GUI::CPopupMenu::SetTracker([this](platform::gui::UiThread&, std::vector<MenuItem>, std::int32_t,
                                                  std::int32_t) { return std::optional<MenuPath>(MenuPath{answer}); });
  }
  void TearDown() override {
    gui.ReleaseWindows();
    GUI::CPopupMenu::SetTracker(previous);
    GUI::CWidgetAdapter::CollectGone();
  }
  static SSkinFolders Folders() {
    SSkinFolders folders;
    folders.globalSkin = std::string(LMX_EDITOR_SKINS) + "/midilearn.xml";
    return folders;
  }
  // The global skin is the MIDI learn skin; another one is the preset's own,
  // whose choice marks the preset changed.
  void Load(const char* skin = "midilearn.xml") {
    const std::string path = std::string(LMX_EDITOR_SKINS) + "/" + skin;
    if (path != gui.GetSkinFile())
      gui.SetPresetSkinFile(path);
    if (!gui.IsOpen()) {
      ASSERT_TRUE(gui.Open(parent));
    }
    ASSERT_TRUE(gui.LoadSkinWithFallback());
  }
  DataModel::Objects::IConstAction* Action(const char* id) {
    Runtime::IDynamicObject* object = gui.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id);
    return Runtime::GetInterface<DataModel::Objects::IConstAction>(object);
  }

  Testing::CWidgetScene scene;
  platform::gui::Window* parent = nullptr;
  Testing::CManualTimers timers;
  CFakeMIDIController controller{3, 2};
  CAudioPluginSkinGUI gui{Folders()};
  GUI::CPopupMenu::TTracker previous;
  int answer = CMIDIAutomSetupCommand::kLearn;
};

TEST_F(MidiLearnEditorTest, TheNamedControlsGetTheirMenusOnlyWithAMidiController) {
  CGUIConnections none;
  gui.AttachPlugin(&none);
  Load();
  EXPECT_EQ(Action("Show_dsp.input0_ControlSetup"), nullptr);
  EXPECT_EQ(gui.GetMidiLearnActions().GetActionCount(), 0);

  CGUIConnections services;
  services.SetMIDIController(&controller);
  gui.AttachPlugin(&services);
  Load();
  // The skin names input 0, input 2, output 1 and an input beyond the count.
  for (const char* id :
       {"Show_dsp.input0_ControlSetup", "Show_dsp.input2_ControlSetup", "Show_dsp.output1_ControlSetup"})
    EXPECT_NE(Action(id), nullptr) << id;
  for (const char* id :
       {"Show_dsp.input1_ControlSetup", "Show_dsp.input3_ControlSetup", "Show_dsp.output0_ControlSetup"})
    EXPECT_EQ(Action(id), nullptr) << id;
  EXPECT_EQ(gui.GetMidiLearnActions().GetActionCount(), 3);

  // A change from another thread (a state read) is no edit of the preset.
  std::thread([this] { controller.inputs[2].SetNumber(5); }).join();
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
  // The action runs the control's menu: learning (an edit: the preset is
  // modified), then the next controller.
  Action("Show_dsp.input2_ControlSetup")->Execute();
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded());
  CMIDIAutomSetupCommand* command = gui.GetMidiLearnActions().FindCommand("Show_dsp.input2_ControlSetup");
  ASSERT_NE(command, nullptr);
  EXPECT_TRUE(command->IsLearning());
  EXPECT_TRUE(controller.inputs[2].IsMidiEnabled());
  controller.message.SetMessage(7, 33, 100);
  timers.Tick();
  EXPECT_EQ(controller.inputs[2].GetChannel(), 7);
  EXPECT_EQ(controller.inputs[2].GetNumber(), 33);
  EXPECT_EQ(controller.inputs[0].GetNumber(), 0) << "only the learning control";
  EXPECT_EQ(controller.depth, 0);

  // Another skin drops the menus (learning ends with them); the skin again
  // makes new ones; detaching drops them and the proxy's timer.
  Load("actions.xml");
  EXPECT_EQ(gui.GetMidiLearnActions().GetActionCount(), 0);
  controller.message.SetMessage(8, 50, 100);
  timers.Tick();
  EXPECT_EQ(controller.inputs[2].GetNumber(), 33);
  Load();
  command = gui.GetMidiLearnActions().FindCommand("Show_dsp.input2_ControlSetup");
  ASSERT_NE(command, nullptr);
  EXPECT_FALSE(command->IsLearning());
  gui.AttachPlugin(nullptr);
  EXPECT_EQ(gui.GetMidiLearnActions().GetActionCount(), 0);
  EXPECT_EQ(gui.GetMidiLearnActions().GetMessageProxy(), nullptr);
}

// "All Controls Settings..." opens the settings dialog on the control's
// page only after the menu's command returned (posted to the window's
// thread), since a reload in the dialog's loop would destroy the command.
TEST_F(MidiLearnEditorTest, AllControlsSettingsOpensTheDialogOnTheControlsPageOnceTheMenuReturned) {
  CGUIConnections services;
  services.SetMIDIController(&controller);
  gui.AttachPlugin(&services);
  Load();
  std::vector<std::string> seen;
  const auto previousHook = CPluginSettingsDialog::SetModalHook([&](CPluginSettingsDialog& dialog) {
    seen.push_back(dialog.GetTabTitles().at(static_cast<std::size_t>(dialog.GetTabs().GetSelectedTab())));
    dialog.GetCancelButton().Click();
  });
  answer = CMIDIAutomSetupCommand::kAllControlsSettings;
  Action("Show_dsp.output1_ControlSetup")->Execute();
  EXPECT_TRUE(seen.empty()) << "not inside the menu's command";
  scene.Pump();
  Action("Show_dsp.input0_ControlSetup")->Execute();
  scene.Pump();
  CPluginSettingsDialog::SetModalHook(previousHook);
  EXPECT_EQ(seen, (std::vector<std::string>{"Control Output", "Control Input"}));
}

} // namespace
} // namespace Wicker::Audio::Plugin

namespace Wicker::Audio::Plugin {
namespace {

// Stored assignments (presets, plug-in states, "global.pref") whose channel
// or controller number no MIDI message can carry are refused: the setting
// keeps its value and the read reports the fault; the curve is read by
// name, so no stored code can fall outside the list.
TEST(StoredMIDICCSetting, ChannelsAndNumbersOutOfRangeAreRefused) {
  struct SCase {
    const char* field;
    std::int32_t stored;
    bool accepted;
  };
  const SCase cases[] = {
      {"channel", 16, true}, {"channel", 0, true},   {"channel", 17, false}, {"channel", -1, false},
      {"number", 127, true}, {"number", 128, false}, {"number", -5, false},  {"number", 2147483647, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored));
    CMIDICCSetting stored;
    stored.SetChannel(4);
    stored.SetNumber(30);
    stored.SetCurve(9);
    Serialization::CMemDataObject data;
    ASSERT_TRUE(stored.Serialize(&data));
    ASSERT_TRUE(data.WriteInt(c.field, c.stored));
    CMIDICCSetting read;
    read.SetChannel(2);
    read.SetNumber(7);
    EXPECT_EQ(read.DeSerialize(&data), c.accepted);
    const bool channel = std::string(c.field) == "channel";
    EXPECT_EQ(read.GetChannel(), channel ? (c.accepted ? c.stored : 2) : 4);
    EXPECT_EQ(read.GetNumber(), channel ? 30 : (c.accepted ? c.stored : 7));
    EXPECT_EQ(read.GetCurve(), 9) << "the rest is read";
  }
}

} // namespace
} // namespace Wicker::Audio::Plugin
