#pragma once
// A mouse target that hands every event to a delegate target when one is
// set and does nothing without one: the base of the skin widgets' input
// controls, which act on a few events and pass all of them on.
#include "Wicker/GUI/IInputTargets.h"

namespace Wicker::GUI {

class CMouseTarget : public IMouseTarget {
public:
  /// delegate is not owned; null allowed.
  explicit CMouseTarget(IMouseTarget* delegate = nullptr) : mDelegate(delegate) {}
  void SetDelegate(IMouseTarget* delegate) { mDelegate = delegate; }
  IMouseTarget* GetDelegate() const { return mDelegate; }

  void OnLeftButtonDown(IMouseEvent& e) override { Forward(&IMouseTarget::OnLeftButtonDown, e); }
  void OnLeftButtonUp(IMouseEvent& e) override { Forward(&IMouseTarget::OnLeftButtonUp, e); }
  void OnLeftClick(IMouseEvent& e) override { Forward(&IMouseTarget::OnLeftClick, e); }
  void OnLeftButtonDoubleClick(IMouseEvent& e) override { Forward(&IMouseTarget::OnLeftButtonDoubleClick, e); }
  void OnRightButtonDown(IMouseEvent& e) override { Forward(&IMouseTarget::OnRightButtonDown, e); }
  void OnRightButtonUp(IMouseEvent& e) override { Forward(&IMouseTarget::OnRightButtonUp, e); }
  void OnRightClick(IMouseEvent& e) override { Forward(&IMouseTarget::OnRightClick, e); }
  void OnRightButtonDoubleClick(IMouseEvent& e) override { Forward(&IMouseTarget::OnRightButtonDoubleClick, e); }
  void OnMouseEnter(IMouseEvent& e) override { Forward(&IMouseTarget::OnMouseEnter, e); }
  void OnMouseMove(IMouseEvent& e) override { Forward(&IMouseTarget::OnMouseMove, e); }
  void OnMouseHover(IMouseEvent& e) override { Forward(&IMouseTarget::OnMouseHover, e); }
  void OnMouseLeave(IMouseEvent& e) override { Forward(&IMouseTarget::OnMouseLeave, e); }
  bool OnMouseDrag(IMouseEvent& e) override { return mDelegate != nullptr && mDelegate->OnMouseDrag(e); }
  void OnMouseWheel(IMouseWheelEvent& e) override {
    if (mDelegate != nullptr)
      mDelegate->OnMouseWheel(e);
  }

protected:
  void Forward(void (IMouseTarget::*operation)(IMouseEvent&), IMouseEvent& e) {
    if (mDelegate != nullptr)
      (mDelegate->*operation)(e);
  }

private:
  IMouseTarget* mDelegate;
};

} // namespace Wicker::GUI
