#pragma once

#include "Wicker/Core/IDestroy.h"
#include "Wicker/Core/IEventProvider.h"
// The owned-object adapter lives beside the helper.
#include "Wicker/CoreUtilities/TDestroyAdapter.h"

namespace Wicker::CoreUtilities {

/// Keeps a command registered with a provider for its own lifetime. Owns
/// neither; the provider must outlive the helper.
class CCallbackHelper : public Core::IDestroy {
public:
  CCallbackHelper(Core::IEventProvider& provider, Core::ICommand* command)
      : mProvider(provider), mCommand(command) {
    mProvider.AddListener(mCommand);
  }
  ~CCallbackHelper() override { mProvider.RemoveListener(mCommand); }
  CCallbackHelper(const CCallbackHelper&) = delete;
  CCallbackHelper& operator=(const CCallbackHelper&) = delete;

private:
  Core::IEventProvider& mProvider;
  Core::ICommand* mCommand;
};

} // namespace Wicker::CoreUtilities
