/*
 * Holds one window message by value, together with the window it went to and the answer a handler
 * leaves for it. Handlers read the message fields through the getters and write only the result,
 * which the code that built the event reads back afterwards with GetResult. The message fields
 * have no setter, so they stay as constructed.
 */
#pragma once

#include "Wicker/GUI/INativeEvent.h"

#include <platform/gui/Msg.h>

namespace Wicker::GUI {

/// A message as the widget procedure received it; the result starts at 0.
class CWin32NativeEvent : public virtual INativeEvent {
public:
  // The time field is 0 here; only the overloads taking a message record or another event carry a
  // real one.
  CWin32NativeEvent(HWND window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
      : mWindow(window), mMsg{message, wParam, lParam, 0} {}
  CWin32NativeEvent(HWND window, const platform::gui::Msg& msg) : mWindow(window), mMsg(msg) {}
  /// A copy of the four fields of another event (not of its result).
  explicit CWin32NativeEvent(const INativeEvent& other)
      : mWindow(other.GetWindowHandle()), mMsg{other.GetMessageId(), other.GetWParam(), other.GetLParam(),
                                               other.GetTime()} {}
  // The cast picks the interface overload; without it the constructor would delegate to itself. A
  // copy therefore starts with result 0, and a result set on it never reaches the original.
  CWin32NativeEvent(const CWin32NativeEvent& other) : CWin32NativeEvent(static_cast<const INativeEvent&>(other)) {}
  CWin32NativeEvent& operator=(const CWin32NativeEvent&) = delete;

  INativeEvent* GetNativeEvent() override { return this; }
  std::uint32_t GetMessageId() const override { return mMsg.id; }
  std::uint64_t GetWParam() const override { return mMsg.wParam; }
  std::int64_t GetLParam() const override { return mMsg.lParam; }
  HWND GetWindowHandle() const override { return mWindow; }
  std::int64_t GetResult() const override { return mResult; }
  void SetResult(std::int64_t result) override { mResult = result; }
  std::uint32_t GetTime() const override { return mMsg.time; }

private:
  HWND mWindow;
  platform::gui::Msg mMsg;
  std::int64_t mResult = 0;
};

} // namespace Wicker::GUI
