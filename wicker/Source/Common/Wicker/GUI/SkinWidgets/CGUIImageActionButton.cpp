#include "Wicker/GUI/SkinWidgets/CGUIImageActionButton.h"

namespace Wicker::DataModel::GUIWidgets {

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* mouseDelegate, GUI::IKeyboardTarget* keyDelegate,
                                                   GUI::CLightWidget& widget, Controls::CActionControl& actionControl,
                                                   CPushableWidgetState& state)
    : CMouseTarget(mouseDelegate), CKeyboardTarget(keyDelegate), mWidget(widget), mActionControl(actionControl),
      mState(state) {}

void CActionButtonUserControl::Push(bool pushed) {
  if (pushed == IsPushed())
    return;
  mState.SetPushed(pushed);
}

void CActionButtonUserControl::Run() {
  mActionControl.BeginCapture();
  if (Objects::IConstAction* action = mActionControl.GetAction())
    action->Execute();
  mActionControl.EndCapture();
}

void CActionButtonUserControl::Release(bool over) {
  // A disabled button, or one already lifted by leaving it, runs nothing.
  if (!IsPushed())
    return;
  mState.SetPushed(false);
  if (over && !mExecuteOnMouseDown)
    Run();
}

void CActionButtonUserControl::Press() {
  Push(true);
  // Only a button that really went down runs in press mode.
  if (mExecuteOnMouseDown && IsPushed())
    Run();
}

void CActionButtonUserControl::OnLeftButtonDown(GUI::IMouseEvent& e) {
  Push(true);
  CMouseTarget::OnLeftButtonDown(e);
  if (mExecuteOnMouseDown && IsPushed())
    Run();
}

void CActionButtonUserControl::OnLeftButtonUp(GUI::IMouseEvent& e) {
  Release(mWidget.IsMouseOver());
  mPushedOnLeave = false;
  CMouseTarget::OnLeftButtonUp(e);
}

void CActionButtonUserControl::OnLeftButtonDoubleClick(GUI::IMouseEvent& e) {
  // The second click of a double click is a whole press and release.
  Press();
  Release(mWidget.IsMouseOver());
  mPushedOnLeave = false;
  CMouseTarget::OnLeftButtonUp(e);
  CMouseTarget::OnLeftButtonDoubleClick(e);
}

void CActionButtonUserControl::OnMouseEnter(GUI::IMouseEvent& e) {
  // Back inside with the button still held: pushed again.
  if (mPushedOnLeave != IsPushed())
    Push(mPushedOnLeave);
  CMouseTarget::OnMouseEnter(e);
}

void CActionButtonUserControl::OnMouseLeave(GUI::IMouseEvent& e) {
  mPushedOnLeave = IsPushed();
  if (mPushedOnLeave)
    mState.SetPushed(false); // a release outside then finds nothing to run
  CMouseTarget::OnMouseLeave(e);
}

void CActionButtonUserControl::OnKeyDown(GUI::IKeyEvent& e) {
  if (e.GetKey() == GUI::kKeyReturn && !IsPushed())
    Push(true);
  CKeyboardTarget::OnKeyDown(e);
}

void CActionButtonUserControl::OnKeyUp(GUI::IKeyEvent& e) {
  if (e.GetKey() == GUI::kKeyReturn)
    Release(true);
  CKeyboardTarget::OnKeyUp(e);
}

bool CActionButtonUserControl::AcceptsKey(GUI::IKeyEvent& e) {
  return e.GetKey() == GUI::kKeyReturn || CKeyboardTarget::AcceptsKey(e);
}

CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction* action)
    : mActionControl(action), mState(this), mGraphics(mState.GetStateValue()),
      mUser(nullptr, nullptr, *this, mActionControl, mState),
      mEnableListener(this, &CGUIImageActionButton::UpdateEnabled) {
  mActionControl.GetEnabledChangedEvent()->AddListener(&mEnableListener);
  SetMouseEventsTarget(&mUser);
  SetKeyboardEventsTarget(&mUser);
  ConnectGraphics();
  UpdateEnabled();
}

CGUIImageActionButton::~CGUIImageActionButton() {
  mActionControl.GetEnabledChangedEvent()->RemoveListener(&mEnableListener);
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

} // namespace Wicker::DataModel::GUIWidgets
