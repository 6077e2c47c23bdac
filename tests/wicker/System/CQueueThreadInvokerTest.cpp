#include "Wicker/System/CQueueThreadInvoker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Wicker/System/CEvent.h"

using namespace Wicker;
using namespace Wicker::System;

namespace {

struct CLambda : Core::ICommand {
  std::function<void()> body;
  std::atomic<int>* deleted = nullptr;
  explicit CLambda(std::function<void()> b, std::atomic<int>* d = nullptr) : body(std::move(b)), deleted(d) {}
  ~CLambda() override {
    if (deleted)
      ++*deleted;
  }
  void Execute() override { body(); }
};

/// A thread owning a message queue and an invoker, pumping until told to end.
struct CWindowThread {
  std::unique_ptr<CQueueThreadInvoker> invoker;
  std::thread::id id;
  CEvent ready;
  std::atomic<bool> pump;
  std::atomic<bool> end{false};
  std::thread thread;
  explicit CWindowThread(bool pumping = true) : pump(pumping) {
    thread = std::thread([this] {
      platform::os::MessageQueue queue;
      invoker = std::make_unique<CQueueThreadInvoker>(&queue);
      id = std::this_thread::get_id();
      ready.Set();
      while (!end.load())
        if (pump.load())
          queue.pump(std::chrono::milliseconds(5));
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      invoker.reset();
    });
    ready.Wait(-1);
  }
  ~CWindowThread() {
    end = true;
    thread.join();
  }
};

} // namespace

TEST(CQueueThreadInvoker, SyncFromAnotherThreadBlocksUntilTheCommandRanThere) {
  CWindowThread window;
  std::thread::id ranOn;
  CLambda command([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ranOn = std::this_thread::get_id();
  });
  EXPECT_FALSE(window.invoker->IsInvokerThread());
  ASSERT_TRUE(window.invoker->SyncExecute(&command, false));
  EXPECT_EQ(ranOn, window.id);
  EXPECT_EQ(window.invoker->GetRecordsInFlight(), 0u);
}

TEST(CQueueThreadInvoker, SyncOnItsOwnThreadRunsAtOnceAndAsyncWhenPumped) {
  platform::os::MessageQueue queue;
  CQueueThreadInvoker invoker(&queue);
  EXPECT_TRUE(invoker.IsInvokerThread());
  int runs = 0;
  CLambda command([&] { ++runs; });
  ASSERT_TRUE(invoker.SyncExecute(&command, false));
  EXPECT_EQ(runs, 1);
  std::atomic<int> deleted{0};
  ASSERT_TRUE(invoker.AsyncExecute(new CLambda([&] { ++runs; }, &deleted), true));
  EXPECT_EQ(runs, 1);
  queue.pump(std::chrono::milliseconds(0));
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(deleted.load(), 1);
}

TEST(CQueueThreadInvoker, ForeignMessagesDoNothing) {
  platform::os::MessageQueue queue;
  CQueueThreadInvoker invoker(&queue);
  int runs = 0;
  CLambda command([&] { ++runs; });
  invoker.AsyncExecute(&command, false);
  const platform::os::MessageTarget target = invoker.GetTarget();
  EXPECT_EQ(target.send(CQueueThreadInvoker::kInvokeMessage, 1, 42).value_or(-1), 0);        // wrong marker
  EXPECT_EQ(target.send(CQueueThreadInvoker::kInvokeMessage, 999, 1234567).value_or(-1), 0); // no such record
  EXPECT_EQ(target.send(CQueueThreadInvoker::kInvokeMessage, ~0ull, 1234567).value_or(-1), 0);
  EXPECT_EQ(runs, 0);
  queue.pump(std::chrono::milliseconds(0));
  EXPECT_EQ(runs, 1);
  // The same record twice runs once.
  queue.pump(std::chrono::milliseconds(0));
  EXPECT_EQ(target.send(CQueueThreadInvoker::kInvokeMessage, 1, 1234567).value_or(-1), 0);
  EXPECT_EQ(runs, 1);
}

TEST(CQueueThreadInvoker, TeardownWithQueuedWorkRunsNothing) {
  std::atomic<int> runs{0}, deleted{0};
  {
    CWindowThread window(false);
    for (int i = 0; i < 20; ++i)
      ASSERT_TRUE(window.invoker->AsyncExecute(new CLambda([&] { ++runs; }, &deleted), true));
    bool syncResult = true;
    CQueueThreadInvoker* invoker = window.invoker.get();
    std::thread caller([&] { syncResult = invoker->SyncExecute(new CLambda([&] { ++runs; }, &deleted), true); });
    while (invoker->GetRecordsInFlight() < 21)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    window.end = true; // the window thread destroys its invoker, then its queue
    window.thread.join();
    caller.join();
    window.thread = std::thread([] {});
    EXPECT_FALSE(syncResult);
  }
  EXPECT_EQ(runs.load(), 0);
  EXPECT_EQ(deleted.load(), 21);
}

TEST(CQueueThreadInvoker, DetachedInvokerRefusesWork) {
  platform::os::MessageQueue queue;
  CQueueThreadInvoker invoker(&queue);
  invoker.Attach(nullptr);
  std::atomic<int> deleted{0};
  EXPECT_FALSE(invoker.SyncExecute(new CLambda([] {}, &deleted), true));
  EXPECT_FALSE(invoker.AsyncExecute(new CLambda([] {}, &deleted), true));
  EXPECT_EQ(deleted.load(), 2);
  EXPECT_FALSE(invoker.IsInvokerThread());
}
