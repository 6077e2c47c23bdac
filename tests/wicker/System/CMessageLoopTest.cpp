#include "Wicker/System/CMessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Wicker;
using namespace Wicker::System;

namespace {

struct CLambda : Core::ICommand {
  std::function<void()> body;
  explicit CLambda(std::function<void()> b) : body(std::move(b)) {}
  void Execute() override { body(); }
};

/// Counts its destruction, so tests can tell deleted from leaked.
struct CTracked : Core::ICommand {
  std::atomic<int>* runs;
  std::atomic<int>* deleted;
  CTracked(std::atomic<int>* r, std::atomic<int>* d) : runs(r), deleted(d) {}
  ~CTracked() override { ++*deleted; }
  void Execute() override { ++*runs; }
};

} // namespace

TEST(CMessageLoop, AsyncCommandsRunInOrderOnTheLoopThread) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::vector<int> order;
  std::mutex m;
  bool onLoop = true;
  for (int i = 0; i < 50; ++i)
    loop.AsyncExecute(new CLambda([&, i] {
                        std::lock_guard<std::mutex> hold(m);
                        order.push_back(i);
                        onLoop = onLoop && loop.IsInvokerThread();
                      }),
                      true);
  CLambda last([] {});
  EXPECT_TRUE(loop.SyncExecute(&last, false));
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(order[i], i);
  EXPECT_TRUE(onLoop);
  EXPECT_FALSE(loop.IsInvokerThread());
}

TEST(CMessageLoop, SyncFromTheLoopRunsInlineAndAsyncInALaterPass) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::vector<std::string> steps;
  CLambda outer([&] {
    CLambda inner([&] { steps.push_back("sync"); });
    loop.SyncExecute(&inner, false);
    loop.AsyncExecute(new CLambda([&] { steps.push_back("async"); }), true);
    steps.push_back("outer");
  });
  ASSERT_TRUE(loop.SyncExecute(&outer, false));
  CLambda flush([] {});
  loop.SyncExecute(&flush, false);
  EXPECT_EQ(steps, (std::vector<std::string>{"sync", "outer", "async"}));
}

TEST(CMessageLoop, TimersKeepTheirPeriod) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::vector<std::int64_t> ticks;
  std::mutex m;
  CLambda tick([&] {
    std::lock_guard<std::mutex> hold(m);
    ticks.push_back(CPreciseCPUWatch::Now());
  });
  loop.StartTimer(20, &tick);
  std::this_thread::sleep_for(std::chrono::milliseconds(430));
  loop.StopTimer(&tick, false);
  const std::size_t count = ticks.size();
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  std::lock_guard<std::mutex> hold(m);
  EXPECT_EQ(ticks.size(), count); // none after StopTimer returned
  // A loaded machine may be late, never early: every gap is at least the period,
  // and the typical gap (the median, which a few stalls cannot move) is close to it.
  ASSERT_GE(count, 5u);
  ASSERT_LE(count, 22u);
  std::vector<double> gaps;
  for (std::size_t i = 1; i < ticks.size(); ++i) gaps.push_back((ticks[i] - ticks[i - 1]) / 1e6);
  for (double ms : gaps) EXPECT_GE(ms, 19.0);
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  EXPECT_LE(gaps[gaps.size() / 2], 40.0);
}

TEST(CMessageLoop, StartingATimerTwiceKeepsOneAndSlowTimersNeverOverlap) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> inside{0}, overlaps{0}, runs{0};
  CLambda slow([&] {
    if (inside.fetch_add(1) != 0)
      ++overlaps;
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    ++runs;
    --inside;
  });
  loop.StartTimer(1000, &slow);
  loop.StartTimer(2, &slow);
  EXPECT_EQ(loop.GetTimerCount(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  loop.StopTimer(&slow, false);
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_GE(runs.load(), 3);
  EXPECT_LE(runs.load(), 13);
}

TEST(CMessageLoop, TimerCommandsMayStopThemselvesAndRestartTimersWhileOthersStopThem) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> selfRuns{0};
  CLambda* self = nullptr;
  self = new CLambda([&] {
    ++selfRuns;
    loop.StopTimer(self, true); // deletes itself after its run
  });
  loop.StartTimer(1, self);
  // A command that restarts its own timer while the test thread stops it:
  // each side holds one lock and wants the other in a naive design.
  std::atomic<int> restarts{0};
  CLambda* busy = nullptr;
  busy = new CLambda([&] {
    ++restarts;
    loop.StartTimer(1, busy);
  });
  loop.StartTimer(1, busy);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  for (int i = 0; i < 20; ++i) {
    loop.StopTimer(busy, false);
    loop.StartTimer(1, busy);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  loop.StopTimer(busy, true);
  EXPECT_EQ(selfRuns.load(), 1);
  EXPECT_GT(restarts.load(), 0);
}

TEST(CMessageLoop, StopFromACommandEndsTheThreadAndWorkWaitsForTheNextStart) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> runs{0}, deleted{0};
  loop.AsyncExecute(new CLambda([&] { loop.Stop(); }), true);
  loop.AsyncExecute(new CTracked(&runs, &deleted), true);
  for (int i = 0; i < 200 && loop.IsRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(loop.IsRunning());
  EXPECT_EQ(runs.load(), 0);
  ASSERT_TRUE(loop.Start());
  CLambda flush([] {});
  loop.SyncExecute(&flush, false);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(deleted.load(), 1);
}

TEST(CMessageLoop, TeardownDiscardsQueuedWorkAndReleasesWaitingCallers) {
  std::atomic<int> runs{0}, deleted{0};
  bool syncResult = true;
  CTracked timer(&runs, &deleted);
  auto loop = std::make_unique<CMessageLoop>(); // never started: everything stays queued
  for (int i = 0; i < 10; ++i)
    loop->AsyncExecute(new CTracked(&runs, &deleted), true);
  loop->StartTimer(1, &timer);
  CMessageLoop* raw = loop.get();
  std::thread waiter([&] { syncResult = raw->SyncExecute(new CTracked(&runs, &deleted), true); });
  while (raw->GetQueuedCount() < 11)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  loop.reset(); // destroyed while the waiter is blocked: it must be released
  waiter.join();
  EXPECT_EQ(runs.load(), 0);
  EXPECT_FALSE(syncResult);
  EXPECT_EQ(deleted.load(), 11);
}

TEST(CMessageLoop, ServesATimerSerialiserOnItsThread) {
  CMessageLoop loop;
  ASSERT_TRUE(loop.Start());
  std::atomic<int> runs{0};
  std::atomic<bool> onLoop{true};
  CLambda client([&] {
    ++runs;
    onLoop = onLoop && loop.IsInvokerThread();
  });
  CLambda start([&] { loop.GetTimerSerializer().StartTimer(10, &client); });
  loop.SyncExecute(&start, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  CLambda stop([&] { loop.GetTimerSerializer().StopTimer(&client, false); });
  loop.SyncExecute(&stop, false);
  EXPECT_GE(runs.load(), 4);
  EXPECT_TRUE(onLoop.load());
  EXPECT_EQ(loop.GetTimerCount(), 0u);
}

TEST(CMessageLoop, StopAllRunningStopsEveryRunningLoopAndTheyStartAgain) {
  CMessageLoop ticking, idle, stopped;
  ASSERT_TRUE(ticking.Start());
  ASSERT_TRUE(idle.Start());
  std::atomic<int> ticks{0};
  CLambda tick([&] { ++ticks; });
  ASSERT_TRUE(ticking.StartTimer(1, &tick));
  while (ticks.load() < 3)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));

  // Loops made elsewhere in this program may run too (none in this suite).
  EXPECT_GE(CMessageLoop::StopAllRunning(), 2);
  EXPECT_FALSE(ticking.IsRunning());
  EXPECT_FALSE(idle.IsRunning());
  EXPECT_FALSE(stopped.IsRunning());
  const int after = ticks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ticks.load(), after) << "no timer runs once its loop was stopped";
  EXPECT_EQ(CMessageLoop::StopAllRunning(), 0);

  // The timer stayed for the next start, as after Stop.
  ASSERT_TRUE(ticking.Start());
  while (ticks.load() < after + 3)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ticking.StopTimer(&tick, false);
  CLambda ran([] {});
  EXPECT_TRUE(ticking.SyncExecute(&ran, false));
}
