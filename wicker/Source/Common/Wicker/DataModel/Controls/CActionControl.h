#pragma once
// The action controller of the buttons: it follows one action (or none),
// relays its enabled state and its description's changes, and holds the
// gesture of the widget that triggers it. The button executes the action
// itself.

#include "Wicker/Core/CCapture.h"
#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TIConnect.h"
#include "Wicker/DataModel/Objects/CAction.h"

namespace Wicker::DataModel::Controls {

/// One thread, as the action.
class CActionControl : public Core::CCapture,
                       public Core::TIConnect<Objects::IConstAction>,
                       public virtual Core::IConstEnable,
                       public Core::IDisconnect {
public:
  explicit CActionControl(Objects::IConstAction* action = nullptr);
  ~CActionControl() override;
  CActionControl(const CActionControl&) = delete;
  CActionControl& operator=(const CActionControl&) = delete;

  /// Follows action. A non-null one notifies, in this order: action
  /// changed, enabled changed (only when IsEnabled differs from before),
  /// description changed. Null disconnects and notifies nothing.
  void Connect(Objects::IConstAction* action) override;
  void Disconnect() override { Connect(nullptr); }
  Objects::IConstAction* GetAction() const { return mAction; }

  /// The action's enabled state; false without one.
  bool IsEnabled() const override { return mAction != nullptr && mAction->IsEnabled(); }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnabledChanged; }
  Core::IEventProvider* GetActionChangedEvent() { return &mActionChanged; }
  Core::IEventProvider* GetDescriptionChangedEvent() { return &mDescriptionChanged; }

private:
  void OnEnabledChanged() { mEnabledChanged.Notify(); }
  void OnDescriptionChanged() { mDescriptionChanged.Notify(); }
  void Listen(bool on);

  Objects::IConstAction* mAction = nullptr;
  Core::CEventProvider mActionChanged;
  Core::CEventProvider mEnabledChanged;
  Core::CEventProvider mDescriptionChanged;
  Core::TCommand<CActionControl> mEnabledListener;
  Core::TCommand<CActionControl> mDescriptionListener;
};

} // namespace Wicker::DataModel::Controls
