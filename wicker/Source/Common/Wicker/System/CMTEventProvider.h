#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/System/CCriticalSection.h"

namespace Wicker::System {

/// The thread-safe event provider: every operation of CEventProvider runs
/// under its own recursive section, so listeners may register from any
/// thread. Notify holds the section while listeners run (on the notifying
/// thread); a listener may use the same provider again. Blocks; not for the
/// audio thread.
class CMTEventProvider : public Core::CEventProvider {
public:
  void AddListener(Core::ICommand* command) override {
    Core::CScopedLock hold(&mSection);
    CEventProvider::AddListener(command);
  }
  void RemoveListener(Core::ICommand* command) override {
    Core::CScopedLock hold(&mSection);
    CEventProvider::RemoveListener(command);
  }
  void RemoveListenerSafe(Core::ICommand*& command, bool deleteCommand) override {
    Core::CScopedLock hold(&mSection);
    CEventProvider::RemoveListenerSafe(command, deleteCommand);
  }
  void Notify() override {
    Core::CScopedLock hold(&mSection);
    CEventProvider::Notify();
  }
  void EnableNotifications(bool on) {
    Core::CScopedLock hold(&mSection);
    CEventProvider::EnableNotifications(on);
  }

private:
  CCriticalSection mSection;
};

} // namespace Wicker::System
