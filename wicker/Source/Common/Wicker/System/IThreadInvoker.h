#pragma once

#include "Wicker/Core/ICommand.h"

namespace Wicker::System {

/// Moves commands onto one thread (the invoker thread). With deleteAfter the
/// invoker owns the command from the call on and deletes it after it ran
/// (or, when it is discarded, without running it).
class IThreadInvoker {
public:
  /// Runs the command on the invoker thread and returns once it ran: at once
  /// when called there, else by blocking the caller. False when it did not
  /// run (the target is gone or shut down meanwhile).
  virtual bool SyncExecute(Core::ICommand* command, bool deleteAfter) = 0;
  /// Queues the command for the invoker thread and returns at once. False
  /// when it was refused (then it never runs).
  virtual bool AsyncExecute(Core::ICommand* command, bool deleteAfter) = 0;
  virtual bool IsInvokerThread() const = 0;
  virtual ~IThreadInvoker() = default;
};

} // namespace Wicker::System
