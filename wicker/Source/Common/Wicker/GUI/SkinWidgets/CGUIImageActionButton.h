#pragma once
// A button drawn from state images that runs an action of the skin model
// when clicked (or already when pressed), and its input control, which the
// invisible action button and the drop-down lists share: a press pushes the
// button, leaving it while held lifts it and coming back pushes it again,
// and only a release over the pushed button runs the action.

#include "Wicker/DataModel/Controls/CActionControl.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/GUI/CKeyboardTarget.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CMouseTarget.h"
#include "Wicker/GUI/SkinWidgets/CPushableImageWidgetGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the widget, the action control and the state
/// outlive it.
class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
  CActionButtonUserControl(GUI::IMouseTarget* mouseDelegate, GUI::IKeyboardTarget* keyDelegate,
                           GUI::CLightWidget& widget, Controls::CActionControl& actionControl,
                           CPushableWidgetState& state);

  /// Run the action on the press instead of on the click.
  void SetExecuteOnMouseDown(bool on) { mExecuteOnMouseDown = on; }
  bool GetExecuteOnMouseDown() const { return mExecuteOnMouseDown; }

  void OnLeftButtonDown(GUI::IMouseEvent& e) override;
  void OnLeftButtonUp(GUI::IMouseEvent& e) override;
  void OnLeftButtonDoubleClick(GUI::IMouseEvent& e) override;
  void OnMouseEnter(GUI::IMouseEvent& e) override;
  void OnMouseLeave(GUI::IMouseEvent& e) override;
  void OnKeyDown(GUI::IKeyEvent& e) override;
  void OnKeyUp(GUI::IKeyEvent& e) override;
  /// Return always; other keys as the delegate says.
  bool AcceptsKey(GUI::IKeyEvent& e) override;

private:
  /// The state value, not the flag: a disabled button is never pushed.
  bool IsPushed() const { return mState.GetValue() == PushableWidget::kPushed; }
  void Push(bool pushed);
  void Run();
  /// Lifts a pushed button and, in click mode over the widget, runs the action.
  void Release(bool over);
  void Press();

  GUI::CLightWidget& mWidget;
  bool mPushedOnLeave = false;
  bool mExecuteOnMouseDown = false;
  Controls::CActionControl& mActionControl;
  CPushableWidgetState& mState;
};

class CGUIImageActionButton : public GUI::CLightWidget {
public:
  /// action may be null (the skin connects one later); not owned.
  explicit CGUIImageActionButton(Objects::IConstAction* action = nullptr);
  ~CGUIImageActionButton() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CActionControl& GetActionControl() { return mActionControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CPushableImageWidgetGraphics& GetButtonGraphics() { return mGraphics; }
  CActionButtonUserControl& GetUserControl() { return mUser; }

protected:
  /// The enabled state of the connected action (disabled without one).
  void UpdateEnabled() { SetEnabled(mActionControl.IsEnabled()); }

private:
  Controls::CActionControl mActionControl;
  CPushableWidgetState mState;
  CPushableImageWidgetGraphics mGraphics;
  CActionButtonUserControl mUser;
  Core::TCommand<CGUIImageActionButton> mEnableListener;
};

} // namespace Wicker::DataModel::GUIWidgets
