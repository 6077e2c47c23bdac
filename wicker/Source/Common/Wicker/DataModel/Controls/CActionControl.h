#pragma once
// The action controller of the native buttons: it follows one action (or
// none) and relays its enabled state; a new connection is announced.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CAction.h"

namespace Wicker::DataModel::Controls {

/// One thread, as the action.
class CActionControl : public Core::IDisconnect {
public:
  explicit CActionControl(Objects::IConstAction* action = nullptr);
  ~CActionControl() override;
  CActionControl(const CActionControl&) = delete;
  CActionControl& operator=(const CActionControl&) = delete;

  /// Follows action; a non-null one notifies the description-changed event.
  /// Null disconnects and notifies nothing.
  void Connect(Objects::IConstAction* action);
  void Disconnect() override { Connect(nullptr); }
  Objects::IConstAction* GetAction() const { return mAction; }

  /// The action's enabled state; false without one.
  bool IsEnabled() const { return mAction != nullptr && mAction->IsEnabled(); }
  Core::IEventProvider* GetEnabledChangedEvent() { return &mEnabledChanged; }
  Core::IEventProvider* GetDescriptionChangedEvent() { return &mDescriptionChanged; }

private:
  void OnEnabledChanged() { mEnabledChanged.Notify(); }

  Objects::IConstAction* mAction = nullptr;
  Core::CEventProvider mEnabledChanged;
  Core::CEventProvider mDescriptionChanged;
  Core::TCommand<CActionControl> mEnabledListener;
};

} // namespace Wicker::DataModel::Controls
