// Menus a skin shows on request: the "<id>.Popup" action of POPUP_MENU and
// FILE_SELECT_MENU over the owner window, and the file menu's folders,
// file types, roots and selection, on the memory back end with a scripted
// menu tracker.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../GUI/WidgetTestScene.h"
#include "SkinUITestSupport.h"
#include "Wicker/AppEngine/CSkinDirectoryMenuBuilder.h"
#include "Wicker/DataModel/Objects/CAction.h"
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
    if (!all.empty())
      all += ",";
    all += item.text + (item.checked ? "*" : "");
    if (!item.submenu.empty())
      all += "[" + Texts(item.submenu) + "]";
  }
  return all;
}

/// A folder of presets: two sub-folders (one with a dot in its name), files
/// of several types, a file with no name before its extension.
fs::path MakePresets(const fs::path& root) {
  const fs::path presets = root / "presets";
  for (const char* folder : {"", "sub", "dot.d"})
    fs::create_directories(presets / folder);
  for (const char* file : {"b.preset", "a.preset", "c.PRESET", "noext", ".preset", "sub/x.preset", "dot.d/plain"})
    std::ofstream(presets / file) << "x";
  return presets;
}

/// Replaces the menu tracker for one test: records what each showing saw
/// and answers the next scripted choice.
struct STracker {
  std::vector<std::string> shown;
  std::vector<std::optional<MenuPath>> choices;
  GUI::CPopupMenu::TTracker previous;
  STracker() {
    previous = GUI::CPopupMenu::SetTracker(
        [this](platform::gui::UiThread&, std::vector<MenuItem> items, std::int32_t, std::int32_t) {
          shown.push_back(Texts(items));
          if (choices.empty())
            return std::optional<MenuPath>();
          std::optional<MenuPath> choice = choices.front();
          choices.erase(choices.begin());
          return choice;
        });
  }
  ~STracker() { GUI::CPopupMenu::SetTracker(previous); }
};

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
    f.ui.model.Clear();
    host.DestroyWindow();
  }
  DataModel::Objects::IConstAction* Action(const char* id) {
    return Runtime::GetInterface<DataModel::Objects::IConstAction>(f.ui.model.GetObjects().FindObject(id));
  }
};

TEST(SkinUIFileMenuBuilder, FoldersFirstThenFilesOfTheListedTypes) {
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
    GUI::CPopupMenu menu;
    CSkinDirectoryMenuBuilder builder(&menu);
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
  CSkinDirectoryMenuBuilder builder(&menu);
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("directories", presets.c_str());
  attributes.SetAttribute("file_types", "*.preset");
  attributes.SetAttribute("root_path", (fixture.folder.string() + "/elsewhere;" + presets.string()).c_str());
  builder.Configure(attributes);
  builder.Rebuild();
  ASSERT_EQ(builder.GetItems().size(), 3u);
  const char* const paths[] = {"sub/x.preset", "a.preset", "b.preset"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_STREQ(builder.GetItems()[i].path.CStr(), paths[i]);
    EXPECT_EQ(builder.GetItems()[i].rootIndex, 1);
  }
  builder.SelectItem(2);
  EXPECT_EQ(Texts(menu.BuildModel()), "dot.d,sub[x],a,b*");
  std::ofstream(presets / "a0.preset") << "x";
  builder.Rebuild();
  EXPECT_EQ(builder.GetSelection(), 3);
  EXPECT_EQ(Texts(menu.BuildModel()), "dot.d,sub[x],a,a0,b*");
  fs::remove(presets / "b.preset");
  builder.Rebuild();
  EXPECT_EQ(builder.GetSelection(), -1);
  EXPECT_EQ(Texts(menu.BuildModel()), "dot.d,sub[x],a,a0");
}

TEST(SkinUIFileMenuBuilder, DeepAndWideFolderTreesStopAtTheirBounds) {
  const struct {
    int depth, width;
    std::size_t entries;
  } cases[] = {
      {20, 1, CSkinDirectoryMenuBuilder::kMaxDepth}, // one file per level read
      {3, 1, 3},
      {1, 300, CSkinDirectoryMenuBuilder::kMaxFolders - 1}, // the root is one folder read
  };
  for (const auto& c : cases) {
    SSkinFixture fixture;
    const fs::path root = fixture.folder / "tree";
    fs::path level = root;
    for (int d = 0; d < c.depth; ++d) {
      fs::create_directories(level);
      if (c.width == 1)
        std::ofstream(level / "f.preset") << "x";
      for (int w = 0; c.width > 1 && w < c.width; ++w) {
        fs::create_directories(level / std::to_string(w));
        std::ofstream(level / std::to_string(w) / "f.preset") << "x";
      }
      level /= "d";
    }
    GUI::CPopupMenu menu;
    CSkinDirectoryMenuBuilder builder(&menu);
    Containers::CNamedAttributes attributes;
    attributes.SetAttribute("directories", root.c_str());
    builder.Configure(attributes);
    builder.Rebuild();
    EXPECT_EQ(builder.GetItems().size(), c.entries) << c.depth << "x" << c.width;
  }
}

TEST(SkinUIPopupMenus, PopupActionsShowTheirMenus) {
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
    MakePresets(s.f.folder);
    // From a file: its folders are relative to the file's folder.
    const std::string path = s.f.Write("skin.xml", std::string("<SKIN>") + c.element +
                                                       "<INVISIBLE_ACTION_BUTTON action_id='m.Popup'/></SKIN>");
    ASSERT_TRUE(s.f.factory->ParseSkinFile(path.c_str(), nullptr)) << c.element << s.f.log.Lines(0);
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
  s.tracker.choices = {MenuPath{3}, std::nullopt, std::nullopt};
  s.Action("f.Popup")->Execute();
  s.Action("f.Popup")->Execute();
  std::ofstream(presets / "z.preset") << "x";
  s.Action("f.Refresh")->Execute();
  s.Action("f.Popup")->Execute();
  ASSERT_EQ(s.tracker.shown.size(), 3u);
  EXPECT_EQ(s.tracker.shown[0], "dot.d,sub[x],a,b");
  EXPECT_EQ(s.tracker.shown[1], "dot.d,sub[x],a,b*");
  EXPECT_EQ(s.tracker.shown[2], "dot.d,sub[x],a,b*,z");
}

TEST(SkinUIPopupMenus, WithoutAReferenceOrAnIdNoActionIsMade) {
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

} // namespace
} // namespace Wicker::AppEngine::Testing
