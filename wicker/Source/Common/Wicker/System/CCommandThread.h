#pragma once

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/TOwnership.h"
#include "Wicker/System/CThread.h"

namespace Wicker::System {

/// A thread that runs one command per start.
class CCommandThread : public CThread {
public:
  CCommandThread(Core::ICommand* command, bool owned, bool startNow) : CThread(&Run, this, false), mCommand(command, owned) {
    if (startNow)
      Start(-1.0f);
  }
  /// Waits for a run in progress, then deletes an owned command.
  ~CCommandThread() override { Wait(-1); }

private:
  static std::uint8_t Run(void* self) {
    auto* thread = static_cast<CCommandThread*>(self);
    if (thread != nullptr && thread->mCommand.Get() != nullptr)
      thread->mCommand->Execute();
    return 0;
  }
  Core::TOwnership<Core::ICommand> mCommand;
};

} // namespace Wicker::System
