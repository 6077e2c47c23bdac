/*
 * Keeps one int in step with a host widget's enabled flag: the host's state event runs Update,
 * which stores active or inactive.
 */
#include "Wicker/DataModel/GUIWidgets/CInactiveWidgetState.h"

#include "Wicker/GUI/CLightWidget.h"

namespace Wicker::DataModel::GUIWidgets {

CInactiveWidgetState::CInactiveWidgetState(GUI::CLightWidget& host)
    : mListener(this, &CInactiveWidgetState::Update), mHost(host) {
  mHost.GetState().GetValueChangedEvent()->AddListener(&mListener);
  Update();
}

CInactiveWidgetState::~CInactiveWidgetState() {
  // The host is held by reference, so it must still exist here.
  mHost.GetState().GetValueChangedEvent()->RemoveListener(&mListener);
}

void CInactiveWidgetState::Update() {
  mValue.SetValue(mHost.IsEnabled() ? InactiveWidget::kActive : InactiveWidget::kInactive);
}

} // namespace Wicker::DataModel::GUIWidgets
