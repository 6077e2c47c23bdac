// The editor's preset file commands (the file dialogs and error boxes
// scripted) and its documents opened with the desktop's handler (the
// spawner replaced).
#include <gtest/gtest.h>

#include "EditorTestServices.h"
#include "TempFolder.h"
#include "Wicker/AppEngine/SkinShellOpen.h"
#include "Wicker/AppEngine/CGUISkinData.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

using Testing::CFakePresets;

// Gives the editor its file locations under one root, the test's temporary folder, so that
// expected paths can be built from folder.path(). The constructor only composes names and creates
// nothing on disk; a test that needs the legal folder or the manual makes them itself.
class CPaths : public CAudioPluginFilePathsBase {
public:
  explicit CPaths(const std::string& root) {
    mUserPresets = root + "/user presets";
    mManual = root + "/wrenfold data/Manual.pdf";
    mLegal = root + "/legal";
  }
};

class PresetFileCommandsTest : public ::testing::Test {
protected:
  // The record is filled before it is attached, so the editor meets a presets manager, data paths
  // and a preset name that are already in place.
  void SetUp() override {
    record.SetPresetsManager(&presets);
    record.SetDataPaths(&paths);
    presets.name = "Warm Pad";
    gui.AttachPlugin(&record);
  }
  // Google Test runs this before it destroys the fixture's members, so the windows are released
  // and gone widgets collected while the editor and the services it was given still exist.
  void TearDown() override {
    gui.ReleaseWindows();
    GUI::CWidgetAdapter::CollectGone();
  }
  // The id has to name an existing action, as the result is used without a check.
  void Run(const char* id) { gui.GetAction(id)->Execute(); }
  /// An edit gesture in the skin: the preset is modified.
  void Edit() {
    // The value change is notified between the start and the end of a capture, the way a drag on a
    // control arrives.
    Core::ICapture* capture = gui.GetSkinWidget().GetSkinData().GetCapture();
    capture->BeginCapture();
    // The cast to a reference throws std::bad_cast if the event is no CEventProvider, so a wrong
    // type ends the test instead of being passed over.
    dynamic_cast<Core::CEventProvider&>(*gui.GetSkinWidget().GetValueChangedEvent()).Notify();
    capture->EndCapture();
    // A fatal assertion leaves only this helper: the calling test is marked failed but runs on.
    ASSERT_TRUE(gui.IsChangedSincePresetLoaded());
  }

  lmx::test::TempFolder folder{"preset-files"};
  // Members are initialised in the order of declaration, so the folder has to stand before the
  // paths built from it.
  CPaths paths{folder.path()};
  CFakePresets presets;
  CGUIConnections record;
  Testing::SScriptedDialogs dialogs;
  // Declared last and therefore destroyed first, while the record, presets, paths and scripted
  // dialogs it works with are still alive.
  CAudioPluginSkinGUI gui{SSkinFolders{}};
};

TEST_F(PresetFileCommandsTest, LoadAsksForAPresetFileAndAFailedLoadSaysSo) {
  struct SCase {
    bool cancel, succeed;
    const char* calls;
    std::vector<std::string> boxes;
  };
  // The fake writes a space after each call, hence the trailing one in the expected text. In the
  // first row the dialog is cancelled, so the manager is not called and its succeed value plays no
  // part.
  const SCase cases[] = {
      {true, true, "", {}},
      {false, true, "load /p/a.preset ", {}},
      {false, false, "load /p/a.preset ", {"Load Preset Error: Could not load preset file. Invalid preset file."}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.calls);
    // The call text accumulates: without this the third row would read "load /p/a.preset " twice.
    presets.calls.clear();
    presets.succeed = c.succeed;
    dialogs.boxes.ClearRecords();
    // Every row starts from a modified preset, since the successful load of the second row clears
    // the mark.
    Edit();
    // The answer is queued before the command runs, because the command asks for it while it
    // executes.
    if (c.cancel)
      dialogs.files.AnswerCancel();
    else
      dialogs.files.AnswerPath("/p/a.preset");
    Run("LoadPreset");
    EXPECT_EQ(presets.calls, c.calls);
    EXPECT_EQ(dialogs.Texts(), c.boxes);
    // Only a preset that loaded replaces the edits: a failed load keeps
    // them marked, as a cancelled one does.
    EXPECT_EQ(gui.IsChangedSincePresetLoaded(), c.cancel || !c.succeed);
  }
  const auto asked = dialogs.files.GetRecords().back();
  EXPECT_FALSE(asked.save);
  EXPECT_EQ(asked.title, "Load Preset");
  // The explicit length keeps the embedded nulls. The label has 24 characters and the pattern 8;
  // with the three written nulls that is 35, and the literal's own terminator makes 36.
  EXPECT_EQ(asked.filter, std::string("Presets Files (*.preset)\0*.preset\0\0", 36));
  EXPECT_EQ(asked.file, folder.path() + "/user presets/Preset File") << "no savable preset yet";
}

TEST_F(PresetFileCommandsTest, SaveAsStartsFromTheSavablePresetOrTheUserFolderAndClearsTheFlag) {
  struct SCase {
    std::string path;
    bool user;
    std::string initial;
  };
  // A path alone does not make a preset savable: the factory row has one but is not the user's, so
  // the proposal is the user folder plus the preset's name, as with no path. Only the last row
  // proposes the preset's own file.
  const SCase cases[] = {
      {"", false, folder.path() + "/user presets/Warm Pad"},
      {"/factory/Warm Pad.preset", false, folder.path() + "/user presets/Warm Pad"},
      {"/u/Mine.preset", true, "/u/Mine.preset"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.path);
    presets.path = c.path;
    presets.user = c.user;
    // Writing the fake's fields tells the editor nothing; this notification does, before the
    // command builds its proposal.
    presets.changed.Notify();
    presets.calls.clear();
    Edit();
    dialogs.files.AnswerPath("/u/New.preset");
    Run("SavePreset");
    EXPECT_EQ(presets.calls, "save as /u/New.preset ");
    EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
    const auto asked = dialogs.files.GetRecords().back();
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Save Preset As");
    EXPECT_EQ(asked.defExt, "preset");
    EXPECT_EQ(asked.file, c.initial);
  }
  // The boxes were not cleared in the loop, so finding exactly one text below also shows that the
  // three successful saves opened none.
  presets.succeed = false;
  dialogs.files.AnswerPath("/u/New.preset");
  Run("SavePreset");
  EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Save Preset Error: Could not save preset file."});
}

TEST_F(PresetFileCommandsTest, AFailedSaveClearsTheFlagButAFailedRevertKeepsTheEdits) {
  std::ofstream(folder.path() + "/Mine.preset") << "<Preset/>";
  presets.path = folder.path() + "/Mine.preset";
  presets.user = true;
  presets.changed.Notify();
  presets.succeed = false;
  Edit();
  Run("SaveCurrentPreset");
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded()) << "cleared before the save, which then failed";
  // The failed save has already cleared the mark, so a new edit is needed before the failed revert
  // can be seen to keep it.
  Edit();
  Run("RevertCurrentPreset");
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded()) << "the edits are still there";
  EXPECT_TRUE(gui.GetAction("RevertCurrentPreset")->IsEnabled());
  presets.succeed = true;
  Run("RevertCurrentPreset");
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
  // The calls are not cleared between the steps: the text holds the failed save, the failed revert
  // and the successful one, while only the two failures left a box.
  EXPECT_EQ(presets.calls, "save revert revert ");
  EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{"Save Preset Error: Could not save preset file.",
                                                       "Load Preset Error: Could not load preset file."}));
}

TEST_F(PresetFileCommandsTest, TheUserDefaultIsSavedAndClearedThroughThePresetsManager) {
  Edit();
  Run("SaveAsDefaultPreset");
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
  gui.GetAction("Clear User Default")->Execute();
  EXPECT_EQ(presets.calls, "save default clear default ");
  EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(PresetFileCommandsTest, TheManualTheLegalFolderAndTheWebSiteGoToTheDesktopsHandler) {
  std::vector<std::vector<std::string>> started;
  // The setter returns the spawner it replaces, kept for restoring. The replacement starts no
  // process: it records the arguments and reports success.
  const auto previousSpawner = AppEngine::SetShellSpawner([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  const auto previousLog = AppEngine::SetShellOpenLog([](const std::string&) {});
  std::filesystem::create_directories(folder.path() + "/legal");
  gui.GetAction("Legal Information")->Execute();
  // The manual's folder has a space: the file URL carries it encoded.
  std::filesystem::create_directories(folder.path() + "/wrenfold data");
  std::ofstream(folder.path() + "/wrenfold data/Manual.pdf") << "pdf";
  gui.AttachPlugin(&record); // "User Manual" is enabled once the file exists
  gui.GetAction("OpenManual")->Execute();
  gui.GetAction("OpenWebsite")->Execute(); // no address: nothing
  gui.SetMakerWebSite("www.example.com");
  gui.GetAction("OpenWebsite")->Execute();
  // Both hooks are put back before the assertions: a failing ASSERT returns at once, and the
  // spawner refers to the local vector.
  AppEngine::SetShellOpenLog(previousLog);
  AppEngine::SetShellSpawner(previousSpawner);
  // Four actions ran but only three started something, as the web site had no address the first
  // time. Being fatal, the check also guards the indexing below.
  ASSERT_EQ(started.size(), 3u);
  // The folder is handed over as a plain path, whereas the manual goes as a file URL and the web
  // address gains its scheme and the query.
  EXPECT_EQ(started[0].back(), folder.path() + "/legal");
  EXPECT_EQ(started[1].back(), "file://" + folder.path() + "/wrenfold%20data/Manual.pdf");
  EXPECT_EQ(started[2].back(), "http://www.example.com/?plugin");
}

// The skins page is no menu's: the shell offers it as an operation.
TEST_F(PresetFileCommandsTest, TheSkinsPageGoesToTheDesktopsHandlerOnceTheWebSiteIsKnown) {
  std::vector<std::vector<std::string>> started;
  const auto previousSpawner = AppEngine::SetShellSpawner([&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  });
  const auto previousLog = AppEngine::SetShellOpenLog([](const std::string&) {});
  // The results are kept in locals and checked only after the hooks are restored.
  const bool withoutAddress = gui.OpenSkinsPage();
  gui.SetMakerWebSite("www.example.com");
  const bool withAddress = gui.OpenSkinsPage();
  AppEngine::SetShellOpenLog(previousLog);
  AppEngine::SetShellSpawner(previousSpawner);
  EXPECT_FALSE(withoutAddress);
  EXPECT_TRUE(withAddress);
  // Two calls, one start: the call made without an address reached no spawner.
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].back(), "http://www.example.com/Skins/?plugin");
}

} // namespace
} // namespace Wicker::Audio::Plugin
