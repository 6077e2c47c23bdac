#pragma once
// The visual state of a widget that can be pushed with the mouse (knobs,
// text controls, buttons, switches), as one observable value the widget's
// images listen to; and its pushed flag, which a skin can also push from
// outside ("<id>.pushed"). Window's thread only.

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/Core/TValue.h"

namespace Wicker::GUI {
class CLightWidget;
}

namespace Wicker::DataModel::GUIWidgets {

namespace PushableWidget {
enum EStateValue : int { kDisabled = 0, kNormal = 1, kFocused = 2, kHover = 3, kPushed = 4 };
}

class CPushableWidgetState {
public:
  /// Follows the hosting widget's own state (enable, hover, focus), when
  /// one is given; the value is computed at once. Without one only the
  /// pushed flag counts.
  explicit CPushableWidgetState(GUI::CLightWidget* host = nullptr);
  CPushableWidgetState(const CPushableWidgetState&) = delete;
  CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;
  virtual ~CPushableWidgetState();

  /// By priority: disabled, pushed, hover, focused, normal (hover wins over
  /// focus, pushed over both, disabled over everything).
  int GetValue() const { return mValue.GetValue(); }
  /// Notified when the value changes, never for the same value.
  Core::IEventProvider* GetValueChangedEvent() { return mValue.GetValueChangedEvent(); }
  /// The value with its event, for graphics that follow it.
  Core::TIConstValue<int>& GetStateValue() { return mValue; }
  /// Recomputes the value from the widget and the pushed flag.
  void Update();

  bool IsPushed() const { return mPushed; }
  /// A new value is stored, the state value updated, the widget told and
  /// the event fired; the value already held changes nothing (so a
  /// published value written back from the model does not echo).
  void SetPushed(bool pushed);
  Core::IEventProvider* GetPushedChangedEvent() { return &mPushedChanged; }

protected:
  /// The widget's own reaction (a redraw in its new state).
  virtual void OnPushedChanged(bool pushed) { (void)pushed; }

private:
  Core::TCommand<CPushableWidgetState> mListener;
  GUI::CLightWidget* mHost;
  bool mPushed = false;
  Core::CEventProvider mPushedChanged;
  Core::TValue<int> mValue{PushableWidget::kNormal};
};

} // namespace Wicker::DataModel::GUIWidgets
