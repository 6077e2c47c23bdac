#pragma once

#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/IEventProvider.h"

/// Keeps a listener (a compiled script) on an event until Disconnect.
/// Owns neither; destruction alone leaves the listener registered.
class CEventConnector : public virtual Wicker::Core::IDisconnect {
public:
  CEventConnector(Wicker::Core::IEventProvider* event, Wicker::Core::ICommand* listener)
      : mEvent(event), mListener(listener) {
    if (mEvent != nullptr && mListener != nullptr)
      mEvent->AddListener(mListener);
  }
  void Disconnect() override {
    if (mEvent != nullptr && mListener != nullptr)
      mEvent->RemoveListener(mListener);
    mEvent = nullptr;
  }

private:
  Wicker::Core::IEventProvider* mEvent;
  Wicker::Core::ICommand* mListener;
};
