#pragma once

#include "Wicker/GUI/INativeEvent.h"

#include <platform/gui/Msg.h>

namespace Wicker::GUI {

/// A message as the widget procedure received it; the result starts at 0.
class CWin32NativeEvent : public INativeEvent {
public:
  CWin32NativeEvent(HWND window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)
      : mWindow(window), mMsg{message, wParam, lParam, 0} {}
  CWin32NativeEvent(HWND window, const platform::gui::Msg& msg) : mWindow(window), mMsg(msg) {}

  HWND GetWindow() const override { return mWindow; }
  std::uint32_t GetMessage() const override { return mMsg.id; }
  std::uint64_t GetWParam() const override { return mMsg.wParam; }
  std::int64_t GetLParam() const override { return mMsg.lParam; }
  std::int64_t GetResult() const override { return mResult; }
  void SetResult(std::int64_t result) override { mResult = result; }
  std::uint32_t GetTime() const override { return mMsg.time; }

  const platform::gui::Msg& GetMsg() const { return mMsg; }

private:
  HWND mWindow;
  platform::gui::Msg mMsg;
  std::int64_t mResult = 0;
};

} // namespace Wicker::GUI
