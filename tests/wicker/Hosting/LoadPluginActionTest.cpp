// The load-plug-in action on a slot of the stand-in skin model with our
// recording VST2 plug-in in the property: the slot's parameters follow its
// states, hosted gestures run the change command, hosted parameters map
// onto the skin's controls (toggle, grow, fail) and are learnt from the
// first touch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "SlotFixtures.h"
#include "Wicker/DataModel/Objects/CNamedObjectsMTProxyFactory.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Hosting/ImpulseCapture.h"

namespace lmx::hosting_test {
namespace {

using Entry = CParamsMappingTable::PluginParamIndex;

// The result -1 means no index, so a minus sign is never read as part of a number: "-2" gives -1,
// not -2. A number too large for an int also gives -1 instead of wrapping, and a second copy of
// the prefix behind the digit still leaves 3.
TEST(SlotIndex, ComesFromTheDigitsLeftOfThePropertyId) {
  const struct {
    const char* id;
    int index;
  } cases[] = {{"dsp.input_property2", 2},
               {"dsp.input_property12", 12},
               {"dsp.input_property", -1},
               {"dsp.input_propertyx", -1},
               {"slot", -1},
               {"dsp.input_property3dsp.input_property", 3},
               {"", -1},
               {"dsp.input_property-1", -1},
               {"-2", -1},
               {"dsp.input_property99999999999", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(Audio::PluginHost::SlotIndexFromPropertyId(c.id), c.index) << c.id;
}

// Empty attributes are not all treated alike. An empty sample rate id falls back to the default,
// while an empty no_plugin_string is kept as given. In the id list "a;;c" the empty middle entry
// survives, so c stays third.
TEST(SlotAttributes, DefaultsFollowTheMarkup) {
  Containers::CNamedAttributes a;
  a.SetAttribute("sample_rate_param_id", "");
  a.SetAttribute("mapping_parameters_ids", "a;;c");
  auto r = CLoadAudioPluginAction::Attributes::Read(a);
  EXPECT_EQ(r.sampleRateParamId, "dsp.sample_rate");
  EXPECT_EQ(r.maxBlockSizeParamId, "dsp.max_block_size");
  EXPECT_EQ(r.noPluginString, "No Plug-in");
  EXPECT_TRUE(r.enableCopyPaste);
  EXPECT_EQ(r.mappingParametersIds, (std::vector<std::string>{"a", "", "c"}));
  a.SetAttribute("no_plugin_string", "");
  a.SetAttribute("enable_copy_paste", "False");
  r = CLoadAudioPluginAction::Attributes::Read(a);
  EXPECT_EQ(r.noPluginString, "") << "present and empty stays empty";
  EXPECT_TRUE(r.enableCopyPaste) << "only exactly \"false\" turns it off";
  a.SetAttribute("enable_copy_paste", "false");
  EXPECT_FALSE(CLoadAudioPluginAction::Attributes::Read(a).enableCopyPaste);
}

// Table entries pair a slot number with a parameter index, so a slot without a number has nothing
// to write there. Loading still works; MapParameter refuses and leaves the table empty.
TEST_F(SlotTest, WithoutASlotIndexMappingIsOff) {
  // The same property under an id without a number.
  model.objects.AddObject("slot", model.objects.FindObject("dsp.input_property2"), 0);
  attributes.SetAttribute("plugin_property_id", "slot");
  connect();
  EXPECT_EQ(action->GetSlotIndex(), -1);
  auto value = loadedValue();
  action->SetPluginValue(*value);
  EXPECT_TRUE(action->IsPluginLoaded());
  EXPECT_FALSE(action->MapParameter(0));
  EXPECT_TRUE(table().GetTable().empty());
}

TEST_F(SlotTest, ConnectNeedsThePropertyTheRateAndAlive) {
  connect();
  EXPECT_EQ(action->GetSlotIndex(), 2);
  attributes.SetAttribute("plugin_property_id", "dsp.input_property9");
  // A separate action, so the connected one from the fixture is left alone while the missing
  // property makes Connect fail.
  CLoadAudioPluginAction missing(CLoadAudioPluginAction::Attributes::Read(attributes), &lock, &change);
  EXPECT_FALSE(missing.Connect(&model.objects, &thread));
}

TEST_F(SlotTest, TheSlotParametersFollowTheSlotStates) {
  connect();
  struct State {
    double error, loaded;
    std::string name;
  };
  auto state = [&] { return State{params["error"]->GetValue(), params["loaded"]->GetValue(), text("name")}; };
  // The label tells the steps apart, because a failure inside this lambda reports the same source
  // line for each of them.
  auto expect = [&](const State& want, const char* what) {
    const State got = state();
    EXPECT_EQ(got.error, want.error) << what;
    EXPECT_EQ(got.loaded, want.loaded) << what;
    EXPECT_EQ(got.name, want.name) << what;
  };
  expect({0, 0, "No Plug-in"}, "empty");
  auto value = loadedValue();
  action->SetPluginValue(*value);
  expect({0, 1, "Recording Plug-In"}, "loaded");
  EXPECT_TRUE(action->IsPluginLoaded());
  // The custom name is shown in place of the plug-in's own once the slot refreshes its name, which
  // the change of the error parameter on the next line brings about.
  strings["custom"]->SetValue("Delay Left");
  params["error"]->SetValue(0.5); // the error parameter's change renames
  expect({0.5, 1, "Delay Left"}, "custom name");
  // Differs from an empty slot: the error parameter goes to 1 and the name reports the plug-in as
  // missing, while loaded is 0 in both cases.
  Audio::VSTHost::CVSTPluginPropertyValue missing; // a plug-in value without an instance
  action->SetPluginValue(missing);
  expect({1, 0, "Plug-In Missing!"}, "missing");
  // Removing also clears the custom name, so "Delay Left" can't show up on the next plug-in loaded
  // into the slot.
  action->RemovePlugin();
  expect({0, 0, "No Plug-in"}, "empty again");
  EXPECT_EQ(text("custom"), "");
}

TEST_F(SlotTest, BypassFollowsTheProcessorBothWays) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  EXPECT_EQ(params["bypass"]->GetValue(), 0.0);
  params["bypass"]->SetValue(1.0);
  EXPECT_TRUE(hostedProcessor().IsBypassed());
  // Has to come before loadedValue(), since the answer matters to the instance created there. The
  // first instance keeps its own way of bypassing.
  recorder.setCanDo(""); // the next instance announces its bypass changes
  auto announcing = loadedValue();
  action->SetPluginValue(*announcing);
  ASSERT_NE(hostedProcessor().GetBypassChangedEvent(), nullptr);
  // Put to 1 first, so that the 0 expected below can only come from the processor's own change and
  // not from a parameter that never moved.
  params["bypass"]->SetValue(1.0);
  hostedProcessor().SetBypass(false);
  EXPECT_EQ(params["bypass"]->GetValue(), 0.0) << "the processor's change reaches the parameter";
}

// The recorder bypasses itself (canDo "bypass") and so announces nothing:
// the widget's timers poll it every 100 ms while it is loaded.
TEST_F(SlotTest, ASelfBypassingPluginIsPolledWhileLoaded) {
  // Built through the factory and connected by hand, because the poll needs the timers as a third
  // argument to Connect.
  action = Audio::PluginHost::CLoadAudioPluginActionFactory(&lock, &change).Create(attributes);
  ASSERT_TRUE(action->Connect(&model.objects, &thread, &model.timers));
  auto value = loadedValue();
  action->SetPluginValue(*value);
  ASSERT_EQ(model.timers.Period(), 100);
  hostedProcessor().SetBypass(true);
  // The processor is already bypassed, but nothing has told the parameter. It catches up on the
  // next tick.
  EXPECT_EQ(params["bypass"]->GetValue(), 0.0);
  model.timers.Tick();
  EXPECT_EQ(params["bypass"]->GetValue(), 1.0);
  auto other = loadedValue();
  action->SetPluginValue(*other);
  // Replacing the plug-in must drop the old poll as it adds the new one; otherwise a timer would
  // keep asking about an instance that has left the slot.
  EXPECT_EQ(model.timers.timers.size(), 1u) << "one poll for the new plug-in";
  action->RemovePlugin();
  EXPECT_TRUE(model.timers.timers.empty());
  // One poll for each of the two plug-ins loaded: the first ended by the replacement, the second
  // by RemovePlugin.
  EXPECT_EQ(model.timers.deleted, 2) << "each poll's command deleted with it";
}

TEST_F(SlotTest, TheSameValueTwiceChangesNothing) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  ASSERT_TRUE(action->MapParameter(1));
  ASSERT_EQ(action->GetMappedParameterCount(), 1u);
  // The address is kept because a rebuilt list could hold an equal object; the same pointer shows
  // that it was left alone.
  const auto* mapped = action->GetMappedParameter(0);
  Counter loaded, name;
  params["loaded"]->GetValueChangedEvent()->AddListener(&loaded);
  strings["name"]->GetValueChangedEvent()->AddListener(&name);
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> same(value->Clone()); // shares the instance
  // Set on the property and not through the action, so the action has to notice by itself that the
  // instance is the one it already has.
  plugin->SetValue(*same);
  EXPECT_EQ(loaded.count, 0);
  EXPECT_EQ(name.count, 0);
  ASSERT_EQ(action->GetMappedParameterCount(), 1u);
  EXPECT_EQ(action->GetMappedParameter(0), mapped) << "the mapped parameters are not rebuilt";
  // The listeners are locals while the parameters belong to the fixture, so they must be taken off
  // before the test returns.
  params["loaded"]->GetValueChangedEvent()->RemoveListener(&loaded);
  strings["name"]->GetValueChangedEvent()->RemoveListener(&name);
}

// The plug-in's editor touches a control on its own thread; the change
// command runs on the model thread.
TEST_F(SlotTest, OneHostedGestureRunsTheChangeCommandAsTrackUndoSays) {
  for (const bool trackUndo : {true, false}) {
    SCOPED_TRACE(trackUndo ? "Track Undo on" : "Track Undo off");
    // The fixture and its counters serve both passes, so the counts start again from 0 in each.
    change.runs = change.runsUnderLock = 0;
    connect();
    params["track_undo"]->SetValue(trackUndo ? 1.0 : 0.0);
    auto value = loadedValue();
    action->SetPluginValue(*value);
    EXPECT_EQ(action->IsTrackUndo(), trackUndo);
    // Joining before draining makes sure that the whole gesture is queued. drain() then handles
    // the notices on this thread, which plays the model thread.
    std::thread editor([&] { gesture(0, {0.1f, 0.2f, 0.3f}); });
    editor.join();
    thread.drain();
    // With Track Undo each gesture runs the command twice, once of them under the lock: 2 after
    // the first gesture and 4 after the second. Without it the first gesture after loading runs it
    // once and the second adds nothing.
    EXPECT_EQ(change.runs, trackUndo ? 2 : 1);
    EXPECT_EQ(change.runsUnderLock, trackUndo ? 1 : 0) << "the recorded gesture ends under the model lock";
    std::thread again([&] { gesture(2, {0.7f}); });
    again.join();
    thread.drain();
    EXPECT_EQ(change.runs, trackUndo ? 4 : 1) << "without Track Undo only the first change after loading";
    // The recorder answers for its newest instance only: close this one first.
    action->RemovePlugin();
    // Lets connect() start afresh in the next pass.
    action->Disconnect();
  }
}

// An entry's position in the table is the number of its control, and the entry itself is {slot,
// parameter}. With an empty table parameter 1 gets control 0, hence {2, 1}. The control takes over
// the plug-in's value scaled to its own range: 0.5 becomes 5.0.
TEST_F(SlotTest, AssigningTogglesAndCarriesTheValueWithoutAJump) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  ASSERT_TRUE(action->MapParameter(1)); // "Mix" at 0.5
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{2, 1}}));
  EXPECT_DOUBLE_EQ(params["ctl0"]->GetValue(), 5.0) << "half of the control's travel";
  EXPECT_EQ(text("message"), "Mix mapped to ctl0");
  EXPECT_EQ(text("ctlname0"), "Mix");
  EXPECT_EQ(params["en0"]->GetValue(), 1.0);
  ASSERT_EQ(action->GetMappedParameterCount(), 1u);
  ASSERT_TRUE(action->MapParameter(1)) << "assigning an assigned parameter unassigns it";
  // The entry is blanked, not erased. Erasing would shift the entries behind it onto other
  // controls.
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{-1, -1}}));
  EXPECT_EQ(action->GetMappedParameterCount(), 0u);
  EXPECT_EQ(text("ctlname0"), "Unassigned");
  EXPECT_EQ(params["en0"]->GetValue(), 0.0);
}

TEST_F(SlotTest, TheTableGrowsUpToTheControlsThenAssigningFails) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  // Both entries belong to slot 5 and neither is free, so the table grows by one and parameter 3
  // lands on control 2.
  setTable({{5, 0}, {5, 1}});
  ASSERT_TRUE(action->MapParameter(3));
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{5, 0}, {5, 1}, {2, 3}}));
  // There are four controls and four foreign entries. The table can't grow further, so the call
  // fails and changes nothing.
  setTable({{5, 0}, {5, 1}, {5, 2}, {5, 3}});
  EXPECT_FALSE(action->MapParameter(3));
  EXPECT_EQ(table().GetTable().size(), 4u);
  // Entry 1 is free and is used before any growth is tried. {2, 9} belongs to this slot but points
  // past the last parameter: it stays in the table without a link, which is why one mapped
  // parameter is counted and not two.
  setTable({{5, 0}, {-1, -1}, {5, 2}, {2, 9}});
  ASSERT_TRUE(action->MapParameter(0)) << "the first free entry of another slot is taken";
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{5, 0}, {2, 0}, {5, 2}, {2, 9}}));
  EXPECT_EQ(action->GetMappedParameterCount(), 1u) << "an index beyond the plug-in's parameters is not linked";
  // The index -1 releases everything this slot holds, including the unlinked {2, 9}. The entries
  // of slot 5 stay where they are.
  ASSERT_TRUE(action->MapParameter(-1));
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{5, 0}, {-1, -1}, {5, 2}, {-1, -1}}));
  EXPECT_EQ(text("ctlname0"), "Unassigned") << "names are reset only where no slot uses the control";
}

TEST_F(SlotTest, MapAllStopsWhenTheControlsRunOut) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  // Slot 5 holds one of the four controls, leaving three. Parameters 0, 1 and 2 get them,
  // parameter 3 finds none, and the call returns false without undoing the three that fitted.
  setTable({{5, 0}});
  EXPECT_FALSE(action->MapAllParameters());
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{5, 0}, {2, 0}, {2, 1}, {2, 2}}));
  EXPECT_EQ(text("message"), "Not enough controls for all parameters.");
}

TEST_F(SlotTest, AMappedControlFollowsGesturesOnly) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  ASSERT_TRUE(action->MapParameter(2)); // "Time" at 0.25
  Counter begins, ends, sets;
  params["ctl0"]->GetBeginCaptureEvent()->AddListener(&begins);
  params["ctl0"]->GetEndCaptureEvent()->AddListener(&ends);
  params["ctl0"]->GetValueChangedEvent()->AddListener(&sets);
  AEffect* effect = slotEffect();
  // Changes the plug-in's value and reports it with no begin-edit around it. The control must stay
  // at 2.5, which is 0.25 of its travel.
  effect->setParameter(effect, 2, 0.9f);
  recorder.callHost(audioMasterAutomate, 2, 0, nullptr, 0.9f);
  thread.drain();
  EXPECT_DOUBLE_EQ(params["ctl0"]->GetValue(), 2.5) << "automation outside a gesture is not carried";
  std::thread editor([&] { gesture(2, {0.4f, 0.6f, 0.8f}); });
  editor.join();
  thread.drain();
  EXPECT_EQ(begins.count, 1);
  EXPECT_EQ(ends.count, 1);
  // A lower bound, not an exact count: the gesture has three values, but each notice reads the
  // value current when it is handled, so early ones may already carry the last.
  EXPECT_GE(sets.count, 1);
  // 0.8 of a range of 10. The tolerance is needed because 0.8f is not exactly 0.8 once widened to
  // double.
  EXPECT_NEAR(params["ctl0"]->GetValue(), 8.0, 1e-5) << "the value current when the notice is handled";
  EXPECT_FALSE(params["ctl0"]->IsCapturing());
  params["ctl0"]->GetBeginCaptureEvent()->RemoveListener(&begins);
  params["ctl0"]->GetEndCaptureEvent()->RemoveListener(&ends);
  params["ctl0"]->GetValueChangedEvent()->RemoveListener(&sets);
}

TEST_F(SlotTest, DetachingInAGestureEndsTheControlsCapture) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  // Opens an edit on parameter 1 and leaves it open. Draining lets the slot learn of it before the
  // mapping is made.
  recorder.callHost(audioMasterBeginEdit, 1);
  thread.drain();
  ASSERT_TRUE(action->MapParameter(1)) << "made while the gesture is open";
  EXPECT_TRUE(params["ctl0"]->IsCapturing());
  // The second call unassigns. It has to end the capture itself, since the end-edit sent below
  // finds no link that could pass it on to the control.
  ASSERT_TRUE(action->MapParameter(1));
  EXPECT_FALSE(params["ctl0"]->IsCapturing());
  recorder.callHost(audioMasterEndEdit, 1);
}

TEST_F(SlotTest, LearningMapsTheFirstTouchedParameter) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  action->ToggleLearnMode();
  ASSERT_TRUE(action->IsLearning());
  std::thread editor([&] { gesture(3, {0.5f}); });
  editor.join();
  thread.drain();
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{2, 3}}));
  EXPECT_EQ(text("ctlname0"), "Depth");
  // Touches the same parameter again. Assigning is a toggle, so a learner still armed would remove
  // the mapping it has just made.
  std::thread later([&] { gesture(3, {0.2f}); });
  later.join();
  thread.drain();
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{2, 3}})) << "a mapped parameter's learner is disarmed";
  // All four controls now belong to slot 5. Parameter 0 has not been touched since learning began,
  // so its learner is still armed and tries to map, and fails.
  setTable({{5, 0}, {5, 1}, {5, 2}, {5, 3}});
  std::thread full([&] { gesture(0, {0.2f}); });
  full.join();
  thread.drain();
  EXPECT_EQ(text("message"), "Mapping failed: no control available.");
  // Neither a successful nor a failed mapping ends learn mode; it stays on until it is toggled.
  action->ToggleLearnMode();
  EXPECT_FALSE(action->IsLearning());
}

TEST_F(SlotTest, ReplacingThePluginEndsLearning) {
  connect();
  auto first = loadedValue();
  action->SetPluginValue(*first);
  action->ToggleLearnMode();
  // A new instance in the same slot. What was armed for the first one's parameters must not carry
  // over to it.
  auto second = loadedValue();
  action->SetPluginValue(*second);
  EXPECT_FALSE(action->IsLearning());
}

// What hosted notices posted before the slot let go is handled (and found
// harmless) before the objects it was posted for are deleted.
TEST_F(SlotTest, PostsQueuedAtDisconnectRunBeforeTheirObjectsGo) {
  connect();
  auto value = loadedValue();
  action->SetPluginValue(*value);
  ASSERT_TRUE(action->MapParameter(0));
  action->ToggleLearnMode();
  std::thread editor([&] { gesture(0, {0.3f, 0.6f}); });
  editor.join();
  // Without queued posts the rest would prove nothing, so the test stops here if the gesture left
  // none. There must be no drain() before this point.
  ASSERT_GT(thread.posted(), 0);
  // The order is the test: disconnect, destroy the action, and only then handle the notices that
  // were posted for it.
  action->Disconnect();
  action.reset();
  thread.drain(); // a deleted listener or action here is a use after free
  EXPECT_EQ(change.runs, 0) << "the action was gone when the posts ran";
}

TEST_F(SlotTest, UnknownIdentifiersAreLoggedAndLeaveTheirFeatureOff) {
  struct Recorded : Core::IMessageLog {
    std::vector<std::string> texts;
    // Copies the text, so the recorded messages do not depend on how long the caller's pointer
    // stays valid.
    void Log(int, const char* text, unsigned) override { texts.emplace_back(text); }
  } log;
  attributes.SetAttribute("plugin_error_param_id", "nowhere");
  action =
      std::make_unique<CLoadAudioPluginAction>(CLoadAudioPluginAction::Attributes::Read(attributes), &lock, &change);
  action->SetMessageLog(&log);
  // An unknown optional object does not make Connect fail, unlike a missing plug-in property: it
  // is logged and the slot goes on without it.
  EXPECT_TRUE(action->Connect(&model.objects, &thread));
  // The fixture has no block size or channel counts either: those are logged too.
  EXPECT_EQ(log.texts.back(), "nowhere: Unknown identifier (object does not exist).");
  EXPECT_EQ(log.texts.front(), "dsp.max_block_size: Unknown identifier (object does not exist).");
  EXPECT_EQ(log.texts.size(), 6u);
  auto value = loadedValue();
  action->SetPluginValue(*value);
  EXPECT_EQ(params["loaded"]->GetValue(), 1.0) << "the rest of the slot works";
}

TEST_F(SlotTest, ObjectsOfTheWrongKindAreLoggedAsObjects) {
  struct Recorded : Core::IMessageLog {
    std::vector<std::string> texts;
    void Log(int, const char* text, unsigned) override { texts.emplace_back(text); }
  } log;
  // A string where a parameter is wanted, a parameter where a string or the
  // mapping table is: the action names every kind it looks up "object".
  attributes.SetAttribute("plugin_error_param_id", "name");
  attributes.SetAttribute("message_string_id", "loaded");
  attributes.SetAttribute("param_mapping_property_id", "bypass");
  action =
      std::make_unique<CLoadAudioPluginAction>(CLoadAudioPluginAction::Attributes::Read(attributes), &lock, &change);
  action->SetMessageLog(&log);
  action->Connect(&model.objects, &thread);
  std::vector<std::string> wrong;
  // Picks out the messages about kinds, since the fixture's absent objects are logged here as
  // well.
  for (const std::string& text : log.texts)
    if (text.find("wrong object type") != std::string::npos)
      wrong.push_back(text);
  // The order is that in which Connect looks the objects up, not that in which the attributes were
  // set above: the mapping property comes before the message string.
  EXPECT_EQ(wrong, (std::vector<std::string>{"name: Unknown object identifier (wrong object type).",
                                             "bypass: Unknown object identifier (wrong object type).",
                                             "loaded: Unknown object identifier (wrong object type)."}));
}

// A slot paste sets the value without the capture calls (so it is not one
// undoable gesture, as the paste is defined); the map is pasted in order.
TEST_F(SlotTest, PasteSetsTheValueWithoutCaptureAndTheMapInOrder) {
  connect();
  Counter captures;
  plugin->GetBeginCaptureEvent()->AddListener(&captures);
  auto value = loadedValue();
  action->PastePluginValue(*value, "Pasted");
  EXPECT_EQ(captures.count, 0);
  EXPECT_TRUE(action->IsPluginLoaded());
  EXPECT_EQ(text("name"), "Pasted");
  // One foreign entry and one free one. Parameter 3 fills the free entry and parameter 1 is
  // appended behind it, so the pasted order 3, 1 is also the order in the table.
  setTable({{5, 0}, {-1, -1}});
  EXPECT_TRUE(action->PasteParamsMap({3, 1}));
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{5, 0}, {2, 3}, {2, 1}}));
  // Copying returns this slot's parameters in table order and leaves out the entry of slot 5.
  EXPECT_EQ(action->CopyParamsMap(), (std::vector<std::int32_t>{3, 1}));
  // Three of the four controls are in use. Parameter 0 takes the last and parameter 2 finds none:
  // the result is false, yet parameter 0 stays mapped.
  EXPECT_FALSE(action->PasteParamsMap({0, 2})) << "one control left";
  EXPECT_EQ(table().GetTable(), (std::vector<Entry>{{5, 0}, {2, 3}, {2, 1}, {2, 0}}));
  plugin->GetBeginCaptureEvent()->RemoveListener(&captures);
}

/// HOME and the XDG documents folder pointed into a temporary folder.
class PrivateDocuments {
public:
  // Saves the old values in a first pass over the names, before HOME and XDG_CONFIG_HOME are
  // replaced, so the destructor puts back what was there before the test.
  PrivateDocuments() : mFolder(mTemp.path() + "/Docs") {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      const char* value = std::getenv(name);
      mSaved.emplace_back(name, value != nullptr ? value : "");
    }
    setenv("HOME", mTemp.path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (mTemp.path() + "/.config").c_str(), 1);
    std::filesystem::create_directories(mTemp.path() + "/.config");
    std::ofstream(mTemp.path() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n";
  }
  ~PrivateDocuments() {
    for (auto& [name, value] : mSaved)
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
  }
  const std::string& folder() const { return mFolder; }

private:
  // Comes before mFolder because the constructor derives that path from it.
  lmx::test::TempFolder mTemp{"capture-documents"};
  std::string mFolder;
  std::vector<std::pair<std::string, std::string>> mSaved;
};

// The slot's capture action, run through its command with Debian's
// Dragonfly Room in the slot (the plug-in folders from the model's
// "global"): a stereo WAV of its response in the documents folder, the
// slot's own instance untouched; an empty slot writes nothing.
TEST_F(SlotTest, TheImpulseCaptureActionWritesTheSlotsReverbAsAStereoWav) {
  LMX_REQUIRE_PEER(kDragonflyRoom);
  keepPeerMapped(kDragonflyRoom);
  // Must be in place before the first capture runs, or the WAV would go to the real documents
  // folder.
  PrivateDocuments documents;
  PreferencesModel lxvst(std::filesystem::path(kDragonflyRoom).parent_path().string());
  auto* global = new Runtime::CDynamicObject();
  // Offers the objects of the second model under "global", together with that model's own lock.
  // This is done before connect(), so the folders are there whenever the slot or its capture looks
  // for them.
  global->AddNamedObjectsFactoryInterface(
      new DataModel::Objects::CNamedObjectsMTProxyFactory(&lxvst.model.objects, &lxvst.model.GetLock()), true);
  model.objects.AddObject("global", global, 1);
  connect();
  // A reference to a part of the action, so it is valid only as long as the action lives.
  // Disconnecting does not end that; resetting the action would.
  Audio::PluginHost::CCapturePluginAsImpulseAction& capture = action->GetImpulseCapture();
  EXPECT_EQ(capture.GetPluginPropertyId(), "dsp.input_property2");
  EXPECT_EQ(capture.GetSampleRateParamId(), "dsp.sample_rate");
  EXPECT_EQ(capture.GetBlockSizeParamId(), "dsp.max_block_size");
  ASSERT_TRUE(capture.IsConnected()) << "connected with the slot";
  const Audio::PluginHost::AudioConfig config = capture.GetAudioConfig();
  EXPECT_EQ(config.sampleRate, 48000.0);
  // A missing block-size parameter shows up as 0 and does not keep the capture from being
  // connected or, further down, from succeeding.
  EXPECT_EQ(config.maxBlockSize, 0) << "no block-size parameter";
  EXPECT_EQ(config.connectedInputs, -1);

  // An empty slot: nothing to capture, no file.
  capture.Execute();
  EXPECT_FALSE(std::filesystem::exists(documents.folder() + "/IRCapture1.wav"));
  EXPECT_NE(capture.GetLastError(), "");

  // Declared after lxvst, so it is destroyed before the model it is connected to.
  Audio::VSTHost::CVSTPluginPropertyValue value;
  lxvst.connect(value);
  ASSERT_TRUE(value.LoadPlugin(kDragonflyRoom, 0));
  action->SetPluginValue(value);
  thread.drain();
  // The address of the holder now in the slot, compared after the capture to show that the slot
  // was not given another instance.
  const Audio::PluginHost::PluginHolder* running =
      static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
          plugin->GetValue().GetInterface(Runtime::TTypeInfo<Audio::PluginHost::IAudioPluginPropertyValue>::GetId()))
          ->GetPlugin();
  // Read before the capture, which advances the counter when it succeeds.
  const int number = Audio::PluginHost::ImpulseCaptureCounter();
  // Called through the command interface, the way a menu or button would run it.
  static_cast<Core::ICommand&>(capture).Execute();
  // The attempt on the empty slot left an error text behind, so an empty one here also shows that
  // a success clears it.
  ASSERT_EQ(capture.GetLastError(), "");
  const std::string file = capture.GetLastFile();
  EXPECT_EQ(std::filesystem::path(file).filename().string(), "IRCapture" + std::to_string(number) + ".wav");
  EXPECT_EQ(std::filesystem::path(file).parent_path().string(), documents.folder());
  EXPECT_EQ(Audio::PluginHost::ImpulseCaptureCounter(), number + 1);
  // RIFF/WAVE, IEEE float (3), two channels, 48000 Hz, 32 bits.
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // More than the 44-byte header and one stereo frame, which is two floats or 8 bytes. It also
  // keeps the fixed offsets below inside the buffer.
  ASSERT_GT(bytes.size(), 44u + 8u);
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  // memcpy reads the fields without any demand on alignment. The bytes are taken in the machine's
  // own order, which matches WAV on little-endian hosts.
  std::memcpy(&format, bytes.data() + 20, 2);
  std::memcpy(&channels, bytes.data() + 22, 2);
  std::memcpy(&rate, bytes.data() + 24, 4);
  std::memcpy(&bits, bytes.data() + 34, 2);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(format, 3);
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 48000u);
  EXPECT_EQ(bits, 32);
  // The slot keeps its own instance: the capture ran on a copy.
  EXPECT_EQ(
      static_cast<const Audio::PluginHost::IAudioPluginPropertyValue*>(
          plugin->GetValue().GetInterface(Runtime::TTypeInfo<Audio::PluginHost::IAudioPluginPropertyValue>::GetId()))
          ->GetPlugin(),
      running);

  // The capture follows the slot's connection in both directions: connect() made it ready above,
  // and this releases it without a call of its own.
  action->Disconnect();
  EXPECT_FALSE(capture.IsConnected()) << "disconnected with the slot";
}

} // namespace
} // namespace lmx::hosting_test
