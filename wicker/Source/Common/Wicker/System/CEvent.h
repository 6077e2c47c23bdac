#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace Wicker::System {

/// A manual-reset event: a signal stays until Reset and releases every
/// waiter. Any thread; Set and Reset never block on a waiter.
class CEvent {
public:
  explicit CEvent(bool signalled = false) : mSignalled(signalled) {}
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;
  virtual ~CEvent() = default;

  bool Set() {
    // Notified under the lock: a waiter that owns the event (one on its
    // stack, as a thread start has) may destroy it as soon as it sees the
    // signal, which it cannot do before the lock is released.
    std::lock_guard<std::mutex> hold(mMutex);
    mSignalled = true;
    mChanged.notify_all();
    return true;
  }
  bool Reset() {
    std::lock_guard<std::mutex> hold(mMutex);
    mSignalled = false;
    return true;
  }
  /// Waits up to timeoutMs (negative: no limit; 0: only tests); the state.
  /// Never clears the signal.
  bool Wait(int timeoutMs) {
    std::unique_lock<std::mutex> hold(mMutex);
    if (timeoutMs < 0)
      mChanged.wait(hold, [this] { return mSignalled; });
    else
      mChanged.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] { return mSignalled; });
    return mSignalled;
  }
  bool IsSet() const {
    std::lock_guard<std::mutex> hold(mMutex);
    return mSignalled;
  }

private:
  mutable std::mutex mMutex;
  std::condition_variable mChanged;
  bool mSignalled;
};

} // namespace Wicker::System
