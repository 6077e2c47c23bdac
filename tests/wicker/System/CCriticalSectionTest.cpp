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
