/*
 * Tests timers whose ticks start on one thread and run their clients on another, and the invoker
 * that collects commands into batches. A manual invoker plays the target thread: ticks pile up in
 * its queue until the test pumps it, which makes a stalled target or a late tick easy to produce.
 * The timer tests run in real time, so they compare against bounds rather than exact counts. The
 * batching test uses hand-driven timers and is exact.
 */
#include "Wicker/System/CTimerWithThreadSynchronization.h"

#include "WickerManualTimers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "Wicker/System/CThreadInvokerSerializer.h"
#include "Wicker/System/CThreadedTimer.h"

using namespace Wicker;
using namespace Wicker::System;

namespace {

/// A target thread that runs its posted commands only when the test pumps.
struct CManualInvoker : IThreadInvoker {
  // Guards queue, which the timer's thread fills while the test thread empties it.
  std::mutex mutex;
  // The flag says whether the queue owns the command and deletes it after running it.
  std::deque<std::pair<Core::ICommand*, bool>> queue;
  // Atomic because the tests poll it without taking the mutex.
  std::atomic<int> posted{0};
  bool SyncExecute(Core::ICommand* c, bool d) override {
    c->Execute();
    if (d)
      delete c;
    return true;
  }
  bool AsyncExecute(Core::ICommand* c, bool d) override {
    std::lock_guard<std::mutex> hold(mutex);
    queue.emplace_back(c, d);
    ++posted;
    return true;
  }
  bool IsInvokerThread() const override { return true; }
  int Pump() {
    std::deque<std::pair<Core::ICommand*, bool>> now;
    {
      std::lock_guard<std::mutex> hold(mutex);
      // Takes the whole batch under the lock and runs it outside. A command that posts again would
      // otherwise lock the same mutex twice; its new entry waits for the next pump.
      now.swap(queue);
    }
    for (auto& [c, d] : now) {
      c->Execute();
      if (d)
        delete c;
    }
    return static_cast<int>(now.size());
  }
  // Runs what is still queued, so that owned commands are freed. Where the invoker is declared
  // before the timer, this happens after the timer has gone.
  ~CManualInvoker() override { Pump(); }
};

struct CCounter : Core::ICommand {
  std::atomic<int> runs{0};
  void Execute() override { ++runs; }
};

} // namespace

TEST(CTimerWithThreadSynchronization, AStalledTargetGetsNoBacklog) {
  CManualInvoker target;
  CMessageLoop loop;
  loop.Start();
  CTimerWithThreadSynchronization timers(&loop, &target);
  CCounter client;
  timers.StartTimer(5, &client);
  timers.StartTimer(10, &client); // one adapter, the second period
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // About 50 ticks passed; at most one posting per 17 got through.
  EXPECT_GE(target.posted.load(), 1);
  // 500 ms at a period of 10 is about 50 ticks, and one in 17 gives about 3 postings. The limit of
  // 5 leaves room for uneven scheduling.
  EXPECT_LE(target.posted.load(), 5);
  target.Pump();
  EXPECT_GE(client.runs.load(), 1);
  EXPECT_LE(client.runs.load(), 5);
  timers.StopTimer(&client, false);
}

TEST(CTimerWithThreadSynchronization, TicksOfStoppedClientsOrAGoneTimerDoNothing) {
  CManualInvoker target;
  CMessageLoop loop;
  loop.Start();
  CCounter client;
  {
    CTimerWithThreadSynchronization timers(&loop, &target);
    timers.StartTimer(1, &client);
    // Waits for a tick to be in the queue, so the stop below comes between its posting and its
    // run. The pump then runs a command whose client has left.
    while (target.posted.load() == 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    timers.StopTimer(&client, false);
    target.Pump();
    EXPECT_EQ(client.runs.load(), 0);
    timers.StartTimer(1, &client);
    // The count still includes the first round, so only a rise above it proves that the new timer
    // has posted.
    const int before = target.posted.load();
    while (target.posted.load() == before)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } // destroyed with a tick posted
  target.Pump();
  EXPECT_EQ(client.runs.load(), 0);
  EXPECT_EQ(loop.GetTimerCount(), 0u);
}

TEST(CThreadedTimer, DisablingKeepsClientsAndEnablingResumesThem) {
  CManualInvoker target;
  CThreadedTimer timer(&target, true);
  CCounter client;
  timer.StartTimer(5, &client);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  target.Pump();
  EXPECT_GE(client.runs.load(), 1);
  timer.SetEnabled(false);
  // Clears ticks posted before the timer was disabled, so that the count read next should stay
  // still.
  target.Pump();
  const int stopped = target.posted.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(target.posted.load(), stopped);
  timer.SetEnabled(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_GT(target.posted.load(), stopped);
  timer.StopTimer(&client, false);
}

TEST(CThreadInvokerSerializer, BatchesRunInPostingOrderOnEachTick) {
  Wicker::Testing::CManualTimers timers;
  CManualInvoker inner;
  CThreadInvokerSerializer invoker(&inner, &timers, 50);
  // Destroyed before invoker, as it is declared later. The commands hold a reference to it, so
  // none may stay queued at the end of the test.
  std::vector<int> order;
  struct CAppend : Core::ICommand {
    std::vector<int>& order;
    int n;
    CAppend(std::vector<int>& o, int v) : order(o), n(v) {}
    void Execute() override { order.push_back(n); }
  };
  for (int i = 0; i < 3; ++i)
    invoker.AsyncExecute(new CAppend(order, i), true);
  invoker.Execute(); // not refreshing: nothing runs
  EXPECT_TRUE(order.empty());
  invoker.StartRefresh();
  ASSERT_NE(timers.Last(), nullptr);
  // The batch runs within the tick itself: inner is never pumped here, so nothing can have waited
  // in its queue.
  timers.Last()->Execute();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  invoker.StopRefresh();
  invoker.AsyncExecute(new CAppend(order, 3), true);
  invoker.Flush(); // stopped: discarded unrun
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(invoker.GetQueuedCount(), 0u);
}
