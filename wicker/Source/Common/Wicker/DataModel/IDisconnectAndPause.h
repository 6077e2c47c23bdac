#pragma once

#include "Wicker/Core/IEnable.h"

namespace Wicker::DataModel {

/// A link that can also be paused: a paused link ignores its sources and
/// resynchronises when the pause ends.
class IDisconnectAndPause : public virtual Core::IDisconnect {
public:
  virtual void Pause(bool paused) = 0;
};

/// A mirrored mapping with its change event.
class IReverse {
public:
  virtual void SetReverse(bool reversed) = 0;
  virtual bool IsReverse() const = 0;
  virtual Core::IEventProvider* GetReverseChangedEvent() = 0;
  virtual ~IReverse() = default;
};

} // namespace Wicker::DataModel
