#pragma once

#include "Wicker/System/CCriticalSection.h"
#include "Wicker/System/IThreadInvoker.h"

namespace Wicker::System {

/// An invoker that never switches threads: SyncExecute and AsyncExecute both
/// run the command at once on the calling thread under the invoker's mutex,
/// then delete it when asked, and answer true. It serialises commands
/// against the writes of the thread-safe objects that share GetLock().
/// Blocks while another thread holds the mutex; not for the audio thread.
class CMutexThreadInvoker : public virtual IThreadInvoker {
public:
  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override {
    if (command == nullptr)
      return false;
    {
      Core::CScopedLock hold(&mMutex);
      command->Execute();
    }
    if (deleteAfter)
      delete command;
    return true;
  }
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override { return SyncExecute(command, deleteAfter); }
  /// Every thread may call in.
  bool IsInvokerThread() const override { return true; }

  /// The mutex that the objects serialised against this invoker lock.
  Core::ILock* GetLock() { return &mMutex; }

private:
  CCriticalSection mMutex;
};

} // namespace Wicker::System
