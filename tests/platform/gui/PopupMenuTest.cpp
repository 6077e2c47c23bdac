// The drawn popup menu: position paths from mouse, keys and mnemonics;
// Escape one level; a press outside; greyed items; very long menus.
#include "ControlsTestSupport.h"

#include <platform/gui/Keys.h>
#include <platform/gui/Monitors.h>
#include <platform/gui/controls/PopupMenu.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

using controls::MenuItem;
using controls::MenuPath;
using controls::PopupMenu;

MenuItem item(std::string text, bool grayed = false) {
  MenuItem m;
  m.text = std::move(text);
  m.grayed = grayed;
  return m;
}

// The tests below rely on these positions: 0 Open, 1 Recent, 2 Locked (greyed), 3 a separator, 4
// Solo, 5 Exit. Separators count, so "three" in the submenu has index 3, not 2.
std::vector<MenuItem> fileMenu() {
  MenuItem recent = item("&Recent");
  recent.submenu = {item("&one"), item("&two"), MenuItem::line(), item("t&hree")};
  MenuItem locked = item("&Locked", true);
  MenuItem checked = item("&Solo");
  checked.checked = true;
  return {item("&Open"), recent, locked, MenuItem::line(), checked, item("E&xit")};
}

// Opens a menu on a test bench and sends input to its levels. The callback holds a pointer to this
// object, so it must not be copied or moved while the menu is open. Members go in reverse order,
// so the menu pointer is released while result and bench still exist.
struct Menu {
  ControlBench bench;
  // The outer optional tells whether the menu has answered at all; an empty inner one means it
  // closed without a choice.
  std::optional<std::optional<MenuPath>> result; // set once done ran
  std::shared_ptr<PopupMenu> menu;
  explicit Menu(std::vector<MenuItem> items = fileMenu()) {
    menu = PopupMenu::open(bench.scene().ui(), std::move(items), 100, 80,
                           [this](std::optional<MenuPath> r) { result = std::move(r); });
    bench.scene().ui().pumpUntilIdle();
  }
  // The level must be open, as the window pointer is used unchecked.
  Window& level(int i) { return *menu->levelWindow(i); }
  // Item rectangles are relative to their level's window, as is the pointer position. The aim is
  // 10 pixels in from the left edge and halfway down the item.
  void pointAt(int lv, int index) {
    const Rect r = menu->itemRect(lv, index);
    bench.inputTo(level(lv), pointer(InputKind::PointerMove, r.left + 10, (r.top + r.bottom) / 2));
  }
  void clickAt(int lv, int index) {
    const Rect r = menu->itemRect(lv, index);
    const std::int32_t x = r.left + 10, y = (r.top + r.bottom) / 2;
    Window& w = level(lv);
    bench.inputTo(w, pointer(InputKind::PointerMove, x, y));
    // The button press may close the menu and destroy this window, so the handle is kept
    // beforehand and looked up again for the release. Using w after the press could touch a dead
    // object.
    const WindowHandle h = w.handle();
    bench.inputTo(w, pointer(InputKind::ButtonDown, x, y, 1));
    if (Window* still = bench.scene().ui().tree().find(h))
      bench.inputTo(*still, pointer(InputKind::ButtonUp, x, y, 1));
  }
  // Keys go to the deepest open level. With the menu closed the depth is 0 and the index would be
  // -1, so callers check isOpen first when an earlier key may have closed it.
  void key(std::uint32_t vk, char32_t ch = 0) { bench.keyTo(level(menu->depth() - 1), vk, ch); }
};

TEST(PopupMenu, MouseChoiceInASubmenuAnswersItsPath) {
  Menu m;
  ASSERT_NE(m.menu, nullptr);
  EXPECT_EQ(m.bench.scene().backend().rootSpec(m.level(0).handle())->kind, RootKind::Popup);
  // Pointing alone opens the submenu; no click is needed.
  m.pointAt(0, 1);
  ASSERT_EQ(m.menu->depth(), 2);
  // The submenu opens beside its item.
  EXPECT_GE(m.level(1).bounds().left, m.level(0).bounds().right - 4);
  m.clickAt(1, 3);
  ASSERT_TRUE(m.result);
  // The path lists one position per level: item 1 of the top menu, then item 3 of its submenu.
  EXPECT_EQ(*m.result, (MenuPath{1, 3}));
  EXPECT_FALSE(m.menu->isOpen());
  EXPECT_EQ(m.bench.scene().ui().tree().roots().size(), 1u); // only the dialog is left
}

TEST(PopupMenu, PointingElsewhereClosesTheSubmenu) {
  Menu m;
  ASSERT_NE(m.menu, nullptr);
  m.pointAt(0, 1);
  m.pointAt(1, 0);
  EXPECT_EQ(m.menu->depth(), 2);
  EXPECT_EQ(m.menu->highlighted(1), 0);
  m.pointAt(0, 1); // back on its own item: stays
  EXPECT_EQ(m.menu->depth(), 2);
  // Item 0 has no submenu, so pointing at it closes the one belonging to item 1. That is not an
  // answer, and the callback stays unused.
  m.pointAt(0, 0);
  EXPECT_EQ(m.menu->depth(), 1);
  EXPECT_FALSE(m.result);
}

TEST(PopupMenu, KeysNavigateAndEscapeClosesOneLevel) {
  // closed says whether the callback must have run, and depth is the number of levels left open, 0
  // once the menu is gone. An empty result with closed set means the menu was dismissed.
  struct Case {
    const char* name;
    std::vector<std::pair<std::uint32_t, char32_t>> keys;
    std::optional<MenuPath> result; // nullopt: still open unless closed below
    bool closed;
    int depth;
  };
  // Nothing is highlighted at first. In the first case Down goes to 0, then 1, Right opens the
  // submenu with its item 0 highlighted, Down moves to 1 and Enter answers {1, 1}. In the second,
  // four Downs visit 0, 1, 2 and 4: the greyed item is a stop, the separator at 3 is not.
  const std::vector<Case> cases = {
      {"down twice, right, down, enter",
       {{vk::kDown, 0}, {vk::kDown, 0}, {vk::kRight, 0}, {vk::kDown, 0}, {vk::kReturn, 0}},
       MenuPath{1, 1},
       true,
       0},
      {"separators are skipped",
       {{vk::kDown, 0}, {vk::kDown, 0}, {vk::kDown, 0}, {vk::kDown, 0}, {vk::kReturn, 0}},
       MenuPath{4},
       true,
       0},
      {"up from nothing wraps to the last", {{vk::kUp, 0}, {vk::kReturn, 0}}, MenuPath{5}, true, 0},
      {"escape in a submenu closes only it",
       {{vk::kDown, 0}, {vk::kDown, 0}, {vk::kRight, 0}, {vk::kEscape, 0}},
       std::nullopt,
       false,
       1},
      {"left closes a submenu too",
       {{vk::kDown, 0}, {vk::kDown, 0}, {vk::kRight, 0}, {vk::kLeft, 0}},
       std::nullopt,
       false,
       1},
      {"escape at the top closes with none", {{vk::kDown, 0}, {vk::kEscape, 0}}, std::nullopt, true, 0},
      {"a mnemonic chooses its item", {{'X', U'x'}}, MenuPath{5}, true, 0},
      {"a mnemonic opens a submenu, the next chooses there", {{'R', U'r'}, {'H', U'h'}}, MenuPath{1, 3}, true, 0},
      {"a greyed item's mnemonic does nothing", {{'L', U'l'}}, std::nullopt, false, 1},
      {"enter on a greyed item does nothing",
       {{vk::kDown, 0}, {vk::kDown, 0}, {vk::kDown, 0}, {vk::kReturn, 0}},
       std::nullopt,
       false,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m;
    ASSERT_NE(m.menu, nullptr);
    for (auto [k, ch] : c.keys)
      if (m.menu->isOpen())
        m.key(k, ch);
    // Compares only whether the callback ran; what it delivered is checked next, where an empty
    // path counts as a value of its own.
    EXPECT_EQ(m.result.has_value(), c.closed);
    if (m.result) {
      EXPECT_EQ(*m.result, c.result);
    }
    EXPECT_EQ(m.menu->depth(), c.depth);
  }
}

TEST(PopupMenu, APressOutsideClosesWithNone) {
  Menu m;
  ASSERT_NE(m.menu, nullptr);
  m.pointAt(0, 1);
  InputEvent outside;
  outside.kind = InputKind::CloseRequest; // what the back end makes of a press outside the grab
  // The request goes to the submenu, yet it ends the whole menu, unlike Escape, which closes one
  // level at a time.
  m.bench.inputTo(m.level(1), outside);
  ASSERT_TRUE(m.result);
  EXPECT_FALSE(*m.result);
  EXPECT_FALSE(m.menu->isOpen());
}

TEST(PopupMenu, GreyedItemsAndSeparatorsCannotBeChosenByMouse) {
  Menu m;
  ASSERT_NE(m.menu, nullptr);
  // Neither the greyed item nor the separator may answer or close the menu. The click on item 4
  // afterwards shows that the same menu still takes a choice.
  m.clickAt(0, 2);
  m.clickAt(0, 3);
  EXPECT_FALSE(m.result);
  EXPECT_TRUE(m.menu->isOpen());
  m.clickAt(0, 4);
  ASSERT_TRUE(m.result);
  EXPECT_EQ(*m.result, (MenuPath{4}));
}

TEST(PopupMenu, MenusStayOnTheWorkAreaAndSubmenusFlipLeft) {
  Monitors::setFake({Monitor{Rect::ofSize(0, 0, 400, 300), Rect::ofSize(0, 0, 400, 300), true}});
  // Declared before the bench, so its destructor runs after the bench is gone, and also when an
  // ASSERT leaves the test early.
  struct Restore {
    ~Restore() { Monitors::setFake({}); } // the list is process-wide
  } restore;
  ControlBench bench;
  std::optional<std::optional<MenuPath>> result;
  // The requested corner is 10 pixels from the right and bottom edges of the 400 x 300 work area,
  // so the menu has to be moved to fit.
  auto menu = PopupMenu::open(bench.scene().ui(), fileMenu(), 390, 290,
                              [&](std::optional<MenuPath> r) { result = std::move(r); });
  ASSERT_NE(menu, nullptr);
  const Rect top = menu->levelWindow(0)->bounds();
  EXPECT_LE(top.right, 400);
  EXPECT_LE(top.bottom, 300);
  const Rect r = menu->itemRect(0, 1);
  bench.inputTo(*menu->levelWindow(0), pointer(InputKind::PointerMove, r.left + 10, (r.top + r.bottom) / 2));
  ASSERT_EQ(menu->depth(), 2);
  const Rect sub = menu->levelWindow(1)->bounds();
  EXPECT_LE(sub.right, top.left + 2); // no room on the right: on the left of its parent
  EXPECT_GE(sub.left, 0);
  // Closed by hand while result, which the callback refers to, is still alive.
  menu->close();
}

TEST(PopupMenu, PointerUnderTheGrabReachesTheLevelBelowIt) {
  Menu m;
  ASSERT_NE(m.menu, nullptr);
  m.pointAt(0, 1);
  ASSERT_EQ(m.menu->depth(), 2);
  // The deepest level hears a move over the top level (its own coordinates
  // out of range): the top level's item 0 is highlighted and the submenu goes.
  const Rect top = m.level(0).bounds(), sub = m.level(1).bounds();
  const Rect item0 = m.menu->itemRect(0, 0);
  // Adding the top window's corner gives a screen position, and subtracting the submenu's corner
  // turns it into submenu coordinates. As the submenu lies to the right, x comes out negative.
  m.bench.inputTo(m.level(1), pointer(InputKind::PointerMove, top.left + item0.left + 10 - sub.left,
                                      top.top + (item0.top + item0.bottom) / 2 - sub.top));
  EXPECT_EQ(m.menu->depth(), 1);
  EXPECT_EQ(m.menu->highlighted(0), 0);
}

TEST(PopupMenu, FocusGoesBackWhenItCloses) {
  ControlBench bench;
  Scene::ensureClass("LmxMenuOwner", 0);
  Window* owner = bench.scene().make("owner", "LmxMenuOwner", &bench.dialog(), Rect::ofSize(0, 0, 20, 20));
  ASSERT_NE(owner, nullptr);
  // The owner must hold the focus before the menu opens, because that is the window the focus has
  // to return to.
  owner->setFocus();
  auto menu = PopupMenu::open(bench.scene().ui(), fileMenu(), 0, 0, [](std::optional<MenuPath>) {});
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(bench.scene().ui().tree().focus(), menu->levelWindow(0));
  menu->close();
  EXPECT_EQ(bench.scene().ui().tree().focus(), owner);
}

TEST(PopupMenu, TenThousandItemsFitTheScreenAndScroll) {
  std::vector<MenuItem> many;
  for (int i = 0; i < 10000; ++i)
    many.push_back(item("Item " + std::to_string(i)));
  Menu m(std::move(many));
  ASSERT_NE(m.menu, nullptr);
  // Uses the point at which Menu opens its popup, so both refer to the same monitor.
  const Rect area = Monitors::nearest(100, 80).workArea;
  EXPECT_LE(m.level(0).bounds().height(), area.height());
  EXPECT_TRUE(m.menu->itemRect(0, 9999).isEmpty()); // out of view
  // With nothing highlighted, Up wraps to the last item, which forces a scroll across the whole
  // list.
  m.key(vk::kUp);
  EXPECT_EQ(m.menu->highlighted(0), 9999);
  EXPECT_FALSE(m.menu->itemRect(0, 9999).isEmpty()); // scrolled into view
  m.bench.pixels();
  m.key(vk::kReturn);
  ASSERT_TRUE(m.result);
  EXPECT_EQ(*m.result, (MenuPath{9999}));
}

TEST(PopupMenu, LabelsAndMnemonics) {
  struct Case {
    const char* text;
    const char* label;
    char32_t mnemonic;
  };
  // A single & marks the next character, && stands for a plain &, and a trailing & is dropped. In
  // "&&&X" the first two make the visible & and the third marks X. Mnemonics come back in lower
  // case, with 0 for none.
  for (const Case& c : std::vector<Case>{{"&Open", "Open", U'o'},
                                         {"Save && &Quit", "Save & Quit", U'q'},
                                         {"R&&D", "R&D", 0},
                                         {"Trailing&", "Trailing", 0},
                                         {"&&&X", "&X", U'x'},
                                         {"", "", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(controls::menuLabel(c.text), c.label);
    EXPECT_EQ(controls::menuMnemonic(c.text), c.mnemonic);
  }
}

TEST(PopupMenu, TrackRunsItsOwnLoopUntilChosen) {
  ControlBench bench;
  UiThread& ui = bench.scene().ui();
  // Queued before the loop starts: Down, Enter to whatever holds the focus (the menu).
  ui.post([&] {
    // The focus is looked up when the posted work runs, inside the loop of track, by which time
    // the menu has taken it. Looking it up before the call would find another window.
    Window* f = ui.tree().focus();
    ASSERT_NE(f, nullptr);
    InputEvent e;
    e.kind = InputKind::KeyDown;
    e.vk = vk::kDown;
    bench.scene().backend().inject(f->root().handle(), e, 5000);
    e.vk = vk::kReturn;
    bench.scene().backend().inject(f->root().handle(), e, 5001);
  });
  // track doesn't return until the menu has answered, so the keys had to be queued beforehand.
  // Down highlights item 0 and Enter chooses it.
  const std::optional<MenuPath> path = PopupMenu::track(ui, fileMenu(), 10, 10);
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (MenuPath{0}));
  // An empty menu must return without waiting, as no input is queued to end a loop.
  EXPECT_FALSE(PopupMenu::track(ui, {}, 10, 10)); // nothing to show
}

} // namespace
} // namespace platform::gui::test
