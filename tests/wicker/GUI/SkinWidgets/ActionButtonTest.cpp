// The image action button with a counting action: the press, leave, enter
// and release sequences in click and press mode, double clicks, the Return
// key, and a button without an enabled action that ignores everything.

#include "SkinWidgetsTestSupport.h"

#include "Wicker/DataModel/Objects/CAction.h"
#include "Wicker/GUI/SkinWidgets/CGUIImageActionButton.h"

#include <gtest/gtest.h>

#include <string>

namespace Wicker::Testing {
namespace {

using DataModel::GUIWidgets::CGUIImageActionButton;
namespace PushableWidget = DataModel::GUIWidgets::PushableWidget;

class CCounter : public Core::ICommand {
public:
  void Execute() override { ++runs; }
  int runs = 0;
};

struct CActionFixture {
  explicit CActionFixture(bool onPress = false) {
    button.GetUserControl().SetExecuteOnMouseDown(onPress);
    button.SetSize({20, 10});
  }
  GUI::IMouseTarget& Mouse() { return *button.GetMouseTarget(); }
  GUI::IKeyboardTarget& Keys() { return *button.GetKeyboardTarget(); }
  /// Plays a script of steps: E enter, L leave, D left down, U left up,
  /// C double click, K Return down, k Return up; a step's letter followed by
  /// "!" expects the button pushed after it, by "." not pushed.
  void Play(const std::string& script) {
    CInput e(3, 3);
    CInput ret = Key(GUI::kKeyReturn);
    for (std::size_t i = 0; i < script.size(); ++i) {
      const char c = script[i];
      switch (c) {
      case 'E':
        Mouse().OnMouseEnter(e);
        break;
      case 'L':
        Mouse().OnMouseLeave(e);
        break;
      case 'D':
        Mouse().OnLeftButtonDown(e);
        break;
      case 'U':
        Mouse().OnLeftButtonUp(e);
        break;
      case 'C':
        Mouse().OnLeftButtonDoubleClick(e);
        break;
      case 'K':
        Keys().OnKeyDown(ret);
        break;
      case 'k':
        Keys().OnKeyUp(ret);
        break;
      case '!':
        EXPECT_EQ(button.GetPushableState().GetValue(), PushableWidget::kPushed) << script << " at " << i;
        break;
      case '.':
        EXPECT_NE(button.GetPushableState().GetValue(), PushableWidget::kPushed) << script << " at " << i;
        break;
      default:
        ADD_FAILURE() << "bad step " << c;
      }
    }
  }
  CCounter* counter = new CCounter;
  DataModel::Objects::CAction action{counter, true};
  CGUIImageActionButton button{&action};
};

TEST(ActionButtonTest, PressLeaveEnterAndReleaseRunTheActionAsTheModeSays) {
  struct Case {
    const char* script;
    bool onPress;
    int runs;
  };
  const Case cases[] = {
      {"ED!U.", false, 1},         // a click
      {"ED!L.U.", false, 0},       // released outside: nothing, pushed only inside
      {"ED!L.E!U.", false, 1},     // out and back in: once
      {"ED!L.E!L.E!U.", false, 1}, // back and forth: still once
      {"ED!U.C.U.", false, 2},     // a double click in click mode: twice
      {"ED!U.", true, 1},          // press mode: on the press ...
      {"ED!", true, 1},            // ... already before the release
      {"ED!L.E!U.", true, 1},      // ... and never again on the release
      {"ED!U.C.U.", true, 2},      // a double click in press mode runs on both presses
      {"K!k.", false, 1},          // Return down and up
      {"K!K!k.", false, 1},        // a repeated key down pushes once
      {"K!k.", true, 0},           // the key in press mode pushes and releases only
      {"k.", false, 0},            // a key up alone finds nothing pushed
  };
  for (const Case& c : cases) {
    CActionFixture f(c.onPress);
    f.Play(c.script);
    EXPECT_EQ(f.counter->runs, c.runs) << c.script << (c.onPress ? " on press" : " on click");
  }
}

TEST(ActionButtonTest, TheButtonFollowsItsActionsEnabledState) {
  CActionFixture f;
  EXPECT_TRUE(f.button.IsEnabled());
  f.action.SetEnabled(false);
  EXPECT_FALSE(f.button.IsEnabled());
  EXPECT_EQ(f.button.GetPushableState().GetValue(), PushableWidget::kDisabled);
  f.Play("ED.U.K.k.C.U.");
  EXPECT_EQ(f.counter->runs, 0);
  f.action.SetEnabled(true);
  EXPECT_TRUE(f.button.IsEnabled());
  f.Play("ED!U.");
  EXPECT_EQ(f.counter->runs, 1);
}

TEST(ActionButtonTest, WithoutAnActionTheButtonStaysDisabledAndIgnoresClicksAndReturn) {
  for (bool onPress : {false, true}) {
    CGUIImageActionButton button;
    button.GetUserControl().SetExecuteOnMouseDown(onPress);
    EXPECT_FALSE(button.IsEnabled());
    CInput e(1, 1);
    CInput ret = Key(GUI::kKeyReturn);
    button.GetMouseTarget()->OnMouseEnter(e);
    button.GetMouseTarget()->OnLeftButtonDown(e);
    EXPECT_EQ(button.GetPushableState().GetValue(), PushableWidget::kDisabled);
    button.GetMouseTarget()->OnLeftButtonUp(e);
    button.GetKeyboardTarget()->OnKeyDown(ret);
    button.GetKeyboardTarget()->OnKeyUp(ret);
    EXPECT_EQ(button.GetPushableState().GetValue(), PushableWidget::kDisabled);
    // Connected later, as the skin does: enabled at once.
    CCounter* counter = new CCounter;
    DataModel::Objects::CAction action(counter, true);
    button.GetActionControl().Connect(&action);
    EXPECT_TRUE(button.IsEnabled());
    button.GetActionControl().Connect(nullptr);
  }
}

TEST(ActionButtonTest, TheActionRunsInsideTheControlsCaptureAndSeesTheButtonLifted) {
  // The action may open a menu: the button is drawn up while it runs.
  CActionFixture f;
  struct CProbe : Core::ICommand {
    void Execute() override {
      pushedDuringRun = f->button.GetPushableState().IsPushed();
      capturing = f->button.GetActionControl().IsCapturing();
    }
    CActionFixture* f = nullptr;
    bool pushedDuringRun = true;
    bool capturing = false;
  };
  auto* probe = new CProbe;
  probe->f = &f;
  f.action.SetCommand(probe, true);
  f.Play("ED!U.");
  EXPECT_FALSE(probe->pushedDuringRun);
  EXPECT_TRUE(probe->capturing);
  EXPECT_FALSE(f.button.GetActionControl().IsCapturing());
}

} // namespace
} // namespace Wicker::Testing
