#pragma once

#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/System/ITimerProvider.h"

#include <chrono>
#include <cstdint>
#include <unordered_map>

namespace Wicker::GUI {

/// Window timers of an owner (a widget or a window, asked for its handle each
/// time): the timer id given to the window is the command's address. Entries
/// outlive the window and are armed again when a window is created. The
/// window's thread only.
template <class T> class TGUIWin32TimerProvider : public virtual System::ITimerProvider {
public:
  explicit TGUIWin32TimerProvider(T* owner) : mOwner(owner) { mPeriods.max_load_factor(1.0f); }
  TGUIWin32TimerProvider(const TGUIWin32TimerProvider&) = delete;
  TGUIWin32TimerProvider& operator=(const TGUIWin32TimerProvider&) = delete;

  bool StartTimer(int periodMs, Core::ICommand* command) override {
    if (command == nullptr)
      return false;
    if (platform::gui::Window* window = OwnerWindow())
      window->setTimer(IdOf(command), std::chrono::milliseconds(periodMs < 1 ? 1 : periodMs));
    // A running timer takes the new period; the entry keeps the first one.
    mPeriods.emplace(command, periodMs);
    return true;
  }

  bool StopTimer(Core::ICommand* command, bool deleteCommand) override {
    if (platform::gui::Window* window = OwnerWindow())
      window->killTimer(IdOf(command));
    const bool had = mPeriods.erase(command) != 0;
    if (deleteCommand)
      delete command;
    return had;
  }

  /// WM_CREATE: arm every recorded timer on the new window.
  void OnWindowCreated() {
    platform::gui::Window* window = OwnerWindow();
    if (window == nullptr)
      return;
    for (const auto& [command, period] : mPeriods)
      window->setTimer(IdOf(command), std::chrono::milliseconds(period < 1 ? 1 : period));
  }

  /// WM_TIMER: true when id names a recorded command, which then ran.
  bool OnTimer(std::uint64_t id) {
    if (id == 0)
      return false;
    // Look the id up by value; a stale id matches nothing and is not read.
    const auto it = mPeriods.find(reinterpret_cast<Core::ICommand*>(static_cast<std::uintptr_t>(id)));
    if (it == mPeriods.end())
      return false;
    it->first->Execute();
    return true;
  }

  std::size_t GetTimerCount() const { return mPeriods.size(); }

private:
  static std::uint64_t IdOf(const Core::ICommand* command) { return reinterpret_cast<std::uintptr_t>(command); }
  platform::gui::Window* OwnerWindow() const { return mOwner != nullptr ? FindWindow(mOwner->GetHandle()) : nullptr; }

  T* mOwner;
  std::unordered_map<Core::ICommand*, int> mPeriods{16};
};

} // namespace Wicker::GUI
