// The skin files the editor's menu offers (a skins folder scanned) and the
// skin commands: a listed skin chosen, back to the global skin, the file
// dialog with a failed attempt then cancelled, the shown skin made global;
// user skins whose global initialisers never end, recurse or take memory
// refused in time, the default skin back in the same editor.
#include <gtest/gtest.h>

#include "EditorTestServices.h"
#include "TempFolder.h"
#include "WidgetTestScene.h"
#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/PluginGUI/SkinFolderScan.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

namespace fs = std::filesystem;
// The folder of skins comes from a macro set by the build. The tests below rely on it holding
// default.xml and other.xml, which load, and broken.xml, which does not.
const std::string kSkins = LMX_EDITOR_SKINS;

// Makes the missing parent folders first, since an output stream creates a file but no directory.
// All files get the same content, so the scan results below differ by name and place alone.
void Touch(const std::string& file) {
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream(file) << "<SKIN/>";
}

TEST(ScanSkinFolder, ListsXmlFilesByNameAndOneFileSubFoldersUnderTheFoldersName) {
  lmx::test::TempFolder folder("skin-scan");
  const std::string root = folder.path();
  for (const char* file : {"zeta.xml", "B.XML", "my skin.xml", "notes.txt", "one/x.xml", "two/p.xml", "two/q.xml",
                           "two/deeper/r.xml", "three/readme.txt"})
    Touch(root + "/" + file);
  struct SCase {
    bool withSubFolders;
    int count;
    std::vector<SSkinFile> files;
    std::vector<std::string> folders;
  };
  // With sub-folders the count is 5: "my skin" and "zeta" at the root, the single file of "one"
  // shown as "One", and the two files of "two". B.XML is left out because of its upper-case
  // extension, "three" because it has no skin, and r.xml because it lies a level too deep. Without
  // sub-folders only the two root files remain.
  const SCase cases[] = {
      {true,
       5,
       {{"My skin", root + "/my skin.xml"}, {"One", root + "/one/x.xml"}, {"Zeta", root + "/zeta.xml"}},
       {"Two"}},
      {false, 2, {{"My skin", root + "/my skin.xml"}, {"Zeta", root + "/zeta.xml"}}, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.withSubFolders);
    SSkinFolder into;
    EXPECT_EQ(ScanSkinFolder(root, into, c.withSubFolders), c.count);
    EXPECT_EQ(into.files, c.files);
    // Only the names of the sub-folders are compared here; their contents are checked after the
    // loop.
    std::vector<std::string> folders;
    for (const SSkinFolder& sub : into.folders)
      folders.push_back(sub.name);
    EXPECT_EQ(folders, c.folders);
  }
  SSkinFolder into;
  ScanSkinFolder(root, into, true);
  // Fatal, because the next check indexes the first sub-folder.
  ASSERT_EQ(into.folders.size(), 1u);
  EXPECT_EQ(into.folders[0].files, (std::vector<SSkinFile>{{"P", root + "/two/p.xml"}, {"Q", root + "/two/q.xml"}}))
      << "one level of sub-folders only";
  // A folder that does not exist counts as no skins and adds nothing; it is not an error for the
  // caller to handle.
  SSkinFolder none;
  EXPECT_EQ(ScanSkinFolder(root + "/missing", none, true), 0);
  EXPECT_TRUE(none.files.empty() && none.folders.empty());
}

// The last extension is dropped and a first letter raised: "a.b.xml" keeps its inner dot and
// becomes "A.b", while a leading digit stays as it is.
TEST(ScanSkinFolder, DisplayNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"my skin.xml", "My skin"}, {"Dark.xml", "Dark"}, {"a.b.xml", "A.b"}, {"9lives.xml", "9lives"}, {"", ""}};
  for (const auto& [entry, name] : cases)
    EXPECT_EQ(SkinDisplayName(entry), name) << entry;
}

// Skins are read from the folder set by the build, but the preferences file lies in the test's
// temporary folder, so a test that saves the default settings writes there and leaves no trace for
// the next one.
class CPaths : public CAudioPluginFilePathsBase {
public:
  explicit CPaths(const std::string& root) {
    mDataFolder = kSkins;
    mGlobalPreferences = root + "/global.pref";
    mDefaultSkin = kSkins + "/default.xml";
  }
};

class SkinChoiceTest : public ::testing::Test {
protected:
  // The global skin is set before the editor is attached and opened, so each test starts with
  // default.xml shown as the global skin. A fatal failure here keeps the test body from running.
  void SetUp() override {
    parent = scene.CreatePlain(nullptr, platform::gui::Rect::ofSize(0, 0, 400, 200));
    ASSERT_NE(parent, nullptr);
    settings.SetGlobalSkinFile(kSkins + "/default.xml");
    record.SetDefaultSettings(&settings);
    record.SetDataPaths(&paths);
    record.SetPresetsManager(&presets);
    gui.AttachPlugin(&record);
    ASSERT_TRUE(gui.Open(parent));
    ASSERT_TRUE(gui.UsesGlobalSkin());
  }
  void TearDown() override {
    gui.ReleaseWindows();
    GUI::CWidgetAdapter::CollectGone();
  }

  // The order of declaration matters: the scene that made the parent window is destroyed after the
  // editor opened in it, and the settings are built from paths that already exist.
  Testing::CWidgetScene scene;
  platform::gui::Window* parent = nullptr;
  lmx::test::TempFolder folder{"skin-choice"};
  CPaths paths{folder.path()};
  CAudioPluginDefaultSettings settings{&paths};
  Testing::CFakePresets presets;
  CGUIConnections record;
  Testing::SScriptedDialogs dialogs;
  CAudioPluginSkinGUI gui{SSkinFolders{}};
};

TEST_F(SkinChoiceTest, AListedSkinBecomesThePresetsOwnAndBackToTheGlobalOne) {
  gui.SelectSkinFile(kSkins + "/other.xml");
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kSkins + "/other.xml");
  EXPECT_FALSE(gui.UsesGlobalSkin());
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded());

  gui.SwitchToGlobalSkin();
  EXPECT_TRUE(gui.UsesGlobalSkin());
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kSkins + "/default.xml");

  // The preset's own skin naming the global file: back to the global skin
  // sets the flag and loads nothing, changes nothing.
  gui.SetPresetSkinFile(kSkins + "/default.xml");
  // The choices above left the preset modified. The save clears that mark, so the last check
  // speaks of the switch alone.
  gui.GetAction("SaveAsDefaultPreset")->Execute(); // saved: not modified
  ASSERT_FALSE(gui.IsChangedSincePresetLoaded());
  gui.SwitchToGlobalSkin();
  EXPECT_TRUE(gui.UsesGlobalSkin());
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
}

TEST_F(SkinChoiceTest, APresetSkinOfItsOwnMarksThePresetAndIsOneUndoStep) {
  // The history records the editor's own state, the skin choice included.
  Serialization::CIncrementalHistoryManager history(&gui);
  // The editor lets go of the history before it goes, whatever failed.
  struct SDetach {
    CAudioPluginSkinGUI& gui;
    // Locals are destroyed in reverse order, so this object, declared after the history, detaches
    // the editor first, also when a failing ASSERT returns early.
    ~SDetach() { gui.AttachPlugin(nullptr); }
  } detach{gui};
  record.SetHistory(&history);
  // SetUp attached the record before it had a history; attaching it again lets the editor take the
  // history up.
  gui.AttachPlugin(&record);
  ASSERT_TRUE(gui.LoadSkinWithFallback());
  // Records the starting state, so the skin choice adds exactly one step to the count taken below
  // and Undo has this state to return to.
  history.RecordStep();
  ASSERT_FALSE(gui.IsChangedSincePresetLoaded());
  const int steps = history.GetCount();
  const std::string shown = kSkins + "/default.xml";
  ASSERT_EQ(gui.GetSkinFile(), shown);

  // The file shown, written another way: no choice, nothing changes.
  for (const std::string& same : {shown, kSkins + "/./default.xml", kSkins + "//default.xml"}) {
    SCOPED_TRACE(same);
    gui.SetPresetSkinFile(same);
    EXPECT_TRUE(gui.UsesGlobalSkin());
    EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
    EXPECT_EQ(history.GetCount(), steps);
  }

  // Another file: the preset's own, the preset changed, one step; the
  // caller reloads.
  gui.SetPresetSkinFile(kSkins + "/sub/../other.xml");
  // The path is stored in its normalised form: "sub/.." cancels out and leaves other.xml directly
  // in the skins folder.
  EXPECT_EQ(gui.GetSkinFile(), kSkins + "/other.xml");
  EXPECT_FALSE(gui.UsesGlobalSkin());
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded());
  EXPECT_EQ(history.GetCount(), steps + 1);
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), shown) << "nothing is loaded here";
  // Choosing only notes the file; this call loads it. The shown path has to differ from the
  // default before Undo can be seen to bring that back.
  ASSERT_TRUE(gui.LoadSkinWithFallback());
  ASSERT_EQ(gui.GetSkinWidget().GetLoadedPath(), kSkins + "/other.xml");
  gui.SetPresetSkinFile(kSkins + "/other.xml");
  EXPECT_EQ(history.GetCount(), steps + 1) << "the same choice again is no step";

  // Undo: the global skin again, shown.
  ASSERT_TRUE(gui.GetAction("Undo")->IsEnabled());
  gui.GetAction("Undo")->Execute();
  // The reload after Undo may need several turns of the event loop. The loop ends as soon as the
  // default skin is shown, and after 40 turns at the latest, so a missing reload fails the checks
  // instead of hanging.
  for (int i = 0; i < 40 && gui.GetSkinWidget().GetLoadedPath() != shown; ++i)
    scene.Pump();
  EXPECT_TRUE(gui.UsesGlobalSkin());
  EXPECT_EQ(gui.GetSkinFile(), shown);
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), shown);
}

TEST_F(SkinChoiceTest, CancellingAfterAFailedAttemptReloadsThePreviousSkinAndStillMarksThePreset) {
  // The answers are used up in order: the first dialog gets the broken file, and the one that
  // opens again after the error gets the cancel.
  dialogs.files.AnswerPath(kSkins + "/broken.xml");
  dialogs.files.AnswerCancel();
  gui.ChooseSkinForPreset();
  EXPECT_EQ(dialogs.Texts(),
            (std::vector<std::string>{"Error: Could not load skin. Please choose a valid skin file or cancel."}));
  const auto& asked = dialogs.files.GetRecords();
  // Exactly two dialogs, checked fatally because both records are indexed below.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].title, "Choose skin for current preset");
  // The label has 18 characters and the pattern 5; the three written nulls give 26, and the
  // literal's own terminator makes 27.
  EXPECT_EQ(asked[0].filter, std::string("Skin Files (*.xml)\0*.xml\0\0", 27));
  EXPECT_EQ(asked[0].file, kSkins + "/default.xml") << "the shown skin proposed";
  EXPECT_EQ(asked[1].file, kSkins + "/default.xml") << "the same proposal after the failure";
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kSkins + "/default.xml");
  EXPECT_EQ(gui.GetSkinFile(), kSkins + "/default.xml");
  // The file shown is the same as before, yet it now counts as the preset's own choice, so the
  // global flag is gone and the preset is modified.
  EXPECT_FALSE(gui.UsesGlobalSkin());
  EXPECT_TRUE(gui.IsChangedSincePresetLoaded());
}

// The counterpart of the test above: with no failed attempt before the cancel, neither the global
// flag nor the preset's mark changes.
TEST_F(SkinChoiceTest, CancellingAtOnceChangesNothing) {
  dialogs.files.AnswerCancel();
  gui.ChooseSkinForPreset();
  EXPECT_TRUE(gui.UsesGlobalSkin());
  EXPECT_FALSE(gui.IsChangedSincePresetLoaded());
  EXPECT_TRUE(dialogs.Texts().empty());
}

TEST_F(SkinChoiceTest, AChosenFileLoadsAndTheShownSkinCanBecomeTheGlobalOne) {
  dialogs.files.AnswerPath(kSkins + "/other.xml");
  gui.ChooseSkinForPreset();
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kSkins + "/other.xml");
  EXPECT_FALSE(gui.UsesGlobalSkin());
  // Makes the skin on show the global one: the flag returns and the settings take over its path,
  // while the loaded skin stays.
  gui.SaveAsGlobalSkin();
  EXPECT_TRUE(gui.UsesGlobalSkin());
  EXPECT_EQ(settings.GetGlobalSkinFile(), kSkins + "/other.xml");
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kSkins + "/other.xml") << "nothing reloaded";
  // A second settings object on the same paths sees only what reached the preferences file, so
  // this tells a real save from a change in memory.
  CAudioPluginDefaultSettings reread(&paths);
  reread.Load();
  EXPECT_EQ(reread.GetGlobalSkinFile(), kSkins + "/other.xml") << "saved with the default settings";
}

} // namespace
} // namespace Wicker::Audio::Plugin

namespace Wicker::Audio::Plugin {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer slows the instrumented code considerably, so the limit is doubled for such
// builds.
constexpr auto kLoadBound = std::chrono::milliseconds(2000);
#else
constexpr auto kLoadBound = std::chrono::milliseconds(1000);
#endif

// The initialisers ran inside the build on a context no deadline reached:
// the first row held the editor's thread, and its state lock, for ever.
TEST_F(SkinChoiceTest, ASkinWhoseInitialiserIsStoppedIsRefusedInTimeAndTheDefaultSkinComesBack) {
  // Each script puts its endless work into the initialiser of the global g, so it runs as soon as
  // the skin's script is built. The angle brackets are written as entities because the text goes
  // into an XML attribute. In the memory row one block is 1048576 doubles of 8 bytes, 8 MiB, and
  // every turn keeps another.
  const std::pair<const char*, const char*> cases[] = {
      {"endless", "int f() { int i = 0; while (true) { i++; } return i; } int g = f();"},
      {"recursion", "int down(int n) { return down(n + 1) + 1; } int g = down(0);"},
      {"memory", "int grow() { array&lt;array&lt;double&gt;&gt; kept; array&lt;double&gt; block(1048576); "
                 "while (true) { block[0] = 1; kept.insertLast(block); } return 0; } int g = grow();"},
  };
  for (const auto& [name, script] : cases) {
    SCOPED_TRACE(name);
    const std::string file = folder.file(std::string(name) + ".xml");
    std::ofstream(file) << "<SKIN><MODEL><SCRIPT script=\"" << script
                        << "\"/></MODEL><ROW><svg width=\"50\" height=\"40\"/></ROW></SKIN>";
    // A cancel is queued in case the refused skin leads to a file dialog, so that no dialog is
    // left without an answer.
    dialogs.files.AnswerCancel();
    // The texts pile up over the rows, so a new message is recognised by the count growing past
    // this value.
    const std::size_t messagesBefore = dialogs.Texts().size();
    // A steady clock is not moved by changes of the system time, which could distort the measured
    // span.
    const auto start = std::chrono::steady_clock::now();
    gui.SelectSkinFile(file);
    // The limit covers the whole call, the refusal included: the editor's thread has to be free
    // again by then.
    EXPECT_LE(std::chrono::steady_clock::now() - start, kLoadBound);
    // The message follows on the editor's thread, after the call returned.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The message needs the event loop to turn, so the test pumps it, with short sleeps, until a
    // message arrives or two seconds have passed.
    while (dialogs.Texts().size() == messagesBefore && std::chrono::steady_clock::now() < end) {
      scene.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Fatal, because back() on an empty list would be undefined.
    ASSERT_GT(dialogs.Texts().size(), messagesBefore);
    EXPECT_NE(dialogs.Texts().back().find("Could not load skin"), std::string::npos) << dialogs.Texts().back();
    // A few more turns let work that is still queued behind the message finish before the final
    // state is checked.
    for (int i = 0; i < 10; ++i)
      scene.Pump();
    EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kSkins + "/default.xml");
    EXPECT_TRUE(gui.UsesGlobalSkin());
  }
  // And a skin chosen afterwards loads as in a fresh editor.
  gui.SelectSkinFile(kSkins + "/other.xml");
  // Runs in the same editor after all three refusals, so anything a stopped script left behind
  // would show here.
  EXPECT_EQ(gui.GetSkinWidget().GetLoadedPath(), kSkins + "/other.xml");
}

} // namespace
} // namespace Wicker::Audio::Plugin
