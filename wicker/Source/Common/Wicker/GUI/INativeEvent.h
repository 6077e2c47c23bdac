#pragma once

#include "Wicker/GUI/NativeWindow.h"

#include <cstdint>

namespace Wicker::GUI {

class INativeEvent;

/// Any event a widget hands its listeners: a message or a typed view of one.
class IEvent {
public:
  /// The message itself, or the one a typed event decodes.
  virtual INativeEvent* GetNativeEvent() = 0;
  virtual ~IEvent() = default;
};

/// One window message with its result slot.
class INativeEvent : public virtual IEvent {
public:
  virtual std::uint32_t GetMessageId() const = 0;
  virtual std::uint64_t GetWParam() const = 0;
  virtual std::int64_t GetLParam() const = 0;
  virtual HWND GetWindowHandle() const = 0;
  virtual std::int64_t GetResult() const = 0;
  /// What the window procedure returns for the message.
  virtual void SetResult(std::int64_t result) = 0;
  /// The message's timestamp (milliseconds of the back end's clock).
  virtual std::uint32_t GetTime() const = 0;
};

} // namespace Wicker::GUI
