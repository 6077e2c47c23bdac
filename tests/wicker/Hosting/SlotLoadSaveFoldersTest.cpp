// A slot's load/save folders named relative to its skin, through the skin
// model factory: "load_save_directories", "load_save_default_path" and
// "load_save_root_path" are read against the skin file's folder (absolute
// ones stay), so the slot's "Select" menu lists the files of the skin's
// own sub-folder wherever the skin lies, and two skins' menus of the same
// relative name are not shared.
#include "SkinModelFactoryTestSupport.h"

#include "Wicker/AppEngine/CCustomActionWrapper.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/Hosting/Menu/CSlotLoadSave.h"
#include "Wicker/Hosting/Menu/CSlotMenuCustomAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace Wicker;
namespace fs = std::filesystem;

// The directories text goes unescaped into the load_save_directories attribute, so a caller passes
// a ready list with ";" between folders and no quotes or other XML markup characters. The default
// and root paths stay the relative "Slots" whatever the caller gives.
std::string SlotModel(const std::string& directories) {
  return R"(<MODEL id="folders">
  <PARAM id="dsp.sample_rate" min="0" max="192000" default="48000"/>
  <PROPERTY id="dsp.input_property1"/>
  <ACTION type="load_plugin_action" id="slot_menu" persistent="true" plugin_property_id="dsp.input_property1"
          load_save_object_id="dsp.input_property1" load_save_file_types="*.slot"
          load_save_directories=")" +
         directories + R"(" load_save_default_path="Slots" load_save_root_path="Slots"/>
</MODEL>)";
}

// Call it after a successful parse: it looks up the "slot_menu" action and unwraps it in two
// casts, first to the wrapper, then to the slot's custom action. A miss at either step gives null,
// which callers assert on before use.
Audio::PluginHost::CSlotLoadSave* LoadSaveOf(AppEngine::Testing::SFactoryFixture& f) {
  auto* wrapper = dynamic_cast<AppEngine::CCustomActionWrapper*>(f.Get<DataModel::Objects::IConstAction>("slot_menu"));
  auto* slot = wrapper != nullptr ? dynamic_cast<Audio::PluginHost::CSlotMenuCustomAction*>(wrapper->GetCustomAction())
                                  : nullptr;
  return slot != nullptr ? slot->GetLoadSave() : nullptr;
}

// Copies the texts in menu order, so the result stays usable after the menu is unbound. Entries
// whose text pointer is null are skipped, so the result can be shorter than the item count.
std::vector<std::string> Items(GUI::CMenuBase& menu) {
  std::vector<std::string> names;
  for (int i = 0; i < menu.GetItemCount(); ++i)
    if (const std::string* text = menu.GetItemText(i))
      names.push_back(*text);
  return names;
}

TEST(SlotLoadSaveFolders, RelativeFoldersAreReadAgainstTheSkinsFolder) {
  AppEngine::Testing::SFactoryFixture f;
  Audio::PluginHost::CSlotMenuCustomActionFactory slots(nullptr, nullptr);
  // The name must equal the ACTION type in SlotModel, and registration comes before the parse that
  // has to create that action.
  ASSERT_TRUE(f.factory->RegisterCustomActionFactory("load_plugin_action", &slots, false));
  const fs::path own = f.folder / "Slots";
  const fs::path other = f.folder / "elsewhere";
  fs::create_directories(own);
  fs::create_directories(other);
  std::ofstream(own / "Warm Room.slot") << "x";
  std::ofstream(other / "Far.slot") << "x";
  // One relative and one absolute entry in the same list: "Slots" has to gain the skin's folder,
  // while the path of "elsewhere" must come through unchanged.
  ASSERT_TRUE(f.Parse(SlotModel("Slots;" + other.string()), true)) << f.log.Lines(0);
  Audio::PluginHost::CSlotLoadSave* loadSave = LoadSaveOf(f);
  ASSERT_NE(loadSave, nullptr) << f.log.Lines(0);
  // The key writes its folders with "\\".
  const auto keyed = [](std::string path) {
    // For example, "/tmp/a/Slots" becomes "\tmp\a\Slots", the form in which the key is searched.
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  };
  const std::string key = loadSave->GetMenuKey();
  // The folders are expected back to back in attribute order, with "]" straight after the last, so
  // a third folder or a swapped order fails here.
  EXPECT_NE(key.find(keyed(own.string()) + keyed(other.string()) + "]"), std::string::npos) << key;
  // Labels come without the ".slot" extension and follow the folder order: "Warm Room" precedes
  // "Far", which sorting by name would reverse.
  EXPECT_EQ(Items(loadSave->RefreshedMenu()), (std::vector<std::string>{"Warm Room", "Far"}));
  loadSave->UnbindMenu();
}

TEST(SlotLoadSaveFolders, SkinsInTwoFoldersDoNotShareTheirRelativeFoldersMenu) {
  AppEngine::Testing::SFactoryFixture first;
  Audio::PluginHost::CSlotMenuCustomActionFactory slots(nullptr, nullptr);
  ASSERT_TRUE(first.factory->RegisterCustomActionFactory("load_plugin_action", &slots, false));
  fs::create_directories(first.folder / "Slots");
  std::ofstream(first.folder / "Slots" / "One.slot") << "x";
  ASSERT_TRUE(first.Parse(SlotModel("Slots"), true)) << first.log.Lines(0);

  // This folder lies beside the first skin's "Slots", not inside it, so "Two.slot" is no entry of
  // the first menu's own folder.
  const fs::path second = first.folder / "second";
  fs::create_directories(second / "Slots");
  std::ofstream(second / "Slots" / "Two.slot") << "x";
  std::ofstream(second / "model.xml") << SlotModel("Slots");
  AppEngine::Testing::CFactoryLog log;
  AppEngine::CSkinParser parser{&log};
  AppEngine::CSkinModel model(nullptr, nullptr, nullptr, &log);
  parser.SetRootFolder(second.c_str());
  AppEngine::CSkinModelFactory factory(&log, &parser, &model, nullptr);
  // Both models use the same slots factory, and both skins the same "Slots" text, leaving the skin
  // folder as the difference under test.
  ASSERT_TRUE(factory.RegisterCustomActionFactory("load_plugin_action", &slots, false));
  ASSERT_TRUE(factory.ParseModel((second / "model.xml").c_str(), true)) << log.Lines(0);

  Audio::PluginHost::CSlotLoadSave* a = LoadSaveOf(first);
  // LoadSaveOf takes a fixture, and this model has none, so the same unwrapping is written out
  // here.
  auto* wrapper = dynamic_cast<AppEngine::CCustomActionWrapper*>(
      Runtime::GetInterface<DataModel::Objects::IConstAction>(model.GetObjects().FindObject("slot_menu")));
  auto* slot = wrapper != nullptr ? dynamic_cast<Audio::PluginHost::CSlotMenuCustomAction*>(wrapper->GetCustomAction())
                                  : nullptr;
  ASSERT_NE(a, nullptr);
  ASSERT_NE(slot, nullptr);
  Audio::PluginHost::CSlotLoadSave* b = slot->GetLoadSave();
  ASSERT_NE(b, nullptr);
  // Keys built from the raw attribute text would be equal here; they differ only once the folder
  // is resolved.
  EXPECT_NE(a->GetMenuKey(), b->GetMenuKey());
  EXPECT_EQ(Items(a->RefreshedMenu()), (std::vector<std::string>{"One"}));
  EXPECT_EQ(Items(b->RefreshedMenu()), (std::vector<std::string>{"Two"}));
  // Both menus are filled and compared before either is unbound, so the two are in use at the same
  // time.
  a->UnbindMenu();
  b->UnbindMenu();
}

} // namespace
