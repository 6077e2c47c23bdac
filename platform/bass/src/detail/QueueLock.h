// The lock of a push stream's queue, shared by producers (device callbacks
// and API callers: any thread, never real time) and the pull that drains the
// queue (real time). Only the pull is bounded: a producer that the scheduler
// preempts while it holds the lock can keep it for as long as a real-time
// thread spinning on the same core leaves it no processor, which real-time
// throttling ends only after most of a second.
#pragma once

#include <platform/os/CpuRelax.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace platform::bass::detail {

class QueueLock {
public:
  /// Tries a pull makes before it gives the block up: a few microseconds,
  /// longer than a producer's copy of one block.
  static constexpr unsigned kPullAttempts = 256;

  /// Producers and the API side. May wait: spins briefly, then gives the
  /// processor away between tries, so that a holder preempted on this core
  /// gets to run.
  void lock() noexcept {
    for (unsigned tries = 0; mHeld.test_and_set(std::memory_order_acquire); ++tries) {
      if (tries < kSpinBeforeYield)
        os::cpuRelax();
      else
        std::this_thread::yield();
    }
  }
  /// The pull. Never waits longer than kPullAttempts tries, never sleeps; false
  /// (and counted as deferred) when the lock stayed held for all of them.
  bool tryLockForPull() noexcept {
    for (unsigned tries = 1;; ++tries) {
      if (!mHeld.test_and_set(std::memory_order_acquire)) {
        count(mPullAttempts, tries);
        return true;
      }
      if (tries == kPullAttempts) {
        count(mPullAttempts, tries);
        count(mPullsDeferred, 1);
        return false;
      }
      os::cpuRelax();
    }
  }
  void unlock() noexcept { mHeld.clear(std::memory_order_release); }

  /// Any thread: tries the pulls made in all, and pulls that gave up.
  uint64_t pullAttempts() const noexcept { return mPullAttempts.load(std::memory_order_relaxed); }
  uint64_t pullsDeferred() const noexcept { return mPullsDeferred.load(std::memory_order_relaxed); }

private:
  static constexpr unsigned kSpinBeforeYield = 64;
  // Pulls of one stream never overlap (the audio lock orders them), so a
  // plain store of the sum is enough: no locked add per block.
  static void count(std::atomic<uint64_t>& c, uint64_t n) noexcept {
    c.store(c.load(std::memory_order_relaxed) + n, std::memory_order_relaxed);
  }
  std::atomic_flag mHeld = ATOMIC_FLAG_INIT;
  std::atomic<uint64_t> mPullAttempts{0};
  std::atomic<uint64_t> mPullsDeferred{0};
};

/// Holds a QueueLock for a scope (producer side).
class QueueGuard {
public:
  explicit QueueGuard(QueueLock& l) noexcept : mLock(l) { mLock.lock(); }
  ~QueueGuard() { mLock.unlock(); }
  QueueGuard(const QueueGuard&) = delete;
  QueueGuard& operator=(const QueueGuard&) = delete;

private:
  QueueLock& mLock;
};

}  // namespace platform::bass::detail
