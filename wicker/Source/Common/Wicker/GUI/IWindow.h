#pragma once
#include "Wicker/GUI/IObject.h"
#include "Wicker/GUI/ISystemObject.h"
#include "Wicker/GUI/NativeWindow.h"

#include <string>

namespace Wicker::GUI {

class CDefaultButtonManager;
class IWidget;

/// A top-level window of the toolkit.
class IWindow : public virtual IObject, public virtual ISystemObject {
public:
  virtual HWND GetHandle() const = 0;
  virtual void MakeTopMost() = 0;
  /// Raised when the user closed the window (close command or Escape),
  /// before the destroyed event.
  virtual Core::IEventProvider* GetWindowEvents() = 0;
  virtual Core::IEventProvider* GetPositionChangedEvent() = 0;
  virtual void SetTitle(const char* title) = 0;
  virtual std::string GetTitle() = 0;
  virtual IWidget* GetContentWidget() = 0;
  /// The widget that fills the client area; widget must not be null.
  virtual void SetContentWidget(IWidget* widget, bool owned) = 0;
  virtual CDefaultButtonManager* GetDefaultButtonManager() = 0;
  virtual void SetCloseOnEscape(bool close) = 0;
  virtual void SetOwner(HWND owner) = 0;
  /// Runs the thread's loop until EndModal, the window's end or a pending
  /// end of every loop; with disableOwner the owner takes no input meanwhile.
  virtual void RunModal(bool disableOwner) = 0;
  virtual void EndModal() = 0;
  virtual void SetOwnerDisabled(bool disabled) = 0;
};

/// A window that can make its native window.
class ICreatableWindow : public virtual IWindow {
public:
  virtual bool Create(HWND parent) = 0;
};

} // namespace Wicker::GUI
