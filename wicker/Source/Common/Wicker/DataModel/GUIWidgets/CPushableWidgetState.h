#pragma once
// The pushed state of a widget a skin can push from outside ("<id>.pushed"):
// a flag, the widget's reaction to a change and an event for listeners.
// Window's thread only.
#include "Wicker/Core/CEventProvider.h"

namespace Wicker::DataModel::GUIWidgets {

class CPushableWidgetState {
public:
  CPushableWidgetState() = default;
  CPushableWidgetState(const CPushableWidgetState&) = delete;
  CPushableWidgetState& operator=(const CPushableWidgetState&) = delete;
  virtual ~CPushableWidgetState() = default;

  bool IsPushed() const { return mPushed; }
  /// A new value is stored, the widget told and the event fired; the value
  /// already held changes nothing (so a published value written back from
  /// the model does not echo).
  void SetPushed(bool pushed) {
    if (pushed == mPushed)
      return;
    mPushed = pushed;
    OnPushedChanged(pushed);
    mPushedChanged.Notify();
  }
  Core::IEventProvider* GetPushedChangedEvent() { return &mPushedChanged; }

protected:
  /// The widget's own reaction (a redraw in its new state).
  virtual void OnPushedChanged(bool pushed) { (void)pushed; }

private:
  bool mPushed = false;
  Core::CEventProvider mPushedChanged;
};

} // namespace Wicker::DataModel::GUIWidgets
