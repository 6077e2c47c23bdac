#pragma once

#include "Wicker/Core/ICommand.h"

namespace Wicker::System {

/// Periodic timers identified by their command (not owned while running).
class ITimerProvider {
public:
  /// Runs command every periodMs milliseconds on the provider's thread;
  /// starting a running command again changes its period.
  virtual bool StartTimer(int periodMs, Core::ICommand* command) = 0;
  /// Stops the command's timer; with deleteCommand the command is deleted
  /// (also when it had no timer). After it returns the command no longer runs.
  virtual bool StopTimer(Core::ICommand* command, bool deleteCommand) = 0;
  virtual ~ITimerProvider() = default;
};

} // namespace Wicker::System
