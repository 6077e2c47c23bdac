#include "Wicker/DataModel/Controls/CActionControl.h"

namespace Wicker::DataModel::Controls {

CActionControl::CActionControl(Objects::IConstAction* action)
    : mEnabledListener(this, &CActionControl::OnEnabledChanged) {
  Connect(action);
}

CActionControl::~CActionControl() {
  if (mAction != nullptr)
    mAction->GetEnabledChangedEvent()->RemoveListener(&mEnabledListener);
}

void CActionControl::Connect(Objects::IConstAction* action) {
  if (action == mAction)
    return;
  if (mAction != nullptr)
    mAction->GetEnabledChangedEvent()->RemoveListener(&mEnabledListener);
  mAction = action;
  if (mAction == nullptr)
    return;
  mAction->GetEnabledChangedEvent()->AddListener(&mEnabledListener);
  mDescriptionChanged.Notify();
  mEnabledChanged.Notify();
}

} // namespace Wicker::DataModel::Controls
