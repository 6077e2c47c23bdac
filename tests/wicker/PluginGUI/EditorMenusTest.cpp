// The editor's main and presets menus through the scripted popup menu (the
// shown items recorded, a path answered): their entries, order, separators,
// numbering, check marks and greyed items for the services connected, and
// what a chosen entry runs.
#include <gtest/gtest.h>

#include "EditorTestServices.h"
#include "TempFolder.h"
#include "WidgetTestScene.h"
#include "Wicker/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Wicker/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Wicker/DataModel/Objects/CProductInfo.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/CWidgetAdapter.h"
#include "Wicker/PluginGUI/CAudioPluginSkinGUI.h"
#include "Wicker/Serialization/CIncrementalHistoryManager.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace Wicker::Audio::Plugin {
namespace {

namespace fs = std::filesystem;
using platform::gui::controls::MenuItem;
using platform::gui::controls::MenuPath;
using Testing::CFakePreset;
using Testing::CFakePresets;
using TLines = std::vector<std::string>;

/// One line per item, two spaces per level: the text, " >" for a submenu,
/// " [x]" checked, " [grey]" greyed; "-" a separator.
void Flatten(const std::vector<MenuItem>& items, int depth, TLines& out) {
  for (const MenuItem& item : items) {
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    if (item.separator) {
      line += "-";
    } else {
      line += item.text;
      if (!item.submenu.empty())
        line += " >";
      if (item.checked)
        line += " [x]";
      if (item.grayed)
        line += " [grey]";
    }
    out.push_back(line);
    // Every item is descended into, as an empty submenu adds no lines. The children land directly
    // after their parent, one level deeper, so the flat list keeps the order of the tree.
    Flatten(item.submenu, depth + 1, out);
  }
}

// Gives only the first level, without check marks or greying, so a comparison made with it says
// nothing about an entry's state: a greyed "Undo" reads the same as an enabled one.
TLines TopLevel(const std::vector<MenuItem>& items) {
  TLines lines;
  for (const MenuItem& item : items)
    lines.push_back(item.separator ? "-" : item.text + (item.submenu.empty() ? "" : " >"));
  return lines;
}

// Points every path the menus need into the test's temporary folder, except the default skin,
// which comes from the source tree's editor skins. Nothing is created here: a test that needs a
// manual, a legal folder or skins writes them itself.
class CPaths : public CAudioPluginFilePathsBase {
public:
  explicit CPaths(const std::string& root) {
    mDataFolder = root + "/data";
    mManual = root + "/data/manual.pdf";
    mLegal = root + "/data/Legal/";
    mFactorySkins = root + "/data/Skins/";
    mUserSkins = root + "/user/Skins/";
    mUserPresets = root + "/user/Presets/";
    mGlobalPreferences = root + "/global.pref";
    mDefaultSkin = std::string(LMX_EDITOR_SKINS) + "/default.xml";
    mPackageId = "com.example.menus";
  }
};

// Connects one fake or real object for each service and replaces the popup tracker. Tests change
// `record` and attach again to vary the services, set `answer` to choose an entry, then look at
// `shown` and `tracks`.
class EditorMenusTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The tracker is shared by all popup menus and this one captures the fixture, so the one it
    // replaces is kept for TearDown to put back before the fixture is destroyed.
    previous = GUI::CPopupMenu::SetTracker(
        [this](platform::gui::UiThread&, std::vector<MenuItem> items, std::int32_t, std::int32_t) {
          shown = std::move(items);
          ++tracks;
          // An empty `answer` stands for a menu closed without a choice. Otherwise it is a path of
          // zero-based positions, one per level, with separators counted.
          return answer;
        });
    record.SetPresetsManager(&presets);
    record.SetDefaultSettings(&settings);
    record.SetHistory(&history);
    record.SetStateObject(&state);
    record.SetDataPaths(&paths);
    record.SetProductInfo(&product);
  }
  void TearDown() override {
    // The windows go first, then the adapters they leave behind are collected, all while the
    // services are still alive, because members are destroyed only after TearDown.
    gui.ReleaseWindows();
    GUI::CWidgetAdapter::CollectGone();
    GUI::CPopupMenu::SetTracker(previous);
  }
  /// Factory: "Factory" holding "Bass" (B1, B2) and F1; user: "Mine" (M1),
  /// an empty "Empty" and U1 outside them.
  void FillPresets() {
    auto& l = presets.lists;
    for (const char* name : {"B1", "B2", "F1"})
      l.factory.push_back(std::make_shared<CFakePreset>(presets, name));
    // A folder is its name, its subfolders and the indices of its own presets in the flat list.
    // Here Bass takes 0 and 1 (B1, B2) and the factory folder itself takes 2 (F1).
    l.factoryFolder = {"Factory", {{"Bass", {}, {0, 1}}}, {2}};
    for (const char* name : {"M1", "U1"})
      l.user.push_back(std::make_shared<CFakePreset>(presets, name));
    // The indices start again at 0 for the user list. The root has no name, so its folders and U1
    // appear at the top level of the menu instead of under a submenu.
    l.userFolder = {"", {{"Mine", {}, {0}}, {"Empty", {}, {}}}, {1}};
  }
  TLines ShowPresets() {
    gui.ShowPresetsMenu();
    TLines lines;
    Flatten(shown, 0, lines);
    return lines;
  }
  TLines ShowMain() {
    gui.ShowMainMenu();
    return TopLevel(shown);
  }

  Testing::CWidgetScene scene;
  lmx::test::TempFolder folder{"editor-menus"};
  // The declaration order matters from here on: `paths` reads `folder`, `settings` keeps to
  // `paths`, `history` takes `target`. `gui` comes after the services and the record, so it is
  // destroyed before them.
  CPaths paths{folder.path()};
  CAudioPluginDefaultSettings settings{&paths};
  Testing::CHistoryTarget state;
  Testing::CHistoryTarget target;
  Serialization::CIncrementalHistoryManager history{&target};
  DataModel::Objects::CProductInfo product{"Fennick Audio", "wrenfold", "1.2", "2026 Fennick Audio", "A filter"};
  CFakePresets presets;
  CGUIConnections record;
  CAudioPluginSkinGUI gui{SSkinFolders{}};
  GUI::CPopupMenu::TTracker previous;
  std::optional<MenuPath> answer;
  std::vector<MenuItem> shown;
  int tracks = 0;
};

// The entries a connected state object adds, as they look with an unmodified preset and nothing
// copied. They close the presets menu, after the program change submenu when there is one.
const TLines kCommands = {"Load...", "Revert [grey]", "Save [grey]", "Save As...",           "-",
                          "Copy",    "Paste [grey]",  "-",           "Save As User Default", "Clear User Default"};

// The submenu has 18 entries, from -1 (disabled) through 0 (all channels) to 16, so a channel
// stands at position channel + 1. Only the entry equal to `checked` gets the mark.
TLines Channels(int checked) {
  TLines lines{"MIDI Program Change >"};
  for (int channel = -1; channel <= 16; ++channel) {
    std::string name = channel == -1  ? "Disabled"
                       : channel == 0 ? "All Channels"
                                      : "Channel " + std::to_string(channel);
    lines.push_back("  " + name + (channel == checked ? " [x]" : ""));
  }
  return lines;
}

TLines Join(std::initializer_list<TLines> parts) {
  TLines all;
  for (const TLines& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(EditorMenusTest, ThePresetsMenuNumbersBanksAndProgramsOnlyWithProgramChangeOn) {
  FillPresets();
  // The current preset is an index over both lists joined, factory first: 3 factory presets put
  // M1, user index 0, at 3.
  presets.current = 3; // M1: after the three factory presets
  struct SCase {
    int channel;
    TLines presetLines;
  };
  // Banks are numbered in menu order: Factory 000, Mine 001, Empty 002, and 003 for the presets
  // outside any user folder. A factory subfolder opens no bank: Bass repeats 000, and the program
  // count runs on through it, so F1 is 000/002. An empty folder still uses up a number. Channels 0
  // and 16 number alike; only -1 drops the numbers.
  const SCase cases[] = {
      {0,
       {"000 - Factory >", "  000 - Bass >", "    000/000 - B1", "    000/001 - B2", "  000/002 - F1", "001 - Mine >",
        "  001/000 - M1 [x]", "002 - Empty >", "  (None) [grey]", "003/000 - U1", "-"}},
      {16,
       {"000 - Factory >", "  000 - Bass >", "    000/000 - B1", "    000/001 - B2", "  000/002 - F1", "001 - Mine >",
        "  001/000 - M1 [x]", "002 - Empty >", "  (None) [grey]", "003/000 - U1", "-"}},
      {-1,
       {"Factory >", "  Bass >", "    B1", "    B2", "  F1", "Mine >", "  M1 [x]", "Empty >", "  (None) [grey]", "U1",
        "-"}},
  };
  gui.AttachPlugin(&record);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.channel);
    settings.SetProgramChangeChannel(c.channel);
    EXPECT_EQ(ShowPresets(), Join({c.presetLines, Channels(c.channel), {"-"}, kCommands}));
  }
  EXPECT_EQ(presets.rescans, 3) << "rescanned for each menu";
}

TEST_F(EditorMenusTest, MissingServicesRemoveTheirEntries) {
  struct SCase {
    const char* name;
    bool settings, state;
    TLines lines;
  };
  // No test here has stored a channel yet, so the submenu shows its default, -1. The program
  // change entries hang on the default settings and the commands on the state object, each
  // independently of the other.
  const SCase cases[] = {
      {"no presets", true, true, Join({{"(None) [grey]", "-"}, Channels(-1), {"-"}, kCommands})},
      {"no default settings", false, true, Join({{"(None) [grey]", "-"}, kCommands})},
      {"no state object", true, false, Join({{"(None) [grey]", "-"}, Channels(-1), {"-"}})},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    record.SetDefaultSettings(c.settings ? &settings : nullptr);
    record.SetStateObject(c.state ? &state : nullptr);
    gui.AttachPlugin(&record);
    EXPECT_EQ(ShowPresets(), c.lines);
  }
  // The last case left the default settings connected and the state object out. Without a presets
  // manager even the program change submenu is gone, which leaves the menu empty.
  record.SetPresetsManager(nullptr);
  gui.AttachPlugin(&record);
  const int before = tracks;
  gui.ShowPresetsMenu();
  EXPECT_EQ(tracks, before) << "an empty menu is not shown";
}

TEST_F(EditorMenusTest, TheEmptinessTestComesBeforeTheRescan) {
  // What the rescan finds is listed after "(None)".
  presets.onRescan = [this] {
    presets.lists.user.push_back(std::make_shared<CFakePreset>(presets, "New"));
    presets.lists.userFolder.items.push_back(0);
  };
  record.SetDefaultSettings(nullptr);
  record.SetStateObject(nullptr);
  gui.AttachPlugin(&record);
  EXPECT_EQ(ShowPresets(), (TLines{"(None) [grey]", "New", "-"}));
}

TEST_F(EditorMenusTest, TheHundredAndTwentyNinthPresetOfABankHasNoNumber) {
  // Program numbers run from 0 to 127, so 130 presets leave two beyond the range. They are still
  // listed, only without a number.
  for (int i = 0; i < 130; ++i) {
    presets.lists.factory.push_back(std::make_shared<CFakePreset>(presets, "P" + std::to_string(i)));
    presets.lists.factoryFolder.items.push_back(i);
  }
  presets.lists.factoryFolder.name = "Factory";
  settings.SetProgramChangeChannel(1);
  gui.AttachPlugin(&record);
  const TLines lines = ShowPresets();
  // The folder line and the 130 presets make 131 lines, so P(i) is at index i + 1. The check also
  // keeps the indexing below within bounds.
  ASSERT_GT(lines.size(), 131u);
  EXPECT_EQ(lines[0], "000 - Factory >");
  EXPECT_EQ(lines[1], "  000/000 - P0");
  EXPECT_EQ(lines[128], "  000/127 - P127");
  EXPECT_EQ(lines[129], "  P128");
  EXPECT_EQ(lines[130], "  P129");
}

TEST_F(EditorMenusTest, AChosenPresetLoadsAndOnlyASuccessfulLoadClearsTheModifiedFlag) {
  FillPresets();
  gui.AttachPlugin(&record);
  struct SCase {
    bool succeed, modifiedAfter;
  };
  // Both passes use the same editor. The first ends with the flag cleared, so the second has to
  // mark the preset again before it can show that a failed load leaves the mark in place.
  for (const SCase c : {SCase{true, false}, SCase{false, true}}) {
    SCOPED_TRACE(c.succeed);
    presets.calls.clear();
    presets.succeed = c.succeed;
    // Modified by an edit gesture.
    Core::ICapture* capture = gui.GetSkinWidget().GetSkinData().GetCapture();
    // The notice counts as the user's edit only because it is raised between BeginCapture and
    // EndCapture.
    capture->BeginCapture();
    dynamic_cast<Core::CEventProvider&>(*gui.GetSkinWidget().GetValueChangedEvent()).Notify();
    capture->EndCapture();
    ASSERT_TRUE(gui.IsChangedSincePresetLoaded());
    // The state the preset applies changes values: no mark of its own.
    presets.onLoad = [this] {
      dynamic_cast<Core::CEventProvider&>(*gui.GetSkinWidget().GetValueChangedEvent()).Notify();
    };
    // Bass, the subfolder, is at position 0 of Factory and F1 follows at 1.
    answer = MenuPath{0, 1}; // Factory > F1
    gui.ShowPresetsMenu();
    EXPECT_EQ(presets.calls, "preset F1 ");
    EXPECT_EQ(gui.IsChangedSincePresetLoaded(), c.modifiedAfter);
  }
}

TEST_F(EditorMenusTest, AProgramChangeChannelChosenIsStoredAndSaved) {
  gui.AttachPlugin(&record);
  answer = MenuPath{2, 5}; // "(None)", "-", "MIDI Program Change" > "Channel 4"
  gui.ShowPresetsMenu();
  EXPECT_EQ(settings.GetProgramChangeChannel(), 4);
  // A second settings object over the same paths knows only what was written to disk, so reading 4
  // back shows the choice was saved and not merely kept in memory.
  CAudioPluginDefaultSettings reread(&paths);
  reread.Load();
  EXPECT_EQ(reread.GetProgramChangeChannel(), 4);
}

// A skin that names no right-click action of its own leaves the editor's
// context menu to the right click: the main menu.
TEST_F(EditorMenusTest, ARightClickInASkinWithoutAnActionOfItsOwnShowsTheMainMenu) {
  gui.AttachPlugin(&record);
  Core::ICommand* rightClick = gui.GetSkinWidget().GetRightClickCommand();
  ASSERT_NE(rightClick, nullptr);
  // The right click holds the very same command object as the "OpenMenu" action, so running it
  // opens the menu through that action.
  EXPECT_EQ(rightClick, dynamic_cast<Core::ICommand*>(gui.GetAction("OpenMenu")));
  rightClick->Execute();
  EXPECT_EQ(tracks, 1);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(TopLevel(shown).front(), "Presets >");
  EXPECT_EQ(TopLevel(shown).back(), "About");
}

TEST_F(EditorMenusTest, TheMainMenuFollowsTheServicesAndTheMaker) {
  // An empty legal folder is enough for the "Legal Information" entry; its contents play no part.
  fs::create_directories(folder.path() + "/data/Legal");
  std::ofstream(folder.path() + "/data/manual.pdf") << "%PDF";
  DataModel::Objects::CProductInfo other{"Other Audio", "wrenfold", "1.2", "2026", ""};
  struct SCase {
    const char* name;
    bool presets, skins, history, manual, legal;
    const DataModel::Objects::IConstProductInfo* product;
    TLines lines;
  };
  // The cases must stay in this order, since a file removed for one is not restored for the next:
  // the manual is gone from the third on, the legal folder in the last. "Check for Updates" and
  // its separator need the product's own maker, "User Manual" the file. With no services at all
  // the leading separator still stays.
  const SCase cases[] = {
      {"everything",
       true,
       true,
       true,
       true,
       true,
       &product,
       {"Presets >", "-", "Preset Skin >", "-", "Undo", "Redo", "-", "Preset Settings...", "Global Settings...", "-",
        "User Manual", "Check for Updates", "-", "Legal Information", "About"}},
      {"another maker",
       true,
       true,
       true,
       true,
       true,
       &other,
       {"Presets >", "-", "Preset Skin >", "-", "Undo", "Redo", "-", "Preset Settings...", "Global Settings...", "-",
        "User Manual", "Legal Information", "About"}},
      {"no product, no manual",
       true,
       false,
       true,
       false,
       true,
       nullptr,
       {"Presets >", "-", "Undo", "Redo", "-", "Preset Settings...", "Global Settings...", "-", "Legal Information",
        "About"}},
      {"nothing",
       false,
       false,
       false,
       false,
       false,
       nullptr,
       {"-", "Preset Settings...", "Global Settings...", "-", "About"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a manual that an earlier case already removed is no error: `fs::remove` just
    // returns false.
    if (!c.manual)
      fs::remove(folder.path() + "/data/manual.pdf");
    if (!c.legal)
      fs::remove_all(folder.path() + "/data/Legal");
    record.SetPresetsManager(c.presets ? &presets : nullptr);
    record.SetHistory(c.history ? &history : nullptr);
    record.SetProductInfo(c.product);
    SPluginGUIOptions options;
    options.skinFeatures = c.skins;
    record.SetOptions(options);
    gui.AttachPlugin(&record);
    EXPECT_EQ(ShowMain(), c.lines);
  }
}

TEST_F(EditorMenusTest, ThePresetSkinMenuListsTheFactoryAndUserSkins) {
  const std::string factory = folder.path() + "/data/Skins/";
  const std::string user = folder.path() + "/user/Skins/";
  // Covers the listing rules. "B.XML" is not listed, as the extension must be lower case. A user
  // folder with one skin becomes a plain entry named after the folder ("One"), one with several
  // becomes a submenu ("Two"), placed ahead of the plain entries. Names are shown without
  // extension, with the first letter in upper case.
  for (const std::string& file : {factory + "a.xml", factory + "B.XML", factory + "my skin.xml", user + "one/x.xml",
                                  user + "two/p.xml", user + "two/q.xml"}) {
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file) << "<SKIN/>";
  }
  // A folder that holds no skin gets no entry, unlike an empty preset folder, which is listed with
  // "(None)".
  fs::create_directories(user + "none");
  gui.AttachPlugin(&record);
  gui.ShowMainMenu();
  ASSERT_GE(shown.size(), 3u);
  TLines lines;
  // Position 2 is "Preset Skin", after "Presets" and a separator.
  Flatten(shown[2].submenu, 0, lines);
  EXPECT_EQ(lines, (TLines{"A", "My skin", "-", "Two >", "  P", "  Q", "One", "-", "Use Global Skin [x] [grey]",
                           "Load...", "-", "Save As Global Skin [grey]"}));
  // A preset skin of its own: "Use Global Skin" offered, nothing listed when
  // the folders hold no skin.
  fs::remove_all(factory);
  fs::remove_all(user);
  // With a preset skin set, "Use Global Skin" loses its check mark and can be chosen, and "Save As
  // Global Skin" is no longer greyed.
  gui.SetPresetSkinFile(std::string(LMX_EDITOR_SKINS) + "/other.xml");
  gui.ShowMainMenu();
  lines.clear();
  Flatten(shown[2].submenu, 0, lines);
  EXPECT_EQ(lines, (TLines{"Use Global Skin", "Load...", "-", "Save As Global Skin"}));
}

} // namespace
} // namespace Wicker::Audio::Plugin
