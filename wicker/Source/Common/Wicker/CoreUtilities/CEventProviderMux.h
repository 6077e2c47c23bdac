#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/CoreUtilities/CCallbackHelper.h"

namespace Wicker::CoreUtilities {

/// One event fed by two: whenever either source fires, every listener of
/// the mux is notified. The sources (not owned) must outlive the mux; the
/// mux unregisters from both before anything else goes. One thread.
class CEventProviderMux : public Core::CEventProvider {
public:
  CEventProviderMux(Core::IEventProvider& first, Core::IEventProvider& second)
      : mRelay(this, &CEventProviderMux::Relay), mFirst(first, &mRelay), mSecond(second, &mRelay) {}
  CEventProviderMux(const CEventProviderMux&) = delete;
  CEventProviderMux& operator=(const CEventProviderMux&) = delete;

private:
  void Relay() { Notify(); }

  // Declaration order: the relay is built before and destroyed after the
  // two registrations that hold it.
  Core::TCommand<CEventProviderMux> mRelay;
  CCallbackHelper mFirst;
  CCallbackHelper mSecond;
};

} // namespace Wicker::CoreUtilities
