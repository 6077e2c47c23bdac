// The UI thread of a plug-in module: every editor window of every instance of
// the module lives on it, with its loop, its timers and its nested loops.
#pragma once

#include "platform/gui/Backend.h"
#include "platform/gui/Window.h"

#include <platform/os/MessageQueue.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::gui {

namespace detail {
struct HostCall;
struct HostWaiter;
} // namespace detail

/// One iteration of the loop, in this order: (1) drain the back end's events
/// and dispatch input, (2) the extra descriptors' handlers, then queue.pump(0)
/// (sent and posted messages, due timers) and the host calls, (3) paint the
/// windows with an update region, (4) present the damage, (5) flush.
///
/// Host calls (callFromHost) come from any thread and wait; a call marked
/// atDepthZero that arrives inside nested loops ends them all and runs once
/// the loop is back at depth 0, never under a handler. While a host thread
/// waits, runOnWaitingHost() hands a UI-side host call to that thread.
class UiThread {
public:
  using BackendFactory = std::function<std::unique_ptr<Backend>()>;
  static constexpr std::chrono::milliseconds kNoLimit{-1};

  /// Starts a thread named "<moduleName>-ui" (15 bytes kept) that makes its
  /// back end, queue and tree. nullptr when the thread, the queue or the back
  /// end cannot be made.
  static std::unique_ptr<UiThread> start(const std::string& moduleName, BackendFactory factory);
  /// Makes the calling thread the UI thread (tests): the loop runs only in
  /// iterate(), pumpUntilIdle() and runNested(). nullptr when the queue cannot be made.
  static std::unique_ptr<UiThread> adoptCurrent(std::unique_ptr<Backend> backend);
  /// The UiThread of the calling thread, or nullptr.
  static UiThread* current();

  /// stop().
  ~UiThread();
  UiThread(const UiThread&) = delete;
  UiThread& operator=(const UiThread&) = delete;

  /// Ends nested loops, destroys every root, runs the clipboard hand-off,
  /// closes the queue and the back end and joins. A started thread: any thread
  /// but the UI thread itself; waits at most 10 s for the thread to finish
  /// (then leaves it detached and marked dead, and answers false: the object
  /// must then outlive the thread, so its owner lets it go). Adopted: the owner thread.
  bool stop();

  /// After a fatal back-end failure or stop(): every call fails at once.
  bool isDead() const { return mDead.load(std::memory_order_acquire); }
  bool isCurrent() const { return std::this_thread::get_id() == mThreadId; }
  std::thread::id threadId() const { return mThreadId; }
  const std::string& name() const { return mName; }

  // ---- Any thread ----

  /// Runs body on the UI thread and waits for it at most limit (kNoLimit: no
  /// limit). True when it ran to its end in time; false at once when dead. On
  /// the UI thread itself body runs directly. A call still queued when the
  /// limit runs out is dropped; one that finishes late runs late() after it
  /// (on the UI thread). The back end is synced before the waiter is released.
  bool callFromHost(const std::function<void()>& body, std::chrono::milliseconds limit, bool atDepthZero = false,
                    std::function<void()> late = {});
  /// Queues fn to run on the UI thread (a posted message). False when dead.
  bool post(std::function<void()> fn);

  // ---- UI thread ----

  WindowTree& tree() { return *mTree; }
  Backend& backend() { return *mBackend; }
  platform::os::MessageQueue& queue() { return *mQueue; }

  /// When a host thread waits in callFromHost, runs fn on it and returns
  /// true after it ran (host calls arriving meanwhile are served); false when
  /// no host thread waits.
  bool runOnWaitingHost(const std::function<void()>& fn);

  /// Runs loop iterations until until() is true (true) or the loops are asked
  /// to end: a depth-0 call is pending, the thread stops or died (false).
  /// Once a handler makes until() true, the loop returns right after that
  /// handler: the iteration runs nothing more (input is held for the loop
  /// below, see WindowTree::dispatchInput; the rest of the queue's batch and
  /// its due timers stay queued for it).
  bool runNested(const std::function<bool()>& until);
  /// True while the innermost nested loop's condition holds: it is about to return.
  bool nestedLoopEnding() const { return mNestedUntil != nullptr && (*mNestedUntil)(); }
  int nestingDepth() const { return mLoopDepth; }
  /// True while a depth-0 call waits for the nested loops to end.
  bool endRequested() const { return mEndNested; }

  /// One iteration, waiting at most timeout for work. False when dead.
  bool iterate(std::chrono::milliseconds timeout);
  /// Iterations without waiting until one finds nothing to do (at most 1000). Tests.
  void pumpUntilIdle();

  /// Watches a descriptor (a hosted editor's run loop, XIM): handler(epoll
  /// events) runs in step (2). False when it cannot be added.
  bool addFd(int fd, std::function<void(std::uint32_t)> handler);
  bool removeFd(int fd);

  /// Runs when the thread stops, after the roots are gone (the clipboard
  /// hand-off of the data-exchange layer).
  void setStopHook(std::function<void()> hook) { mStopHook = std::move(hook); }

  /// Marks the thread dead (a fatal back-end failure): waiters fail, the loop ends.
  void markDead();
  /// A started thread: waits at most limit until its body has returned (its
  /// windows are gone then). Adopted: true. Not from the UI thread itself.
  bool waitFinished(std::chrono::milliseconds limit);

private:
  UiThread();
  bool setUp(std::unique_ptr<Backend> backend);
  void tearDown();
  void threadMain(BackendFactory factory, std::shared_ptr<std::promise<bool>> started);
  void wakeCalls(); // with mCallMutex held (the UI thread closes the descriptor under it)
  void drainCalls();
  void runCall(const std::shared_ptr<detail::HostCall>& call);
  void runDeferred();
  bool atTop() const { return mLoopDepth == 0 && mInside == 0; }

  std::string mName;
  std::thread::id mThreadId;
  std::thread mThread;
  bool mAdopted = false;
  std::atomic<bool> mDead{false};
  std::atomic<bool> mStopRequested{false};

  std::unique_ptr<platform::os::MessageQueue> mQueue;
  std::unique_ptr<Backend> mBackend;
  std::unique_ptr<WindowTree> mTree;
  platform::os::MessageTarget mPostTarget;
  int mEpoll = -1;
  int mCallFd = -1;
  struct Watch {
    int fd;
    std::function<void(std::uint32_t)> handler;
  };
  std::vector<Watch> mWatches;
  std::function<void()> mStopHook;
  bool mTornDown = false;

  // Host calls: guarded by mCallMutex, one condition for both sides.
  std::mutex mCallMutex;
  std::condition_variable mCallCv;
  std::deque<std::shared_ptr<detail::HostCall>> mIncoming;
  std::vector<detail::HostWaiter*> mWaiters;
  std::deque<std::function<void()>> mPosted;
  bool mFinished = false; // the thread's body returned

  // UI thread only.
  std::vector<std::shared_ptr<detail::HostCall>> mDeferred;
  int mLoopDepth = 0;
  int mInside = 0; // host calls running and rendezvous waits on the stack
  bool mEndNested = false;
  const std::function<bool()>* mNestedUntil = nullptr; // the innermost loop's condition
};

/// A module's UI thread: started on first need, stopped when the module's last
/// plug-in instance is released. One static per module. Any host thread.
class ModuleUi {
public:
  ModuleUi(std::string moduleName, UiThread::BackendFactory factory);
  /// Stops the thread if it still runs.
  ~ModuleUi();
  ModuleUi(const ModuleUi&) = delete;
  ModuleUi& operator=(const ModuleUi&) = delete;

  /// A plug-in instance came (effOpen) / went (effClose; the last one stops the
  /// thread). Not from the UI thread.
  void retainInstance();
  void releaseInstance();
  /// The running thread, started now if needed; nullptr when it cannot start
  /// or died (a new one starts after the last instance went).
  UiThread* thread();
  /// The thread if there is one (it may be dead), never starting one.
  UiThread* existingThread();

private:
  std::string mName;
  UiThread::BackendFactory mFactory;
  std::mutex mMutex;
  int mInstances = 0;
  std::unique_ptr<UiThread> mThread;
};

} // namespace platform::gui
