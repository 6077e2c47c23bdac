// The timer command adapter on the hand-driven timers: bursts of requests
// run the command once at the next tick, none run nothing, the period can
// be replaced, a pending request dies with the adapter, and requests from
// other threads while the timer ticks are never lost.
#include "Wicker/System/CTimerCommandAdapter.h"

#include "WickerManualTimers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Wicker;
using namespace Wicker::System;

namespace {

struct CCounter : Core::ICommand {
  explicit CCounter(bool* destroyed = nullptr) : destroyed(destroyed) {}
  ~CCounter() override {
    if (destroyed != nullptr)
      *destroyed = true;
  }
  void Execute() override { ++runs; }
  std::atomic<int> runs{0};
  bool* destroyed;
};

TEST(CTimerCommandAdapter, RequestsWithinOnePeriodRunTheCommandOnceAtTheNextTick) {
  Testing::CManualTimers timers;
  CCounter command;
  CTimerCommandAdapter adapter(&timers, &command, false);
  ASSERT_EQ(timers.Period(), 50);
  const struct {
    int requests;
    int runsAfterTick;
  } rounds[] = {{10, 1}, {0, 1}, {1, 2}, {3, 3}, {0, 3}};
  for (const auto& r : rounds) {
    for (int i = 0; i < r.requests; ++i)
      adapter.Execute();
    EXPECT_EQ(adapter.IsPending(), r.requests > 0);
    timers.Tick();
    EXPECT_EQ(command.runs.load(), r.runsAfterTick) << r.requests << " requests";
    EXPECT_FALSE(adapter.IsPending());
  }
}

TEST(CTimerCommandAdapter, ARequestMadeWhileTheCommandRunsRunsAtTheFollowingTick) {
  Testing::CManualTimers timers;
  struct CRequester : Core::ICommand {
    void Execute() override {
      if (++runs == 1)
        adapter->Execute();
    }
    CTimerCommandAdapter* adapter = nullptr;
    int runs = 0;
  } command;
  CTimerCommandAdapter adapter(&timers, &command, false);
  command.adapter = &adapter;
  adapter.Execute();
  timers.Tick();
  EXPECT_EQ(command.runs, 1);
  EXPECT_TRUE(adapter.IsPending());
  timers.Tick();
  EXPECT_EQ(command.runs, 2);
}

TEST(CTimerCommandAdapter, SetRefreshTimeReplacesTheTimer) {
  Testing::CManualTimers timers;
  CCounter command;
  CTimerCommandAdapter adapter(&timers, &command, false);
  adapter.SetRefreshTime(200);
  EXPECT_EQ(adapter.GetRefreshTime(), 200);
  EXPECT_EQ(timers.timers.size(), 1u);
  EXPECT_EQ(timers.Period(), 200);
  EXPECT_EQ(timers.deleted, 1) << "the old tick command went with its timer";
  EXPECT_NE(timers.Last(), nullptr);
  adapter.Execute();
  timers.Tick();
  EXPECT_EQ(command.runs.load(), 1);
}

TEST(CTimerCommandAdapter, DestroyingTheAdapterWithAPendingRequestRunsNothing) {
  Testing::CManualTimers timers;
  bool destroyed = false;
  auto* command = new CCounter(&destroyed);
  {
    CTimerCommandAdapter adapter(&timers, command, true);
    adapter.Execute();
  }
  EXPECT_TRUE(timers.timers.empty()) << "the timer stopped";
  EXPECT_TRUE(destroyed) << "the owned command went with the adapter";
  timers.Tick();
}

TEST(CTimerCommandAdapter, WithoutAProviderNothingStartsAndNothingRuns) {
  CCounter command;
  CTimerCommandAdapter adapter(nullptr, &command, false);
  adapter.Execute();
  adapter.SetRefreshTime(100);
  EXPECT_EQ(adapter.GetRefreshTime(), 100);
  EXPECT_EQ(command.runs.load(), 0);
}

TEST(CTimerCommandAdapter, RequestsFromOtherThreadsAreNeverLost) {
  Testing::CManualTimers timers;
  CCounter command;
  CTimerCommandAdapter adapter(&timers, &command, false);
  // Each request waits until a tick has taken the previous one, so every
  // request must come out as one run: a lost request would hang the loop's
  // count below the target.
  constexpr int kRequests = 2000;
  std::atomic<bool> stop{false};
  std::thread requester([&] {
    for (int i = 0; i < kRequests && !stop; ++i) {
      adapter.Execute();
      while (adapter.IsPending() && !stop)
        std::this_thread::yield();
    }
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (command.runs.load() < kRequests && std::chrono::steady_clock::now() < end)
    timers.Tick();
  stop = true;
  requester.join();
  EXPECT_EQ(command.runs.load(), kRequests);
}

} // namespace
