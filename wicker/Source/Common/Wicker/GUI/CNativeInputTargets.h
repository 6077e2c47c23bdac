#pragma once

#include "Wicker/GUI/IInputTargets.h"
#include "Wicker/GUI/ISystemObject.h"

namespace Wicker::GUI {

/// The default keyboard target of native windows: hands the events back to
/// the owner's window procedure and asks the window which keys it wants
/// (WM_GETDLGCODE).
class CNativeKeyboardTarget : public virtual IKeyboardTarget {
public:
  static constexpr std::uint32_t kGetDlgCode = 0x0087;
  enum : std::uint32_t {
    kWantArrows = 0x01,
    kWantTab = 0x02,
    kWantAllKeys = 0x04,
    kHasSetSel = 0x08,
    kDefPushButton = 0x10,
    kUndefPushButton = 0x20,
    kRadioButton = 0x40,
    kWantChars = 0x80,
    kButton = 0x2000,
  };

  explicit CNativeKeyboardTarget(IWindowProc* owner) : mOwner(owner) {}

  void OnKeyDown(IKeyEvent& event) override { Forward(event); }
  void OnKeyUp(IKeyEvent& event) override { Forward(event); }
  void OnHotKey(IHotKeyEvent& event) override { Forward(event); }
  bool AcceptsKey(IKeyEvent& event) override;
  void OnSetFocus(IEvent& event) override { Forward(event); }
  void OnKillFocus(IEvent& event) override { Forward(event); }

  /// The decision for a WM_GETDLGCODE answer and a key code.
  static bool AcceptsKeyCode(std::uint32_t dlgCode, int keyCode);

private:
  void Forward(IEvent& event);
  IWindowProc* mOwner;
};

/// The default mouse target of native windows: the button, move, hover,
/// leave and wheel events go back to the owner's window procedure.
class CNativeMouseTarget : public virtual IMouseTarget {
public:
  explicit CNativeMouseTarget(IWindowProc* owner) : mOwner(owner) {}

  void OnLeftButtonDown(IMouseEvent& event) override { Forward(event); }
  void OnLeftButtonUp(IMouseEvent& event) override { Forward(event); }
  void OnLeftClick(IMouseEvent& event) override { (void)event; }
  void OnLeftButtonDoubleClick(IMouseEvent& event) override { Forward(event); }
  void OnRightButtonDown(IMouseEvent& event) override { Forward(event); }
  void OnRightButtonUp(IMouseEvent& event) override { Forward(event); }
  void OnRightClick(IMouseEvent& event) override { (void)event; }
  void OnRightButtonDoubleClick(IMouseEvent& event) override { Forward(event); }
  void OnMouseEnter(IMouseEvent& event) override { (void)event; }
  void OnMouseMove(IMouseEvent& event) override { Forward(event); }
  void OnMouseHover(IMouseEvent& event) override { Forward(event); }
  void OnMouseLeave(IMouseEvent& event) override { Forward(event); }
  bool OnMouseDrag(IMouseEvent& event) override {
    (void)event;
    return false;
  }
  void OnMouseWheel(IMouseWheelEvent& event) override { Forward(event); }

private:
  void Forward(IEvent& event);
  IWindowProc* mOwner;
};

} // namespace Wicker::GUI
