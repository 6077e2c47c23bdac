// The native check box and push buttons over the drawn button: state from
// the parameter, one gesture per click, Enter, the default look and actions.

#include "NativeControlsTestScene.h"

#include "Wicker/DataModel/GUIWidgets/CGUISysActionButton.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamCheckBox.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Wicker/GUI/Widgets/CDropDownList.h"
#include "Wicker/Graphics/CFont.h"
#include "Wicker/Graphics/CFontDescription.h"

#include <gtest/gtest.h>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUISysActionButton;
using DataModel::GUIWidgets::CGUISysParamCheckBox;
using GUI::Widgets::CButton;
namespace vk = platform::gui::vk;
namespace controls = platform::gui::controls;

// The range is 0 to 1, so value and position are the same number. The comparison is strict: 0.5 is
// still unchecked and 0.5000001 is checked.
TEST(CGUISysParamCheckBoxTest, IsCheckedExactlyAboveHalfTheRange) {
  struct Case {
    double value;
    bool checked;
  };
  const Case cases[] = {{0, false}, {0.25, false}, {0.5, false}, {0.5000001, true}, {1, true}};
  CControlsScene scene;
  auto param = MakeParam(0, 1, 0);
  CGUISysParamCheckBox box(param.get());
  ASSERT_TRUE(scene.Make(box, 10, 10));
  for (const Case& c : cases) {
    param->SetValue(c.value);
    // Read straight after SetValue without a pump, so the check must follow the parameter within
    // the call.
    EXPECT_EQ(box.IsChecked(), c.checked) << c.value;
  }
}

// The range -2 to 8 keeps positions and values apart: position 1 is -2 + 1 * 10 = 8 and position 0
// is -2. A box that wrote the bare position would log 1 or 0 instead.
TEST(CGUISysParamCheckBoxTest, AClickWritesPositionOneOrZeroInsideOneGesture) {
  CControlsScene scene;
  auto param = MakeParam(-2, 8, -2);
  CParamRecorder recorder(*param);
  CGUISysParamCheckBox box(param.get());
  CCountingListener clicks;
  box.GetClickedEvent()->AddListener(&clicks);
  ASSERT_TRUE(scene.Make(box, 10, 10));
  EXPECT_FALSE(box.IsChecked());
  scene.Click(15, 15);
  // The log holds the order as well as the value: the write must fall between begin and end, and
  // one click opens exactly one gesture.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "value 8.000000 in gesture", "end"}));
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(clicks.count, 1);
  recorder.log.clear();
  scene.Click(15, 15);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"begin", "value -2.000000 in gesture", "end"}));
  EXPECT_FALSE(box.IsChecked());
  // A change from elsewhere moves the check without a click.
  param->SetValue(7);
  // 7 lies at position (7 + 2) / 10 = 0.9, above one half. The click count stays at 2 because a
  // parameter change is not a click.
  EXPECT_TRUE(box.IsChecked());
  EXPECT_EQ(clicks.count, 2);
  // The listener is declared after the box and dies first, so it is taken off the event while both
  // still exist.
  box.GetClickedEvent()->RemoveListener(&clicks);
}

// With no parameter the click changes just the drawn state. InvalidateAll reads the state anew,
// and as there is nothing to read from, the box falls back to unchecked.
TEST(CGUISysParamCheckBoxTest, WithoutAParameterAClickTogglesOnlyTheBox) {
  CControlsScene scene;
  CGUISysParamCheckBox box(nullptr);
  ASSERT_TRUE(scene.Make(box, 10, 10));
  scene.Click(15, 15);
  EXPECT_TRUE(box.IsChecked());
  box.InvalidateAll();
  EXPECT_FALSE(box.IsChecked());
}

TEST(CGUISysParamCheckBoxTest, PushLikeIsTakenWhenTheWindowIsMadeAndAfter) {
  struct Case {
    int before; // -1: not set before creation, else the value set
    int after;  // -1: not set after creation
    bool pushLike;
  };
  const Case cases[] = {{-1, -1, false}, {1, -1, true}, {-1, 1, true}, {1, 0, false}, {0, 1, true}, {1, 1, true}};
  for (const Case& c : cases) {
    // Scene and box are made anew for each case because the window can be created once per run,
    // and the point is what was set before it and what after.
    CControlsScene scene;
    CGUISysParamCheckBox box(nullptr);
    if (c.before >= 0)
      box.SetPushLike(c.before == 1);
    ASSERT_TRUE(scene.Make(box, 10, 10));
    if (c.after >= 0)
      box.SetPushLike(c.after == 1);
    SCOPED_TRACE(std::to_string(c.before) + " then " + std::to_string(c.after));
    // Before creation there is no drawn button to take the style, so the widget must remember it
    // and hand it over in Make. Afterwards a call must reach the live button, and the last value
    // set wins, as in {1, 0}.
    EXPECT_EQ(box.GetButton()->isPushLike(), c.pushLike);
    EXPECT_EQ(box.IsPushLike(), c.pushLike);
    EXPECT_EQ(box.GetButton()->text(), "");
  }
}

class CCountingButton : public CButton {
public:
  // The override does not call its base, yet the tests still find "clicked" in the log after
  // "OnClicked". The event is therefore raised outside OnClicked, and a subclass cannot silence it
  // by overriding.
  void OnClicked() override { log.push_back("OnClicked"); }
  std::vector<std::string> log;
};

class CButtonTest : public ::testing::Test {
protected:
  void SetUp() override {
    button.SetText("Apply");
    ASSERT_TRUE(scene.Make(button, 10, 10));
    ASSERT_TRUE(scene.Make(other, 100, 10));
    button.GetClickedEvent()->AddListener(&listener);
  }
  // The listener is the last member and is destroyed before the button, so it has to leave the
  // event here.
  void TearDown() override { button.GetClickedEvent()->RemoveListener(&listener); }

  struct CLogging : Core::ICommand {
    explicit CLogging(std::vector<std::string>* log) : log(log) {}
    std::vector<std::string>* log;
    void Execute() override { log->push_back("clicked"); }
  };
  // The member order matters: the listener takes the address of button.log and so follows the
  // button, and the scene comes first so that it outlives the widgets.
  CControlsScene scene;
  CCountingButton button;
  CCountingButton other;
  CLogging listener{&button.log};
};

TEST_F(CButtonTest, EnterOnTheFocusedButtonClicksOnce) {
  EXPECT_EQ(button.GetButton()->text(), "Apply");
  button.SetFocus(true);
  scene.Pump();
  // The key goes to the focused window, hence the focus and the pump before it. One key press must
  // give one pair of log entries.
  scene.Key(vk::kReturn, U'\r');
  EXPECT_EQ(button.log, (std::vector<std::string>{"OnClicked", "clicked"}));
}

TEST_F(CButtonTest, OnlyReflectedClicksReachTheButton) {
  platform::gui::Window* window = button.GetLiveWindow();
  const auto handle = static_cast<std::int64_t>(window->handle());
  // The notification is sent to the parent with the button's handle, the way a control reports to
  // its parent, and the parent passes it back to the widget. The double-click code is dropped and
  // the click code runs the full path.
  scene.root->send(platform::gui::msg::kCommand, controls::makeCommandWParam(0, controls::bn::kDoubleClicked), handle);
  EXPECT_TRUE(button.log.empty());
  scene.root->send(platform::gui::msg::kCommand, controls::makeCommandWParam(0, controls::bn::kClicked), handle);
  EXPECT_EQ(button.log, (std::vector<std::string>{"OnClicked", "clicked"}));
}

TEST_F(CButtonTest, TheDefaultLookFollowsTheFocus) {
  EXPECT_FALSE(button.GetButton()->isDefault());
  button.SetFocus(true);
  scene.Pump();
  EXPECT_TRUE(button.IsDefault());
  EXPECT_TRUE(button.GetButton()->isDefault());
  // Moving the focus must take the look from one button and give it to the other, so that two
  // buttons do not show it at once.
  other.SetFocus(true);
  scene.Pump();
  EXPECT_FALSE(button.GetButton()->isDefault());
  EXPECT_TRUE(other.GetButton()->isDefault());
}

// Nothing is focused here, so the look can come from SetDefault alone, which was called before
// there was a drawn button. The fixture would not do, since its SetUp has already made the
// windows.
TEST(CButtonCreationTest, ADefaultButtonShowsTheLookFromItsCreation) {
  CControlsScene scene;
  CButton button;
  button.SetDefault(true);
  ASSERT_TRUE(scene.Make(button, 10, 10));
  EXPECT_TRUE(button.GetButton()->isDefault());
}

struct CActionFixture {
  CActionFixture(const char* name, bool enabled) : action(&command, false) {
    action.GetWritableInfo().SetName(name);
    action.SetEnabled(enabled);
  }
  // Declared before the action, which keeps its address, so the command is destroyed after it.
  CCountingListener command;
  DataModel::Objects::CAction action;
};

TEST(CGUISysActionButtonTest, FollowsTheActionsNameAndEnabledStateAndRunsIt) {
  CControlsScene scene;
  CActionFixture save("Save", false);
  CActionFixture load("Load", true);
  CGUISysActionButton button(&save.action);
  ASSERT_TRUE(scene.Make(button, 10, 10));
  EXPECT_EQ(button.GetButton()->text(), "Save");
  EXPECT_FALSE(button.IsEnabled());
  EXPECT_FALSE(button.GetLiveWindow()->isEnabled());
  // A click on the disabled window must not reach the action; the same click runs it once after
  // SetEnabled(true) and a pump.
  scene.Click(20, 20);
  EXPECT_EQ(save.command.count, 0);
  save.action.SetEnabled(true);
  scene.Pump();
  EXPECT_TRUE(button.GetLiveWindow()->isEnabled());
  scene.Click(20, 20);
  EXPECT_EQ(save.command.count, 1);
  // Connecting a second action replaces the first without a disconnect in between, and the text
  // follows at once.
  button.GetActionControl().Connect(&load.action);
  EXPECT_EQ(button.GetText(), "Load");
  // Disconnecting keeps text and state; a click then runs nothing.
  button.GetActionControl().Disconnect();
  scene.Pump();
  EXPECT_EQ(button.GetText(), "Load");
  EXPECT_TRUE(button.IsEnabled());
  scene.Click(20, 20);
  EXPECT_EQ(load.command.count, 0);
  EXPECT_EQ(save.command.count, 1);
}

} // namespace
} // namespace Wicker::Testing

namespace Wicker::Testing {
namespace {

TEST(NativeControlFontTest, AFontSetBeforeOrAfterCreationReachesTheDrawnControl) {
  CControlsScene scene;
  Graphics::CFontDescription description;
  description.SetFaceName("DejaVu Serif");
  description.SetSize(17, 1);
  const Graphics::CFont font(description);
  GUI::Widgets::CButton before;
  DataModel::GUIWidgets::CGUISysParamTextEditBox after(nullptr);
  GUI::Widgets::CDropDownList list;
  before.SetFont(font);
  ASSERT_TRUE(scene.Make(before, 10, 10));
  ASSERT_TRUE(scene.Make(after, 10, 40));
  ASSERT_TRUE(scene.Make(list, 10, 70));
  // Shows that the edit still has the default face, so the match below must come from the later
  // SetFont.
  EXPECT_EQ(after.GetEdit()->font().description().face, platform::gui::Fonts::defaultGuiFont().face);
  after.SetFont(font);
  list.SetFont(font);
  // The casts give the three control types one common pointer type, which a braced list in a
  // range-for needs.
  for (const platform::gui::controls::Control* control :
       {static_cast<const platform::gui::controls::Control*>(before.GetButton()),
        static_cast<const platform::gui::controls::Control*>(after.GetEdit()),
        static_cast<const platform::gui::controls::Control*>(list.GetDropList())}) {
    EXPECT_EQ(control->font().description().face, "DejaVu Serif");
    EXPECT_EQ(control->font().description().height, -17); // a character height, as LOGFONT gives it
  }
}

} // namespace
} // namespace Wicker::Testing
