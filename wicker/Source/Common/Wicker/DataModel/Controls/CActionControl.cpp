/*
 * Keeps the control's two listeners on at most one action at a time: Connect moves them from the
 * old action to the new, and the destructor takes them off, so the action must outlive the
 * connection.
 */
#include "Wicker/DataModel/Controls/CActionControl.h"

namespace Wicker::DataModel::Controls {

CActionControl::CActionControl(Objects::IConstAction* action)
    : mEnabledListener(this, &CActionControl::OnEnabledChanged),
      mDescriptionListener(this, &CActionControl::OnDescriptionChanged) {
  Connect(action);
}

CActionControl::~CActionControl() {
  Listen(false);
}

void CActionControl::Listen(bool on) {
  if (mAction == nullptr)
    return;
  Core::IEventProvider* description = mAction->GetInfo() != nullptr ? mAction->GetInfo()->GetEventProvider() : nullptr;
  if (on) {
    mAction->GetEnabledChangedEvent()->AddListener(&mEnabledListener);
    if (description != nullptr)
      description->AddListener(&mDescriptionListener);
  } else {
    mAction->GetEnabledChangedEvent()->RemoveListener(&mEnabledListener);
    if (description != nullptr)
      description->RemoveListener(&mDescriptionListener);
  }
}

void CActionControl::Connect(Objects::IConstAction* action) {
  if (action == mAction)
    return;
  // Read while mAction is still the old action, since IsEnabled asks the current one. Going from
  // no action (false) to an enabled one notifies; going between two enabled ones does not.
  const bool wasEnabled = IsEnabled();
  Listen(false);
  mAction = action;
  if (mAction == nullptr)
    return; // disconnecting notifies nothing, though the state reads disabled
  Listen(true);
  mActionChanged.Notify();
  if (IsEnabled() != wasEnabled)
    mEnabledChanged.Notify();
  mDescriptionChanged.Notify();
}

} // namespace Wicker::DataModel::Controls
