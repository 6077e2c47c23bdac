#include "Wicker/GUI/SkinWidgets/CGUIImageParamButton.h"

#include <cmath>

namespace Wicker::DataModel::GUIWidgets {

namespace {

/// Return and the navigation keys: what pushes a button or a switch.
bool IsPushKey(GUI::IKeyEvent& e) {
  switch (e.GetKey()) {
  case GUI::kKeyReturn:
  case GUI::kKeyUp:
  case GUI::kKeyDown:
  case GUI::kKeyLeft:
  case GUI::kKeyRight:
  case GUI::kKeyPageUp:
  case GUI::kKeyPageDown:
    return true;
  default:
    return false;
  }
}

bool IsCharacter(GUI::IKeyEvent& e, char c) {
  return e.GetKey() == GUI::kKeyCharacter && e.GetChar() == static_cast<unsigned char>(c);
}

} // namespace

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* mouseDelegate, GUI::IKeyboardTarget* keyDelegate,
                                       GUI::CLightWidget& widget, Controls::CParamControl& control,
                                       CPushableWidgetState& state)
    : CMouseTarget(mouseDelegate), CKeyboardTarget(keyDelegate), mWidget(widget), mControl(control), mState(state) {}

void CButtonUserControl::Press() {
  if (IsPushed())
    return;
  mControl.BeginCapture();
  mState.SetPushed(true);
}

void CButtonUserControl::Release(bool commit) {
  if (!IsPushed())
    return;
  if (commit) {
    // In the control's count, which fine mode has multiplied while Shift is down.
    const float p = float(int(mControl.GetVisiblePositionsCount()));
    if (p > 1) {
      const float n = p - 1;
      const float k = std::trunc(float(mControl.GetPosition()) * n + 0.5f);
      if (k < n)
        mControl.SetPosition((k + 1) / n);
      else if (mLoop)
        mControl.SetPosition(0);
    }
  }
  mControl.EndCapture();
  mState.SetPushed(false);
}

void CButtonUserControl::Reset() {
  mControl.BeginCapture();
  mControl.ResetToDefault();
  mControl.EndCapture();
}

void CButtonUserControl::LeftDown(GUI::IMouseEvent& e) {
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  if (e.IsKeyDown(mResetModifier))
    Reset();
  else
    Press();
}

void CButtonUserControl::LeftUp(GUI::IMouseEvent& e) {
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  Release(mWidget.IsMouseOver());
  mPushedOnLeave = false;
}

void CButtonUserControl::OnLeftButtonDown(GUI::IMouseEvent& e) {
  LeftDown(e);
  CMouseTarget::OnLeftButtonDown(e);
}

void CButtonUserControl::OnLeftButtonUp(GUI::IMouseEvent& e) {
  LeftUp(e);
  CMouseTarget::OnLeftButtonUp(e);
}

void CButtonUserControl::OnLeftButtonDoubleClick(GUI::IMouseEvent& e) {
  // The double click's own press and release: it steps once more.
  LeftDown(e);
  LeftUp(e);
  CMouseTarget::OnLeftButtonDoubleClick(e);
}

void CButtonUserControl::OnRightButtonDown(GUI::IMouseEvent& e) {
  mControl.BeginCapture();
  mControl.ResetToDefault();
  CMouseTarget::OnRightButtonDown(e);
}

void CButtonUserControl::OnRightButtonUp(GUI::IMouseEvent& e) {
  mControl.EndCapture();
  CMouseTarget::OnRightButtonUp(e);
}

void CButtonUserControl::OnMouseLeave(GUI::IMouseEvent& e) {
  mPushedOnLeave = IsPushed();
  if (mPushedOnLeave) {
    // Interrupted, not completed: no step.
    mControl.EndCapture();
    mState.SetPushed(false);
  }
  CMouseTarget::OnMouseLeave(e);
}

void CButtonUserControl::OnMouseEnter(GUI::IMouseEvent& e) {
  if (mPushedOnLeave)
    Press();
  CMouseTarget::OnMouseEnter(e);
}

void CButtonUserControl::OnKeyDown(GUI::IKeyEvent& e) {
  if (IsCharacter(e, 'D') || IsCharacter(e, 'd'))
    Reset();
  else if (IsPushKey(e))
    Press(); // a repeat finds the button pushed already
  CKeyboardTarget::OnKeyDown(e);
}

void CButtonUserControl::OnKeyUp(GUI::IKeyEvent& e) {
  if (IsPushKey(e))
    Release(true);
  CKeyboardTarget::OnKeyUp(e);
}

bool CButtonUserControl::AcceptsKey(GUI::IKeyEvent& e) {
  return IsCharacter(e, 'd') || IsPushKey(e) || CKeyboardTarget::AcceptsKey(e);
}

void CButtonUserControl::OnCancelMode() {
  Release(false);
  mPushedOnLeave = false;
  // The right button's reset holds its gesture until its release.
  mControl.EndCapture();
}

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* mouseDelegate, GUI::IKeyboardTarget* keyDelegate,
                                                   GUI::CLightWidget&, Controls::CParamControl& control,
                                                   CPushableWidgetState& state)
    : CMouseTarget(mouseDelegate), CKeyboardTarget(keyDelegate), mControl(control), mState(state) {}

void CToggleSwitchUserControl::SetPressed(bool pressed) {
  if (pressed == mPressed)
    return;
  mPressed = pressed;
  if (pressed) {
    mControl.BeginCapture();
    mControl.SetPosition(1);
  } else {
    mControl.SetPosition(0);
    mControl.EndCapture();
  }
  mState.SetPushed(pressed);
}

void CToggleSwitchUserControl::OnCancelMode() {
  mPressedOnLeave = false;
  SetPressed(false);
}

void CToggleSwitchUserControl::OnLeftButtonDown(GUI::IMouseEvent& e) {
  CMouseTarget::OnLeftButtonDown(e);
  SetPressed(true);
}

void CToggleSwitchUserControl::OnLeftButtonUp(GUI::IMouseEvent& e) {
  CMouseTarget::OnLeftButtonUp(e);
  SetPressed(false);
  mPressedOnLeave = false;
}

void CToggleSwitchUserControl::OnLeftButtonDoubleClick(GUI::IMouseEvent& e) {
  SetPressed(true);
  SetPressed(false);
  mPressedOnLeave = false;
  CMouseTarget::OnLeftButtonDoubleClick(e);
}

void CToggleSwitchUserControl::OnMouseLeave(GUI::IMouseEvent& e) {
  CMouseTarget::OnMouseLeave(e);
  mPressedOnLeave = mPressed;
  SetPressed(false);
}

void CToggleSwitchUserControl::OnMouseEnter(GUI::IMouseEvent& e) {
  CMouseTarget::OnMouseEnter(e);
  SetPressed(mPressedOnLeave);
}

void CToggleSwitchUserControl::OnKeyDown(GUI::IKeyEvent& e) {
  if (IsPushKey(e))
    SetPressed(true);
  CKeyboardTarget::OnKeyDown(e);
}

void CToggleSwitchUserControl::OnKeyUp(GUI::IKeyEvent& e) {
  if (IsPushKey(e))
    SetPressed(false);
  CKeyboardTarget::OnKeyUp(e);
}

bool CToggleSwitchUserControl::AcceptsKey(GUI::IKeyEvent& e) {
  return IsPushKey(e) || CKeyboardTarget::AcceptsKey(e);
}

CGUIImageParamButton::CGUIImageParamButton(ICaptureParam* param)
    : mControl(param), mState(this), mGraphics(mControl, mState.GetStateValue()),
      mUser(nullptr, nullptr, *this, mControl, mState) {
  SetMouseEventsTarget(&mUser);
  SetKeyboardEventsTarget(&mUser);
  ConnectGraphics();
  mGraphics.SetImagesCount(2);
}

CGUIImageParamButton::~CGUIImageParamButton() {
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(ICaptureParam* param)
    : mControl(param), mState(this), mGraphics(mState.GetStateValue()),
      mUser(nullptr, nullptr, *this, mControl, mState) {
  mControl.SetPositionsCount(2);
  SetMouseEventsTarget(&mUser);
  SetKeyboardEventsTarget(&mUser);
  ConnectGraphics();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch() {
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

} // namespace Wicker::DataModel::GUIWidgets
