#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IEnable.h"

namespace Wicker::Core {

/// An enable flag with its change event (true at construction); the event
/// is raised only when the value changes.
class CEnable : public virtual IEnable {
public:
  bool IsEnabled() const override { return mEnabled; }
  IEventProvider* GetEnabledChangedEvent() override { return &mEnableChangedEvent; }
  void SetEnabled(bool enabled) override {
    if (enabled == mEnabled)
      return;
    mEnabled = enabled;
    mEnableChangedEvent.Notify();
  }

private:
  bool mEnabled = true;
  CEventProvider mEnableChangedEvent;
};

} // namespace Wicker::Core
