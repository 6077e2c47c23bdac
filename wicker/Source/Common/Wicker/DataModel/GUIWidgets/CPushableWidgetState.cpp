/*
 * Folds a host widget's enable, hover and focus and a stored pushed flag into one value. The
 * host's state event and SetPushed both lead to Update, which recomputes it from scratch.
 */
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"

#include "Wicker/GUI/CLightWidget.h"

namespace Wicker::DataModel::GUIWidgets {

CPushableWidgetState::CPushableWidgetState(GUI::CLightWidget* host)
    : mListener(this, &CPushableWidgetState::Update), mHost(host) {
  // The widget's own state changes with enable, hover and focus.
  if (mHost != nullptr)
    mHost->GetState().GetValueChangedEvent()->AddListener(&mListener);
  Update();
}

CPushableWidgetState::~CPushableWidgetState() {
  if (mHost != nullptr)
    mHost->GetState().GetValueChangedEvent()->RemoveListener(&mListener);
}

void CPushableWidgetState::Update() {
  using namespace PushableWidget;
  int value = kNormal;
  if (mHost != nullptr && !mHost->IsEnabled())
    value = kDisabled;
  else if (mPushed)
    value = kPushed;
  else if (mHost != nullptr && mHost->IsMouseOver())
    value = kHover;
  else if (mHost != nullptr && mHost->HasFocus())
    value = kFocused;
  mValue.SetValue(value);
}

void CPushableWidgetState::SetPushed(bool pushed) {
  if (pushed == mPushed)
    return;
  mPushed = pushed;
  Update();
  // The flag and the value are both settled by now, so the hook and then the listeners read the
  // new state; with a disabled host that value is still kDisabled.
  OnPushedChanged(pushed);
  mPushedChanged.Notify();
}

} // namespace Wicker::DataModel::GUIWidgets
