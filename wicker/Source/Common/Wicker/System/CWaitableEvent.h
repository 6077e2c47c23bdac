#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Wicker::System {

/// An auto-reset event: a wait that succeeds consumes the signal, so one Set
/// wakes one wait, and several Sets before a wait leave one signal. Any
/// thread.
class CWaitableEvent {
public:
  explicit CWaitableEvent(bool signalled = false) : mSignalled(signalled) {}
  CWaitableEvent(const CWaitableEvent&) = delete;
  CWaitableEvent& operator=(const CWaitableEvent&) = delete;
  virtual ~CWaitableEvent() = default;

  bool Set() {
    {
      std::lock_guard<std::mutex> hold(mMutex);
      mSignalled = true;
    }
    mChanged.notify_one();
    return true;
  }
  /// Set without waiting: false (nothing set) when another thread holds the
  /// event's lock at this moment. For threads that may not wait (audio).
  bool TrySet() {
    if (!mMutex.try_lock())
      return false;
    mSignalled = true;
    mMutex.unlock();
    mChanged.notify_one();
    return true;
  }
  /// Waits up to timeoutMs (negative: no limit); true (and cleared) when
  /// signalled.
  bool Wait(int timeoutMs) {
    if (timeoutMs < 0)
      return WaitUntil(std::chrono::steady_clock::time_point::max());
    return WaitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs));
  }
  /// The same with a deadline on the steady clock (finer than milliseconds).
  bool WaitUntil(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> hold(mMutex);
    if (deadline == std::chrono::steady_clock::time_point::max())
      mChanged.wait(hold, [this] { return mSignalled; });
    else
      mChanged.wait_until(hold, deadline, [this] { return mSignalled; });
    const bool signalled = mSignalled;
    mSignalled = false;
    return signalled;
  }

private:
  std::mutex mMutex;
  std::condition_variable mChanged;
  bool mSignalled;
};

} // namespace Wicker::System
