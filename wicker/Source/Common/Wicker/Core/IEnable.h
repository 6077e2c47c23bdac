#pragma once

#include "Wicker/Core/IEventProvider.h"

namespace Wicker::Core {

/// An enable state with its change event.
class IConstEnable {
public:
  virtual bool IsEnabled() const = 0;
  virtual IEventProvider* GetEnabledChangedEvent() = 0;
  virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable {
public:
  virtual void SetEnabled(bool enabled) = 0;
};

/// Cuts a link for good.
class IDisconnect {
public:
  virtual void Disconnect() = 0;
  virtual ~IDisconnect() = default;
};

} // namespace Wicker::Core
