// The state values that pick a skin widget's image: priority of disabled,
// pushed, hover and focus, and no event for an unchanged state.

#include "Wicker/DataModel/GUIWidgets/CInactiveWidgetState.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Graphics/CColorDrawer.h"

#include "../Counter.h"

#include <gtest/gtest.h>

#include <string>

namespace Wicker::DataModel::GUIWidgets {
namespace {

using Testing::CCounter;

// A minimal concrete widget backed by a drawer it owns. Graphics are disconnected in this class's
// own destructor body because mDrawer is still alive there and GetGraphics still resolves to this
// override; in the base destructor neither holds.
class CPlainWidget : public GUI::CLightWidget {
public:
  CPlainWidget() : mDrawer(Graphics::CByteColor{0, 0, 0}, true) {
    mDrawer.SetSize(Core::C2DSize(10, 10));
    // By this point mDrawer is built and a virtual call reaches this class's GetGraphics, which
    // would not yet be true inside the base constructor.
    ConnectGraphics();
  }
  ~CPlainWidget() override { DisconnectGraphics(); }
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }

private:
  Graphics::CColorDrawer mDrawer;
};

// Focus lives in the tree's input manager.
class CFocusManager : public GUI::ILightInputManager {
public:
  void SetFocusedWidget(GUI::CLightWidget* widget) override {
    // The new owner is stored before either widget is updated, so a widget that asks
    // GetFocusedWidget from UpdateState already gets the new answer. The old widget goes first,
    // and null on either side is skipped.
    GUI::CLightWidget* old = focused;
    focused = widget;
    if (old != nullptr)
      old->UpdateState();
    if (widget != nullptr)
      widget->UpdateState();
  }
  GUI::CLightWidget* GetFocusedWidget() override { return focused; }
  // Drops the pointer without calling UpdateState on the widget; a widget that does not hold the
  // focus leaves it untouched.
  void Forget(GUI::CLightWidget* widget) override {
    if (focused == widget)
      focused = nullptr;
  }
  GUI::CLightWidget* focused = nullptr;
};

TEST(PushableWidgetStateTest, ThePriorityIsDisabledPushedHoverFocusNormal) {
  using namespace PushableWidget;
  struct Case {
    bool enabled, pushed, hover, focus;
    int value;
  };
  // The mixed rows settle the order: hover with focus gives kHover, all inputs on gives kPushed,
  // and the same inputs on a disabled widget give kDisabled.
  const Case cases[] = {
      {true, false, false, false, kNormal}, {true, false, false, true, kFocused},
      {true, false, true, true, kHover},    {true, false, true, false, kHover},
      {true, true, true, true, kPushed},    {true, true, false, false, kPushed},
      {false, true, true, true, kDisabled}, {false, false, false, false, kDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.enabled) + std::to_string(c.pushed) + std::to_string(c.hover) +
                 std::to_string(c.focus));
    // Each row gets new objects, so nothing carries over. Destruction runs in reverse, so the
    // state goes before the widget it points to, and the widget before its manager.
    CFocusManager manager;
    CPlainWidget widget;
    widget.AttachToHost(nullptr, &manager);
    CPushableWidgetState state(&widget);
    widget.SetEnabled(c.enabled);
    state.SetPushed(c.pushed);
    widget.SetMouseOver(c.hover);
    widget.SetFocus(c.focus);
    EXPECT_EQ(state.GetValue(), c.value);
  }
}

TEST(PushableWidgetStateTest, HoverAndReleaseMoveBetweenTheStatesAndRepeatsAreSilent) {
  using namespace PushableWidget;
  CFocusManager manager;
  CPlainWidget widget;
  widget.AttachToHost(nullptr, &manager);
  CPushableWidgetState state(&widget);
  EXPECT_EQ(state.GetValue(), kNormal);
  widget.SetFocus(true);
  EXPECT_EQ(state.GetValue(), kFocused);
  widget.SetMouseOver(true);
  EXPECT_EQ(state.GetValue(), kHover);
  state.SetPushed(true);
  EXPECT_EQ(state.GetValue(), kPushed);
  state.SetPushed(false); // released over the widget
  EXPECT_EQ(state.GetValue(), kHover);
  widget.SetMouseOver(false);
  EXPECT_EQ(state.GetValue(), kFocused);
  // Counting starts only now, with the widget focused and the pointer out, so the earlier
  // transitions are not included.
  CCounter changed(state.GetValueChangedEvent());
  state.Update();
  state.Update();
  EXPECT_EQ(changed.count, 0);
  state.SetPushed(true);
  widget.SetMouseOver(false); // already out: nothing new
  state.SetPushed(false);     // released elsewhere: back to focus
  EXPECT_EQ(state.GetValue(), kFocused);
  // The two events are focused to pushed and pushed back to focused; the repeated
  // SetMouseOver(false) between them adds none.
  EXPECT_EQ(changed.count, 2);
}

TEST(InactiveWidgetStateTest, ActiveWhileTheWidgetIsEnabled) {
  CPlainWidget widget;
  CInactiveWidgetState state(widget);
  EXPECT_EQ(state.GetValue(), InactiveWidget::kActive);
  CCounter changed(state.GetValueChangedEvent());
  widget.SetMouseOver(true); // not a state of its own here
  EXPECT_EQ(changed.count, 0);
  widget.SetEnabled(false);
  EXPECT_EQ(state.GetValue(), InactiveWidget::kInactive);
  widget.SetEnabled(true);
  EXPECT_EQ(state.GetValue(), InactiveWidget::kActive);
  // One event for each switch of the enabled flag; the hover before them left the count at zero.
  EXPECT_EQ(changed.count, 2);
}

} // namespace
} // namespace Wicker::DataModel::GUIWidgets
