#pragma once

#include "Wicker/Core/IEventProvider.h"
#include "Wicker/Runtime/TTypeInfo.h"

namespace Wicker::Core {

/// Where listeners of a value's changes register.
class IValueChangedEventProvider {
public:
  /// Notified after the value really changed. Never null.
  virtual IEventProvider* GetValueChangedEvent() = 0;
  virtual ~IValueChangedEventProvider() = default;
};

/// Read side of a capture: a continuous edit (a drag, a typed entry) that
/// begins and ends once.
class IConstCapture {
public:
  virtual IEventProvider* GetBeginCaptureEvent() = 0;
  virtual IEventProvider* GetEndCaptureEvent() = 0;
  virtual bool IsCapturing() const = 0;
  virtual ~IConstCapture() = default;
};

/// Write side: captures do not nest; a second begin and an end without a
/// begin do nothing.
class ICapture : public virtual IConstCapture {
public:
  virtual void BeginCapture() = 0;
  virtual void EndCapture() = 0;
};

} // namespace Wicker::Core

WICKER_DECLARE_TYPE_INFO(Wicker::Core::ICapture, "ICapture", "{34B7CD13-56B2-453F-95B4-15D0EC4D71FE}")
WICKER_DECLARE_TYPE_INFO(Wicker::Core::IConstCapture, "IConstCapture", "{40047891-EDD1-426A-877A-93CEEF991585}")
WICKER_DECLARE_TYPE_INFO(Wicker::Core::IValueChangedEventProvider, "IValueChangedEventProvider",
                         "{DC3A7CEB-F679-4717-9E05-43AA308C0208}")
