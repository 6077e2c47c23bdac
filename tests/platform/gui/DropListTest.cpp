// The drawn drop-down list: notification orders of mouse choice, Escape,
// a press outside, wheel and keys while closed; silent requests; long lists.
#include "ControlsTestSupport.h"

#include <platform/gui/Keys.h>
#include <platform/gui/controls/DropList.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

using controls::DropList;
namespace cbn = controls::cbn;

// The box covers x 20 to 160 and y 20 to 42 in the dialog; the tests derive their click points
// from it.
constexpr Rect kPlace = Rect::ofSize(20, 20, 140, 22);

// A bench with one drop-down list under the control id 31, which codes() needs again to build the
// expected log lines. The items are numbered from 0, so the default five end at index 4.
struct Combo {
  ControlBench bench;
  DropList* list = nullptr;
  explicit Combo(int items = 5) {
    list = DropList::create(bench.place(kPlace, 31));
    // A constructor cannot use ASSERT, so a failed create() leaves list null and the tests check
    // it themselves.
    if (list)
      for (int i = 0; i < items; ++i)
        list->addString("Preset " + std::to_string(i));
  }
  std::vector<std::string> codes(std::initializer_list<std::uint32_t> cs) {
    std::vector<std::string> v;
    for (std::uint32_t c : cs)
      v.push_back(commandLine(31, c));
    return v;
  }
  void openByClick() { bench.click(kPlace.left + 30, kPlace.top + 10); }
  // Needs an open list with the row in view, since the point is taken from rowRect(). The press
  // can close the list and destroy its window, so the release is sent only if the handle still
  // finds one.
  void clickRow(int row) {
    Window& w = *list->listWindow();
    const Rect r = list->rowRect(row);
    bench.inputTo(w, pointer(InputKind::PointerMove, r.left + 5, r.top + 5));
    const WindowHandle h = w.handle();
    bench.inputTo(w, pointer(InputKind::ButtonDown, r.left + 5, r.top + 5, 1));
    if (Window* still = bench.scene().ui().tree().find(h))
      bench.inputTo(*still, pointer(InputKind::ButtonUp, r.left + 5, r.top + 5, 1));
  }
};

TEST(DropList, MouseChoiceGivesSelEndOkThenSelChange) {
  Combo c;
  ASSERT_NE(c.list, nullptr);
  c.openByClick();
  ASSERT_TRUE(c.list->isDropped());
  EXPECT_EQ(c.bench.scene().backend().rootSpec(c.list->listWindow()->handle())->kind, RootKind::Popup);
  // The list opens right under the box.
  EXPECT_EQ(c.list->listWindow()->bounds().top, kPlace.bottom);
  EXPECT_EQ(c.list->listWindow()->bounds().left, kPlace.left);
  // Set after the list has opened, so it hears the three notifications that follow kDropDown, and
  // the selection must already read 3 in each of them.
  std::vector<int> seen;
  c.bench.onNotification = [&](const Msg&) -> std::optional<std::int64_t> {
    seen.push_back(c.list->currentSelection());
    return std::nullopt;
  };
  c.clickRow(3);
  EXPECT_FALSE(c.list->isDropped());
  EXPECT_EQ(c.bench.log(), c.codes({cbn::kDropDown, cbn::kSelEndOk, cbn::kCloseUp, cbn::kSelChange}));
  EXPECT_EQ(seen, (std::vector<int>{3, 3, 3})); // the new selection is readable at SELENDOK
  EXPECT_EQ(c.list->currentSelection(), 3);
  // Closing removes the list's own popup root, leaving the dialog as the single one.
  EXPECT_EQ(c.bench.scene().ui().tree().roots().size(), 1u);
}

TEST(DropList, EscapeAndAPressOutsideCancel) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "escape" : "press outside");
    Combo c;
    ASSERT_NE(c.list, nullptr);
    c.list->setCurrentSelection(1);
    c.openByClick();
    c.bench.key(vk::kDown); // moves the highlight only
    // The highlight moves from 1 to 2 while the selection stays at 1, so cancelling has nothing to
    // undo.
    EXPECT_EQ(c.list->highlighted(), 2);
    if (escape) {
      c.bench.key(vk::kEscape, U'\x1B');
    } else {
      InputEvent outside;
      // A press outside reaches the popup as a CloseRequest, so that is what the test sends.
      outside.kind = InputKind::CloseRequest;
      c.bench.inputTo(*c.list->listWindow(), outside);
    }
    EXPECT_FALSE(c.list->isDropped());
    EXPECT_EQ(c.list->currentSelection(), 1);
    EXPECT_EQ(c.bench.log(), c.codes({cbn::kDropDown, cbn::kSelEndCancel, cbn::kCloseUp}));
  }
}

// The list holds the capture while open, so a press anywhere goes to it first. A press on the box
// must close the list without opening it again, which is why the log has a single kDropDown.
TEST(DropList, TheOpenListHoldsTheMouseAndAPressElsewhereCancels) {
  for (bool onBox : {false, true}) {
    SCOPED_TRACE(onBox ? "on the box" : "on the dialog");
    Combo c;
    ASSERT_NE(c.list, nullptr);
    c.openByClick();
    ASSERT_TRUE(c.list->isDropped());
    EXPECT_EQ(c.bench.scene().ui().tree().capture(), c.list->listWindow());
    if (onBox)
      c.openByClick();
    else
      c.bench.click(250, 150);
    EXPECT_FALSE(c.list->isDropped());
    EXPECT_EQ(c.bench.scene().ui().tree().capture(), nullptr);
    EXPECT_EQ(c.bench.log(), c.codes({cbn::kDropDown, cbn::kSelEndCancel, cbn::kCloseUp}));
  }
}

TEST(DropList, KeysInTheOpenListAndEnter) {
  Combo c;
  ASSERT_NE(c.list, nullptr);
  c.list->window().setFocus();
  c.bench.keyDown(vk::kDown, 0, mods::kAlt); // Alt+Down opens
  c.bench.keyUp(vk::kDown, mods::kAlt);
  ASSERT_TRUE(c.list->isDropped());
  // End moves the highlight to index 4 and notifies nothing; the change is reported once, after
  // Enter has closed the list.
  c.bench.key(vk::kEnd);
  c.bench.key(vk::kReturn, U'\r');
  EXPECT_EQ(c.list->currentSelection(), 4);
  EXPECT_EQ(c.bench.log(), c.codes({cbn::kDropDown, cbn::kSelEndOk, cbn::kCloseUp, cbn::kSelChange}));
}

// From 2, one notch down gives 3, two notches up give 1 with a single notification, then Down
// gives 2 and Home gives 0. That makes four changes and four codes, since keys that leave the
// selection in place send nothing.
TEST(DropList, WheelAndArrowsWhileClosedGiveSelChangeOnly) {
  Combo c;
  ASSERT_NE(c.list, nullptr);
  c.list->window().setFocus();
  c.list->setCurrentSelection(2);
  c.bench.wheel(kPlace.left + 10, kPlace.top + 10, -kWheelDelta); // towards the user: next item
  EXPECT_EQ(c.list->currentSelection(), 3);
  c.bench.wheel(kPlace.left + 10, kPlace.top + 10, 2 * kWheelDelta);
  EXPECT_EQ(c.list->currentSelection(), 1);
  c.bench.key(vk::kDown);
  c.bench.key(vk::kHome);
  c.bench.key(vk::kHome); // already there: silent
  c.bench.key(vk::kUp);   // at the top: silent
  EXPECT_EQ(c.list->currentSelection(), 0);
  EXPECT_EQ(c.bench.log(), c.codes({cbn::kSelChange, cbn::kSelChange, cbn::kSelChange, cbn::kSelChange}));
  EXPECT_FALSE(c.list->isDropped());
}

TEST(DropList, RequestsNotifyNothing) {
  Combo c;
  ASSERT_NE(c.list, nullptr);
  EXPECT_EQ(c.list->setCurrentSelection(4), 4);
  // Five items end at index 4, so 5 is out of range: the call returns -1 and also clears the
  // selection that was there.
  EXPECT_EQ(c.list->setCurrentSelection(5), -1);
  EXPECT_EQ(c.list->currentSelection(), -1);
  EXPECT_EQ(c.list->setCurrentSelection(0), 0);
  EXPECT_EQ(c.list->addString("More"), 5);
  c.list->resetContent();
  EXPECT_EQ(c.list->count(), 0);
  EXPECT_EQ(c.list->currentSelection(), -1);
  // Pumping first makes sure that a notification posted for later would show up in the log as
  // well.
  c.bench.scene().ui().pumpUntilIdle();
  EXPECT_TRUE(c.bench.log().empty());
}

TEST(DropList, EmptyAndHugeListsOpenAndScroll) {
  {
    Combo c(0);
    ASSERT_NE(c.list, nullptr);
    c.openByClick();
    ASSERT_TRUE(c.list->isDropped());
    c.bench.key(vk::kDown);
    c.bench.key(vk::kReturn, U'\r');
    // Enter on an empty list still closes it as accepted, but the selection stays at -1 and so no
    // kSelChange follows.
    EXPECT_EQ(c.list->currentSelection(), -1);
    EXPECT_EQ(c.bench.log(), c.codes({cbn::kDropDown, cbn::kSelEndOk, cbn::kCloseUp}));
  }
  Combo c(0);
  ASSERT_NE(c.list, nullptr);
  c.list->reserve(100000);
  for (int i = 0; i < 100000; ++i)
    c.list->addString("Item " + std::to_string(i));
  c.list->setCurrentSelection(50000);
  c.openByClick();
  ASSERT_TRUE(c.list->isDropped());
  // The height depends on the fixed number of visible rows, not on the 100000 items.
  EXPECT_EQ(c.list->listWindow()->bounds().height(), DropList::kVisibleRows * DropList::kRowHeight + 2);
  EXPECT_FALSE(c.list->rowRect(50000).isEmpty()); // the selection is in view
  c.bench.pixels();
  // The lambda is called on the spot to build a wheel event with its delta set in a single
  // argument.
  c.bench.inputTo(*c.list->listWindow(), [] {
    InputEvent e = pointer(InputKind::Wheel, 10, 10);
    e.delta = -kWheelDelta;
    return e;
  }());
  const int top = c.list->topIndex();
  c.bench.key(vk::kEnd);
  // Scrolling stops with the last item in the bottom row, so the largest top index is the count
  // less the visible rows.
  EXPECT_EQ(c.list->topIndex(), 100000 - DropList::kVisibleRows);
  EXPECT_GT(c.list->topIndex(), top);
  c.clickRow(99999);
  EXPECT_EQ(c.list->currentSelection(), 99999);
}

// A disabled box ignores both the click and the wheel, and neither leaves a line in the log.
TEST(DropList, DisabledOrDestroyedWhileOpen) {
  Combo c;
  ASSERT_NE(c.list, nullptr);
  c.list->window().enable(false);
  c.openByClick();
  c.bench.wheel(kPlace.left + 10, kPlace.top + 10, -kWheelDelta);
  EXPECT_FALSE(c.list->isDropped());
  EXPECT_TRUE(c.bench.log().empty());
  c.list->window().enable(true);
  // The parent destroys the box when it hears SELENDOK: nothing more follows.
  c.bench.onNotification = [&](const Msg& m) -> std::optional<std::int64_t> {
    // Destroying the box from inside its own notification must also take the open popup with it,
    // so one root and an empty dialog remain.
    if (controls::commandCode(m.wParam) == cbn::kSelEndOk)
      c.list->window().destroy();
    return std::nullopt;
  };
  c.openByClick();
  c.clickRow(2);
  EXPECT_EQ(c.bench.log(), c.codes({cbn::kDropDown, cbn::kSelEndOk}));
  EXPECT_EQ(c.bench.scene().ui().tree().roots().size(), 1u);
  EXPECT_TRUE(c.bench.dialog().children().empty());
}

} // namespace
} // namespace platform::gui::test
