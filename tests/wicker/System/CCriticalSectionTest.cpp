#include "Wicker/System/CCriticalSection.h"

#include <gtest/gtest.h>

#include <thread>

namespace Wicker::System {
namespace {

TEST(CCriticalSection, TryLockFromAnotherThreadFailsAtOnce) {
  CCriticalSection section;
  section.Lock();
  bool taken = true;
  std::thread other([&] {
    taken = section.TryLock();
    if (taken)
      section.Unlock();
  });
  other.join();
  EXPECT_FALSE(taken);
  EXPECT_TRUE(section.TryLock()) << "the holder may enter again";
  section.Unlock();
  section.Unlock();
  std::thread after([&] {
    taken = section.TryLock();
    if (taken)
      section.Unlock();
  });
  after.join();
  EXPECT_TRUE(taken);
}

TEST(CLockableBool, StartsTrueAndLocks) {
  CLockableBool flag;
  Core::CScopedLock hold(&flag);
  EXPECT_TRUE(flag.GetValue());
  flag.SetValue(false);
  EXPECT_FALSE(flag.GetValue());
}

} // namespace
} // namespace Wicker::System

#include "Wicker/System/CMTEventProvider.h"

#include <atomic>
#include <vector>

namespace Wicker::System {
namespace {

struct CAtomicCounter : Core::ICommand {
  void Execute() override { ++count; }
  std::atomic<int> count{0};
};

TEST(CMTEventProvider, ListenersRegisterFromManyThreadsWhileNotifying) {
  CMTEventProvider events;
  std::vector<CAtomicCounter> counters(8);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        events.AddListener(&counters[t]);
        events.Notify();
        events.RemoveListener(&counters[t]);
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(events.GetListenerCount(), 0);
  for (int t = 0; t < 4; ++t)
    EXPECT_GE(counters[t].count.load(), 200) << "each thread's own notify reached its listener";
}

} // namespace
} // namespace Wicker::System
