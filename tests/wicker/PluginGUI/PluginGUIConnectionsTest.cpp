// The editor attached to a plug-in's services through its connections
// record: the listeners, timer and Undo/Redo actions it holds while
// attached, the enabled states the services give its actions and the
// current preset's status.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "WidgetTestScene.h"
#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/Audio/Plugin/VST2/VSTPlugEditor.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "EditorTestServices.h"
#include "TempFolder.h"
#include "TestFiles.h"
#include "WickerManualTimers.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"

namespace Wicker::Audio::Plugin {
namespace {

namespace fs = std::filesystem;
using Testing::CFakePresets;
using Testing::CHistoryTarget;
using Testing::CManualTimers;

// The count isn't on the interface. Casting to a reference throws std::bad_cast for another kind
// of event, so the test fails instead of comparing a made-up number.
int Listeners(Core::IEventProvider* event) {
  return dynamic_cast<Core::CEventProvider&>(*event).GetListenerCount();
}

// The services are declared before gui, so gui is destroyed first, while everything the record
// points to is still alive. SetUp attaches nothing: each test calls AttachPlugin itself, after
// setting the fakes as it needs them.
class PluginGUIConnectionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before any attach, so that the timers an attach starts land in this list, where the
    // tests can count them.
    gui.SetTimerProvider(&timers);
    record.SetHistory(&history);
    record.SetPresetsManager(&presets);
    record.SetPeriodicCommand(&periodic);
  }
  // Runs before any member is destroyed. That matters for PluginGUIPublishingTest, whose scene
  // with the parent window is a member of the derived class and so is destroyed before gui.
  void TearDown() override {
    gui.ReleaseWindows();
    GUI::CWidgetAdapter::CollectGone();
  }
  // Only for ids that have an action: GetAction gives null for "Undo" and "Redo" when no history
  // is attached.
  bool Enabled(const char* id) { return gui.GetAction(id)->IsEnabled(); }

  CManualTimers timers;
  CFakePresets presets;
  CHistoryTarget target;
  Serialization::CIncrementalHistoryManager history{&target};
  int periodicRuns = 0;
  Testing::CCountingCommand periodic{&periodicRuns};
  CGUIConnections record;
  CAudioPluginSkinGUI gui{SSkinFolders{}};
};

TEST_F(PluginGUIConnectionsTest, AttachingTwiceLeavesOneSetOfListenersAndNullDetachesAll) {
  // The undo event is compared with its count before the attach, so listeners it has from
  // elsewhere don't matter; the other events are expected to start from none.
  const int undoBefore = Listeners(history.GetCanUndoChangedEvent());
  // The second attach has to drop what the first one added. If it didn't, the presets event would
  // have 2 listeners here and the timer list more than 2 entries.
  for (int round = 0; round < 2; ++round)
    gui.AttachPlugin(&record);
  EXPECT_EQ(Listeners(presets.GetChangedEvent()), 1);
  EXPECT_EQ(Listeners(history.GetCanUndoChangedEvent()), undoBefore + 1);
  EXPECT_EQ(Listeners(history.GetCanRedoChangedEvent()), 1);
  // The periodic command every 100 ms, and the preset status's own timer.
  ASSERT_EQ(timers.timers.size(), 2u);
  // The cast gives the pair the list's element type, as std::count compares whole pairs of
  // interval and command.
  EXPECT_EQ(std::count(timers.timers.begin(), timers.timers.end(), std::make_pair(100, (Core::ICommand*)&periodic)), 1);
  ASSERT_NE(gui.GetAction("Undo"), nullptr);
  ASSERT_NE(gui.GetAction("Redo"), nullptr);
  EXPECT_STREQ(gui.GetAction("Undo")->GetInfo()->GetName(), "Undo");
  EXPECT_EQ(gui.GetConnections().GetHistory(), &history);

  // The record still names the history and the presets; detaching empties the editor's side only,
  // so the null history below is the editor's own.
  gui.AttachPlugin(nullptr);
  EXPECT_EQ(Listeners(presets.GetChangedEvent()), 0);
  EXPECT_EQ(Listeners(history.GetCanUndoChangedEvent()), undoBefore);
  EXPECT_EQ(Listeners(history.GetCanRedoChangedEvent()), 0);
  EXPECT_TRUE(timers.timers.empty());
  EXPECT_EQ(gui.GetAction("Undo"), nullptr);
  EXPECT_EQ(gui.GetAction("Redo"), nullptr);
  EXPECT_EQ(gui.GetConnections().GetHistory(), nullptr);
  EXPECT_TRUE(gui.GetConnections().GetOptions().savingAllowed) << "options reset";
}

TEST_F(PluginGUIConnectionsTest, AMissingServiceSwitchesItsFeaturesOff) {
  // A record with no service set is a valid one: the editor stays usable, and "SavePreset" is
  // still enabled although no presets manager is there.
  CGUIConnections bare;
  gui.AttachPlugin(&bare);
  EXPECT_EQ(gui.GetAction("Undo"), nullptr);
  EXPECT_TRUE(timers.timers.empty());
  EXPECT_FALSE(Enabled("OpenManual")) << "no data paths";
  EXPECT_FALSE(Enabled("SaveCurrentPreset")) << "no preset to save into";
  EXPECT_FALSE(Enabled("RevertCurrentPreset"));
  EXPECT_TRUE(Enabled("SavePreset"));
}

TEST_F(PluginGUIConnectionsTest, TheServicesGiveThePresetActionsTheirEnabledStates) {
  // The first three fields are set on the options and the fake manager, the last three are the
  // states expected of the actions.
  struct SCase {
    bool savingAllowed;
    std::string path;
    bool user;
    bool save, saveAs, revert;
  };
  // Saving over the current preset needs both permission and a user preset, saving under a new
  // name only permission. The last two rows show it: the same user preset gives save and saveAs
  // with saving allowed, and neither without it.
  const SCase cases[] = {
      // "Revert" waits for a change to the preset (below).
      {true, "", false, false, true, false},
      {true, "/f/Factory.preset", false, false, true, false},
      {true, "/u/Mine.preset", true, true, true, false},
      {false, "/u/Mine.preset", true, false, false, false},
  };
  for (const SCase& c : cases) {
    SPluginGUIOptions options;
    options.savingAllowed = c.savingAllowed;
    record.SetOptions(options);
    presets.path = c.path;
    presets.user = c.user;
    // The options and the fake's fields are read by attaching, so each case attaches again after
    // changing them; no changed event is sent here.
    gui.AttachPlugin(&record);
    SCOPED_TRACE(c.path + (c.savingAllowed ? " saving" : " no saving"));
    EXPECT_EQ(Enabled("SaveCurrentPreset"), c.save);
    EXPECT_EQ(Enabled("SavePreset"), c.saveAs);
    EXPECT_EQ(Enabled("SaveAsDefaultPreset"), c.saveAs);
    EXPECT_EQ(Enabled("RevertCurrentPreset"), c.revert);
  }
}

TEST_F(PluginGUIConnectionsTest, ThePresetStatusFollowsThePresetsManager) {
  // Without a timer provider no timer can refresh the status, so what the test sees comes from the
  // attach or from the changed event.
  gui.SetTimerProvider(nullptr);
  presets.name = "Init";
  gui.AttachPlugin(&record);
  EXPECT_EQ(gui.GetPresetName(), "Init");
  presets.name = "Warm Pad";
  presets.path = "/u/Warm Pad.preset";
  presets.user = true;
  // The name, path and user flag are plain fields of the fake, and writing them tells nobody; this
  // event makes the editor read them again, and one event serves for all three.
  presets.changed.Notify();
  EXPECT_EQ(gui.GetPresetName(), "Warm Pad");
  EXPECT_TRUE(Enabled("SaveCurrentPreset"));
  // The preset commands reach the presets manager.
  gui.GetAction("NextPreset")->Execute();
  gui.GetAction("PreviousPreset")->Execute();
  gui.GetAction("SaveCurrentPreset")->Execute();
  gui.GetAction("RevertCurrentPreset")->Execute();
  // The fake appends a word for each call, so the comparison checks the order as well as that no
  // command reached the manager twice.
  EXPECT_EQ(presets.calls, "next previous save revert ");
}

// Modified tracking: what the skin widget's data-changed event does to
// "current_preset.modified" (the editor's flag) and to "Revert".
class PresetModifiedTest : public PluginGUIConnectionsTest {
protected:
  void SetUp() override {
    // The base fills the record first; the timers are then switched off and the preset set before
    // the attach, which reads both.
    PluginGUIConnectionsTest::SetUp();
    gui.SetTimerProvider(nullptr);
    presetFile = folder.path() + "/Mine.preset";
    // The file must really exist, since "Revert" depends on it. The temporary stream closes at the
    // end of the statement, so the file is complete before the attach.
    std::ofstream(presetFile) << "<Preset/>";
    presets.path = presetFile;
    presets.user = true;
    gui.AttachPlugin(&record);
    // The tests below send this very event by hand; without the editor listening, the checks for
    // an unmodified preset would pass for the wrong reason.
    const int start = Listeners(gui.GetSkinWidget().GetValueChangedEvent());
    EXPECT_GE(start, 2) << "the editor listens to the skin's value changes";
  }
  /// The skin widget's data-changed event, inside an edit gesture or not.
  void DataChanged(bool gesture) {
    // The event has to be sent while the capture is open, because an open capture is how the
    // editor tells a user's edit from other changes. With gesture false the same event goes out
    // with no capture around it.
    Core::ICapture* capture = gui.GetSkinWidget().GetSkinData().GetCapture();
    if (gesture)
      capture->BeginCapture();
    dynamic_cast<Core::CEventProvider&>(*gui.GetSkinWidget().GetValueChangedEvent()).Notify();
    if (gesture)
      capture->EndCapture();
  }

  lmx::test::TempFolder folder{"modified"};
  std::string presetFile;
};

TEST_F(PresetModifiedTest, OnlyAGestureOutsideUndoAndPresetLoadsMarksThePresetModified) {
  DataChanged(false);
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded()) << "no gesture";
  EXPECT_FALSE(Enabled("RevertCurrentPreset"));
  // Changes while the history applies an undo are not the user's.
  target.onRead = [this] { DataChanged(true); };
  // Two steps, 1 and 2, give the undo something to go back to. While it applies step 1 the
  // target's onRead sends a complete gesture, which on its own would mark the preset modified.
  target.value = 1;
  history.RecordStep();
  target.value = 2;
  history.RecordStep();
  history.Undo();
  EXPECT_EQ(target.value, 1);
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded()) << "an undo";
  // The same call as in onRead, now outside an undo, does set the flag, so it was the running undo
  // that held it back.
  DataChanged(true);
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded());
  EXPECT_TRUE(Enabled("RevertCurrentPreset"));
  // A preset command clears the flag once the preset applied (a gesture
  // for the skin, which does not mark it again) loaded.
  presets.onLoad = [this] { DataChanged(true); };
  // The flag is set anew for each command, so finding it clear afterwards is that command's doing.
  // The load sends a gesture of its own through onLoad, so the flag has to be cleared after the
  // load and not before it.
  for (const char* id : {"NextPreset", "PreviousPreset", "RevertCurrentPreset"}) {
    DataChanged(true);
    ASSERT_TRUE(gui.IsChangedSincePresetLoaded()) << id;
    gui.GetAction(id)->Execute();
    EXPECT_FALSE(gui.IsChangedSincePresetLoaded()) << id;
    // Every capture begun on the way must have ended, or the skin data would still count as being
    // edited and later changes would look like the user's.
    EXPECT_FALSE(gui.GetSkinWidget().GetSkinData().IsCapturing()) << id << ": its gesture ended";
  }
  EXPECT_EQ(presets.calls, "next previous revert ");
  // Saving clears it too; it was the edits that made Revert possible.
  DataChanged(true);
  gui.GetAction("SaveCurrentPreset")->Execute();
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
  EXPECT_FALSE(Enabled("RevertCurrentPreset"));
}

TEST_F(PresetModifiedTest, RevertNeedsTheCurrentPresetsFileToExist) {
  DataChanged(true);
  EXPECT_TRUE(Enabled("RevertCurrentPreset"));
  fs::remove(presetFile);
  // Removing the file sends no event, so the editor is made to look again. Only "Revert" changes:
  // the edits are still there, and the modified flag stays set.
  presets.changed.Notify();
  EXPECT_FALSE(Enabled("RevertCurrentPreset"));
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded());
}

TEST_F(PluginGUIConnectionsTest, UndoAndRedoRunTheHistory) {
  gui.AttachPlugin(&record);
  EXPECT_FALSE(gui.GetAction("Undo")->IsEnabled());
  // Recording 1 and then 2 leaves the history at the second step, so Undo writes 1 back into the
  // target and Redo writes 2.
  target.value = 1;
  history.RecordStep();
  target.value = 2;
  history.RecordStep();
  EXPECT_TRUE(gui.GetAction("Undo")->IsEnabled());
  gui.GetAction("Undo")->Execute();
  EXPECT_EQ(target.value, 1);
  EXPECT_TRUE(gui.GetAction("Redo")->IsEnabled());
  gui.GetAction("Redo")->Execute();
  EXPECT_EQ(target.value, 2);
}

TEST(PluginGUIConnectionsAttach, AttachingUnloadsTheSkinAndClosesItsWindow) {
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = scene.CreatePlain(nullptr, platform::gui::Rect::ofSize(0, 0, 400, 200));
  ASSERT_NE(parent, nullptr);
  // The fixture's editor has empty skin folders; this test needs one that can open a real skin,
  // and so builds its own.
  SSkinFolders folders;
  folders.dataFolder = LMX_EDITOR_SKINS;
  folders.defaultSkin = std::string(LMX_EDITOR_SKINS) + "/default.xml";
  CAudioPluginSkinGUI gui(folders);
  ASSERT_TRUE(gui.Open(parent));
  ASSERT_TRUE(gui.GetSkinWidget().IsLoaded());
  CGUIConnections record;
  // Attached after opening, unlike in the other tests: the loaded skin was built without these
  // connections, so it has to go along with its window.
  gui.AttachPlugin(&record);
  EXPECT_FALSE(gui.GetSkinWidget().IsLoaded());
  EXPECT_EQ(gui.GetSkinWidget().GetLiveWindow(), nullptr);
  // No fixture cleans up here, so the editor's windows are released by hand while the scene that
  // owns their parent still exists.
  gui.ReleaseWindows();
  GUI::CWidgetAdapter::CollectGone();
}

// Opening takes the present state into the history's current step: what
// changed before without a step of its own is not lost to the next undo.
TEST(PluginGUIConnectionsAttach, OpeningRefreshesTheHistorysCurrentStep) {
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = scene.CreatePlain(nullptr, platform::gui::Rect::ofSize(0, 0, 400, 200));
  ASSERT_NE(parent, nullptr);
  SSkinFolders folders;
  folders.dataFolder = LMX_EDITOR_SKINS;
  folders.defaultSkin = std::string(LMX_EDITOR_SKINS) + "/default.xml";
  // The services outlive the editor attached to them.
  CHistoryTarget target;
  Serialization::CIncrementalHistoryManager history(&target);
  CAudioPluginSkinGUI gui(folders);
  CGUIConnections record;
  record.SetHistory(&history);
  // The history has to be attached before the open, which is when the editor refreshes the current
  // step.
  gui.AttachPlugin(&record);
  target.value = 1;
  history.RecordStep();
  target.value = 2;
  history.RecordStep();
  target.value = 3; // no step of its own
  // The steps hold 1 and 2 while the target is at 3. Opening turns the second step from 2 into 3,
  // so Undo gives 1 and Redo gives 3; without the refresh Redo would give 2 and the 3 would be
  // lost.
  ASSERT_TRUE(gui.Open(parent));
  history.Undo();
  EXPECT_EQ(target.value, 1);
  history.Redo();
  EXPECT_EQ(target.value, 3) << "the step the open refreshed";
  gui.ReleaseWindows();
  GUI::CWidgetAdapter::CollectGone();
}

/// What the loaded skin's model holds under an id.
Runtime::IDynamicObject* ModelObject(CAudioPluginSkinGUI& gui, const char* id) {
  // Null means that the skin's model has no such object, which the tests read as "not published".
  // The object belongs to the loaded skin's model, so the id is looked up again after each load.
  return gui.GetSkinWidget().GetSkinData().GetModel().GetObjects().FindObject(id);
}

// Adds a parent window, so that skins really load and the objects published to their models can be
// looked up. The tests attach first and call Load afterwards, because attaching unloads the skin.
class PluginGUIPublishingTest : public PluginGUIConnectionsTest {
protected:
  void SetUp() override {
    PluginGUIConnectionsTest::SetUp();
    parent = scene.CreatePlain(nullptr, platform::gui::Rect::ofSize(0, 0, 400, 200));
    ASSERT_NE(parent, nullptr);
  }
  // The file is set before the window opens, so the first open already uses it. A failed ASSERT in
  // here leaves only this helper, and the calling test goes on.
  void Load(const char* skin) {
    gui.SetPresetSkinFile(std::string(LMX_EDITOR_SKINS) + "/" + skin);
    if (!gui.IsOpen()) {
      ASSERT_TRUE(gui.Open(parent));
    }
    ASSERT_TRUE(gui.LoadSkinWithFallback());
  }
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = nullptr;
};

// Sorted by the service an action needs to be published, which is not the same as being enabled:
// "OpenManual" is published without any service, but disabled while there are no data paths.
const char* const kAlwaysPublished[] = {"OpenMenu",   "OpenPresetsMenu", "DisplayAbout",
                                        "OpenManual", "OpenWebsite",     "ResetPresetMIDISettings"};
const char* const kWithHistory[] = {"Undo", "Redo"};
const char* const kWithPresets[] = {"LoadPreset",          "SavePreset", "SaveCurrentPreset", "RevertCurrentPreset",
                                    "SaveAsDefaultPreset", "NextPreset", "PreviousPreset"};

TEST_F(PluginGUIPublishingTest, TheActionsAreThoseTheSkinNamesWhoseServicesAreConnected) {
  struct SCase {
    bool history, presets;
  };
  // All four combinations of the two services, so that each group of ids is seen to depend on its
  // own service and not on the other.
  for (const SCase c : {SCase{false, false}, SCase{true, false}, SCase{false, true}, SCase{true, true}}) {
    SCOPED_TRACE(std::string(c.history ? "history " : "") + (c.presets ? "presets" : ""));
    CGUIConnections services;
    services.SetHistory(c.history ? &history : nullptr);
    services.SetPresetsManager(c.presets ? &presets : nullptr);
    // Attached before the load, since the actions are given to the model of the skin that is
    // loaded next.
    gui.AttachPlugin(&services);
    Load("actions.xml");
    for (const char* id : kAlwaysPublished)
      EXPECT_EQ(ModelObject(gui, id) != nullptr, true) << id;
    // Comparing with the flag checks both directions: the ids must be there with the history and
    // must be absent without it.
    for (const char* id : kWithHistory)
      EXPECT_EQ(ModelObject(gui, id) != nullptr, c.history) << id;
    for (const char* id : kWithPresets)
      EXPECT_EQ(ModelObject(gui, id) != nullptr, c.presets) << id;
    // Reached from the menus only, even when the skin names it.
    EXPECT_EQ(ModelObject(gui, "Copy"), nullptr);
    EXPECT_EQ(ModelObject(gui, "Redo.enabled"), nullptr) << "not named";
    EXPECT_NE(ModelObject(gui, "OpenManual.enabled"), nullptr);
    // An enabled flag needs the skin to name it and its action to be published, so this one comes
    // and goes with the presets manager.
    EXPECT_EQ(ModelObject(gui, "SaveCurrentPreset.enabled") != nullptr, c.presets);
  }
}

TEST_F(PluginGUIPublishingTest, ASkinNamingNoneOfTheIdsGetsNoneOfThem) {
  // The history and the presets manager are both connected, so the ids can be absent only because
  // the skin doesn't name them.
  gui.AttachPlugin(&record);
  Load("default.xml");
  for (const char* id : kAlwaysPublished)
    EXPECT_EQ(ModelObject(gui, id), nullptr) << id;
  for (const char* id : kWithPresets)
    EXPECT_EQ(ModelObject(gui, id), nullptr) << id;
  EXPECT_EQ(ModelObject(gui, "current_preset.name"), nullptr);
}

TEST_F(PluginGUIPublishingTest, TheEnabledFlagsAndThePresetValuesFollowTheEditor) {
  gui.SetTimerProvider(nullptr);
  presets.name = "Init";
  gui.AttachPlugin(&record);
  Load("actions.xml");
  // Enabled flags reach the skin as parameters from 0 to 1, with 0.0 for disabled and 1.0 for
  // enabled.
  auto* saveEnabled =
      Runtime::GetInterface<DataModel::IConstCaptureParam>(ModelObject(gui, "SaveCurrentPreset.enabled"));
  ASSERT_NE(saveEnabled, nullptr);
  EXPECT_DOUBLE_EQ(saveEnabled->GetValue(), 0.0) << "no user preset yet";
  EXPECT_DOUBLE_EQ(saveEnabled->GetInfo()->GetMax(), 1.0);
  // ValueToText hands back an array that the caller owns, hence the delete[] after the comparison.
  char* text = nullptr;
  saveEnabled->GetInfo()->GetValueToText()->ValueToText(0.0, &text);
  EXPECT_STREQ(text, "disabled");
  delete[] text;
  auto* manual = Runtime::GetInterface<DataModel::IConstCaptureParam>(ModelObject(gui, "OpenManual.enabled"));
  ASSERT_NE(manual, nullptr);
  EXPECT_DOUBLE_EQ(manual->GetValue(), 0.0) << "no manual without data paths";
  auto* name = Runtime::GetInterface<DataModel::IConstCaptureString>(ModelObject(gui, "current_preset.name"));
  ASSERT_NE(name, nullptr);
  EXPECT_STREQ(name->GetValue(), "Init");
  EXPECT_STREQ(name->GetInfo()->GetDefaultValue(), "No Name");

  int nameNotices = 0, enabledNotices = 0;
  Testing::CCountingCommand onName(&nameNotices), onEnabled(&enabledNotices);
  // The listeners are locals, so they are removed again below before they go out of scope. The
  // checks in between are EXPECTs, which don't return, so the removal is reached even when one of
  // them fails.
  name->GetValueChangedEvent()->AddListener(&onName);
  saveEnabled->GetValueChangedEvent()->AddListener(&onEnabled);
  presets.name = "Mine";
  presets.path = "/u/Mine.preset";
  presets.user = true;
  // One event moves the name from "Init" to "Mine" and the flag from 0 to 1, and each value must
  // tell its listeners exactly once.
  presets.changed.Notify();
  EXPECT_STREQ(name->GetValue(), "Mine");
  EXPECT_EQ(nameNotices, 1);
  EXPECT_DOUBLE_EQ(saveEnabled->GetValue(), 1.0);
  EXPECT_EQ(enabledNotices, 1);
  name->GetValueChangedEvent()->RemoveListener(&onName);
  saveEnabled->GetValueChangedEvent()->RemoveListener(&onEnabled);

  auto* modified = Runtime::GetInterface<DataModel::IConstCaptureParam>(ModelObject(gui, "current_preset.modified"));
  ASSERT_NE(modified, nullptr);
  // The skin given to the preset (Load) marked it changed.
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded());
  EXPECT_DOUBLE_EQ(modified->GetValue(), 1.0);
  EXPECT_STREQ(modified->GetInfo()->GetName(), "Preset Modified");
}

TEST_F(PluginGUIPublishingTest, AZoomChangeFromTheSkinReloadsOnceAndAddsOneUndoStep) {
  // The history records the editor's own state, zoom included.
  Serialization::CIncrementalHistoryManager zoomHistory(&gui);
  // The history and this record are locals, while gui belongs to the fixture and lives longer. The
  // test therefore has to detach at its end, or the editor would keep pointers to destroyed
  // objects.
  CGUIConnections services;
  services.SetHistory(&zoomHistory);
  gui.AttachPlugin(&services);
  // Set before the load, so the skin is first loaded at 2.0, that is 100 percent times the host
  // scale.
  gui.SetScaleFactor(2.0);
  Load("zoomed.xml");
  // Records the state at 100 percent, which the undo below returns to; the count is taken after
  // it, so the zoom change alone accounts for the next step.
  zoomHistory.RecordStep();
  const int steps = zoomHistory.GetCount();
  auto* zoom = Runtime::GetInterface<DataModel::ICaptureParam>(ModelObject(gui, "gui.zoom"));
  ASSERT_NE(zoom, nullptr);
  zoom->SetValue(150.0);
  // Setting the same zoom again must cause neither a second reload nor a second step.
  zoom->SetValue(150.0);
  // The reload and the step don't happen inside SetValue but while the scene is pumped. The loop
  // ends once both are done, and the limit of 40 rounds keeps a missing one from hanging the test.
  for (int i = 0; i < 40 && (gui.IsReloadPending() || zoomHistory.GetCount() == steps); ++i)
    scene.Pump();
  EXPECT_FALSE(gui.IsReloadPending());
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedZoom(), 3.0) << "1.5 x the host scale";
  EXPECT_EQ(zoomHistory.GetCount(), steps + 1);
  // Pumps on after the expected step, so that a second one arriving late would still be counted.
  for (int i = 0; i < 10; ++i)
    scene.Pump();
  EXPECT_EQ(zoomHistory.GetCount(), steps + 1) << "one step for one change";

  // Undo gives the zoom back and reloads at it, adding no step of its own.
  ASSERT_TRUE(gui.GetAction("Undo")->IsEnabled());
  gui.GetAction("Undo")->Execute();
  // Undo restores the zoom value first and the reload follows while pumping, so the loop waits for
  // the loaded zoom: 100 percent times 2.0.
  for (int i = 0; i < 40 && gui.GetSkinWidget().GetLoadedZoom() != 2.0; ++i)
    scene.Pump();
  EXPECT_DOUBLE_EQ(gui.GetZoomPercent(), 100.0);
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedZoom(), 2.0);
  // Undoing moves back within the recorded steps, so the count stays where the zoom change left
  // it.
  EXPECT_EQ(zoomHistory.GetCount(), steps + 1);
  gui.AttachPlugin(nullptr);
}

TEST_F(PluginGUIPublishingTest, TheVstEditorGivesTheGuiTheDisplaysScaleBeforeItLoads) {
  // Only names the file; nothing is loaded until the host asks for the editor's size.
  gui.SetPresetSkinFile(std::string(LMX_EDITOR_SKINS) + "/zoomed.xml");
  double scale = 2.0;
  // The scale is captured by reference, so the test can change what the display reports between
  // two calls of getRect.
  VST2::VSTPlugEditor editor(nullptr, &gui, {}, [&] { return scale; });
  ERect* rect = nullptr;
  ASSERT_TRUE(editor.getRect(&rect));
  EXPECT_DOUBLE_EQ(gui.GetScaleFactor(), 2.0);
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedZoom(), 2.0) << "loaded once, at the display's scale";
  // No scale to give (0): the GUI keeps its own.
  scale = 0.0;
  // A scale of 0 means unknown and must not be passed on, since a zoom multiplied by it would be
  // 0; the 2.0 from the first call stays.
  ASSERT_TRUE(editor.getRect(&rect));
  EXPECT_DOUBLE_EQ(gui.GetScaleFactor(), 2.0);
}

/// The data paths of a plug-in whose factory skins are the fixtures and
/// whose preferences live in the test's folder.
class CFixturePaths : public CAudioPluginFilePathsBase {
public:
  // The preferences go to a path of their own, so what the editor saves never lands among the skin
  // fixtures.
  explicit CFixturePaths(const std::string& preferences) {
    mGlobalPreferences = preferences;
    mDataFolder = LMX_EDITOR_SKINS;
    mDefaultSkin = std::string(LMX_EDITOR_SKINS) + "/default.xml";
  }
};

// The global skin lives in the default settings: attaching takes it, and a
// global skin that fails to load is replaced there by the default skin the
// fallback showed, saved to the preferences file (so one failed load of it
// replaces it for good, as designed).
TEST_F(PluginGUIPublishingTest, TheGlobalSkinComesFromTheDefaultSettingsAndAFallbackReplacesItThere) {
  // The folder, paths, settings and record are declared in the order in which they use each other,
  // so each is destroyed before what it points to.
  lmx::test::TempFolder folder("editor-prefs");
  const CFixturePaths paths(folder.file("global.pref"));
  CAudioPluginDefaultSettings settings(&paths);
  settings.SetGlobalSkinFile(std::string(LMX_EDITOR_SKINS) + "/other.xml");
  CGUIConnections services;
  services.SetDefaultSettings(&settings);
  services.SetDataPaths(&paths);
  gui.AttachPlugin(&services);
  // The skin file is known right after the attach, before any window is open; the load itself
  // happens in Open.
  EXPECT_EQ(gui.GetSkinFile(), std::string(LMX_EDITOR_SKINS) + "/other.xml");
  ASSERT_TRUE(gui.Open(parent));
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), std::string(LMX_EDITOR_SKINS) + "/other.xml");
  EXPECT_FALSE(fs::exists(folder.file("global.pref"))) << "nothing to store";
  gui.Close();

  // In place before the failing load, so that the error message is recorded as text and can be
  // checked below.
  Testing::SScriptedDialogs dialogs;
  settings.SetGlobalSkinFile(std::string(LMX_EDITOR_SKINS) + "/broken.xml");
  // The editor takes the global skin when it is attached, so it is attached again for the new
  // setting to reach it.
  gui.AttachPlugin(&services);
  ASSERT_TRUE(gui.Open(parent));
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), std::string(LMX_EDITOR_SKINS) + "/default.xml");
  // The message follows on the window's thread.
  scene.Pump();
  ASSERT_EQ(dialogs.Texts().size(), 1u);
  EXPECT_EQ(dialogs.Texts()[0], std::string("Error: ") + CAudioPluginSkinGUI::kSkinLoadFailedText);
  // The setting itself has changed from broken.xml to default.xml, so the next editor won't try
  // the broken skin again.
  EXPECT_EQ(settings.GetGlobalSkinFile(), std::string(LMX_EDITOR_SKINS) + "/default.xml");
  // Saved: the preferences read back name the default skin as the global.
  CAudioPluginDefaultSettings reread(&paths);
  // Cleared before loading, so that the default skin found afterwards can only have come from the
  // file and not from the constructor.
  reread.SetGlobalSkinFile("");
  reread.Load();
  EXPECT_EQ(reread.GetGlobalSkinFile(), std::string(LMX_EDITOR_SKINS) + "/default.xml");
  // The file holds the bare name while GetGlobalSkinFile gives the full path: the data folder is
  // cut off on saving and put back on loading.
  EXPECT_NE(lmx::test::readFile(folder.file("global.pref")).find("skinFile=\"default.xml\""), std::string::npos)
      << "stored relative to the data folder";
  // The settings and the paths are locals that end before gui does, so the editor has to let go of
  // them here.
  gui.AttachPlugin(nullptr);
}

} // namespace
} // namespace Wicker::Audio::Plugin
