#pragma once

#include "Wicker/GUI/ITypedEvents.h"

namespace Wicker::GUI {

class IWidget;

/// Where a widget's mouse events go; positions in the receiving widget's coordinates.
class IMouseTarget {
public:
  virtual void OnLeftButtonDown(IMouseEvent& event) = 0;
  virtual void OnLeftButtonUp(IMouseEvent& event) = 0;
  virtual void OnLeftClick(IMouseEvent& event) = 0;
  virtual void OnLeftButtonDoubleClick(IMouseEvent& event) = 0;
  virtual void OnRightButtonDown(IMouseEvent& event) = 0;
  virtual void OnRightButtonUp(IMouseEvent& event) = 0;
  virtual void OnRightClick(IMouseEvent& event) = 0;
  virtual void OnRightButtonDoubleClick(IMouseEvent& event) = 0;
  virtual void OnMouseEnter(IMouseEvent& event) = 0;
  virtual void OnMouseMove(IMouseEvent& event) = 0;
  virtual void OnMouseHover(IMouseEvent& event) = 0;
  virtual void OnMouseLeave(IMouseEvent& event) = 0;
  /// True when the drag was handled.
  virtual bool OnMouseDrag(IMouseEvent& event) = 0;
  virtual void OnMouseWheel(IMouseWheelEvent& event) = 0;
  virtual ~IMouseTarget() = default;
};

/// Where a widget's keyboard events go.
class IKeyboardTarget {
public:
  virtual void OnKeyDown(IKeyEvent& event) = 0;
  virtual void OnKeyUp(IKeyEvent& event) = 0;
  virtual void OnHotKey(IHotKeyEvent& event) = 0;
  virtual bool AcceptsKey(IKeyEvent& event) = 0;
  virtual void OnSetFocus(IEvent& event) = 0;
  virtual void OnKillFocus(IEvent& event) = 0;
  virtual ~IKeyboardTarget() = default;
};

/// A windowless widget; the light-widget core implements it.
class ILightWidget {
public:
  /// The native widget that hosts the light widget's tree.
  virtual IWidget* GetHostWidget() = 0;
  /// Its top-left corner in the host's window: where native widgets made
  /// inside it are placed from.
  virtual Core::C2DPoint GetOriginInHost() = 0;
  virtual ~ILightWidget() = default;
};

} // namespace Wicker::GUI
