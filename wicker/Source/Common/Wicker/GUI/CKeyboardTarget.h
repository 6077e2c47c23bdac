#pragma once
// A keyboard target that hands every event to a delegate target when one is
// set, and does nothing (accepting no key) without one: the base of targets
// that take a few keys themselves and leave the rest to another.
#include "Wicker/GUI/IInputTargets.h"

namespace Wicker::GUI {

class CKeyboardTarget : public IKeyboardTarget {
public:
  /// delegate is not owned; null allowed.
  explicit CKeyboardTarget(IKeyboardTarget* delegate = nullptr) : mDelegate(delegate) {}
  void SetDelegate(IKeyboardTarget* delegate) { mDelegate = delegate; }
  IKeyboardTarget* GetDelegate() const { return mDelegate; }

  void OnKeyDown(IKeyEvent& event) override {
    if (mDelegate != nullptr)
      mDelegate->OnKeyDown(event);
  }
  void OnKeyUp(IKeyEvent& event) override {
    if (mDelegate != nullptr)
      mDelegate->OnKeyUp(event);
  }
  void OnHotKey(IHotKeyEvent& event) override {
    if (mDelegate != nullptr)
      mDelegate->OnHotKey(event);
  }
  bool AcceptsKey(IKeyEvent& event) override { return mDelegate != nullptr && mDelegate->AcceptsKey(event); }
  void OnSetFocus(IEvent& event) override {
    if (mDelegate != nullptr)
      mDelegate->OnSetFocus(event);
  }
  void OnKillFocus(IEvent& event) override {
    if (mDelegate != nullptr)
      mDelegate->OnKillFocus(event);
  }

private:
  IKeyboardTarget* mDelegate;
};

} // namespace Wicker::GUI
