#pragma once

// Threads and invokers for the proxy tests: a source thread pumping its own
// message queue, invokers that count what passes through them, and a
// counting allocator switch.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <platform/os/MessageQueue.h>

#include "Wicker/System/CEvent.h"
#include "Wicker/System/CQueueThreadInvoker.h"

namespace Wicker::DataModel::Testing {

struct CLambda : Core::ICommand {
  explicit CLambda(std::function<void()> b) : body(std::move(b)) {}
  void Execute() override { body(); }
  std::function<void()> body;
};

/// A thread owning a message queue and an invoker, pumping until destroyed.
class CSourceThread {
public:
  CSourceThread() {
    mThread = std::thread([this] {
      platform::os::MessageQueue queue;
      invoker = std::make_unique<System::CQueueThreadInvoker>(&queue);
      mReady.Set();
      while (!mEnd.load())
        queue.pump(std::chrono::milliseconds(2));
      invoker.reset();
    });
    mReady.Wait(-1);
  }
  ~CSourceThread() {
    mEnd = true;
    mThread.join();
  }
  /// Runs body on the source thread and waits for it.
  void Run(std::function<void()> body) {
    CLambda command(std::move(body));
    invoker->SyncExecute(&command, false);
  }
  std::unique_ptr<System::CQueueThreadInvoker> invoker;

private:
  System::CEvent mReady;
  std::atomic<bool> mEnd{false};
  std::thread mThread;
};

/// Forwards to another invoker and counts the calls.
class CCountingInvoker : public System::IThreadInvoker {
public:
  explicit CCountingInvoker(System::IThreadInvoker* inner) : mInner(inner) {}
  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override {
    ++syncs;
    return mInner->SyncExecute(command, deleteAfter);
  }
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override {
    ++asyncs;
    return mInner->AsyncExecute(command, deleteAfter);
  }
  bool IsInvokerThread() const override { return mInner->IsInvokerThread(); }
  std::atomic<int> syncs{0};
  std::atomic<int> asyncs{0};

private:
  System::IThreadInvoker* mInner;
};

/// A consumer invoker for the audio-path tests: a fixed ring of posts, no
/// allocation and no lock on AsyncExecute (one producer, one consumer).
class CRingInvoker : public System::IThreadInvoker {
public:
  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override {
    command->Execute();
    if (deleteAfter)
      delete command;
    return true;
  }
  bool AsyncExecute(Core::ICommand* command, bool) override {
    const int head = mHead.load(std::memory_order_relaxed);
    if (head - mTail.load(std::memory_order_acquire) >= kSize)
      return false;
    mRing[head % kSize] = command;
    mHead.store(head + 1, std::memory_order_release);
    return true;
  }
  bool IsInvokerThread() const override { return true; }
  int Drain() {
    int ran = 0;
    while (mTail.load(std::memory_order_relaxed) < mHead.load(std::memory_order_acquire)) {
      const int tail = mTail.load(std::memory_order_relaxed);
      Core::ICommand* command = mRing[tail % kSize];
      mTail.store(tail + 1, std::memory_order_release);
      command->Execute();
      ++ran;
    }
    return ran;
  }
  int Posted() const { return mHead.load(); }

private:
  static constexpr int kSize = 4096;
  Core::ICommand* mRing[kSize] = {};
  std::atomic<int> mHead{0};
  std::atomic<int> mTail{0};
};

/// Counts operator new calls on threads that switched counting on.
struct SAllocationCounter {
  static void Start();
  static int Stop();
};

} // namespace Wicker::DataModel::Testing
