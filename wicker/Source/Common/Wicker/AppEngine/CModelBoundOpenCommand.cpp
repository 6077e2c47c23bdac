#include "Wicker/AppEngine/CModelBoundOpenCommand.h"

#include "Wicker/AppEngine/ISkinModel.h"

namespace Wicker::AppEngine {

bool CModelBoundOpenCommand::Execute() {
  // Held for the call: a clear of the model that the command sets off
  // itself does not free it under its own feet.
  if (std::shared_ptr<ISkinWidgetOpenList::TCommand> command = mCommand.lock())
    return command->Execute();
  return true;
}

void CModelBoundOpenCommand::Close() {
  if (std::shared_ptr<ISkinWidgetOpenList::TCommand> command = mCommand.lock())
    if (auto* closable = dynamic_cast<ISkinOpenCommandClose*>(command.get()))
      closable->Close();
}

void QueueModelBoundOpenCommand(ISkinWidgetOpenList& list, ISkinModel& model, ISkinWidgetOpenList::TCommand* command) {
  if (command == nullptr)
    return;
  auto* guard = new CModelOpenCommandGuard(command);
  model.AddDisconnectable(guard, true);
  list.AddCommand(new CModelBoundOpenCommand(guard->GetCommand()), true);
}

} // namespace Wicker::AppEngine
