#pragma once

#include "Wicker/GUI/NativeWindow.h"

#include <cstdint>

namespace Wicker::GUI {

/// Any event a widget hands its listeners.
class IEvent {
public:
  virtual ~IEvent() = default;
};

/// One window message with its result slot.
class INativeEvent : public virtual IEvent {
public:
  virtual HWND GetWindow() const = 0;
  virtual std::uint32_t GetMessage() const = 0;
  virtual std::uint64_t GetWParam() const = 0;
  virtual std::int64_t GetLParam() const = 0;
  virtual std::int64_t GetResult() const = 0;
  virtual void SetResult(std::int64_t result) = 0;
  /// The message's timestamp (milliseconds of the back end's clock).
  virtual std::uint32_t GetTime() const = 0;
};

} // namespace Wicker::GUI
