// The native drop-down lists over the drawn list box: items from the
// parameter's positions, the selection following it, one gesture per choice.

#include "NativeControlsTestScene.h"

#include "Wicker/DataModel/GUIWidgets/CGUISysParamDropDownList.h"
#include "Wicker/GUI/Widgets/CDropDownList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUISysParamDropDownList;
using GUI::Widgets::CDropDownList;
namespace vk = platform::gui::vk;

// The count comes from the widget and the texts from the drawn list, so a mismatch between the two
// shows up in the result.
std::vector<std::string> Items(const GUI::Widgets::CDropDownListWidgetBase& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.GetCount(); ++i)
    items.push_back(list.GetDropList()->itemText(i));
  return items;
}

/// Opens the list with a click on the box and clicks the row of index.
void Choose(CControlsScene& scene, GUI::Widgets::CDropDownListWidgetBase& list, int index) {
  const Core::C2DPoint at = list.GetPosition();
  scene.Click(static_cast<int>(at.GetX()) + 5, static_cast<int>(at.GetY()) + 5);
  platform::gui::Window* popup = list.GetDropList()->listWindow();
  // A failed ASSERT leaves just this helper; the calling test runs on and reports its own failures
  // too.
  ASSERT_NE(popup, nullptr);
  // The row is in the popup's coordinates, so the events go to the popup's handle and not to the
  // root.
  const platform::gui::Rect row = list.GetDropList()->rowRect(index);
  platform::gui::InputEvent e;
  e.x = row.left + 3;
  e.y = row.top + 3;
  e.button = 1;
  for (platform::gui::InputKind kind : {platform::gui::InputKind::PointerMove, platform::gui::InputKind::ButtonDown,
                                        platform::gui::InputKind::ButtonUp}) {
    e.kind = kind;
    // Time moves on by 600 before each event and is stored back in the scene, so a second Choose
    // continues from there and the stamps do not run backwards.
    scene.time += 600;
    e.time = scene.time;
    scene.backend_->inject(popup->handle(), e, scene.time);
    scene.Pump();
  }
}

class CParamDropDownListTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before the window exists, so creation has to fill the list from it.
    list.GetControl().SetPositionsCount(4);
    ASSERT_TRUE(scene.Make(list, 10, 10));
  }
  CControlsScene scene;
  // The parameter comes before the recorder and the list because both are built on it and must be
  // gone before it is destroyed.
  std::unique_ptr<DataModel::Objects::CCaptureParam> param = MakeParam(0, 1, 0);
  CParamRecorder recorder{*param};
  CGUISysParamDropDownList list{param.get()};
};

// Item k of 4 stands for position k / 3, shown with two decimals: 1 / 3 gives "0.33" and 2 / 3
// gives "0.67".
TEST_F(CParamDropDownListTest, FourPositionsGiveTheTextsAtZeroAThirdTwoThirdsAndOne) {
  EXPECT_EQ(Items(list), (std::vector<std::string>{"0.00", "0.33", "0.67", "1.00"}));
  EXPECT_EQ(list.GetSelection(), 0);
}

TEST_F(CParamDropDownListTest, TheSelectionFollowsTheParameterWithoutWriting) {
  struct Case {
    double value;
    int item;
  };
  // The nearest item wins, value * 3 rounded: 0.5 gives 1.5 and goes up to 2, 0.49 gives 1.47 and
  // goes to 1, 0.84 gives 2.52 and goes to 3.
  const Case cases[] = {{0.5, 2}, {0.49, 1}, {1.0, 3}, {0.1, 0}, {0.84, 3}};
  for (const Case& c : cases) {
    param->SetValue(c.value);
    EXPECT_EQ(list.GetSelection(), c.item) << c.value;
  }
  EXPECT_EQ(recorder.log.size(), std::size(cases)); // only the test's own writes
}

TEST_F(CParamDropDownListTest, AChoiceWritesItsPositionInsideOneGesture) {
  Choose(scene, list, 2);
  // Item 2 of 4 is position 2 / 3, and the write stands between begin and end.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "value 0.666667 in gesture", "end"}));
  EXPECT_EQ(list.GetSelection(), 2);
  EXPECT_FALSE(param->IsCapturing());
}

TEST_F(CParamDropDownListTest, EscapeClosesTheListUnchanged) {
  scene.Click(15, 15);
  ASSERT_NE(list.GetDropList()->listWindow(), nullptr);
  // Moves the highlight in the open list. This must not write yet, or Escape would have something
  // to undo.
  scene.Key(vk::kDown);
  scene.Key(vk::kEscape);
  EXPECT_EQ(list.GetDropList()->listWindow(), nullptr);
  EXPECT_TRUE(recorder.log.empty()); // a cancel closes a gesture that was never opened
  EXPECT_FALSE(param->IsCapturing());
  EXPECT_DOUBLE_EQ(param->GetValue(), 0);
}

TEST_F(CParamDropDownListTest, AChangeWithoutAConfirmationStillWritesAndClosesNothingOpen) {
  list.SetFocus(true);
  scene.Pump();
  scene.Key(vk::kDown); // closed: CBN_SELCHANGE alone
  // Down on the closed list goes from item 0 to item 1, position 1 / 3. No list was opened, so
  // there is no gesture to begin or end around the write.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"value 0.333333 outside"}));
  EXPECT_EQ(list.GetSelection(), 1);
}

TEST_F(CParamDropDownListTest, ANewPositionCountRefillsTheList) {
  list.GetControl().SetPositionsCount(2);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"0.00", "1.00"}));
}

TEST_F(CParamDropDownListTest, AParameterTurnedContinuousKeepsTheItems) {
  // A count of -1 stands for continuous. It gives no positions to fill from, so the four old items
  // stay instead of the list being emptied.
  list.GetControl().SetPositionsCount(-1);
  EXPECT_EQ(list.GetControl().GetPositionsCount(), -1);
  EXPECT_EQ(Items(list), (std::vector<std::string>{"0.00", "0.33", "0.67", "1.00"}));
}

TEST(CParamDropDownListEdgeTest, PositionCountsAndValuesOutOfTheOrdinary) {
  struct Case {
    const char* name;
    double min, max, value;
    int type;
    int positions; // 0: the parameter's own
    int items;
    int selection;
    int selectionAtInfinity; // the parameter clamps infinity to its maximum
  };
  // The rows use type 0 for boolean, 1 for integer and 2 for continuous. An integer range 0 to 3
  // gives four items, while 0 to 999999 would need a million and leaves the list empty with
  // selection -1. In the empty range all values are equal, so the selection stays at item 0.
  const Case cases[] = {
      {"continuous", 0, 1, 0.5, 2, 0, 0, -1, -1}, {"one position", 0, 1, 1, 2, 1, 1, 0, 0},
      {"integer 0..3", 0, 3, 2, 1, 0, 4, 2, 3},   {"a million steps", 0, 999999, 5, 1, 0, 0, -1, -1},
      {"boolean", 0, 1, 1, 0, 0, 2, 1, 1},        {"empty range", 2, 2, 2, 2, 4, 4, 0, 0},
  };
  for (const Case& c : cases) {
    CControlsScene scene;
    auto param = MakeParam(c.min, c.max, c.value, c.type);
    CGUISysParamDropDownList list(param.get());
    if (c.positions != 0)
      list.GetControl().SetPositionsCount(c.positions);
    ASSERT_TRUE(scene.Make(list, 10, 10)) << c.name;
    EXPECT_EQ(list.GetCount(), c.items) << c.name;
    EXPECT_EQ(list.GetSelection(), c.selection) << c.name;
    // Infinity must not reach the item arithmetic unclamped: for the integer range 0 to 3 it ends
    // as value 3, item 3.
    param->SetValue(std::numeric_limits<double>::infinity());
    EXPECT_EQ(list.GetSelection(), c.selectionAtInfinity) << c.name;
  }
}

TEST(CParamDropDownListEdgeTest, OneItemMapsEveryChoiceToPositionZero) {
  CControlsScene scene;
  auto param = MakeParam(-1, 1, 1);
  CParamRecorder recorder(*param);
  // With false the list is the caller's to fill; the parameter's positions add no items.
  CGUISysParamDropDownList list(param.get(), false);
  ASSERT_TRUE(scene.Make(list, 10, 10));
  list.InitStorage(1, 8);
  list.AddString("only");
  Choose(scene, list, 0);
  EXPECT_DOUBLE_EQ(param->GetValue(), -1);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "value -1.000000 in gesture", "end"}));
  // With one item, count - 1 is zero and k / (count - 1) has no answer. Both directions are
  // expected to give 0 instead, for a NaN position too.
  for (double p : {0.3, std::nan(""), 1.0})
    EXPECT_EQ(CGUISysParamDropDownList::ItemPosition(0, 1) + CGUISysParamDropDownList::PositionItem(p, 1), 0) << p;
}

TEST(CParamDropDownListEdgeTest, ACallersListOfThirteenMapsItemKToKTwelfths) {
  CControlsScene scene;
  auto param = MakeParam(0, 12, 0);
  CGUISysParamDropDownList list(param.get(), false);
  ASSERT_TRUE(scene.Make(list, 10, 10));
  for (int k = 0; k < 13; ++k)
    list.AddString(std::to_string(k).c_str());
  list.GetControl().SetPositionsCount(13); // never refills a caller's list
  // Item 7 of 13 is position 7 / 12, which on the range 0 to 12 is the value 7. The item texts
  // play no part in this.
  Choose(scene, list, 7);
  EXPECT_DOUBLE_EQ(param->GetValue(), 7);
  ASSERT_EQ(list.GetCount(), 13);
  EXPECT_EQ(list.GetDropList()->itemText(12), "12");
}

TEST(CDropDownListTest, UserChoicesNotifyOnceAndProgramSelectionsNever) {
  CControlsScene scene;
  CDropDownList list;
  ASSERT_TRUE(scene.Make(list, 10, 10));
  for (const char* text : {"a", "b", "c"})
    list.AddString(text);
  std::vector<int> heard;
  struct CHeard : Core::ICommand {
    CHeard(CDropDownList* l, std::vector<int>* h) : list(l), heard(h) {}
    CDropDownList* list;
    std::vector<int>* heard;
    // Reads the selection at the moment of the notification, so the 2 in heard also proves that
    // the list had already changed by then.
    void Execute() override { heard->push_back(list->GetSelection()); }
  } listener(&list, &heard);
  list.SetSelection(0);
  list.GetSelectionChangedEvent()->AddListener(&listener);
  // The listener is in place by now, so this call would be heard if program selections notified.
  list.SetSelection(1);
  Choose(scene, list, 2);
  Choose(scene, list, 2); // the same item again: no change
  EXPECT_EQ(heard, (std::vector<int>{2}));
  // The listener is destroyed before the list and must not stay registered.
  list.GetSelectionChangedEvent()->RemoveListener(&listener);
}

} // namespace
} // namespace Wicker::Testing
