// The parameter drop-down list with a scripted menu: its entries named by
// the parameter's texts, the check mark at the nearest entry, the choice
// set in one gesture, dismissals and lists of one entry or none; the wheel,
// the keys and the reset gestures in front of the button; a key held as
// the host window goes ends its gesture then.

#include "SkinWidgetsTestSupport.h"

#include "../Widgets/NativeControlsTestScene.h"

#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/GUI/CMenuBase.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageParamDropDownList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CDropDownListButtonAction;
using DataModel::GUIWidgets::CGUIImageParamDropDownList;
using platform::gui::controls::MenuItem;
using platform::gui::controls::MenuPath;

/// A list on a host window over a parameter; every menu it shows is kept
/// and answered with the next scripted choice (none: dismissed).
struct CListFixture {
  // Connecting comes after the tracker is replaced and the default set to the minimum, which gives
  // the reset tests a known target. The log is cleared last, so that a test sees none of the
  // entries made by the set-up.
  CListFixture(double min, double max, double value, int type)
      : param(MakeParam(min, max, value, type)), recorder(*param) {
    // The tracker is shared by all popup menus, and this one captures the fixture. The former one
    // is kept so that the destructor can put it back before the fixture's memory goes.
    previous = GUI::CPopupMenu::SetTracker(
        [this](platform::gui::UiThread&, std::vector<MenuItem> items, std::int32_t x, std::int32_t y) {
          shown.push_back(std::move(items));
          at = {x, y};
          std::optional<MenuPath> choice;
          if (!choices.empty()) {
            choice = choices.front();
            choices.erase(choices.begin());
          }
          return choice;
        });
    param->GetEditableInfo().SetDefault(min);
    list->SetPosition({30, 20});
    list->SetSize({41, 15});
    list->AttachToHost(&scene.parentWidget, nullptr);
    list->GetParamControl().Connect(param.get());
    recorder.log.clear();
  }
  ~CListFixture() {
    // The list goes first, while the parameter, the recorder, the scene and the scripted tracker
    // it may still reach are alive.
    list.reset();
    GUI::CPopupMenu::SetTracker(previous);
  }
  // A whole click at a point inside the 41 x 15 list. The scripted tracker answers at once, so the
  // choice is already applied when this returns.
  void Click() {
    CInput e(3, 3);
    list->GetMouseTarget()->OnMouseEnter(e);
    list->GetMouseTarget()->OnLeftButtonDown(e);
    list->GetMouseTarget()->OnLeftButtonUp(e);
  }
  std::vector<std::string> Texts(std::size_t menu) const {
    std::vector<std::string> texts;
    for (const MenuItem& item : shown.at(menu))
      texts.push_back(item.text);
    return texts;
  }
  // Returns the index of the checked entry, or -1 for a menu without one; a second check mark
  // fails the test on the spot. An index past the menus shown throws from at().
  int Checked(std::size_t menu) const {
    const auto& items = shown.at(menu);
    int checked = -1;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].checked) {
        EXPECT_EQ(checked, -1) << "two check marks";
        checked = int(i);
      }
    return checked;
  }
  // Counts log entries equal to the whole text: "begin" does not match an entry such as "value
  // 1.000000 in gesture".
  int Count(const char* what) const { return int(std::count(recorder.log.begin(), recorder.log.end(), what)); }

  CControlsScene scene;
  std::unique_ptr<DataModel::Objects::CCaptureParam> param;
  CParamRecorder recorder;
  std::unique_ptr<CGUIImageParamDropDownList> list = std::make_unique<CGUIImageParamDropDownList>();
  GUI::CPopupMenu::TTracker previous;
  std::vector<std::vector<MenuItem>> shown;
  std::vector<std::optional<MenuPath>> choices;
  std::pair<int, int> at;
};

TEST(DropDownListTest, AnEnumerationShowsItsTextsChecksTheValueAndSetsTheChoiceInOneGesture) {
  CListFixture f(0, 1, 0, 1);
  f.param->GetEditableInfo().SetValueToText(new DataModel::Objects::CEnumToText("Sine;Triangle", 0), true);
  f.list->GetItemTextViewer().GetViewer().GetTextConverter().SetTemplate("{text_value}"); // as a skin's "content"
  f.choices.push_back(MenuPath{1});
  f.Click();
  ASSERT_EQ(f.shown.size(), 1u);
  EXPECT_EQ(f.Texts(0), (std::vector<std::string>{"Sine", "Triangle"}));
  EXPECT_EQ(f.Checked(0), 0);
  // Entry 1 of two is position 1/(2 - 1) = 1, which on the range 0..1 is the value 1.
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 1);
  EXPECT_EQ(f.recorder.log, (std::vector<std::string>{"begin", "value 1.000000 in gesture", "end"}));
  // Popped up at the widget's centre on the screen: halves rounded down.
  const Core::C2DPoint host = f.scene.parentWidget.GetScreenPosition();
  // The list lies at 30, 20 and measures 41 x 15, so its centre adds 41 / 2 = 20 and 15 / 2 = 7.
  EXPECT_EQ(f.at, std::make_pair(host.GetX() + 30 + 20, host.GetY() + 20 + 7));
  // Dismissed: unchanged, but one gesture opened and closed.
  f.recorder.log.clear();
  f.Click();
  ASSERT_EQ(f.shown.size(), 2u);
  // The check mark has moved to entry 1, so it is worked out from the present value each time the
  // menu opens.
  EXPECT_EQ(f.Checked(1), 1);
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 1);
  EXPECT_EQ(f.recorder.log, (std::vector<std::string>{"begin", "end"}));
  EXPECT_FALSE(f.list->GetListAction().IsRunning());
}

TEST(DropDownListTest, TheCheckMarkIsAtTheNearestEntry) {
  struct Case {
    int positions;
    double value; // on a 0..1 real parameter
    int checked;
  };
  // int(p (n - 1) + 0.5) of the position the control reports.
  const Case cases[] = {{5, 0, 0},   {5, 0.25, 1}, {5, 0.5, 2},   {5, 1, 4},  {2, 0.5, 1},
                        {3, 0.2, 0}, {3, 0.3, 1},  {11, 0.74, 7}, {1, 0.7, 0}};
  for (const Case& c : cases) {
    CListFixture f(0, 1, c.value, 2);
    f.list->GetParamControl().SetPositionsCount(c.positions);
    f.Click();
    ASSERT_EQ(f.shown.size(), 1u) << c.positions;
    EXPECT_EQ(int(f.shown[0].size()), c.positions);
    // Checked against the helper with the control's own position, then against the number worked
    // by hand. Taking the value as the position, 11 entries at 0.74 give int(7.4 + 0.5) = 7, and 2
    // entries at 0.5 give int(0.5 + 0.5) = 1: a tie goes to the upper entry.
    EXPECT_EQ(f.Checked(0),
              CDropDownListButtonAction::CheckedEntry(f.list->GetParamControl().GetPosition(), c.positions));
    EXPECT_EQ(f.Checked(0), c.checked) << c.positions << " positions at " << c.value;
  }
}

TEST(DropDownListTest, AListOfOneEntrySetsPositionZeroAndNoPositionsShowNoMenu) {
  {
    CListFixture f(2, 8, 5, 2);
    f.list->GetParamControl().SetPositionsCount(1);
    // Dividing entry 0 by the count less one would be 0/0 here. The choice has to land on the
    // minimum, 2, and move the value away from 5.
    f.choices.push_back(MenuPath{0});
    f.Click();
    ASSERT_EQ(f.shown.size(), 1u);
    ASSERT_EQ(f.shown[0].size(), 1u);
    EXPECT_TRUE(f.shown[0][0].checked);
    EXPECT_DOUBLE_EQ(f.param->GetValue(), 2); // not 0/0
  }
  {
    CListFixture f(0, 10, 5, 2); // continuous: no positions
    f.Click();
    EXPECT_TRUE(f.shown.empty());
    EXPECT_DOUBLE_EQ(f.param->GetValue(), 5);
  }
  {
    CListFixture f(0, 10, 5, 2);
    f.list->GetParamControl().SetPositionsCount(3);
    // The count of 3 stays set, so it is the lack of a parameter that keeps the menu from opening.
    f.list->GetParamControl().Connect(nullptr); // unconnected
    f.Click();
    EXPECT_TRUE(f.shown.empty());
  }
}

// The arrows follow the list as it is read: Up and Left go to the entry before, which lowers the
// value, and Down and Right to the one after. A wheel notch up and '+' raise the value instead.
// The letter d in either case goes back to the default, which the fixture puts at the minimum, 0.
TEST(DropDownListTest, TheWheelAndTheKeysStepByEntriesClampedAtTheEnds) {
  struct Case {
    const char* what;
    int notches; // 0: a key instead
    int key;
    char character;
    int repeat;
    double start;
    double expected;
  };
  // A 5-position 0..4 integer: one entry per notch or key press.
  const Case cases[] = {
      {"wheel up", 1, 0, 0, 1, 2, 3},
      {"wheel down", -1, 0, 0, 1, 2, 1},
      {"wheel at the end", 3, 0, 0, 1, 3, 4},
      {"wheel at the start", -2, 0, 0, 1, 1, 0},
      {"+", 0, GUI::kKeyCharacter, '+', 1, 2, 3},
      {"+ repeated 3", 0, GUI::kKeyCharacter, '+', 3, 0, 3},
      {"-", 0, GUI::kKeyCharacter, '-', 1, 2, 1},
      {"Up", 0, GUI::kKeyUp, 0, 1, 2, 1},
      {"Left", 0, GUI::kKeyLeft, 0, 1, 2, 1},
      {"Down", 0, GUI::kKeyDown, 0, 1, 2, 3},
      {"Right", 0, GUI::kKeyRight, 0, 2, 1, 3},
      {"d", 0, GUI::kKeyCharacter, 'd', 1, 3, 0},
      {"D", 0, GUI::kKeyCharacter, 'D', 1, 3, 0},
  };
  // Each case gets its own fixture, so neither the value nor the gesture counts carry over from
  // the one before.
  for (const Case& c : cases) {
    CListFixture f(0, 4, c.start, 1);
    f.list->GetParamControl().SetPositionsCount(5);
    if (c.notches != 0) {
      CInput e;
      e.notches = c.notches;
      f.list->GetMouseTarget()->OnMouseWheel(e);
    } else {
      CInput e = Key(c.key, false, c.repeat);
      // Going through unsigned char keeps the code from turning negative where char is signed.
      e.character = static_cast<unsigned char>(c.character);
      EXPECT_TRUE(f.list->GetKeyboardTarget()->AcceptsKey(e)) << c.what;
      f.list->GetKeyboardTarget()->OnKeyDown(e);
      f.list->GetKeyboardTarget()->OnKeyUp(e);
    }
    EXPECT_DOUBLE_EQ(f.param->GetValue(), c.expected) << c.what;
    // Whatever opened a gesture has closed it by now; for keys that takes the key up as well as
    // the key down.
    EXPECT_EQ(f.Count("begin"), f.Count("end")) << c.what;
    EXPECT_FALSE(f.param->IsCapturing()) << c.what;
  }
}

TEST(DropDownListTest, AKeyHeldWhenItsModeEndsEndsItsGesture) {
  CListFixture f(0, 4, 2, 1);
  f.list->GetParamControl().SetPositionsCount(5);
  CInput e = Key(GUI::kKeyCharacter, false, 1);
  e.character = '+';
  // No key up follows, so the gesture opened here stays open until the mode is cancelled.
  f.list->GetKeyboardTarget()->OnKeyDown(e);
  ASSERT_TRUE(f.param->IsCapturing());
  // Cancelling is a separate interface, found by a cast from the list's keyboard events target; a
  // null result would mean that a held key could not be ended this way.
  auto* cancel = dynamic_cast<GUI::ICancelModeTarget*>(f.list->GetKeyboardEventsTarget());
  ASSERT_NE(cancel, nullptr);
  cancel->OnCancelMode();
  EXPECT_FALSE(f.param->IsCapturing());
  EXPECT_EQ(f.Count("begin"), 1);
  EXPECT_EQ(f.Count("end"), 1);
  // Cancelling closes the gesture but does not take back the step from 2 to 3.
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 3);
}

// Without a positions count there is no entry to step to, so two notches with shift and a '+' both
// leave the value at 5.
TEST(DropDownListTest, AContinuousParameterIgnoresTheWheelAndSteps) {
  CListFixture f(0, 10, 5, 2);
  CInput wheel;
  wheel.notches = 2;
  wheel.shift = true;
  f.list->GetMouseTarget()->OnMouseWheel(wheel);
  CInput plus = Char('+');
  f.list->GetKeyboardTarget()->OnKeyDown(plus);
  f.list->GetKeyboardTarget()->OnKeyUp(plus);
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 5);
}

TEST(DropDownListTest, ARightClickResetsAndReturnOpensTheMenu) {
  CListFixture f(0, 4, 3, 1);
  f.list->GetParamControl().SetPositionsCount(5);
  CInput e(2, 2);
  f.list->GetMouseTarget()->OnRightClick(e);
  // The reset goes to the default, which the fixture set to the minimum, 0, and opens no menu.
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 0);
  EXPECT_TRUE(f.shown.empty());
  // Queued after the right click, so it can only answer the menu that Return opens. Entry 2 of
  // five is position 2/4, the value 2 on 0..4.
  f.choices.push_back(MenuPath{2});
  CInput ret = Key(GUI::kKeyReturn);
  EXPECT_TRUE(f.list->GetKeyboardTarget()->AcceptsKey(ret));
  f.list->GetKeyboardTarget()->OnKeyDown(ret);
  f.list->GetKeyboardTarget()->OnKeyUp(ret);
  ASSERT_EQ(f.shown.size(), 1u);
  EXPECT_DOUBLE_EQ(f.param->GetValue(), 2);
}

} // namespace
} // namespace Wicker::Testing
