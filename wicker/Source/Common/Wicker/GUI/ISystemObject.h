#pragma once

#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Core/IEventProvider.h"
#include "Wicker/GUI/INativeEvent.h"
#include "Wicker/System/IThreadInvoker.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::GUI {

class ISystemObjectDestroy {
public:
  virtual void DestroyWindow() = 0;
  virtual ~ISystemObjectDestroy() = default;
};

/// An object that owns a native window.
class ISystemObject : public virtual ISystemObjectDestroy {
public:
  virtual Core::IEventProvider* GetCreatedEvent() = 0;
  virtual Core::IEventProvider* GetDestroyedEvent() = 0;
  virtual bool HasHandle() const = 0;
  virtual Core::C2DSize GetClientSize() = 0;
  virtual Core::C2DRectangle GetClientAreaRect() = 0;
  virtual System::ITimerProvider* GetTimerProvider() = 0;
  virtual System::IThreadInvoker* GetThreadInvoker() = 0;
  /// Sends the event's message to the window; the answer goes to its result.
  virtual void SendNativeMessage(INativeEvent& event) = 0;
};

/// The window procedure hook.
class IWindowProc {
public:
  virtual void HandleWindowMessage(INativeEvent& event) = 0;
  virtual ~IWindowProc() = default;
};

} // namespace Wicker::GUI
