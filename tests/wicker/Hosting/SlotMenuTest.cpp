// The slot's menu for each state, read through the scripted popup menu, and
// the items that work on the slot itself: bypass, track undo, the parameter
// map and MIDI routing; the skin's action opening the menu.
#include "SlotMenuFixtures.h"

#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/Hosting/FindTypedObject.h"
#include "Wicker/Hosting/Menu/CSlotLoadSave.h"
#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"

#include <fstream>
#include <functional>

namespace lmx::hosting_test {
namespace {

using Lines_t = std::vector<std::string>;
using MIDI = Audio::MIDI::CMIDIRoutingTable;

// One row of the table. `before` edits the attributes ahead of connect(), and `state` fills the
// slot after it; either may be left empty, so the loop tests each one before calling it.
struct MenuCase {
  const char* name;
  std::function<void()> before; // attributes, before connecting
  std::function<void()> state;  // the slot's value, after
  Lines_t expected;
};

const Lines_t kLoaded = {"Show Editor", "Bypass",        "Presets >",    "Cut",          "Copy",
                         "---",         "Load VST...",   "Load VST3...", "Paste (grey)", "Paste with Map (grey)",
                         "No Plug-in",  "---",           "Params Map >", "Audio I/O...", "---",
                         "Rename...",   "Track Undo [x]"};

// All the cases share one fixture, so each pass first undoes what an earlier case may have
// changed, then connects a new action and compares the whole top level. A new item or a changed
// order shows up as a difference in the list.
TEST_F(SlotMenuTest, TheItemsFollowTheSlotsState) {
  const std::vector<MenuCase> cases = {
      {"empty, no map",
       [this] { attributes.SetAttribute("param_mapping_property_id", ""); },
       {},
       {"Load VST...", "Load VST3...", "Paste (grey)", "---", "Track Undo [x]"}},
      {"empty, copy and paste off",
       [this] {
         attributes.SetAttribute("param_mapping_property_id", "");
         // Turning copy and paste off removes the paste line altogether, where an empty clipboard
         // only greys it.
         attributes.SetAttribute("enable_copy_paste", "false");
       },
       {},
       {"Load VST...", "Load VST3...", "---", "Track Undo [x]"}},
      {"empty with a map",
       {},
       {},
       {"Load VST...", "Load VST3...", "Paste (grey)", "Paste with Map (grey)", "---", "Track Undo [x]"}},
      {"missing",
       {},
       [this] { action->SetPluginValue(Audio::VSTHost::CVSTPluginPropertyValue()); },
       {"More Info", "Relocate...", "Bypass (grey)", "---", "Load VST...", "Load VST3...", "Paste (grey)",
        "Paste with Map (grey)", "No Plug-in", "---", "Track Undo [x]"}},
      {"loaded", {}, [this] { action->SetPluginValue(*loadedValue()); }, kLoaded},
      {"loaded, copy and paste off, custom name unbound",
       [this] {
         // "Copy" and both paste items go with this attribute, but "Cut" stays.
         attributes.SetAttribute("enable_copy_paste", "false");
         attributes.SetAttribute("plugin_custom_name_string_id", "");
       },
       [this] { action->SetPluginValue(*loadedValue()); },
       {"Show Editor", "Bypass", "Presets >", "Cut", "---", "Load VST...", "Load VST3...", "No Plug-in", "---",
        "Params Map >", "Audio I/O...", "---", "Track Undo [x]"}},
      {"loaded and bypassed, track undo off, slot -1",
       [this] { attributes.SetAttribute("plugin_property_id", "dsp.input_property"); },
       [this] {
         // The value goes in first, because the bypass is set on the processor of the plug-in it
         // loads. This case expects no "Params Map": its property id ends without a number and so
         // gives no slot index.
         action->SetPluginValue(*loadedValue());
         hostedProcessor().SetBypass(true);
         params["track_undo"]->SetValue(0.0);
       },
       {"Show Editor", "Bypass [x]", "Presets >", "Cut", "Copy", "---", "Load VST...", "Load VST3...", "Paste (grey)",
        "Paste with Map (grey)", "No Plug-in", "---", "Audio I/O...", "---", "Rename...", "Track Undo"}},
      {"loaded, the empty slot's display named otherwise",
       [this] { attributes.SetAttribute("no_plugin_string", "Empty Slot"); },
       [this] { action->SetPluginValue(*loadedValue()); }, kLoaded},
  };
  // The loop points `plugin` at one of two properties, so the fixture's own one is kept here and
  // put back at the end.
  CCaptureCustomProperty* slot2 = plugin;
  CCaptureCustomProperty* slotless = nullptr; // its id gives no slot index
  addCustomProperty("dsp.input_property", slotless);
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's action is disconnected before the attributes and the property change
    // under it, so it can't react to the setup of the next case.
    if (action) {
      action->Disconnect();
      action.reset();
    }
    // These five are all the attributes that the cases touch. A case that changes another one
    // needs its default added here, or the change leaks into the cases after it.
    attributes.SetAttribute("plugin_property_id", "dsp.input_property2");
    attributes.SetAttribute("param_mapping_property_id", "map");
    attributes.SetAttribute("enable_copy_paste", "true");
    attributes.SetAttribute("plugin_custom_name_string_id", "custom");
    attributes.SetAttribute("no_plugin_string", "No Plug-in");
    if (c.before)
      c.before();
    // Chosen after `before` has run, since that may have changed the id. `plugin` has to be the
    // property that the new action connects to, or the fixture's helpers would look at the wrong
    // slot.
    plugin = std::string(attributes.GetValue("plugin_property_id")) == "dsp.input_property" ? slotless : slot2;
    // Empties the slot before connecting, so that a plug-in left by the last case is not taken for
    // this one's.
    plugin->SetValue(DataModel::Objects::CEmptyDynamicPropertyValue());
    // Needed after the bypassed case, which leaves track undo at 0.
    params["track_undo"]->SetValue(1.0);
    connect();
    if (c.state)
      c.state();
    // Runs the work queued by connecting and loading, so that the menu is built from the settled
    // state.
    thread.drain();
    EXPECT_EQ(open(), c.expected);
    EXPECT_EQ(at, std::make_pair(10, 20));
  }
  action->Disconnect();
  action.reset();
  plugin = slot2;
}

} // namespace
} // namespace lmx::hosting_test

namespace lmx::hosting_test {
namespace {

// Groups hold at most twenty items, so 21 entries make one group of 20 and one of 1. Both lists
// are checked, the presets and the parameters.
TEST_F(SlotMenuTest, TwentyOnePresetsAndParametersAreGroupedByTwenty) {
  connect();
  Audio::VSTHost::CVSTPluginPropertyValue lists;
  ASSERT_TRUE(lists.LoadPlugin(LMX_HOSTING_LISTS, 0));
  action->SetPluginValue(lists);
  thread.drain();
  // Without texts the menu is dismissed, but the tracker keeps its items in `shown`, which sub()
  // then reads.
  open();
  EXPECT_EQ(sub({"Presets"}),
            (Lines_t{"Load Preset...", "Save Preset As...", "---", "Program 01 ... >", "Program 21 ... >"}));
  const Lines_t first = sub({"Presets", "Program 01 ..."});
  ASSERT_EQ(first.size(), 20u);
  EXPECT_EQ(first.front(), "Program 01");
  EXPECT_EQ(first.back(), "Program 20");
  EXPECT_EQ(sub({"Presets", "Program 21 ..."}), (Lines_t{"Program 21"}));
  EXPECT_EQ(sub({"Params Map"}), (Lines_t{"Map All Params", "Learn Mode (Off)", "Reset All Assignments", "---",
                                          "Param 01 ... >", "Param 21 ... >"}));
  EXPECT_EQ(sub({"Params Map", "Param 01 ..."}).size(), 20u);
  EXPECT_EQ(sub({"Params Map", "Param 21 ..."}), (Lines_t{"Param 21"}));

  // Assigning the 21st parameter from its group: the group and the menu are checked.
  open({"Params Map", "Param 21 ...", "Param 21"});
  ASSERT_GE(table().GetTable().size(), 1u);
  // Indices count from zero, so the 21st parameter is 20.
  EXPECT_EQ(table().GetTable()[0].paramIndex, 20);
  // `shown` still holds the items from before the assignment; the new check marks and names appear
  // only in a menu built afterwards.
  open();
  // A group is named after its first item as listed.
  EXPECT_EQ(sub({"Params Map", "Param 21 (ctl0) ..."}), (Lines_t{"Param 21 (ctl0) [x]"}));
  EXPECT_EQ(Lines(*Find(shown, {}))[12], "Params Map [x] >");
  EXPECT_EQ(sub({"Params Map"})[5], "Param 21 (ctl0) ... [x] >");
}

// The label of an assigned parameter is tried with a control that has a name string, one without
// and one whose id is not in the model. The last falls back to the control's number, here 0, as
// "Assign # 0".
TEST_F(SlotMenuTest, AnAssignedParameterNamesItsControlOrItsNumber) {
  struct SCase {
    const char* name;
    const char* controls;
    const char* names;
    const char* expected;
  };
  const SCase cases[] = {
      {"control and name string", "ctl0;ctl1", "ctlname0;ctlname1", "Mix (ctl0) [x]"},
      {"control without a name string", "ctl0;ctl1", "", "Mix (ctl0) [x]"},
      {"no such control", "nosuch;ctl1", "ctlname0;ctlname1", "Mix (Assign # 0) [x]"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (action) {
      action->Disconnect();
      action.reset();
    }
    // Starts each case from an empty table, so that "Mix" is given the first control again and the
    // labels can be compared.
    mapping->SetValue(CParamsMappingTable());
    attributes.SetAttribute("mapping_parameters_ids", c.controls);
    attributes.SetAttribute("mapping_parameters_names_strings_ids", c.names);
    connect();
    action->SetPluginValue(*loadedValue()); // the recorder: Gain, Mix, Time, Depth
    thread.drain();
    // Choosing the item makes the assignment; the label has to be read from the menu opened after
    // it.
    open({"Params Map", "Mix"});
    open();
    EXPECT_EQ(sub({"Params Map"})[5], c.expected);
  }
}

TEST_F(SlotMenuTest, TwentyPresetsAreListedFlatAndNoPresetsGreyTheSubMenu) {
  connect();
  action->SetPluginValue(*loadedValue()); // the recorder: 2 programs, 4 parameters
  thread.drain();
  open();
  // With only two programs there is no grouping level: the presets stand directly below the
  // separator.
  EXPECT_EQ(sub({"Presets"}), (Lines_t{"Load Preset...", "Save Preset As...", "---", "First", "Second"}));
  EXPECT_EQ(sub({"Params Map"}), (Lines_t{"Map All Params", "Learn Mode (Off)", "Reset All Assignments", "---", "Gain",
                                          "Mix", "Time", "Depth"}));
  open({"Params Map", "Mix"});
  open();
  EXPECT_EQ(sub({"Params Map"})[5], "Mix (ctl0) [x]");
  // The item's text carries its state, so it can be chosen by this text only while learning is
  // off; afterwards it reads "Learn Mode (On)".
  open({"Params Map", "Learn Mode (Off)"});
  EXPECT_TRUE(action->IsLearning());
  open();
  EXPECT_EQ(sub({"Params Map"})[1], "Learn Mode (On) [x]");
  open({"Params Map", "Reset All Assignments"});
  EXPECT_EQ(action->CopyParamsMap(), std::vector<std::int32_t>{});
}

TEST_F(SlotMenuTest, BypassAndTrackUndoFlipFromTheMenu) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  // Choices are matched against the bare item text. The " [x]" is added by Lines() for comparison
  // and must not be part of a choice.
  open({"Bypass"});
  EXPECT_TRUE(hostedProcessor().IsBypassed());
  EXPECT_EQ(params["bypass"]->GetValue(), 1.0);
  EXPECT_EQ(open()[1], "Bypass [x]");
  open({"Track Undo"});
  EXPECT_FALSE(action->IsTrackUndo());
  EXPECT_EQ(params["track_undo"]->GetValue(), 0.0);
  EXPECT_EQ(open().back(), "Track Undo");
  // Unloads the plug-in, which brings back the short menu of an empty slot. "Track Undo" is still
  // unchecked there, as it was switched off above and does not depend on the plug-in.
  open({"No Plug-in"});
  EXPECT_FALSE(action->IsPluginLoaded());
  EXPECT_EQ(open(),
            (Lines_t{"Load VST...", "Load VST3...", "Paste (grey)", "Paste with Map (grey)", "---", "Track Undo"}));
}

// A loaded slot with two MIDI inputs and two outputs. The routing property and its attributes are
// set up before connect(), where the action looks up what it works on.
class SlotRoutingTest : public SlotMenuTest {
protected:
  SlotRoutingTest() {
    addCustomProperty("routing", routing);
    // Starts with an empty table, so that connections() finds a MIDI table even before the first
    // choice.
    routing->SetValue(MIDI());
    attributes.SetAttribute("midi_routing_property_id", "routing");
    attributes.SetAttribute("midi_input_ports", "Keys;Pads");
    attributes.SetAttribute("midi_output_ports", "Synth;Drums");
    connect();
    action->SetPluginValue(*loadedValue());
    thread.drain();
  }
  // Returns a copy, which stays valid when a later menu choice replaces the property's value. The
  // cast is unchecked: the property must hold a MIDI routing table.
  std::vector<MIDI::MIDIConnection> connections() const {
    return static_cast<const MIDI*>(routing->GetValue().GetInterface(MIDI::GetClassId()))->GetConnections();
  }
  CCaptureCustomProperty* routing = nullptr;
};

TEST_F(SlotRoutingTest, TheInputAndOutputSubMenusFollowTheTable) {
  const Lines_t top = open();
  EXPECT_EQ(Lines_t(top.begin() + 12, top.begin() + 16),
            (Lines_t{"Params Map >", "MIDI Input >", "MIDI Output >", "Audio I/O..."}));
  EXPECT_EQ(sub({"MIDI Input"}), (Lines_t{"None [x]", "All Inputs", "---", "Keys >", "Pads >"}));
  // Three lines come before the channels, so channel n stands on line n + 2.
  Lines_t keys = {"None [x]", "All Channels", "---"};
  for (int ch = 1; ch <= 16; ++ch)
    keys.push_back("Channel " + std::to_string(ch));
  EXPECT_EQ(sub({"MIDI Input", "Keys"}), keys);
  EXPECT_EQ(sub({"MIDI Output"}), (Lines_t{"None [x]", "All Outputs", "---", "Synth", "Drums"}));

  open({"MIDI Input", "All Inputs"});
  // "All Inputs" makes one connection per port, so two ports give two.
  EXPECT_EQ(connections().size(), 2u);
  open();
  EXPECT_EQ(sub({"MIDI Input"}), (Lines_t{"None", "All Inputs [x]", "---", "Keys [x] >", "Pads [x] >"}));
  EXPECT_EQ(Lines(*Find(shown, {}))[13], "MIDI Input [x] >");
  // Channel 5 of a port routed on all channels replaces the all-channel one.
  open({"MIDI Input", "Keys", "Channel 5"});
  open();
  const Lines_t keysNow = sub({"MIDI Input", "Keys"});
  EXPECT_EQ(keysNow[1], "All Channels");
  EXPECT_EQ(keysNow[7], "Channel 5 [x]");
  open({"MIDI Input", "Keys", "Channel 5"}); // a checked channel is removed
  open();
  EXPECT_EQ(sub({"MIDI Input", "Keys"})[0], "None [x]");
  // Only the port "Keys" has been unrouted so far; "None" at the top of the menu also removes the
  // connection of "Pads".
  open({"MIDI Input", "None"});
  EXPECT_TRUE(connections().empty());

  open({"MIDI Output", "Drums"});
  ASSERT_EQ(connections().size(), 1u);
  EXPECT_EQ(connections()[0], MIDI::MIDIConnection(1, 2, 0, 1, 0));
  open();
  EXPECT_EQ(sub({"MIDI Output"}), (Lines_t{"None", "All Outputs", "---", "Synth", "Drums [x]"}));
  open({"MIDI Output", "All Outputs"});
  EXPECT_EQ(connections().size(), 2u);
  // A checked output is removed when chosen again, so the two connections become one.
  open({"MIDI Output", "Drums"});
  EXPECT_EQ(connections().size(), 1u);
}

// A change of the routing is one gesture with one new value. A choice that changes nothing must
// not open a capture at all.
TEST_F(SlotRoutingTest, AChangeIsOneCaptureAndNoChangeNone) {
  Counter begins, sets;
  routing->GetBeginCaptureEvent()->AddListener(&begins);
  routing->GetValueChangedEvent()->AddListener(&sets);
  open({"MIDI Output", "None"}); // nothing to remove
  EXPECT_EQ(begins.count, 0);
  open({"MIDI Output", "Synth"});
  EXPECT_EQ(begins.count, 1);
  EXPECT_EQ(sets.count, 1);
  // The counters are locals and the property belongs to the model, so they are taken off its
  // events before they go out of scope.
  routing->GetBeginCaptureEvent()->RemoveListener(&begins);
  routing->GetValueChangedEvent()->RemoveListener(&sets);
}

} // namespace
} // namespace lmx::hosting_test

namespace lmx::hosting_test {
namespace {

/// The skin model's connect view over the stand-in model's objects.
class ModelConnect : public AppEngine::IAppModelConnect {
public:
  // Keeps a reference and a bare pointer, so the dictionary and the invoker must outlive the view.
  ModelConnect(const Runtime::IConstDynamicObjectsDictionary& objects, System::IThreadInvoker* invoker)
      : mObjects(objects), mInvoker(invoker) {}
  Runtime::IDynamicObject* FindObject(const char* id) override { return mObjects.FindObject(id); }
  System::IThreadInvoker* GetThreadInvoker() override { return mInvoker; }
  System::ITimerProvider* GetTimerProvider() override { return nullptr; }

private:
  const Runtime::IConstDynamicObjectsDictionary& mObjects;
  System::IThreadInvoker* mInvoker;
};

// Goes the way a skin does: the factory makes the action, Connect() finds the widget in the model
// by its id, and Execute() opens the menu over it.
TEST_F(SlotMenuTest, RunningTheSkinsActionOpensTheMenuOverTheModelsWidget) {
  auto* object = new Runtime::CDynamicObject();
  // The `false` leaves ownership with the fixture, which holds the widget as a member; the model's
  // object must not delete it.
  object->AddInterface(new Core::TOwnership<Wicker::GUI::IWidget>(&widget, false), Wicker::GUI::kWidgetInterfaceId);
  model.objects.AddObject("wickerUI.widget", object, 1);
  Audio::PluginHost::CSlotMenuCustomActionFactory factory(&lock, &change);
  std::unique_ptr<AppEngine::ICustomAction> custom(factory.CreateAction(attributes));
  ModelConnect view(model.objects, &thread);
  ASSERT_TRUE(custom->Connect(view));
  auto& slot = static_cast<Audio::PluginHost::CSlotMenuCustomAction&>(*custom);
  // The point serves for one run only: the second Execute() below sets none and opens at the
  // mouse.
  slot.SetMenuPoint(Core::C2DPoint(33, 44));
  choice = {"Track Undo"};
  custom->Execute();
  EXPECT_EQ(at, std::make_pair(33, 44));
  // `shown` was recorded before the chosen item ran, so it still has the check mark, while the
  // action's state has already flipped.
  EXPECT_EQ(Lines(shown).back(), "Track Undo [x]");
  EXPECT_FALSE(slot.GetAction().IsTrackUndo()); // the chosen item ran
  // Read just before the run, as the comparison holds only while the pointer stays where it is.
  const Core::C2DPoint pointer = GUI::GetMousePosition();
  custom->Execute(); // without a point: the mouse position
  EXPECT_EQ(at, std::make_pair(pointer.GetX(), pointer.GetY()));
  custom->Release();
  // Clears the items of the previous menu, so that an empty list proves that the tracker was not
  // called again.
  shown.clear();
  custom->Execute(); // released: no widget, no menu
  EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace lmx::hosting_test

namespace lmx::hosting_test {
namespace {

// Show() does not return while the rename dialog is open. The look at the open dialog is therefore
// queued beforehand and runs inside the dialog's own loop.
TEST_F(SlotMenuTest, RenameEditsTheCustomNameAtTheMenuPointAsOneGesture) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  Counter begins, ends;
  strings["custom"]->GetBeginCaptureEvent()->AddListener(&begins);
  strings["custom"]->GetEndCaptureEvent()->AddListener(&ends);
  CSlotMenu menu(*action, &widget);
  int runs = 0;
  bool open = false, ownerEnabled = false;
  Core::C2DPoint placed;
  ASSERT_TRUE(widget.GetThreadInvoker()->AsyncExecute(
      new Wicker::Testing::CCountingCommand(&runs, nullptr,
                                            [&] {
                                              Wicker::GUI::CWindow* dialog = menu.GetRenameDialog();
                                              open = dialog != nullptr && dialog->HasHandle();
                                              // Without a dialog there is nothing to inspect or
                                              // close; `open` stays false and the check after
                                              // Show() fails.
                                              if (dialog == nullptr)
                                                return;
                                              placed = dialog->GetPosition();
                                              ownerEnabled = Wicker::GUI::FindWindow(widget.GetHandle())->isEnabled();
                                              // Ends the modal loop; without this Show() would not
                                              // return and the test would hang.
                                              dialog->DestroyWindow();
                                            }),
      true));
  choice = {"Rename..."};
  menu.Show(70, 80);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(open);
  EXPECT_EQ(placed.GetX(), 70);
  EXPECT_EQ(placed.GetY(), 80);
  EXPECT_TRUE(ownerEnabled); // the modal loop leaves the owner enabled
  EXPECT_EQ(menu.GetRenameDialog(), nullptr);
  // One begin and one end, even though the dialog was closed without any typing.
  EXPECT_EQ(begins.count, 1);
  EXPECT_EQ(ends.count, 1);
  strings["custom"]->GetBeginCaptureEvent()->RemoveListener(&begins);
  strings["custom"]->GetEndCaptureEvent()->RemoveListener(&ends);
}

} // namespace
} // namespace lmx::hosting_test

namespace lmx::hosting_test {
namespace {

/// An editor window that counts what the slot asks of it.
class CountingEditorWindow : public Audio::PluginHost::IPluginEditorWindow {
public:
  // The assignment is also the result: the window is marked open and success is reported.
  bool ShowEditor(Audio::Plugin::IPluginEditor*, const char*) override { return isOpen = true; }
  void CloseEditor() override { isOpen = false; }
  bool IsOpen() override { return isOpen; }
  void SetTitlePrefix(const char*) override {}
  void SetShown(bool) override {}
  Core::C2DPoint GetPosition() override { return {}; }
  void SetPosition(Core::C2DPoint) override {}
  void CenterOverOwner() override { ++centres; }
  Core::C2DPoint ClampToVirtualScreen(Core::C2DPoint p) override { return p; }
  void MakeTopMost() override { ++topMost; }
  void BringToFront() override { ++fronts; }
  Core::IEventProvider* GetClosedEvent() override { return &closed; }
  Core::IEventProvider* GetMovedEvent() override { return &moved; }
  Core::CEventProvider closed, moved;
  bool isOpen = false;
  int centres = 0, topMost = 0, fronts = 0;
};

class CountingWindows : public Audio::PluginHost::IPluginEditorWindowFactory {
public:
  std::unique_ptr<Audio::PluginHost::IPluginEditorWindow> CreateEditorWindow() override {
    auto made = std::make_unique<CountingEditorWindow>();
    // A borrowed pointer to the newest window. The caller owns it, so `last` is good only as long
    // as the caller keeps that window.
    last = made.get();
    return made;
  }
  // Stored as caption, then text, the reverse of the parameters; the tests read `first` as the
  // caption.
  void ShowInfoMessage(const char* text, const char* caption) override { infos.push_back({caption, text}); }
  void ShowWarningMessage(const char* text, const char* caption) override { warnings.push_back({caption, text}); }
  CountingEditorWindow* last = nullptr;
  std::vector<std::pair<std::string, std::string>> infos, warnings;
};

// Every menu builds "Capture As Impulse" over the slot's capture, and no
// menu shows it.
TEST_F(SlotMenuTest, TheCaptureItemIsBuiltButNotShown) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  CSlotMenu menu(*action, &widget);
  // Builds the menu without showing it, so the tracker is not involved and the items can be
  // inspected directly.
  std::unique_ptr<Wicker::GUI::CPopupMenu> built = menu.Build();
  ASSERT_TRUE(built);
  ASSERT_NE(menu.GetCaptureItem(), nullptr);
  EXPECT_STREQ(menu.GetCaptureItem()->GetInfo()->GetName(), "Capture As Impulse");
  // The result is only compared with null, since the items it could point into are a temporary.
  EXPECT_EQ(Find(built->BuildModel(), {"Capture As Impulse"}), nullptr);
}

// With no message string the skin has nowhere to say it: a warning box does.
TEST_F(SlotMenuTest, MapAllRunningOutOfControlsWithoutAMessageStringShowsTheWarningBox) {
  attributes.SetAttribute("message_string_id", "");
  CountingWindows windows;
  // Made by hand instead of through connect(), so that the counting window factory can be passed
  // to Connect().
  action = Audio::PluginHost::CLoadAudioPluginActionFactory(&lock, &change).Create(attributes);
  ASSERT_TRUE(action->Connect(&model.objects, &thread, nullptr, &windows));
  action->SetPluginValue(*loadedValue());
  thread.drain();
  setTable({{5, 0}}); // another slot holds the first control: three are left
  // The recorder has four parameters and three controls are free, so mapping them all must fail.
  EXPECT_FALSE(action->MapAllParameters());
  ASSERT_EQ(windows.warnings.size(), 1u);
  EXPECT_EQ(windows.warnings[0].first, "Not Enough Controls for All Parameters");
  EXPECT_EQ(windows.warnings[0].second, "All parameters could not be mapped: not enough controls available.");
  EXPECT_TRUE(windows.infos.empty());
}

TEST_F(SlotMenuTest, TheEditorItemsShowHideAndCentreTheEditor) {
  // Both parameters must be in the model, and their ids in the attributes, before the action
  // connects.
  AddParam("show_editor", 1.0);
  AddParam("on_top", 1.0);
  attributes.SetAttribute("plugin_show_editor_param_id", "show_editor");
  attributes.SetAttribute("always_on_top_param_id", "on_top");
  recorder.setEditor(300, 200);
  CountingWindows windows;
  action = Audio::PluginHost::CLoadAudioPluginActionFactory(&lock, &change).Create(attributes);
  ASSERT_TRUE(action->Connect(&model.objects, &thread, nullptr, &windows));
  action->SetPluginValue(*loadedValue());
  thread.drain();
  // Starts from a hidden editor, so that the first item reads "Show Editor".
  params["show_editor"]->SetValue(0.0);
  Lines_t top = open();
  EXPECT_EQ(top[0], "Show Editor");
  EXPECT_EQ(Lines_t(top.begin() + 4, top.begin() + 7), (Lines_t{"Copy", "Center Editor", "---"}));
  open({"Show Editor"});
  ASSERT_NE(windows.last, nullptr);
  EXPECT_TRUE(windows.last->isOpen);
  EXPECT_EQ(params["show_editor"]->GetValue(), 1.0);
  EXPECT_EQ(open()[0], "Hide Editor");
  open({"Hide Editor"});
  EXPECT_FALSE(windows.last->isOpen);
  EXPECT_EQ(params["show_editor"]->GetValue(), 0.0);
  // "Center Editor" centres the editor and raises it (top-most with the
  // always-on-top parameter); a closed editor is opened first.
  open({"Show Editor"});
  params["on_top"]->SetValue(1.0);
  // Counted after the editor is open and the parameter is set, so the difference is due to "Center
  // Editor" alone.
  const int topMost = windows.last->topMost;
  open({"Center Editor"});
  EXPECT_EQ(windows.last->centres, 1);
  EXPECT_EQ(windows.last->topMost, topMost + 1);
  open({"Hide Editor"});
  params["on_top"]->SetValue(0.0);
  const int fronts = windows.last->fronts;
  open({"Center Editor"});
  EXPECT_TRUE(windows.last->isOpen);
  EXPECT_EQ(params["show_editor"]->GetValue(), 1.0);
  EXPECT_EQ(windows.last->centres, 2);
  // Only a rise is asked for, because the closed editor is opened first and that may raise the
  // window as well.
  EXPECT_GT(windows.last->fronts, fronts);

  // A plug-in that did not load: "More Info" shows which one.
  action->SetPluginValue(Audio::VSTHost::CVSTPluginPropertyValue());
  thread.drain();
  open({"More Info"});
  ASSERT_EQ(windows.infos.size(), 1u);
  // rfind() with position 0 tests whether the caption starts with this text; what follows it is
  // left open.
  EXPECT_EQ(windows.infos[0].first.rfind("Error Loading ", 0), 0u);
}

// A file chosen in "Select" that does not load says so; the slot still
// goes on as after any chosen file: its mapping is cleared and its closed
// editor opened.
TEST_F(SlotMenuTest, AFileChosenInSelectThatDoesNotLoadStillClearsTheMappingAndOpensTheEditor) {
  // The slot gets a real plug-in, one mapped parameter and a closed editor, so that each effect of
  // the failed choice can be told from the state before it.
  AddParam("show_editor", 1.0);
  attributes.SetAttribute("plugin_show_editor_param_id", "show_editor");
  const std::string files = temp.subdir("slots");
  attributes.SetAttribute("load_save_object_id", "dsp.input_property2");
  attributes.SetAttribute("load_save_directories", files.c_str());
  attributes.SetAttribute("load_save_file_types", "*.slot");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // menu lists its folder.
  std::ofstream(files + "/Broken.slot") << "not a slot";
  recorder.setEditor(300, 200);
  CountingWindows windows;
  action = Audio::PluginHost::CLoadAudioPluginActionFactory(&lock, &change).Create(attributes);
  ASSERT_TRUE(action->Connect(&model.objects, &thread, nullptr, &windows));
  std::unique_ptr<Audio::PluginHost::CSlotLoadSave> loadSave = Audio::PluginHost::CSlotLoadSave::Create(attributes);
  ASSERT_NE(loadSave, nullptr);
  ModelConnect connect(model.objects, &thread);
  ASSERT_TRUE(loadSave->Connect(connect));
  action->SetPluginValue(*loadedValue());
  thread.drain();
  ASSERT_TRUE(action->MapParameter(0));
  ASSERT_EQ(table().GetTable().at(0).pluginPropIndex, 2);
  // The editor must be closed at this point, or finding it open at the end would prove nothing.
  ASSERT_EQ(params["show_editor"]->GetValue(), 0.0);

  // The file is listed without its extension: "Broken.slot" appears as "Broken".
  choice = {"Select", "Broken"};
  CSlotMenu(*action, &widget, loadSave.get()).Show(10, 20);
  thread.drain();
  ASSERT_NE(Find(shown, {"Select", "Broken"}), nullptr) << "the file is listed";
  const auto shownBoxes = boxes.GetRecords();
  ASSERT_EQ(shownBoxes.size(), 1u);
  EXPECT_EQ(shownBoxes[0].caption, "Load File Error");
  EXPECT_TRUE(action->IsPluginLoaded()) << "the slot keeps its plug-in";
  // Only entries of slot 2 must be gone; those of other slots could stay, and an empty table
  // passes too.
  for (const auto& entry : table().GetTable())
    EXPECT_NE(entry.pluginPropIndex, 2) << "the slot's mapping is cleared";
  ASSERT_NE(windows.last, nullptr);
  EXPECT_TRUE(windows.last->isOpen) << "the editor is opened";
  EXPECT_EQ(params["show_editor"]->GetValue(), 1.0);
  // `connect` was declared after `loadSave` and is destroyed first, so the companion is released
  // while the view it was connected to still exists.
  loadSave->Release();
}

} // namespace
} // namespace lmx::hosting_test

namespace lmx::hosting_test {
namespace {

TEST_F(SlotMenuTest, APresetItemMakesThatProgramCurrent) {
  connect();
  action->SetPluginValue(*loadedValue());
  thread.drain();
  // Drops the calls made while loading, so that the log holds only what the menu choice causes.
  // The exact comparison below then also rules out a second program change.
  recorder.clear();
  open({"Presets", "Second"});
  // effSetProgram (2) with program 1.
  EXPECT_EQ(linesStartingWith(recorder.log(), "dispatch 2 "), (Lines_t{"dispatch 2 0 1"})) << recorder.log();
}

TEST_F(SlotMenuTest, MappingWithoutAFreeControlSaysSo) {
  connect();
  // The copy inside the plug-in folder is used because pasting loads the plug-in from a stored
  // state.
  action->SetPluginValue(*placedValue());
  thread.drain();
  // Two parameters are mapped before "Copy", so that "Paste with Map" has assignments to bring
  // back and can fail on them.
  ASSERT_TRUE(action->MapParameter(0));
  ASSERT_TRUE(action->MapParameter(1));
  open({"Copy"});
  // Another slot holds every control.
  setTable({{5, 0}, {5, 1}, {5, 2}, {5, 3}});
  open({"Params Map", "Gain"});
  open({"Paste with Map"});
  thread.drain();
  const auto shownBoxes = boxes.GetRecords();
  // One box for each failed action, in the order of the choices: first the single parameter, then
  // the paste.
  ASSERT_EQ(shownBoxes.size(), 2u);
  EXPECT_EQ(shownBoxes[0].caption, "Parameter Mapping Failed");
  EXPECT_EQ(shownBoxes[0].text, "Could not map parameter: all controls are already assigned.");
  EXPECT_EQ(shownBoxes[1].caption, "Incomplete Parameter Mapping");
  EXPECT_EQ(shownBoxes[1].text, "Could not map all parameters: all controls are already assigned.");
  EXPECT_TRUE(action->IsPluginLoaded()); // the plug-in itself was pasted
}

} // namespace
} // namespace lmx::hosting_test
