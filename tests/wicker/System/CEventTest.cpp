#include "Wicker/System/CEvent.h"
#include "Wicker/System/CThread.h"
#include "Wicker/System/CWaitableEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Wicker::System;

TEST(CEvent, ManualResetStaysSignalled) {
  CEvent event;
  EXPECT_FALSE(event.Wait(0));
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_TRUE(event.Wait(0));
  event.Reset();
  EXPECT_FALSE(event.Wait(0));
  std::thread setter([&] { event.Set(); });
  EXPECT_TRUE(event.Wait(-1));
  setter.join();
}

TEST(CWaitableEvent, AWaitConsumesOneSignal) {
  CWaitableEvent event;
  event.Set();
  event.Set();
  EXPECT_TRUE(event.Wait(0));
  EXPECT_FALSE(event.Wait(0));
  EXPECT_FALSE(event.Wait(5));
}

TEST(CThread, PriorityLevelsMapOntoSevenSteps) {
  struct Case {
    float level;
    int index;
  };
  const Case cases[] = {{-1.0f, 0}, {0.0f, 0}, {0.2f, 1}, {0.5f, 3}, {0.99f, 5}, {1.0f, 6}, {7.0f, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(PriorityIndexForLevel(c.level), c.index);
  }
}

TEST(CThread, OneRunAtATime) {
  static CEvent release;
  release.Reset();
  CThread thread(
      [](void*) -> std::uint8_t {
        release.Wait(-1);
        return 7;
      },
      nullptr, false);
  ASSERT_TRUE(thread.Start(-1.0f));
  EXPECT_FALSE(thread.IsCurrentThread());
  EXPECT_FALSE(thread.Start(-1.0f)); // refused while running
  EXPECT_FALSE(thread.Wait(0));
  EXPECT_FALSE(thread.Terminate());
  release.Set();
  EXPECT_TRUE(thread.Wait(-1));
  EXPECT_EQ(thread.GetExitCode(), 7);
  EXPECT_TRUE(thread.Start(0.5f)); // normal priority is always allowed
  EXPECT_TRUE(thread.Wait(-1));
}
