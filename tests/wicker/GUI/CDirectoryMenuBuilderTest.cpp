// The directory menu builder's state and item commands.
#include "Wicker/AppEngine/CDirectoryMenuBuilder.h"
#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CMenuBase.h"

#include <gtest/gtest.h>

namespace {

using namespace Wicker;

// Notes the order of selections and then hands each to the base, so selection and check mark still
// work. Item commands reach it through the virtual SelectItem.
class CRecordingBuilder : public AppEngine::CDirectoryMenuBuilder {
public:
  using CDirectoryMenuBuilder::CDirectoryMenuBuilder;
  void SelectItem(int index) override {
    selected.push_back(index);
    CDirectoryMenuBuilder::SelectItem(index);
  }
  std::vector<int> selected;
};

TEST(CDirectoryMenuBuilder, ANewBuilderIsEmptyAndLeavesItsMenuAlone) {
  GUI::CPopupMenu menu;
  menu.AddItem("kept", nullptr);
  {
    AppEngine::CDirectoryMenuBuilder builder(&menu);
    EXPECT_TRUE(builder.GetItems().empty());
    EXPECT_TRUE(builder.GetDirectories().empty());
    EXPECT_TRUE(builder.GetFileTypes().empty());
    EXPECT_TRUE(builder.GetRootPaths().empty());
    EXPECT_EQ(builder.GetSelection(), -1);
    EXPECT_TRUE(builder.GetCheckSelection());
    EXPECT_EQ(builder.GetMenu(), &menu);
  }
  // The builder is gone by now, and its destruction must not have cleared items that were in the
  // menu before it.
  EXPECT_EQ(menu.GetItemCount(), 1);
}

TEST(CDirectoryMenuBuilder, ItemCommandsSelectTheirIndexAndCheckTheItem) {
  GUI::CPopupMenu menu;
  CRecordingBuilder builder(&menu);
  // The index given to the command has to match the item's place in GetItems, so items are
  // appended in the same order. Each item also keeps its menu and position there.
  for (int i = 0; i < 3; ++i) {
    AppEngine::CDirectoryMenuBuilder::CItem item;
    item.path = ("/presets/p" + std::to_string(i) + ".preset").c_str();
    item.name = ("p" + std::to_string(i)).c_str();
    auto* action = new DataModel::Objects::CAction(builder.CreateItemCommand(i), true);
    action->GetWritableInfo().SetName(item.name.CStr());
    item.menuPosition = menu.AddActionItem(action, true, nullptr);
    item.menu = &menu;
    builder.GetItems().push_back(item);
  }
  // Chosen through the menu: the action runs the item's command.
  EXPECT_EQ(menu.HandleChoice({2}), 2);
  EXPECT_EQ(menu.HandleChoice({0}), 0);
  EXPECT_EQ(builder.selected, (std::vector<int>{2, 0}));
  EXPECT_EQ(builder.GetSelection(), 0);
  std::vector<platform::gui::controls::MenuItem> model = menu.BuildModel();
  EXPECT_TRUE(model[0].checked);
  EXPECT_FALSE(model[2].checked); // the check moved with the selection
  EXPECT_EQ(model[1].text, "p1");

  builder.SetCheckSelection(false);
  // Item 1 is still chosen, but with check marks switched off it must stay unchecked.
  menu.HandleChoice({1});
  model = menu.BuildModel();
  EXPECT_FALSE(model[1].checked);
  // The builder is declared after the menu and so destroyed first; without this the menu's actions
  // would outlast the builder whose commands they run.
  menu.Clear(true); // the menu goes before its builder
}

} // namespace
