/*
 * Declares the pure virtual interface of a widget that has a native window, covering the handle,
 * parent and children, stacking among siblings, tab stop and drawing. Mouse, drag-and-drop and
 * cursor calls come in from IWidgetBase.
 */
#pragma once

#include "Wicker/Containers/IConstValueIterator.h"
#include "Wicker/GUI/ISystemObject.h"
#include "Wicker/GUI/IWidgetBase.h"

namespace Wicker::Graphics {
class I2DDrawer;
}

namespace Wicker::GUI {

/// A widget that owns a native window.
class IWidget : public virtual IWidgetBase, public virtual ISystemObject {
public:
  enum class EDoubleBuffer { kOff, kOn, kSystem };

  virtual HWND GetHandle() const = 0;
  // Declared alone, this overload would hide the one-argument InvalidateRect of the base; the
  // using-declaration below keeps both callable through an IWidget.
  virtual void InvalidateRect(Core::C2DRectangle rect, bool children) = 0;
  using IWidgetBase::InvalidateRect;
  virtual IWidget* GetParentWidget() = 0;
  virtual void SetParentWidget(IWidget* parent) = 0;
  /// Owned by the caller.
  virtual Containers::IIterator<IWidget>* CreateChildIterator(bool includeForeign) = 0;
  virtual void PlaceAbove(IWidget* sibling) = 0;
  virtual void SendToBack() = 0;
  virtual void PlaceBelow(IWidget* sibling) = 0;
  virtual bool IsTabStop() const = 0;
  virtual void SetTabStop(bool tabStop) = 0;
  virtual Core::C2DPoint GetScreenPosition() = 0;
  virtual Core::IEventProvider* GetOwnerWindowChangedEvent() = 0;
  virtual void SetBoolOption(bool option) = 0;
  virtual void SetDoubleBuffered(EDoubleBuffer mode) = 0;
  virtual void SetAutoUpdate(bool autoUpdate) = 0;
  virtual Graphics::I2DDrawer* GetDrawer() = 0;
};

} // namespace Wicker::GUI
