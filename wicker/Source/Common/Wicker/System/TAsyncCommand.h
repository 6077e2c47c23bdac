#pragma once

#include "Wicker/Core/TCommand.h"
#include "Wicker/System/IThreadInvoker.h"

namespace Wicker::System {

/// Execute posts the bound member to the invoker (not owned) and returns at
/// once; the member later runs on the invoker's thread. The inner command
/// is a field, so this object must outlive every delivery.
template <class T> class TAsyncCommand : public Core::ICommand {
public:
  TAsyncCommand(T* target, typename Core::TCommand<T>::TMethod method, IThreadInvoker* invoker)
      : mInner(target, method), mInvoker(invoker) {}
  void Execute() override {
    if (mInvoker != nullptr)
      mInvoker->AsyncExecute(&mInner, false);
  }

private:
  Core::TCommand<T> mInner;
  IThreadInvoker* mInvoker;
};

} // namespace Wicker::System
