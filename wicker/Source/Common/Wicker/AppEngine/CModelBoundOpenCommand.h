#pragma once
// An open command queued by a skin model's objects on an open list that the
// model does not own (the skin UI's outermost list, a parent skin's list).
// The list holds a forwarder; the model holds the command itself, through a
// disconnectable guard. When the model disconnects (its windows and widgets
// about to go), the guard frees the command and the forwarder turns into a
// finished no-op that the list drops, so running, closing or destroying the
// list later never reaches the freed objects. Either side may go first.

#include <memory>

#include "Wicker/AppEngine/CWidgetOpenList.h"
#include "Wicker/Core/IEnable.h"

namespace Wicker::AppEngine {

class ISkinModel;

/// The forwarder an open list owns: it runs the model's command through a
/// weak reference. One thread (the skin's UI thread).
class CModelBoundOpenCommand : public ISkinWidgetOpenList::TCommand,
                               public ISkinOpenCommandClose,
                               public ISkinOpenCommandExpiry {
public:
  explicit CModelBoundOpenCommand(std::weak_ptr<ISkinWidgetOpenList::TCommand> command)
      : mCommand(std::move(command)) {}
  /// Runs the command while its model holds it; true (nothing left to open)
  /// once the model let it go.
  bool Execute() override;
  /// Passed on to a command that can close.
  void Close() override;
  bool IsExpired() const override { return mCommand.expired(); }

private:
  std::weak_ptr<ISkinWidgetOpenList::TCommand> mCommand;
};

/// The model's side: owns the command until the model disconnects it.
class CModelOpenCommandGuard : public Core::IDisconnect {
public:
  explicit CModelOpenCommandGuard(ISkinWidgetOpenList::TCommand* command) : mCommand(command) {}
  /// Frees the command: its forwarder does nothing from now on.
  void Disconnect() override { mCommand.reset(); }
  std::weak_ptr<ISkinWidgetOpenList::TCommand> GetCommand() const { return mCommand; }

private:
  std::shared_ptr<ISkinWidgetOpenList::TCommand> mCommand;
};

/// Queues command (taken) on list through a guard owned by model; a null
/// command queues nothing.
void QueueModelBoundOpenCommand(ISkinWidgetOpenList& list, ISkinModel& model, ISkinWidgetOpenList::TCommand* command);

} // namespace Wicker::AppEngine
