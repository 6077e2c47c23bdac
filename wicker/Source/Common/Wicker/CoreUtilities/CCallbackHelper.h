#pragma once

#include "Wicker/Core/IDestroy.h"
#include "Wicker/Core/IEventProvider.h"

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

/// An IDestroy that deletes the object it holds (may be null).
template <class T> class TDestroyAdapter : public Core::IDestroy {
public:
  explicit TDestroyAdapter(T* object) : mObject(object) {}
  ~TDestroyAdapter() override { delete mObject; }
  TDestroyAdapter(const TDestroyAdapter&) = delete;
  TDestroyAdapter& operator=(const TDestroyAdapter&) = delete;
  T* Get() const { return mObject; }

private:
  T* mObject;
};

} // namespace Wicker::CoreUtilities
