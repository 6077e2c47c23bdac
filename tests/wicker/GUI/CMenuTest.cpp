// Menus and popup menus: item texts, action items, submenus and choices,
// over a scripted tracker and over the platform's drawn popup menu.
#include "WidgetTestScene.h"

#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/CMenuBase.h"

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace Wicker;
using namespace Wicker::Testing;
using DataModel::Objects::CAction;
using platform::gui::controls::MenuItem;
using platform::gui::controls::MenuPath;

/// Answers every track with the scripted path and keeps the model it was shown.
class CMenuTest : public ::testing::Test {
protected:
  void SetUp() override {
    previous = GUI::CPopupMenu::SetTracker(
        [this](platform::gui::UiThread&, std::vector<MenuItem> items, std::int32_t x, std::int32_t y) {
          shown = std::move(items);
          at = {x, y};
          return answer;
        });
  }
  void TearDown() override { GUI::CPopupMenu::SetTracker(previous); }

  CWidgetScene scene;
  GUI::CPopupMenu::TTracker previous;
  std::optional<MenuPath> answer;
  std::vector<MenuItem> shown;
  std::pair<int, int> at;
};

/// A log entry for each notification.
class CLogListener : public Core::ICommand {
public:
  CLogListener(std::vector<std::string>* log, std::string name) : mLog(log), mName(std::move(name)) {}
  void Execute() override { mLog->push_back(mName); }

private:
  std::vector<std::string>* mLog;
  std::string mName;
};

TEST_F(CMenuTest, TextsAreShownAsGiven) {
  GUI::CPopupMenu menu;
  EXPECT_EQ(menu.AddItem("Save & Load", nullptr), 0);
  EXPECT_EQ(menu.AddItem("Copy", "C"), 1);
  EXPECT_EQ(menu.AddSeparator(), 2);
  EXPECT_EQ(menu.AddItem(nullptr, nullptr), 3);
  EXPECT_EQ(*menu.GetItemText(0), "Save && Load");
  EXPECT_EQ(*menu.GetItemText(1), "Copy\tCtrl+C");
  EXPECT_EQ(*menu.GetItemText(3), "");
  EXPECT_EQ(menu.GetItemData(2), nullptr); // separators carry no record
  EXPECT_EQ(menu.GetItemData(0)->tag, 0x49746D44u);
  EXPECT_EQ(menu.GetItemCount(), 4);

  EXPECT_EQ(menu.TrackAt(GUI::kNoWindow, 30, 40), -1);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(platform::gui::controls::menuLabel(shown[0].text), "Save & Load"); // a literal ampersand
  EXPECT_EQ(shown[1].text, "Copy");
  EXPECT_TRUE(shown[2].separator);
  EXPECT_EQ(at, std::make_pair(30, 40));
}

TEST_F(CMenuTest, ActionItemsAreNamedAndGreyedWithTheirActions) {
  int runs = 0;
  CAction action(new CCountingCommand(&runs), true);
  action.GetWritableInfo().SetName("Undo & Redo");
  GUI::CPopupMenu menu;
  ASSERT_EQ(menu.AddActionItem(&action, false, "z"), 0);
  // No accelerator registry exists: no key text, no accelerator.
  EXPECT_EQ(*menu.GetItemText(0), "Undo && Redo");
  EXPECT_EQ(menu.GetItemData(0)->acceleratorId, -1);

  action.SetEnabled(false);
  menu.TrackAt(GUI::kNoWindow, 0, 0);
  EXPECT_TRUE(shown[0].grayed);
  action.SetEnabled(true);
  menu.TrackAt(GUI::kNoWindow, 0, 0);
  EXPECT_FALSE(shown[0].grayed);

  answer = MenuPath{0};
  EXPECT_EQ(menu.TrackAt(GUI::kNoWindow, 0, 0), 0);
  EXPECT_EQ(runs, 1);

  // Disconnected, the item no longer follows the action.
  menu.Disconnect(true);
  action.SetEnabled(false);
  menu.TrackAt(GUI::kNoWindow, 0, 0);
  EXPECT_FALSE(shown[0].grayed);
}

TEST_F(CMenuTest, ASubmenuChoiceRunsItsActionAndNotifiesInnerThenOuter) {
  int runs = 0;
  CAction action(new CCountingCommand(&runs), true);
  std::vector<std::string> log;
  CLogListener outerListener(&log, "outer"), innerListener(&log, "inner");
  GUI::CPopupMenu outer;
  auto* inner = new GUI::CMenu("More & more");
  outer.AddItem("First", nullptr);
  outer.AddSeparator();
  EXPECT_EQ(outer.AddSubMenu(inner, true), 2);
  inner->AddItem("A", nullptr);
  inner->AddActionItem(&action, false, nullptr);
  outer.GetItemChosenEvent()->AddListener(&outerListener);
  inner->GetItemChosenEvent()->AddListener(&innerListener);

  answer = MenuPath{2, 1};
  EXPECT_EQ(outer.TrackAt(GUI::kNoWindow, 0, 0), 1); // the position inside the submenu
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(shown[2].text, "More && more");
  EXPECT_EQ(shown[2].submenu.size(), 2u);

  // Dismissed: -1 and nothing runs; a path to a separator or beyond names no item.
  log.clear();
  for (const std::optional<MenuPath>& path :
       {std::optional<MenuPath>{}, std::optional<MenuPath>{MenuPath{1}}, std::optional<MenuPath>{MenuPath{2, 5}},
        std::optional<MenuPath>{MenuPath{0, 0}}}) {
    answer = path;
    EXPECT_EQ(outer.TrackAt(GUI::kNoWindow, 0, 0), -1);
  }
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(log.empty());
  inner->GetItemChosenEvent()->RemoveListener(&innerListener);
}

TEST_F(CMenuTest, RecursiveClearEmptiesSubmenusToo) {
  GUI::CMenu inner("inner");
  inner.AddItem("x", nullptr);
  {
    GUI::CPopupMenu outer;
    outer.AddSubMenu(&inner, false);
    outer.Clear(false);
    EXPECT_EQ(outer.GetItemCount(), 0);
    EXPECT_EQ(inner.GetItemCount(), 1);
    outer.AddSubMenu(&inner, false);
    outer.Clear(true);
    EXPECT_EQ(inner.GetItemCount(), 0);
  }
  // The outer menu let go of the inner one's event (nothing dangles).
  std::vector<std::string> log;
  CLogListener listener(&log, "inner");
  inner.GetItemChosenEvent()->AddListener(&listener);
  inner.AddItem("y", nullptr);
  EXPECT_EQ(inner.HandleChoice({0}), 0);
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(CMenuTest, LargeAndDeepMenus) {
  GUI::CPopupMenu menu;
  for (int i = 0; i < 10000; ++i)
    menu.AddItem(("item " + std::to_string(i)).c_str(), nullptr);
  answer = MenuPath{9999};
  EXPECT_EQ(menu.TrackAt(GUI::kNoWindow, 0, 0), 9999);
  EXPECT_EQ(shown.size(), 10000u);

  GUI::CPopupMenu deep;
  GUI::CMenuBase* level = &deep;
  MenuPath path;
  for (int depth = 0; depth < 100; ++depth) {
    auto* sub = new GUI::CMenu("deeper");
    level->AddItem("x", nullptr);
    level->AddSubMenu(sub, true);
    path.push_back(1);
    level = sub;
  }
  level->AddItem("bottom", nullptr);
  path.push_back(0);
  answer = path;
  EXPECT_EQ(deep.TrackAt(GUI::kNoWindow, 0, 0), 0);
}

// A skin's timer running "OpenMenu" every 20 ms ran inside the open menu's
// loop: 1 191 menus were mapped in 8 s. A menu asked for while one is open
// is refused; once it is gone, the next one opens.
TEST_F(CMenuTest, OneMenuAtATimeTheSecondIsRefused) {
  int tracked = 0;
  int nested = 0;
  GUI::CPopupMenu second;
  second.AddItem("Again", nullptr);
  GUI::CPopupMenu::SetTracker([&](platform::gui::UiThread&, std::vector<MenuItem>, std::int32_t, std::int32_t) {
    ++tracked;
    // What a timer firing in the menu's loop does.
    nested = second.TrackAt(GUI::kNoWindow, 0, 0);
    return std::optional<MenuPath>(MenuPath{0});
  });
  GUI::CPopupMenu menu;
  menu.AddItem("One", nullptr);
  EXPECT_EQ(menu.TrackAt(GUI::kNoWindow, 0, 0), 0);
  EXPECT_EQ(tracked, 1) << "the second menu was never shown";
  EXPECT_EQ(nested, -1);
  // The next menu opens as before.
  EXPECT_EQ(menu.TrackAt(GUI::kNoWindow, 0, 0), 0);
  EXPECT_EQ(tracked, 2);
}

TEST_F(CMenuTest, TheDrawnPopupMenuAnswersAChoiceAndADismissal) {
  GUI::CPopupMenu::SetTracker(previous); // the platform's own
  GUI::CPopupMenu menu;
  menu.AddItem("One", nullptr);
  menu.AddItem("Two", nullptr);
  // Keys reach the popup once it is open and holds the focus.
  auto press = [this](std::vector<std::uint32_t> keys) {
    scene.ui->post([this, keys] {
      platform::gui::Window* focus = scene.ui->tree().focus();
      ASSERT_NE(focus, nullptr);
      std::uint32_t t = 1000;
      for (std::uint32_t vk : keys) {
        platform::gui::InputEvent e{platform::gui::InputKind::KeyDown};
        e.vk = vk;
        e.time = t += 10;
        scene.backend_->inject(focus->root().handle(), e, e.time);
      }
    });
  };
  press({platform::gui::vk::kDown, platform::gui::vk::kDown, platform::gui::vk::kReturn});
  EXPECT_EQ(menu.TrackAt(GUI::kNoWindow, 10, 10), 1);
  press({platform::gui::vk::kEscape});
  EXPECT_EQ(menu.TrackAt(GUI::kNoWindow, 10, 10), -1);
}

} // namespace
