#pragma once
// The visual state of a display-only widget (meters): active while its
// hosting widget is enabled, inactive otherwise, as one observable value.
// Window's thread only.

#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValue.h"

namespace Wicker::GUI {
class CLightWidget;
}

namespace Wicker::DataModel::GUIWidgets {

namespace InactiveWidget {
enum EStateValue : int { kInactive = 0, kActive = 1 };
}

class CInactiveWidgetState {
public:
  /// Follows the hosting widget's own state; the value is computed at once.
  explicit CInactiveWidgetState(GUI::CLightWidget& host);
  CInactiveWidgetState(const CInactiveWidgetState&) = delete;
  CInactiveWidgetState& operator=(const CInactiveWidgetState&) = delete;
  ~CInactiveWidgetState();

  int GetValue() const { return mValue.GetValue(); }
  Core::IEventProvider* GetValueChangedEvent() { return mValue.GetValueChangedEvent(); }
  /// The value with its event, for graphics that follow it.
  Core::TIConstValue<int>& GetStateValue() { return mValue; }
  void Update();

private:
  Core::TCommand<CInactiveWidgetState> mListener;
  GUI::CLightWidget& mHost;
  Core::TValue<int> mValue{InactiveWidget::kActive};
};

} // namespace Wicker::DataModel::GUIWidgets
