/*
 * Declares the part of a widget that needs no native handle: hit tests, hover and mouse-over
 * events, drag-and-drop registration, repaint requests and the cursor. IWidget builds on it and
 * adds the window.
 */
#pragma once

#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/GUI/IObject.h"

namespace Wicker::GUI {

class ICursor;
class IDragDropSource;
class IDragDropTarget;

/// The mouse, drag-and-drop and invalidation side of a widget.
class IWidgetBase : public virtual IObject {
public:
  virtual void SetAutoFocus(bool autoFocus) = 0;
  virtual bool GetAutoFocus() const = 0;
  virtual bool IsMouseOver() const = 0;
  virtual bool HitTest(Core::C2DPoint point) = 0;
  virtual Core::TIArgEventProvider<const Core::C2DPoint&>* GetMouseHoverEvent() = 0;
  // Unlike the hover event, this one's type has no argument, so a listener reads the new state
  // from IsMouseOver.
  virtual Core::IEventProvider* GetMouseOverChangedEvent() = 0;
  virtual void SetMouseSensitive(bool sensitive) = 0;
  virtual bool IsMouseSensitive() const = 0;
  virtual void AddDragSource(IDragDropSource* source) = 0;
  virtual void RemoveDragSource(IDragDropSource* source) = 0;
  virtual void AddDropTarget(IDragDropTarget* target) = 0;
  virtual void RemoveDropTarget(IDragDropTarget* target) = 0;
  virtual void InvalidateRect(Core::C2DRectangle rect) = 0;
  virtual void InvalidateAll() = 0;
  // Const both here and in GetCursor, so nobody can alter a cursor through the widget that shows
  // it.
  virtual void SetCursor(const ICursor* cursor) = 0;
  virtual const ICursor* GetCursor() const = 0;
  virtual Core::C2DPoint GetPositionInWindow() = 0;
  virtual Core::IEventProvider* GetWidgetEventProvider() = 0;
};

} // namespace Wicker::GUI
