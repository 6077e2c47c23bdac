#pragma once
// Two clickable image widgets bound to one parameter each: a stepping
// button (every completed click moves to the next position, wrapping to
// the first when looping) drawn from a film strip per state, and a
// momentary toggle switch (position 1 exactly while held) drawn from one
// image per state. One user-control object is both the mouse and the
// keyboard target of each. The host window going ends a push without a
// step and lets a held switch go.

#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/GUI/CKeyboardTarget.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/ICancelModeTarget.h"
#include "Wicker/GUI/SkinWidgets/CMouseTarget.h"
#include "Wicker/GUI/SkinWidgets/CParamKnobGraphics.h"
#include "Wicker/GUI/SkinWidgets/CPushableImageWidgetGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the widget, its control and its state outlive it.
class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget, public GUI::ICancelModeTarget {
public:
  CButtonUserControl(GUI::IMouseTarget* mouseDelegate, GUI::IKeyboardTarget* keyDelegate, GUI::CLightWidget& widget,
                     Controls::CParamControl& control, CPushableWidgetState& state);

  /// Wrap to the first position after the last (the default), or stay.
  void SetLoop(bool loop) { mLoop = loop; }
  bool GetLoop() const { return mLoop; }
  /// The modifier of the reset click: 0 Alt (the default), 3 Ctrl.
  void SetResetModifier(int modifier) { mResetModifier = modifier; }

  void OnLeftButtonDown(GUI::IMouseEvent& e) override;
  void OnLeftButtonUp(GUI::IMouseEvent& e) override;
  void OnLeftButtonDoubleClick(GUI::IMouseEvent& e) override;
  void OnRightButtonDown(GUI::IMouseEvent& e) override;
  void OnRightButtonUp(GUI::IMouseEvent& e) override;
  void OnMouseEnter(GUI::IMouseEvent& e) override;
  void OnMouseLeave(GUI::IMouseEvent& e) override;
  void OnKeyDown(GUI::IKeyEvent& e) override;
  void OnKeyUp(GUI::IKeyEvent& e) override;
  /// 'd', Return and the six navigation keys; others as the delegate says.
  bool AcceptsKey(GUI::IKeyEvent& e) override;
  /// An interrupted push: no step, its gesture (or the reset's) ends.
  void OnCancelMode() override;

private:
  bool IsPushed() const { return mState.GetValue() == PushableWidget::kPushed; }
  void Press();
  /// Ends the push; a committed one steps first.
  void Release(bool commit);
  void Reset();
  void LeftDown(GUI::IMouseEvent& e);
  void LeftUp(GUI::IMouseEvent& e);

  GUI::CLightWidget& mWidget;
  bool mPushedOnLeave = false;
  Controls::CParamControl& mControl;
  CPushableWidgetState& mState;
  bool mLoop = true;
  int mResetModifier = 0;
};

class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget, public GUI::ICancelModeTarget {
public:
  CToggleSwitchUserControl(GUI::IMouseTarget* mouseDelegate, GUI::IKeyboardTarget* keyDelegate,
                           GUI::CLightWidget& widget, Controls::CParamControl& control, CPushableWidgetState& state);

  bool IsPressed() const { return mPressed; }

  void OnLeftButtonDown(GUI::IMouseEvent& e) override;
  void OnLeftButtonUp(GUI::IMouseEvent& e) override;
  void OnLeftButtonDoubleClick(GUI::IMouseEvent& e) override;
  void OnMouseEnter(GUI::IMouseEvent& e) override;
  void OnMouseLeave(GUI::IMouseEvent& e) override;
  void OnKeyDown(GUI::IKeyEvent& e) override;
  void OnKeyUp(GUI::IKeyEvent& e) override;
  /// Return and the six navigation keys; others as the delegate says.
  bool AcceptsKey(GUI::IKeyEvent& e) override;
  /// A held switch is let go (back to 0, its gesture ends).
  void OnCancelMode() override;

private:
  /// Position 1 inside a capture while pressed, 0 and the capture's end on release.
  void SetPressed(bool pressed);

  bool mPressed = false;
  bool mPressedOnLeave = false;
  Controls::CParamControl& mControl;
  CPushableWidgetState& mState;
};

class CGUIImageParamButton : public GUI::CLightWidget {
public:
  /// Two positions and two frames until the skin says otherwise.
  explicit CGUIImageParamButton(ICaptureParam* param = nullptr);
  ~CGUIImageParamButton() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamControl& GetControl() { return mControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CParamKnobGraphics& GetButtonGraphics() { return mGraphics; }
  CButtonUserControl& GetUserControl() { return mUser; }
  void SetLoop(bool loop) { mUser.SetLoop(loop); }
  bool GetLoop() const { return mUser.GetLoop(); }

private:
  Controls::CParamControl mControl;
  CPushableWidgetState mState;
  CParamKnobGraphics mGraphics;
  CButtonUserControl mUser;
};

class CGUIImageParamToggleSwitch : public GUI::CLightWidget {
public:
  /// Two positions.
  explicit CGUIImageParamToggleSwitch(ICaptureParam* param = nullptr);
  ~CGUIImageParamToggleSwitch() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamControl& GetControl() { return mControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CPushableImageWidgetGraphics& GetSwitchGraphics() { return mGraphics; }
  CToggleSwitchUserControl& GetUserControl() { return mUser; }

private:
  Controls::CParamControl mControl;
  CPushableWidgetState mState;
  CPushableImageWidgetGraphics mGraphics;
  CToggleSwitchUserControl mUser;
};

} // namespace Wicker::DataModel::GUIWidgets
