// Menus a skin shows on request: the "<id>.Popup" action of POPUP_MENU and
// FILE_SELECT_MENU over the owner window, and the file menu's folders,
// file types, roots and selection, on the memory back end with a scripted
// menu tracker.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../GUI/WidgetTestScene.h"
#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CDirectoryMenuBuilder.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/DataModel/Objects/CCaptureParam.h"
#include "Wicker/DataModel/Objects/CCaptureString.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/CWindow.h"

namespace Wicker::AppEngine::Testing {
namespace {

namespace fs = std::filesystem;
using platform::gui::controls::MenuItem;
using platform::gui::controls::MenuPath;

/// The texts of a menu, sub-menus as "name[...]", one level after another.
std::string Texts(const std::vector<MenuItem>& items) {
  std::string all;
  for (const MenuItem& item : items) {
    // The comma depends on the text gathered so far, so a nameless entry such as a separator shows
    // as nothing between two commas: Copy, separator, Paste gives "Copy,,Paste".
    if (!all.empty())
      all += ",";
    // The check mark stands directly after the text and before any bracket, so a checked file
    // inside a folder reads "sub[x*]".
    all += item.text + (item.checked ? "*" : "");
    // A folder without listed entries has an empty sub-menu and prints as its bare name, which is
    // why "dot.d" has no brackets when just *.preset files are listed.
    if (!item.submenu.empty())
      all += "[" + Texts(item.submenu) + "]";
  }
  return all;
}

/// A folder of presets: two sub-folders (one with a dot in its name), files
/// of several types, a file with no name before its extension.
fs::path MakePresets(const fs::path& root) {
  const fs::path presets = root / "presets";
  // The empty name stands for the presets folder itself. All folders must exist before the files
  // are written, because an ofstream does not create them and would fail without a word.
  for (const char* folder : {"", "sub", "dot.d"})
    fs::create_directories(presets / folder);
  // The mix serves the filter tests: "c.PRESET" differs from the type in case alone, "noext" and
  // "dot.d/plain" have no extension, and ".preset" must not turn up in any menu.
  for (const char* file : {"b.preset", "a.preset", "c.PRESET", "noext", ".preset", "sub/x.preset", "dot.d/plain"})
    std::ofstream(presets / file) << "x";
  return presets;
}

/// Replaces the menu tracker for one test: records what each showing saw
/// and answers the next scripted choice.
struct STracker {
  // One text per showing, in order. Its size tells how often a menu was really shown.
  std::vector<std::string> shown;
  // Answers still to be given, taken from the front. An empty optional stands for a menu closed
  // without a choice, and so does an exhausted list.
  std::vector<std::optional<MenuPath>> choices;
  GUI::CPopupMenu::TTracker previous;
  STracker() {
    // The callback keeps a pointer to this object, so the object has to stay where it is while
    // installed. The tracker it replaces is kept so that the destructor can put it back.
    previous = GUI::CPopupMenu::SetTracker(
        [this](platform::gui::UiThread&, std::vector<MenuItem> items, std::int32_t, std::int32_t) {
          // The menu is recorded before the answer is given, so a showing carries the check marks
          // of earlier choices; the effect of its own choice is seen in the next one.
          shown.push_back(Texts(items));
          if (choices.empty())
            return std::optional<MenuPath>();
          // Copied out first, because erasing the front element ends the life of what front()
          // refers to.
          std::optional<MenuPath> choice = choices.front();
          choices.erase(choices.begin());
          return choice;
        });
  }
  ~STracker() { GUI::CPopupMenu::SetTracker(previous); }
};

// A skin fixture whose root context has a real host window as parent, plus the scripted tracker.
// Members are destroyed in reverse order, so the previous tracker is back before the fixture goes,
// and the scene outlives the window.
struct SMenuScene {
  Wicker::Testing::CWidgetScene scene;
  GUI::CGenericWindow host;
  SSkinFixture f;
  STracker tracker;
  SMenuScene() {
    EXPECT_TRUE(host.Create(GUI::kNoWindow));
    CSkinUIElementsHandler::CHandlerState state;
    state.parent.window = static_cast<GUI::IWindow*>(&host);
    f.Handler().SetRootContext(state);
  }
  ~SMenuScene() {
    // The model is emptied while the host window still exists, since the skin's objects were built
    // with that window as their parent.
    f.ui.model.Clear();
    host.DestroyWindow();
  }
  // Gives null when the model has no such object; the tests about actions that must not be made
  // rely on this.
  DataModel::Objects::IConstAction* Action(const char* id) {
    return Runtime::GetInterface<DataModel::Objects::IConstAction>(f.ui.model.GetObjects().FindObject(id));
  }
  // The same lookup for any other interface, such as ICaptureParam for "f.selected_file_index" or
  // IEventProvider for "f.item_selected".
  template <class T> T* Find(const char* id) {
    return Runtime::GetInterface<T>(f.ui.model.GetObjects().FindObject(id));
  }
};

/// Records, in order, which connected object was written and with what.
struct SWrites {
  struct SListener : Core::ICommand {
    SListener(SWrites* owner, std::string name, std::function<std::string()> read)
        : owner(owner), name(std::move(name)), read(std::move(read)) {}
    // The value is read when the event arrives, so the log holds what a listener would find at
    // that very moment, not the final state.
    void Execute() override { owner->log.push_back(name + "=" + read()); }
    SWrites* owner;
    std::string name;
    std::function<std::string()> read;
  };
  std::vector<std::string> log;
  // Held by pointer so that a listener's address, which the event keeps, stays the same when the
  // vector grows.
  std::vector<std::unique_ptr<SListener>> listeners;
  void Watch(Core::IEventProvider* event, const char* name, std::function<std::string()> read) {
    listeners.push_back(std::make_unique<SListener>(this, name, std::move(read)));
    event->AddListener(listeners.back().get());
  }
};

/// Counts the notifications of one event.
struct SCount : Core::ICommand {
  explicit SCount(int* n) : n(n) {}
  void Execute() override { ++*n; }
  int* n;
};

// Drops the fraction so that a log line reads "index=2" and not "index=2.000000".
std::string Number(double value) {
  return std::to_string(static_cast<int>(value));
}

/// A builder over two roots, each holding "a.preset" (and the first also
/// "b.preset"), with every connection a plain model object.
struct SConnectedBuilder {
  GUI::CPopupMenu menu;
  // The builder takes the menu's address here, so the menu has to be declared before it; it is
  // then also destroyed after it.
  CDirectoryMenuBuilder builder{&menu};
  DataModel::Objects::CCaptureString path;
  DataModel::Objects::CCaptureString name;
  DataModel::Objects::CCaptureParam root;
  DataModel::Objects::CCaptureParam index;
  explicit SConnectedBuilder(const fs::path& folder) {
    for (const char* sub : {"one", "two"})
      fs::create_directories(folder / sub);
    for (const char* file : {"one/a.preset", "one/b.preset", "two/a.preset"})
      std::ofstream(folder / file) << "x";
    Containers::CNamedAttributes attributes;
    const std::string one = (folder / "one").string(), two = (folder / "two").string();
    // Both folders are listed as directories and as roots, so every path is relative to its own
    // root. Entry 0 is "a.preset" of root 0, entry 1 "b.preset" of root 0 and entry 2 "a.preset"
    // of root 1: the same path and name occur twice, and the root index tells them apart.
    attributes.SetAttribute("directories", (one + ";" + two).c_str());
    attributes.SetAttribute("root_path", (one + ";" + two).c_str());
    builder.Configure(attributes);
    // The range is opened before the value is set, so that -1, for no selection, lies inside it.
    // The first Rebuild cuts the maximum of the index to the last entry, while the root parameter
    // keeps its 100, which lets a test set a root that does not exist.
    for (DataModel::Objects::CCaptureParam* p : {&root, &index}) {
      p->GetEditableInfo().SetMin(-1);
      p->GetEditableInfo().SetMax(100);
      p->SetValue(-1);
    }
    builder.SetNameString(&name);
    builder.SetRootIndexParam(&root);
    // The parameter's editable info goes along because the builder moves the maximum whenever the
    // list changes.
    builder.SetIndexParam(&index, &index.GetEditableInfo());
    builder.SetPathString(&path);
    // Comes after the connections, so that the first scan already sets the range of the index
    // parameter.
    builder.Rebuild();
  }
  ~SConnectedBuilder() {
    // The connected objects are declared after the builder and therefore destroyed before it, so
    // the links have to be cut here, while both sides are alive.
    builder.Disconnect();
    menu.Clear(true);
  }
};

// Fixes the order of the writes made by one choice. The index and the menu's own event come last,
// so whoever listens to them finds root, path and name of the new entry already in place.
TEST(SkinUIFileMenuBuilder, ChoosingAnEntryWritesRootPathNameThenIndex) {
  SSkinFixture fixture;
  SConnectedBuilder b(fixture.folder);
  ASSERT_EQ(b.builder.GetItems().size(), 3u);
  // Three entries are numbered 0 to 2, so the maximum is the count less one.
  EXPECT_EQ(b.index.GetInfo()->GetMax(), 2.0);
  SWrites writes;
  writes.Watch(b.root.GetValueChangedEvent(), "root", [&] { return Number(b.root.GetValue()); });
  writes.Watch(b.path.GetValueChangedEvent(), "path", [&] { return std::string(b.path.GetValue()); });
  writes.Watch(b.name.GetValueChangedEvent(), "name", [&] { return std::string(b.name.GetValue()); });
  writes.Watch(b.index.GetValueChangedEvent(), "index", [&] { return Number(b.index.GetValue()); });
  int chosen = 0;
  // This listener is not made by Watch because it has no value to read: it counts its calls, so
  // "menu=1" as the last log line shows a single signal.
  SWrites::SListener menuChosen(&writes, "menu", [&] { return std::to_string(++chosen); });
  b.menu.GetItemChosenEvent()->AddListener(&menuChosen);
  // Chosen in the menu: the entry of the second root.
  EXPECT_EQ(b.menu.HandleChoice({2}), 2);
  // Entry 2 is the "a.preset" of the second folder: root index 1, a path relative to that root,
  // and a name without its extension.
  EXPECT_EQ(writes.log, (std::vector<std::string>{"root=1", "path=a.preset", "name=a", "index=2", "menu=1"}));
  EXPECT_EQ(Texts(b.menu.BuildModel()), "a,b,a*");
  EXPECT_EQ(b.builder.GetSelection(), 2);
  // The listener was declared after b and dies before it, so it is taken off the menu's event
  // first.
  b.menu.GetItemChosenEvent()->RemoveListener(&menuChosen);
}

TEST(SkinUIFileMenuBuilder, TheIndexParameterSelectsAndSignalsTheMenu) {
  // The parameter holds a double and the fraction is dropped, not rounded: 1.9 selects entry 1.
  // Setting -1 leaves nothing selected, checked or signalled.
  const struct {
    double value;
    int selection;
    const char* menu;
    int signals;
  } cases[] = {{1, 1, "a,b*,a", 1},
               {1.9, 1, "a,b*,a", 1},
               {-1, -1, "a,b,a", 0},
               // The range follows the entries: beyond it the last one.
               {7, 2, "a,b,a*", 1}};
  for (const auto& c : cases) {
    SSkinFixture fixture;
    SConnectedBuilder b(fixture.folder);
    int signals = 0;
    SCount count(&signals);
    b.menu.GetItemChosenEvent()->AddListener(&count);
    b.index.SetValue(c.value);
    EXPECT_EQ(b.builder.GetSelection(), c.selection) << c.value;
    EXPECT_EQ(Texts(b.menu.BuildModel()), c.menu) << c.value;
    EXPECT_EQ(signals, c.signals) << c.value;
    // With nothing selected the number is -1, which must not be used as an index into the entries.
    if (c.selection >= 0) {
      EXPECT_STREQ(b.path.GetValue(), b.builder.GetItems()[c.selection].path.CStr());
      // Entries 0 and 2 are both named "a", so entry 1 is the one case with "b".
      EXPECT_STREQ(b.name.GetValue(), c.selection == 1 ? "b" : "a");
    }
    b.menu.GetItemChosenEvent()->RemoveListener(&count);
  }
}

TEST(SkinUIFileMenuBuilder, ThePathStringSelectsByPathAndRoot) {
  const struct {
    const char* path;
    double root;
    int selection;
    const char* menu;
  } cases[] = {
      {"a.preset", 1, 2, "a,b,a*"},       {"a.preset", 0, 0, "a*,b,a"},
      {"a.preset", 5, 0, "a*,b,a"}, // no such root: the first with the path
      {"a.preset", -1, 0, "a*,b,a"},      {"b.preset", 1, 1, "a,b*,a"},
      {"missing.preset", 0, -1, "a,b,a"},
  };
  for (const auto& c : cases) {
    SSkinFixture fixture;
    SConnectedBuilder b(fixture.folder);
    b.index.SetValue(1); // something current first: a miss takes its check mark away
    // The root is set before the path so that it is in place when the path is looked up. It
    // decides between the two entries with the path "a.preset": root 0 gives entry 0, root 1 gives
    // entry 2.
    b.root.SetValue(c.root);
    b.path.SetValue(c.path);
    EXPECT_EQ(b.builder.GetSelection(), c.selection) << c.path << " " << c.root;
    EXPECT_EQ(Texts(b.menu.BuildModel()), c.menu) << c.path << " " << c.root;
    if (c.selection >= 0) {
      EXPECT_EQ(b.index.GetValue(), double(c.selection)) << c.path;
    }
  }
}

TEST(SkinUIFileMenuBuilder, ARebuildKeepsTheConnectedPathAndWidensTheIndexRange) {
  SSkinFixture fixture;
  SConnectedBuilder b(fixture.folder);
  b.root.SetValue(1);
  b.path.SetValue("a.preset");
  ASSERT_EQ(b.builder.GetSelection(), 2);
  // Both names sort before "a", so the chosen entry moves: "0", "1", "a" and "b" of the first root
  // now stand ahead of it, and its number goes from 2 to 4.
  for (const char* file : {"one/0.preset", "one/1.preset"})
    std::ofstream(fixture.folder / file) << "x";
  SWrites writes;
  writes.Watch(b.index.GetValueChangedEvent(), "index", [&] { return Number(b.index.GetValue()); });
  b.builder.Rebuild();
  EXPECT_EQ(b.index.GetInfo()->GetMax(), 4.0);
  EXPECT_EQ(b.builder.GetSelection(), 4);
  EXPECT_EQ(Texts(b.menu.BuildModel()), "0,1,a,b,a*");
  // The path and root still name the same file, but its number has changed, so the index parameter
  // has to be written, and just once.
  EXPECT_EQ(writes.log, std::vector<std::string>{"index=4"});
  // Found at the same place again: marked, nothing written.
  writes.log.clear();
  b.builder.Rebuild();
  EXPECT_EQ(b.builder.GetSelection(), 4);
  EXPECT_EQ(Texts(b.menu.BuildModel()), "0,1,a,b,a*");
  EXPECT_TRUE(writes.log.empty());
}

TEST(SkinUIFileMenuBuilder, ADisconnectedBuilderNoLongerFollowsItsObjects) {
  SSkinFixture fixture;
  SConnectedBuilder b(fixture.folder);
  // The destructor of SConnectedBuilder disconnects again at the end, so a second call has to be
  // harmless.
  b.builder.Disconnect();
  EXPECT_EQ(b.builder.GetPathString(), nullptr);
  EXPECT_EQ(b.builder.GetIndexParam(), nullptr);
  EXPECT_EQ(b.builder.GetRootIndexParam(), nullptr);
  b.index.SetValue(1);
  b.path.SetValue("b.preset");
  EXPECT_EQ(b.builder.GetSelection(), -1);
  // The link is cut in the other direction too: a choice in the menu leaves the name string as
  // empty as it began.
  b.menu.HandleChoice({0});
  EXPECT_STREQ(b.name.GetValue(), "");
}

TEST(SkinUIFileMenuBuilder, FoldersFirstThenFilesOfTheListedTypes) {
  // The type "*.*" lifts the filter wherever it stands in the list, as does a missing attribute.
  // The entry count covers files and not folders: "*.preset" lists x, a and b, which makes 3,
  // although the menu also shows "dot.d" and "sub".
  const struct {
    const char* fileTypes; // null: absent
    const char* menu;
    int entries;
  } cases[] = {
      {"*.preset", "dot.d,sub[x],a,b", 3},
      {"*.preset;*.*", "dot.d[plain],sub[x],a,b,c,noext", 6},
      {"*.*;*.preset", "dot.d[plain],sub[x],a,b,c,noext", 6},
      {nullptr, "dot.d[plain],sub[x],a,b,c,noext", 6},
      // Extensions compare byte for byte.
      {"*.PRESET", "dot.d,sub,c", 1},
      {"*.txt", "dot.d,sub", 0},
  };
  SSkinFixture fixture;
  const fs::path presets = MakePresets(fixture.folder);
  for (const auto& c : cases) {
    // A new menu and builder for each case, so no entries are carried over; the folder is shared
    // because no case writes to it.
    GUI::CPopupMenu menu;
    CDirectoryMenuBuilder builder(&menu);
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("directories", presets.c_str());
    if (c.fileTypes != nullptr)
      attributes.SetAttribute("file_types", c.fileTypes);
    builder.Configure(attributes);
    builder.Rebuild();
    EXPECT_EQ(Texts(menu.BuildModel()), c.menu) << (c.fileTypes ? c.fileTypes : "(absent)");
    EXPECT_EQ(static_cast<int>(builder.GetItems().size()), c.entries);
  }
}

TEST(SkinUIFileMenuBuilder, PathsUnderARootAreRelativeAndTheSelectionSurvivesARebuild) {
  SSkinFixture fixture;
  const fs::path presets = MakePresets(fixture.folder);
  GUI::CPopupMenu menu;
  CDirectoryMenuBuilder builder(&menu);
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("directories", presets.c_str());
  attributes.SetAttribute("file_types", "*.preset");
  // The first root does not contain the files, so the entries must carry the index of the second,
  // 1, and paths relative to that one.
  attributes.SetAttribute("root_path", (fixture.folder.string() + "/elsewhere;" + presets.string()).c_str());
  builder.Configure(attributes);
  builder.Rebuild();
  ASSERT_EQ(builder.GetItems().size(), 3u);
  // Entries are numbered in menu order, with the files of a sub-folder before those beside it. The
  // empty "dot.d" takes no number.
  const char* const paths[] = {"sub/x.preset", "a.preset", "b.preset"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(builder.GetItems()[i].path.CStr(), paths[i]);
    EXPECT_EQ(builder.GetItems()[i].rootIndex, 1);
  }
  builder.SelectItem(2);
  EXPECT_EQ(Texts(menu.BuildModel()), "dot.d,sub[x],a,b*");
  // "a0" sorts between "a" and "b" and pushes "b" from 2 to 3. No path string is connected here,
  // so the builder itself has to find the selected file again instead of keeping its number.
  std::ofstream(presets / "a0.preset") << "x";
  builder.Rebuild();
  EXPECT_EQ(builder.GetSelection(), 3);
  EXPECT_EQ(Texts(menu.BuildModel()), "dot.d,sub[x],a,a0,b*");
  fs::remove(presets / "b.preset");
  builder.Rebuild();
  // The selected file is gone, so the selection is dropped; it does not pass to whichever entry
  // now has that number or the one before it.
  EXPECT_EQ(builder.GetSelection(), -1);
  EXPECT_EQ(Texts(menu.BuildModel()), "dot.d,sub[x],a,a0");
}

TEST(SkinUIFileMenuBuilder, TheCacheKeyNamesWhatTheAttributesList) {
  // Folders are normalised, lose a trailing slash and are written with backslashes: "/b/" gives
  // "\b" and "./p/../q" gives "q". Empty parts are skipped but duplicates stay, so "/a;;/a" gives
  // "\a\a". Types lose their star, a type without one is kept as it is, and "*.*" anywhere empties
  // the whole list.
  const struct {
    const char* directories;
    const char* fileTypes;
    const char* roots;
    const char* key;
  } cases[] = {
      {"/a;/b/", "*.x;*.y", "/a", "directories=[\\a\\b]-filetypes=[.x.y]-root_path=[\\a]"},
      {nullptr, nullptr, nullptr, "directories=[]-filetypes=[]-root_path=[]"},
      {"./p/../q", "*.x;*.*;*.y", "", "directories=[q]-filetypes=[]-root_path=[]"},
      {"/a;;/a", "x;*.preset", "/r/;/s", "directories=[\\a\\a]-filetypes=[x.preset]-root_path=[\\r\\s]"},
  };
  for (const auto& c : cases) {
    Containers::CNamedAttributes attributes;
    // A null leaves the attribute unset, which is a different input from an empty string; the key
    // shows empty brackets for both.
    if (c.directories != nullptr)
      attributes.SetAttribute("directories", c.directories);
    if (c.fileTypes != nullptr)
      attributes.SetAttribute("file_types", c.fileTypes);
    if (c.roots != nullptr)
      attributes.SetAttribute("root_path", c.roots);
    EXPECT_EQ(CDirectoryMenuBuilder::BuildCacheKey(attributes), c.key);
  }
}

TEST(SkinUIFileMenuBuilder, EntriesAreFoundByTheirPathByteForByte) {
  SSkinFixture fixture;
  const fs::path presets = MakePresets(fixture.folder);
  GUI::CPopupMenu menu;
  CDirectoryMenuBuilder builder(&menu);
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("directories", presets.c_str());
  attributes.SetAttribute("file_types", "*.preset");
  attributes.SetAttribute("root_path", presets.c_str());
  builder.Configure(attributes);
  builder.Rebuild();
  ASSERT_EQ(builder.GetItems().size(), 3u);
  // The entries are 0 "sub/x.preset", 1 "a.preset" and 2 "b.preset". A root of -1, or one that
  // does not exist such as 3, falls back to the path alone. The path itself is not adjusted:
  // another case, a leading "./" or a backslash finds nothing.
  const struct {
    const char* path;
    int root;
    int found;
  } cases[] = {
      {"sub/x.preset", 0, 0}, {"a.preset", -1, 1},      {"a.preset", 3, 1}, {"./a.preset", -1, -1},
      {"A.preset", -1, -1},   {"sub\\x.preset", 0, -1}, {"", -1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(builder.FindEntry(c.path, c.root), c.found) << c.path;
  // The path string is normalised before the lookup.
  DataModel::Objects::CCaptureString path;
  builder.SetPathString(&path);
  // Reduces to "a.preset", entry 1, whereas FindEntry would miss the same text as it stands.
  path.SetValue("./sub/../a.preset");
  EXPECT_EQ(builder.GetSelection(), 1);
  // The path string is destroyed before the builder, so the builder must let go of it here.
  builder.Disconnect();
}

TEST(SkinUIFileMenuBuilder, DeepAndWideFolderTreesStopAtTheirBounds) {
  const struct {
    int depth, width;
    std::size_t entries;
  } cases[] = {
      {20, 1, CDirectoryMenuBuilder::kMaxDepth}, // one file per level read
      {3, 1, 3},
      {1, 300, CDirectoryMenuBuilder::kMaxFolders - 1}, // the root is one folder read
  };
  for (const auto& c : cases) {
    SSkinFixture fixture;
    const fs::path root = fixture.folder / "tree";
    fs::path level = root;
    // Builds the chain root, root/d, root/d/d and so on, one folder per round. With a width of 1
    // each level gets one file, so the entries found equal the levels read.
    for (int d = 0; d < c.depth; ++d) {
      fs::create_directories(level);
      if (c.width == 1)
        std::ofstream(level / "f.preset") << "x";
      // With a width above 1 the files go into numbered sub-folders instead, one in each, so the
      // entries equal the sub-folders read. The root uses up one of the folders allowed, hence
      // kMaxFolders - 1.
      for (int w = 0; c.width > 1 && w < c.width; ++w) {
        fs::create_directories(level / std::to_string(w));
        std::ofstream(level / std::to_string(w) / "f.preset") << "x";
      }
      level /= "d";
    }
    GUI::CPopupMenu menu;
    CDirectoryMenuBuilder builder(&menu);
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("directories", root.c_str());
    builder.Configure(attributes);
    builder.Rebuild();
    EXPECT_EQ(builder.GetItems().size(), c.entries) << c.depth << "x" << c.width;
  }
}

TEST(SkinUIPopupMenus, PopupActionsShowTheirMenus) {
  // An empty text in the second column means that no showing is expected, as for the menu that was
  // not scanned on load.
  const struct {
    const char* element;
    const char* shown;
  } cases[] = {
      {"<POPUP_MENU id='m' name='Edit'><MENU_ITEM name='Copy'/><MENU_SEPARATOR/><MENU_ITEM name='Paste'/>"
       "</POPUP_MENU>",
       "Copy,,Paste"},
      {"<FILE_SELECT_MENU id='m' name='Presets' directories='presets' file_types='*.preset'/>", "dot.d,sub[x],a,b"},
      {"<FILE_SELECT_MENU id='m' directories='presets' file_types='*.preset' scan_on_load='false'/>", ""},
      {"<POPUP_MENU id='m'><MENU_ITEM name='Top'/><FILE_SELECT_MENU name='Load' directories='presets' "
       "file_types='*.preset'/></POPUP_MENU>",
       "Top,Load[dot.d,sub[x],a,b]"},
  };
  for (const auto& c : cases) {
    SMenuScene s;
    // The files must be there before the skin is parsed, because a file menu scans its folders
    // during the load unless scan_on_load is false.
    MakePresets(s.f.folder);
    // From a file: its folders are relative to the file's folder.
    const std::string path = s.f.Write("skin.xml", std::string("<SKIN>") + c.element +
                                                       "<INVISIBLE_ACTION_BUTTON action_id='m.Popup'/></SKIN>");
    ASSERT_TRUE(s.f.factory->ParseSkinFile(path.c_str(), nullptr)) << c.element << s.f.log.Lines(0);
    // The action exists because the button in the skin refers to it; the id of the menu alone does
    // not create it.
    DataModel::Objects::IConstAction* popup = s.Action("m.Popup");
    ASSERT_NE(popup, nullptr) << c.element;
    popup->Execute();
    // An empty menu is not shown at all.
    EXPECT_EQ(s.tracker.shown.size(), *c.shown != 0 ? 1u : 0u) << c.element;
    if (*c.shown != 0 && !s.tracker.shown.empty()) {
      EXPECT_EQ(s.tracker.shown[0], c.shown) << c.element;
    }
  }
}

TEST(SkinUIPopupMenus, AChosenFileIsCheckedAndRefreshListsNewFiles) {
  SMenuScene s;
  const fs::path presets = MakePresets(s.f.folder);
  ASSERT_TRUE(s.f.factory->ParseSkinString(
      ("<SKIN><FILE_SELECT_MENU id='f' directories='" + presets.string() +
       "' file_types='*.preset'/>"
       "<INVISIBLE_ACTION_BUTTON action_id='f.Popup'/><INVISIBLE_ACTION_BUTTON action_id='f.Refresh'/></SKIN>")
          .c_str(),
      nullptr));
  // The choice counts positions in the menu, folders included: dot.d is 0, sub 1, a 2 and b 3. The
  // two later showings are closed without a choice, so the mark on "b" has to come from the first.
  s.tracker.choices = {MenuPath{3}, std::nullopt, std::nullopt};
  s.Action("f.Popup")->Execute();
  s.Action("f.Popup")->Execute();
  std::ofstream(presets / "z.preset") << "x";
  s.Action("f.Refresh")->Execute();
  s.Action("f.Popup")->Execute();
  ASSERT_EQ(s.tracker.shown.size(), 3u);
  EXPECT_EQ(s.tracker.shown[0], "dot.d,sub[x],a,b");
  EXPECT_EQ(s.tracker.shown[1], "dot.d,sub[x],a,b*");
  // The refresh lists the new file and keeps the mark on "b".
  EXPECT_EQ(s.tracker.shown[2], "dot.d,sub[x],a,b*,z");
}

/// A skin with a file menu of "presets" connected to model objects.
std::string FileMenuSkin(const fs::path& presets, const std::string& extra) {
  // The root parameter starts at -1 so that a written 0 can be told from its default. The extra
  // text lands inside the FILE_SELECT_MENU tag, so it must be attributes with a leading space. The
  // canvas is there for its requires list: the selection index and the chosen event are published
  // because something refers to them.
  return "<SKIN><MODEL><STRING id='path'/><STRING id='name'/><PARAM id='root' min='-1' max='9' default='-1'/>"
         "</MODEL><FILE_SELECT_MENU id='f' directories='" +
         presets.string() + "' root_path='" + presets.string() +
         "' file_types='*.preset' file_path_string_id='path' file_name_string_id='name' "
         "root_path_index_param_id='root'" +
         extra +
         "/><INVISIBLE_ACTION_BUTTON action_id='f.Popup'/>"
         "<CANVAS requires='f.selected_file_index;f.item_selected' render_script='int a = 0;'/></SKIN>";
}

TEST(SkinUIPopupMenus, AFileMenuWritesItsConnectedObjectsAndPublishesItsSelection) {
  SMenuScene s;
  const fs::path presets = MakePresets(s.f.folder);
  ASSERT_TRUE(s.f.factory->ParseSkinString(FileMenuSkin(presets, "").c_str(), nullptr)) << s.f.log.Lines(0);
  auto* index = s.Find<DataModel::ICaptureParam>("f.selected_file_index");
  auto* chosen = s.Find<Core::IEventProvider>("f.item_selected");
  ASSERT_TRUE(index != nullptr && chosen != nullptr);
  EXPECT_STREQ(index->GetInfo()->GetName(), "Selection");
  EXPECT_EQ(index->GetInfo()->GetType(), 1);
  EXPECT_EQ(index->GetInfo()->GetDefault(), -1.0);
  EXPECT_EQ(index->GetInfo()->GetMin(), -1.0);
  // Scanned during the build: sub/x, a and b.
  EXPECT_EQ(index->GetInfo()->GetMax(), 2.0);
  EXPECT_EQ(index->GetValue(), -1.0);
  int signals = 0;
  SCount count(&signals);
  chosen->AddListener(&count);
  s.tracker.choices = {MenuPath{2}}; // "sub" is at 1, "a" at 2
  s.Action("f.Popup")->Execute();
  EXPECT_STREQ(s.Find<DataModel::ICaptureString>("path")->GetValue(), "a.preset");
  EXPECT_STREQ(s.Find<DataModel::ICaptureString>("name")->GetValue(), "a");
  EXPECT_EQ(s.Find<DataModel::ICaptureParam>("root")->GetValue(), 0.0);
  // Position 2 in the menu is file number 1: "sub/x.preset" is 0 and "a.preset" is 1, while the
  // folders have no number.
  EXPECT_EQ(index->GetValue(), 1.0);
  EXPECT_EQ(signals, 1);
  // The skin moves the choice through the path string.
  s.Find<DataModel::ICaptureString>("path")->SetValue("sub/x.preset");
  // Writing the path string moves the index as well, so the link works in both directions, and the
  // next showing has its mark inside "sub".
  EXPECT_EQ(index->GetValue(), 0.0);
  s.Action("f.Popup")->Execute();
  ASSERT_EQ(s.tracker.shown.size(), 2u);
  EXPECT_EQ(s.tracker.shown[1], "dot.d,sub[x*],a,b");
  chosen->RemoveListener(&count);
}

TEST(SkinUIPopupMenus, AFileMenuWithoutAScanHasAnEmptyIndexRangeUntilRefreshed) {
  SMenuScene s;
  const fs::path presets = MakePresets(s.f.folder);
  ASSERT_TRUE(s.f.factory->ParseSkinString(FileMenuSkin(presets, " scan_on_load='false'").c_str(), nullptr));
  auto* index = s.Find<DataModel::ICaptureParam>("f.selected_file_index");
  ASSERT_NE(index, nullptr);
  // Without entries the maximum equals the minimum of -1, so the 1 set next is pulled back to -1
  // and nothing can be selected.
  EXPECT_EQ(index->GetInfo()->GetMax(), -1.0);
  index->SetValue(1);
  EXPECT_EQ(index->GetValue(), -1.0);
}

TEST(SkinUIPopupMenus, AFileMenuConnectionToAMissingObjectFailsTheLink) {
  const char* const attributes[] = {"file_path_string_id='nope'", "file_name_string_id='nope'",
                                    "root_path_index_param_id='nope'"};
  for (const char* attribute : attributes) {
    SMenuScene s;
    const fs::path presets = MakePresets(s.f.folder);
    const std::string skin = "<SKIN><FILE_SELECT_MENU id='f' directories='" + presets.string() + "' " + attribute +
                             "/><INVISIBLE_ACTION_BUTTON action_id='f.Popup'/></SKIN>";
    s.f.factory->ParseSkinString(skin.c_str(), nullptr);
    // The outcome is read from the level-0 messages, which have to contain the id that was not
    // found.
    EXPECT_NE(s.f.log.Lines(0).find("nope"), std::string::npos) << attribute << s.f.log.Lines(0);
    // The menu still works.
    s.Action("f.Popup")->Execute();
    EXPECT_EQ(s.tracker.shown.size(), 1u) << attribute;
  }
}

TEST(SkinUIPopupMenus, APopupMenuPublishesItsItemChosenEventWhenReferred) {
  // A reference to "m.other" creates no event, and the skin still has to load.
  const struct {
    const char* referred;
    bool published;
  } cases[] = {{"m.item_selected", true}, {"m.other", false}};
  for (const auto& c : cases) {
    SMenuScene s;
    const std::string skin =
        std::string("<SKIN><POPUP_MENU id='m'><MENU_ITEM name='A'/></POPUP_MENU>"
                    "<INVISIBLE_ACTION_BUTTON action_id='m.Popup'/><CANVAS render_script='int a = 0;' requires='") +
        c.referred + "'/></SKIN>";
    ASSERT_TRUE(s.f.factory->ParseSkinString(skin.c_str(), nullptr)) << s.f.log.Lines(0);
    auto* chosen = s.Find<Core::IEventProvider>("m.item_selected");
    EXPECT_EQ(chosen != nullptr, c.published) << c.referred;
    if (chosen == nullptr)
      continue;
    int signals = 0;
    SCount count(&signals);
    chosen->AddListener(&count);
    s.tracker.choices = {MenuPath{0}};
    s.Action("m.Popup")->Execute();
    EXPECT_EQ(signals, 1);
    chosen->RemoveListener(&count);
  }
}

TEST(SkinUIPopupMenus, WithoutAReferenceOrAnIdNoActionIsMade) {
  // The first and third skins have an id but nothing that refers to the action. The second has the
  // reference but no id, and an empty id must not lead to an action called ".Popup".
  const char* const skins[] = {
      "<SKIN><POPUP_MENU id='m'/></SKIN>",
      "<SKIN><POPUP_MENU/><INVISIBLE_ACTION_BUTTON action_id='.Popup'/></SKIN>",
      "<SKIN><FILE_SELECT_MENU id='m' directories='missing'/></SKIN>",
  };
  for (const char* skin : skins) {
    SMenuScene s;
    s.f.factory->ParseSkinString(skin, nullptr);
    EXPECT_EQ(s.Action("m.Popup"), nullptr) << skin;
    EXPECT_EQ(s.Action(".Popup"), nullptr) << skin;
  }
}

TEST(SkinUIPopupMenus, FiveFilesListFoldersFirstAndWidenTheSelectionToFour) {
  SMenuScene s;
  // Made out of order: the menu sorts by the name before the last dot.
  const fs::path presets = s.f.folder / "presets";
  fs::create_directories(presets / "zsub");
  fs::create_directories(presets / "asub");
  for (const char* file : {"c.preset", "zsub/e.preset", "a.preset", "zsub/d.preset", "b.preset"})
    std::ofstream(presets / file) << "x";
  std::string skin = FileMenuSkin(presets, " scan_on_load='false'");
  // FileMenuSkin brings no reference to the refresh action, so a button for it is put in just
  // before the closing tag; without it the lookup below would give null.
  skin.insert(skin.rfind("</SKIN>"), "<INVISIBLE_ACTION_BUTTON action_id='f.Refresh'/>");
  ASSERT_TRUE(s.f.factory->ParseSkinString(skin.c_str(), nullptr)) << s.f.log.Lines(0);
  auto* index = s.Find<DataModel::ICaptureParam>("f.selected_file_index");
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->GetInfo()->GetMin(), -1.0);
  EXPECT_EQ(index->GetInfo()->GetMax(), -1.0);
  EXPECT_EQ(index->GetValue(), -1.0);
  ASSERT_NE(s.Action("f.Refresh"), nullptr);
  s.Action("f.Refresh")->Execute();
  EXPECT_EQ(index->GetInfo()->GetMin(), -1.0);
  // The refresh finds five files, numbered 0 to 4, and opens the range that was closed at -1.
  EXPECT_EQ(index->GetInfo()->GetMax(), 4.0);
  s.Action("f.Popup")->Execute();
  ASSERT_EQ(s.tracker.shown.size(), 1u);
  EXPECT_EQ(s.tracker.shown[0], "asub,zsub[d,e],a,b,c");
  // The entries are numbered in the menu's order: 4 is "c".
  index->SetValue(4);
  // Files in folders are counted first: zsub/d is 0, zsub/e 1, a 2, b 3 and c 4.
  EXPECT_STREQ(s.Find<DataModel::ICaptureString>("path")->GetValue(), "c.preset");
}

TEST(SkinUIFileMenuBuilder, AFolderOfTooManyFilesIsCutWithAnEllipsis) {
  SSkinFixture fixture;
  const fs::path many = fixture.folder / "many";
  fs::create_directories(many / "sub");
  std::ofstream(many / "sub" / "first.preset") << "x";
  // Ten files more than the limit, besides the one in the sub-folder, so the cut falls among the
  // files of the top level.
  const int files = CDirectoryMenuBuilder::kMaxItems + 10;
  for (int i = 0; i < files; ++i)
    std::ofstream(many / ("f" + std::to_string(i) + ".preset")) << "x";
  GUI::CPopupMenu menu;
  CDirectoryMenuBuilder builder(&menu);
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("directories", many.c_str());
  builder.Configure(attributes);
  builder.Rebuild();
  // The limit holds for the whole tree: the file in "sub" takes one place, which leaves kMaxItems
  // - 1 for the top level. With the sub-menu and the "..." entry the top level then has 1 +
  // (kMaxItems - 1) + 1 items, that is kMaxItems + 1. The "..." is no file and is not among the
  // builder's entries.
  EXPECT_EQ(builder.GetItems().size(), static_cast<std::size_t>(CDirectoryMenuBuilder::kMaxItems));
  // The sub-menu, the files that fit, then one "..." entry.
  ASSERT_EQ(menu.GetItemCount(), CDirectoryMenuBuilder::kMaxItems + 1);
  const std::string* last = menu.GetItemText(menu.GetItemCount() - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(*last, "...");
  // A rebuild cuts again, once.
  builder.Rebuild();
  EXPECT_EQ(menu.GetItemCount(), CDirectoryMenuBuilder::kMaxItems + 1);
  menu.Clear(true);
}

} // namespace
} // namespace Wicker::AppEngine::Testing
