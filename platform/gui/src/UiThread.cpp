#include "platform/gui/UiThread.h"

#include <pthread.h>
#include <csignal>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>

namespace platform::gui {

namespace detail {

// One host call on its way to the UI thread.
struct HostCall {
  enum class State { Queued, Running, Done, Dropped };
  std::function<void()> body;
  std::function<void()> late;
  bool atDepthZero = false;
  State state = State::Queued;
  bool abandoned = false; // the host stopped waiting while it ran
};

// A host thread waiting in callFromHost: the mailbox of the rendezvous.
struct HostWaiter {
  const std::function<void()>* handed = nullptr;
  bool handedDone = false;
};

} // namespace detail

namespace {

thread_local UiThread* tCurrent = nullptr;

constexpr std::uint32_t kPostedCall = 0x8100; // a post(fn): lParam carries the function
constexpr std::chrono::seconds kStopLimit{10};

void nameThisThread(const std::string& name) {
  // The system keeps 15 bytes and the terminating zero.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

} // namespace

UiThread::UiThread() = default;

UiThread* UiThread::current() {
  return tCurrent;
}

std::unique_ptr<UiThread> UiThread::adoptCurrent(std::unique_ptr<Backend> backend) {
  std::unique_ptr<UiThread> t(new UiThread());
  t->mAdopted = true;
  t->mThreadId = std::this_thread::get_id();
  if (!t->setUp(std::move(backend))) {
    return nullptr;
  }
  return t;
}

std::unique_ptr<UiThread> UiThread::start(const std::string& moduleName, BackendFactory factory) {
  std::unique_ptr<UiThread> t(new UiThread());
  t->mName = moduleName + "-ui";
  auto started = std::make_shared<std::promise<bool>>();
  std::future<bool> ok = started->get_future();
  try {
    t->mThread =
        std::thread([raw = t.get(), factory = std::move(factory), started] { raw->threadMain(factory, started); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  if (!ok.get()) {
    t->mThread.join();
    return nullptr;
  }
  return t;
}

bool UiThread::setUp(std::unique_ptr<Backend> backend) {
  mQueue = std::make_unique<platform::os::MessageQueue>();
  if (!backend || !mQueue->isOpen()) {
    return false;
  }
  mBackend = std::move(backend);
  mEpoll = epoll_create1(EPOLL_CLOEXEC);
  mCallFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (mEpoll < 0 || mCallFd < 0) {
    return false;
  }
  auto watch = [this](int fd) {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    return fd < 0 || epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &ev) == 0;
  };
  if (!watch(mCallFd) || !watch(mQueue->pollFd()) || !watch(mBackend->eventFd())) {
    return false;
  }
  mPostTarget = mQueue->addHandler([this](const platform::os::Message& m) -> std::int64_t {
    if (m.message != kPostedCall) {
      return 0;
    }
    std::function<void()> fn;
    {
      std::lock_guard lock(mCallMutex);
      if (mPosted.empty()) {
        return 0;
      }
      fn = std::move(mPosted.front());
      mPosted.pop_front();
    }
    if (fn) {
      fn();
    }
    return 0;
  });
  tCurrent = this;
  mTree = std::make_unique<WindowTree>(*this);
  return true;
}

void UiThread::threadMain(BackendFactory factory, std::shared_ptr<std::promise<bool>> started) {
  nameThisThread(mName);
  // When the X server goes away, Xlib's next write on this thread's
  // connection raises SIGPIPE, whose default action ends the whole process:
  // the host. Blocked here (and only here: the host's own disposition is its
  // business), the write fails with EPIPE and the loss is reported as such.
  sigset_t pipeSignal;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
  mThreadId = std::this_thread::get_id(); // read by the starter only after the promise
  const bool ok = setUp(factory ? factory() : nullptr);
  started->set_value(ok);
  if (ok) {
    while (!mStopRequested.load(std::memory_order_acquire) && !isDead()) {
      iterate(std::chrono::milliseconds(-1));
    }
  }
  tearDown();
  std::lock_guard lock(mCallMutex);
  mFinished = true;
  mCallCv.notify_all();
}

void UiThread::tearDown() {
  if (mTornDown) {
    return;
  }
  mTornDown = true;
  // Roots first (their handlers may still post or use the back end), then the
  // hand-off hook, then the queue (queued work dropped, senders fail), the back end.
  if (mTree) {
    mTree->destroyAll();
  }
  if (mStopHook) {
    mStopHook();
  }
  markDead();
  {
    std::lock_guard lock(mCallMutex);
    for (auto& call : mIncoming)
      call->state = detail::HostCall::State::Dropped;
    mIncoming.clear();
    mPosted.clear();
    mCallCv.notify_all();
  }
  for (auto& call : mDeferred) {
    std::lock_guard lock(mCallMutex);
    call->state = detail::HostCall::State::Dropped;
  }
  mDeferred.clear();
  if (mQueue) {
    mQueue->close();
  }
  mTree.reset();
  if (mBackend) {
    mBackend->close();
  }
  mBackend.reset();
  if (mQueue) {
    mQueue->removeHandler(mPostTarget);
  }
  mQueue.reset();
  if (mEpoll >= 0)
    ::close(mEpoll);
  if (mCallFd >= 0) {
    // Host threads write to it under the lock: none may write to a number
    // the process has already given to another descriptor.
    std::lock_guard lock(mCallMutex);
    ::close(mCallFd);
    mCallFd = -1;
  }
  mEpoll = -1;
  if (tCurrent == this) {
    tCurrent = nullptr;
  }
}

UiThread::~UiThread() {
  stop();
}

bool UiThread::stop() {
  if (mAdopted) {
    if (isCurrent()) {
      tearDown();
    }
    return true;
  }
  if (!mThread.joinable() || isCurrent()) {
    return !mThread.joinable();
  }
  mStopRequested.store(true, std::memory_order_release);
  std::unique_lock lock(mCallMutex);
  wakeCalls();
  // Bounded: a UI thread stuck in a handler must not hang the host.
  if (mCallCv.wait_for(lock, kStopLimit, [this] { return mFinished; })) {
    lock.unlock();
    mThread.join();
    return true;
  }
  lock.unlock();
  std::fprintf(stderr, "%s: the UI thread did not stop within 10 s; left running\n", mName.c_str());
  markDead();
  mThread.detach();
  return false;
}

bool UiThread::waitFinished(std::chrono::milliseconds limit) {
  if (mAdopted) {
    return true;
  }
  if (isCurrent()) {
    return false;
  }
  std::unique_lock lock(mCallMutex);
  return mCallCv.wait_for(lock, limit, [this] { return mFinished; });
}

void UiThread::markDead() {
  mDead.store(true, std::memory_order_release);
  std::lock_guard lock(mCallMutex);
  mCallCv.notify_all();
}

void UiThread::wakeCalls() {
  const std::uint64_t one = 1;
  if (mCallFd >= 0) {
    [[maybe_unused]] ssize_t n = ::write(mCallFd, &one, sizeof one);
  }
}

bool UiThread::post(std::function<void()> fn) {
  if (isDead() || !mPostTarget) {
    return false;
  }
  // The functions wait in our own list, so a queue closed with posts pending
  // drops them cleanly; the message only wakes the thread.
  {
    std::lock_guard lock(mCallMutex);
    mPosted.push_back(std::move(fn));
  }
  if (!mPostTarget.post(kPostedCall)) {
    std::lock_guard lock(mCallMutex);
    mPosted.clear();
    return false;
  }
  return true;
}

bool UiThread::callFromHost(const std::function<void()>& body, std::chrono::milliseconds limit, bool atDepthZero,
                            std::function<void()> late) {
  if (isDead()) {
    return false;
  }
  if (isCurrent()) {
    body();
    return true;
  }
  auto call = std::make_shared<detail::HostCall>();
  call->body = body;
  call->late = std::move(late);
  call->atDepthZero = atDepthZero;
  detail::HostWaiter waiter;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::unique_lock lock(mCallMutex);
  if (mFinished || mStopRequested.load()) {
    return false;
  }
  mIncoming.push_back(call);
  mWaiters.push_back(&waiter);
  wakeCalls();
  mCallCv.notify_all(); // a UI thread inside a rendezvous waits on the condition, not the descriptor
  using State = detail::HostCall::State;
  while (true) {
    if (waiter.handed && !waiter.handedDone) {
      // Rendezvous: the UI thread needs the host on this thread.
      const std::function<void()>* fn = waiter.handed;
      lock.unlock();
      (*fn)();
      lock.lock();
      waiter.handedDone = true;
      mCallCv.notify_all();
      continue;
    }
    if (call->state == State::Done || call->state == State::Dropped || isDead()) {
      break;
    }
    if (limit.count() < 0) {
      mCallCv.wait(lock);
    } else if (mCallCv.wait_until(lock, deadline) == std::cv_status::timeout) {
      if (waiter.handed && !waiter.handedDone)
        continue; // serve it before leaving
      if (call->state == State::Queued) {
        call->state = State::Dropped;
      } else if (call->state == State::Running) {
        call->abandoned = true;
      }
      std::fprintf(stderr, "%s: a host call ran out of its %lld ms\n", mName.c_str(),
                   static_cast<long long>(limit.count()));
      break;
    }
  }
  std::erase(mWaiters, &waiter);
  // A handed call is ours until the UI thread has taken note that it ran.
  mCallCv.wait(lock, [&] { return waiter.handed == nullptr; });
  if (call->state == State::Queued) {
    call->state = State::Dropped; // dead: never run it
  }
  return call->state == State::Done && !call->abandoned;
}

void UiThread::drainCalls() {
  std::uint64_t count;
  [[maybe_unused]] ssize_t n = ::read(mCallFd, &count, sizeof count);
  std::deque<std::shared_ptr<detail::HostCall>> calls;
  {
    std::lock_guard lock(mCallMutex);
    calls.swap(mIncoming);
  }
  for (auto& call : calls) {
    if (call->atDepthZero && !atTop()) {
      // Never under nested loops or a running call: end them and run it at depth 0.
      mDeferred.push_back(call);
      mEndNested = true;
      continue;
    }
    runCall(call);
  }
}

void UiThread::runCall(const std::shared_ptr<detail::HostCall>& call) {
  using State = detail::HostCall::State;
  {
    std::lock_guard lock(mCallMutex);
    if (call->state != State::Queued) {
      return;
    }
    call->state = State::Running;
  }
  ++mInside;
  call->body();
  --mInside;
  if (mBackend && !isDead()) {
    mBackend->sync(); // the host sees our windows as soon as the call returns
  }
  bool late;
  {
    std::lock_guard lock(mCallMutex);
    call->state = State::Done;
    late = call->abandoned;
    mCallCv.notify_all();
  }
  if (late && call->late) {
    call->late();
  }
}

void UiThread::runDeferred() {
  while (atTop() && !mDeferred.empty()) {
    auto call = mDeferred.front();
    mDeferred.erase(mDeferred.begin());
    runCall(call);
  }
  if (mDeferred.empty()) {
    mEndNested = false;
  }
}

bool UiThread::runOnWaitingHost(const std::function<void()>& fn) {
  if (!isCurrent()) {
    return false;
  }
  std::unique_lock lock(mCallMutex);
  if (mWaiters.empty()) {
    return false;
  }
  detail::HostWaiter* waiter = mWaiters.back();
  if (waiter->handed) {
    return false; // already serving one (a rendezvous from inside a rendezvous)
  }
  waiter->handed = &fn;
  waiter->handedDone = false;
  mCallCv.notify_all();
  ++mInside;
  while (!waiter->handedDone) {
    if (!mIncoming.empty()) {
      // The host may call us back from inside the call we handed it.
      lock.unlock();
      drainCalls();
      lock.lock();
      continue;
    }
    mCallCv.wait(lock);
  }
  --mInside;
  waiter->handed = nullptr; // releases the waiter (it may leave now)
  mCallCv.notify_all();
  return true;
}

bool UiThread::iterate(std::chrono::milliseconds timeout) {
  if (isDead() || !mQueue) {
    return false;
  }
  if (atTop()) {
    runDeferred();
  }
  // Input held while a nested loop ended goes before anything new.
  mTree->replayHeld();
  if (mTree->needsPaint() || mTree->hasHeld() || (atTop() && !mDeferred.empty())) {
    timeout = std::chrono::milliseconds(0);
  }
  epoll_event events[16];
  const int n = epoll_wait(mEpoll, events, 16, timeout.count() < 0 ? -1 : static_cast<int>(timeout.count()));
  bool callsReady = false;
  for (int i = 0; i < n; ++i) {
    if (events[i].data.fd == mCallFd)
      callsReady = true;
  }
  // (1) the back end's events.
  if (!mBackend->drainEvents(*mTree)) {
    std::fprintf(stderr, "%s: the display connection failed; the editors stop\n", mName.c_str());
    markDead();
    return false;
  }
  // A handler ended the nested loop: it returns now. What waits stays
  // readable (level-triggered) for the next iteration.
  if (nestedLoopEnding()) {
    mBackend->flush();
    return !isDead();
  }
  // (2) extra descriptors, the queue and the host calls.
  for (int i = 0; i < n; ++i) {
    for (Watch& w : mWatches) {
      if (w.fd == events[i].data.fd) {
        auto handler = w.handler; // may remove itself
        handler(events[i].events);
        break;
      }
    }
  }
  if (mNestedUntil != nullptr) {
    // A posted message that ends the nested loop is the last of the batch
    // this loop runs; the rest waits for the loop below.
    mQueue->pump(std::chrono::milliseconds(0), [this] { return nestedLoopEnding(); });
  } else {
    mQueue->pump(std::chrono::milliseconds(0));
  }
  if (callsReady && !nestedLoopEnding()) {
    drainCalls();
  }
  if (nestedLoopEnding()) {
    mBackend->flush();
    return !isDead();
  }
  // (3) paint and (4) present.
  mTree->paintAll();
  // (5) flush.
  mBackend->flush();
  if (atTop()) {
    mTree->collect();
    runDeferred();
  }
  return !isDead();
}

void UiThread::pumpUntilIdle() {
  for (int i = 0; i < 1000 && !isDead(); ++i) {
    const bool busy = mQueue->pendingCount() > 0 || mTree->needsPaint() || mTree->hasHeld();
    iterate(std::chrono::milliseconds(0));
    if (!busy && !mTree->needsPaint() && mQueue->pendingCount() == 0) {
      // One more look: the back end may have had events.
      iterate(std::chrono::milliseconds(0));
      if (!mTree->needsPaint() && mQueue->pendingCount() == 0) {
        break;
      }
    }
  }
}

bool UiThread::runNested(const std::function<bool()>& until) {
  const std::function<bool()>* outer = mNestedUntil;
  mNestedUntil = &until;
  ++mLoopDepth;
  bool reached = false;
  while (true) {
    if (until()) {
      reached = true;
      break;
    }
    if (mEndNested || isDead() || mStopRequested.load(std::memory_order_acquire)) {
      break;
    }
    iterate(std::chrono::milliseconds(-1));
  }
  --mLoopDepth;
  mNestedUntil = outer;
  return reached;
}

bool UiThread::addFd(int fd, std::function<void(std::uint32_t)> handler) {
  if (!isCurrent() || fd < 0 || mEpoll < 0) {
    return false;
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = fd;
  if (epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &ev) != 0) {
    return false;
  }
  mWatches.push_back({fd, std::move(handler)});
  return true;
}

bool UiThread::removeFd(int fd) {
  if (!isCurrent()) {
    return false;
  }
  const auto before = mWatches.size();
  std::erase_if(mWatches, [fd](const Watch& w) { return w.fd == fd; });
  if (mWatches.size() == before) {
    return false;
  }
  epoll_ctl(mEpoll, EPOLL_CTL_DEL, fd, nullptr);
  return true;
}

// ---- ModuleUi ----

ModuleUi::ModuleUi(std::string moduleName, UiThread::BackendFactory factory)
    : mName(std::move(moduleName)), mFactory(std::move(factory)) {}

namespace {

// A thread that did not stop in time still runs on its object: it is let go
// rather than freed under it.
void stopAndFree(std::unique_ptr<UiThread> t) {
  if (t && !t->stop()) {
    (void)t.release();
  }
}

} // namespace

ModuleUi::~ModuleUi() {
  std::unique_ptr<UiThread> t;
  {
    std::lock_guard lock(mMutex);
    t = std::move(mThread);
  }
  stopAndFree(std::move(t));
}

void ModuleUi::retainInstance() {
  std::lock_guard lock(mMutex);
  ++mInstances;
}

void ModuleUi::releaseInstance() {
  std::unique_ptr<UiThread> t;
  {
    std::lock_guard lock(mMutex);
    if (mInstances > 0 && --mInstances == 0) {
      t = std::move(mThread);
    }
  }
  stopAndFree(std::move(t)); // stops and joins outside the lock
}

UiThread* ModuleUi::thread() {
  std::lock_guard lock(mMutex);
  if (mThread && mThread->isDead() && mInstances == 0) {
    stopAndFree(std::move(mThread));
  }
  if (!mThread) {
    mThread = UiThread::start(mName, mFactory);
  }
  return mThread && !mThread->isDead() ? mThread.get() : nullptr;
}

UiThread* ModuleUi::existingThread() {
  std::lock_guard lock(mMutex);
  return mThread.get();
}

} // namespace platform::gui
