#include "Wicker/DataModel/Objects/CAction.h"

namespace Wicker::DataModel::Objects {

void CAction::SetEnabled(bool enabled) {
  if (enabled == mEnabled)
    return;
  mEnabled = enabled;
  mEnabledChanged.Notify();
}

void CAction::Execute() {
  Core::ICommand* command = mCommand.Get();
  if (!mEnabled || command == nullptr)
    return;
  if (mRunDepth++ == 0)
    mRunningChanged.Notify();
  command->Execute();
  if (--mRunDepth == 0)
    mRunningChanged.Notify();
}

} // namespace Wicker::DataModel::Objects
