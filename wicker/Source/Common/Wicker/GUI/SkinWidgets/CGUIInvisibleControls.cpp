/*
 * Wires bindings, pushable states and input controls to widgets with empty graphics. One control
 * object serves as both mouse and keyboard target in each widget, and the destructors detach it
 * before the members die. The drop-down list builds on the action button and puts its own control
 * in front.
 */
#include "Wicker/GUI/SkinWidgets/CGUIInvisibleControls.h"

namespace Wicker::DataModel::GUIWidgets {

CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction* action)
    : mActionControl(action), mState(this), mUser(nullptr, nullptr, *this, mActionControl, mState),
      mEnableListener(this, &CGUIInvisibleActionButton::UpdateEnabled) {
  mActionControl.GetEnabledChangedEvent()->AddListener(&mEnableListener);
  SetMouseEventsTarget(&mUser);
  SetKeyboardEventsTarget(&mUser);
  ConnectGraphics();
  // The listener hears later changes only, so the action's present enabled state is fetched here.
  UpdateEnabled();
}

CGUIInvisibleActionButton::~CGUIInvisibleActionButton() {
  mActionControl.GetEnabledChangedEvent()->RemoveListener(&mEnableListener);
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

CGUIInvisibleParamButton::CGUIInvisibleParamButton(ICaptureParam* param)
    : mControl(param), mState(this), mUser(nullptr, nullptr, *this, mControl, mState) {
  SetMouseEventsTarget(&mUser);
  SetKeyboardEventsTarget(&mUser);
  ConnectGraphics();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton() {
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(ICaptureParam* param)
    : mControl(param), mState(this), mUser(nullptr, nullptr, *this, mControl, mState) {
  mControl.SetPositionsCount(2);
  SetMouseEventsTarget(&mUser);
  SetKeyboardEventsTarget(&mUser);
  ConnectGraphics();
}

CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch() {
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

// The holder is the first base, so the list action exists before the button takes its address, and
// it is destroyed after the button.
CGUIInvisibleParamDropDownList::CGUIInvisibleParamDropDownList(ICaptureParam* param)
    : Core::THolder<CDropDownListButtonAction>(*this, param), CGUIInvisibleActionButton(&GetHeld()),
      mDropDown(&GetUserControl(), &GetUserControl(), GetHeld().GetParamControl()) {
  // Replaces the targets the button's constructor set; that control still gets the events, as the
  // delegate of mDropDown.
  SetMouseEventsTarget(&mDropDown);
  SetKeyboardEventsTarget(&mDropDown);
}

// mDropDown dies before the button's own destructor runs, so it is detached here.
CGUIInvisibleParamDropDownList::~CGUIInvisibleParamDropDownList() {
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

} // namespace Wicker::DataModel::GUIWidgets
