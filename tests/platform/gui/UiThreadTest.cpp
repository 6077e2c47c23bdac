// The UI thread: its name and lifetime, host calls, nested loops and depth-0
// calls, timers with deferred destruction, extra descriptors, fatal failure.
#include "GuiTestScene.h"

#include <ProcessThreads.h>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace platform::gui::test {
namespace {

using namespace std::chrono_literals;

// Waits for a condition with a generous limit (the machine may be loaded).
template <typename F> bool eventually(F done, std::chrono::milliseconds limit = 20s) {
  // Polling against a steady clock keeps a change of the wall clock from stretching or cutting the
  // limit.
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // The condition is tested before the deadline, so one that already holds gives true even when
    // the limit has passed.
    if (std::chrono::steady_clock::now() > end)
      return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Gives UiThread a callable that builds the back end. The unique_ptr goes to the caller; `out`
// gets a bare pointer that owns nothing and is good only while the caller keeps the back end. The
// lambda copies the address in `out`, so the atomic must still exist when the factory runs.
UiThread::BackendFactory memory(std::atomic<MemoryBackend*>* out = nullptr) {
  return [out] {
    auto b = std::make_unique<MemoryBackend>();
    if (out)
      out->store(b.get());
    return b;
  };
}

TEST(UiThread, RunsNamedThreadAndLeavesNoneAfterStop) {
  auto t = UiThread::start("lmxtestmod", memory());
  ASSERT_TRUE(t);
  // The thread's name is the module name with "-ui" added.
  EXPECT_EQ(lmx::test::threadsNamed("lmxtestmod-ui"), 1);
  std::thread::id ranOn;
  // A true result means the lambda has run, so `ranOn`, captured by reference, can be read on the
  // next line without a lock.
  EXPECT_TRUE(t->callFromHost([&] { ranOn = std::this_thread::get_id(); }, 10s));
  EXPECT_EQ(ranOn, t->threadId());
  EXPECT_NE(ranOn, std::this_thread::get_id());
  t->stop();
  EXPECT_TRUE(t->isDead());
  // After stop() the object still exists and answers, but it takes no more work: the call reports
  // false instead of waiting out its 10 s.
  EXPECT_FALSE(t->callFromHost([] {}, 10s));
  t.reset();
  EXPECT_EQ(lmx::test::threadsNamedSettled("lmxtestmod-ui", 0), 0);
}

// A write to a connection whose server is gone must fail on the UI thread,
// not end the host's process with SIGPIPE.
TEST(UiThread, AWriteToALostPeerFailsInsteadOfEndingTheProcess) {
  auto t = UiThread::start("lmxpipe", memory());
  ASSERT_TRUE(t);
  int fds[2];
  // With the read end closed, a write to the other end raises SIGPIPE in the writing thread, or
  // fails with EPIPE where that signal is blocked or ignored. The write must therefore happen
  // inside the host call: done here, it would test this thread and not the UI thread.
  ASSERT_EQ(::pipe(fds), 0);
  ::close(fds[0]);
  ssize_t written = 0;
  int error = 0;
  EXPECT_TRUE(t->callFromHost([&] {
    written = ::write(fds[1], "x", 1);
    // errno belongs to the thread that made the call, so it is copied on the UI thread, right
    // after the write and before another call can change it.
    error = errno;
  }, 10s));
  ::close(fds[1]);
  EXPECT_EQ(written, -1);
  EXPECT_EQ(error, EPIPE);
}
TEST(UiThread, LongModuleNamesAreCutToFifteenBytes) {
  auto t = UiThread::start("averyverylongmodulename", memory());
  ASSERT_TRUE(t);
  // Linux thread names hold 15 bytes and a terminating zero. The cut applies to the whole name, so
  // the suffix is lost here: "averyverylongmodulename-ui" becomes "averyverylongmo".
  EXPECT_EQ(lmx::test::threadsNamed(std::string("averyverylongmodulename-ui").substr(0, 15)), 1);
}

TEST(UiThread, StopClosesEveryRootAndRunsTheHookOnTheUiThread) {
  std::atomic<MemoryBackend*> backend{nullptr};
  auto t = UiThread::start("lmxstop", memory(&backend));
  ASSERT_TRUE(t);
  Scene::ensureClass("LmxUiPlain", 0);
  // Filled on the UI thread and read here without a lock, which works because the test reads it
  // only after stop() has returned.
  std::vector<std::string> log;
  std::thread::id hookThread;
  ASSERT_TRUE(t->callFromHost(
      [&] {
        CreateParams p;
        p.className = "LmxUiPlain";
        p.bounds = Rect::ofSize(0, 0, 10, 10);
        p.proc = [&log](Window& w, const Msg& m) {
          if (m.id == msg::kNcDestroy)
            log.push_back("NcDestroy");
          return w.defaultProc(m);
        };
        ASSERT_NE(Window::create(*t, p), nullptr);
        ASSERT_NE(Window::create(*t, p), nullptr);
        // The hook and the window procedures hold references to `log` and `hookThread`. These are
        // declared after `t` and so are destroyed before it; the explicit stop() below makes the
        // last use of them happen while they still exist.
        t->setStopHook([&] {
          hookThread = std::this_thread::get_id();
          log.push_back("hook");
        });
      },
      10s));
  // Taken before stop(), so the comparison does not depend on what threadId() gives once the
  // thread has ended.
  const auto uiId = t->threadId();
  t->stop();
  // Both roots have had their last message before the hook runs, so a hook can count on finding no
  // window left.
  EXPECT_EQ(log, (std::vector<std::string>{"NcDestroy", "NcDestroy", "hook"}));
  EXPECT_EQ(hookThread, uiId);
}

TEST(UiThread, FatalBackendFailureMakesEveryCallFailAtOnce) {
  std::atomic<MemoryBackend*> backend{nullptr};
  auto t = UiThread::start("lmxfatal", memory(&backend));
  ASSERT_TRUE(t);
  // The factory publishes the pointer at a moment this thread does not control, so the test waits
  // for it before using it.
  ASSERT_TRUE(eventually([&] { return backend.load() != nullptr; }));
  backend.load()->failConnection();
  // The failure is noticed on the UI thread some time after failConnection(), hence the polling.
  ASSERT_TRUE(eventually([&] { return t->isDead(); }));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_FALSE(t->callFromHost([] {}, 10s));
  EXPECT_FALSE(t->post([] {}));
  EXPECT_LT(std::chrono::steady_clock::now() - before, 5s); // "at once": far below the 10 s limit
}

TEST(UiThread, TimersTickAsTimerMessagesAndMayDieInTheirOwnTick) {
  Scene s;
  Scene::ensureClass("LmxUiPlain", 0);
  int ticks = 0, killerTicks = 0;
  bool destroyedInTick = false;
  Window* root = s.make("root", "LmxUiPlain", nullptr, Rect::ofSize(0, 0, 10, 10), ws::kVisible,
                        [&](Window& w, const Msg& m) -> std::optional<std::int64_t> {
                          // An empty optional passes the message on to the default handling; a
                          // value ends it there and becomes its result.
                          if (m.id != msg::kTimer)
                            return std::nullopt;
                          if (m.wParam == 7)
                            ++ticks;
                          // wParam carries the timer's id. The && counts ticks of timer 8 alone,
                          // and the first one kills it; a further tick would raise the count to 2
                          // and fail the check for 1 below.
                          if (m.wParam == 8 && ++killerTicks == 1) {
                            w.killTimer(8); // stopped inside its own tick
                          }
                          return 0;
                        });
  ASSERT_TRUE(root->setTimer(7, 1ms));
  ASSERT_TRUE(root->setTimer(8, 1ms));
  // A window that destroys itself in its first tick: freed only after the tick.
  Window* self = s.make("self", "LmxUiPlain", root, Rect::ofSize(0, 0, 5, 5), ws::kVisible,
                        [&](Window& w, const Msg& m) -> std::optional<std::int64_t> {
                          if (m.id == msg::kTimer) {
                            w.destroy();
                            destroyedInTick = true;
                            // killTimer is called on the destroyed window on purpose: destroy()
                            // inside a handler must leave the object in memory until the handler
                            // has returned.
                            return w.killTimer(1) ? 1 : 0; // the object is still there
                          }
                          return std::nullopt;
                        });
  ASSERT_TRUE(self->setTimer(1, 1ms));
  // Scene's loop runs on this thread, through iterate(), so the counters need no atomics and
  // nothing ticks unless the test pumps.
  const auto end = std::chrono::steady_clock::now() + 20s;
  while ((ticks < 5 || !destroyedInTick) && std::chrono::steady_clock::now() < end)
    s.ui().iterate(50ms);
  EXPECT_GE(ticks, 5);
  EXPECT_EQ(killerTicks, 1);
  EXPECT_TRUE(destroyedInTick);
  EXPECT_EQ(root->children().size(), 0u);
  EXPECT_TRUE(root->setTimer(7, 0ms)); // 0 ms is taken as 1 ms
}

TEST(UiThread, NestedLoopsServeOtherWindowsAndEndOnDepthZeroCalls) {
  auto t = UiThread::start("lmxnest", memory());
  ASSERT_TRUE(t);
  Scene::ensureClass("LmxUiPlain", 0);
  std::atomic<int> otherTicks{0};
  std::atomic<int> depthSeen{-1};
  std::atomic<bool> nestedEnded{false};
  // Unlike the atomics above, which this thread polls while the UI thread runs, the vector is read
  // only after stop().
  std::vector<std::string> order;
  ASSERT_TRUE(t->callFromHost(
      [&] {
        CreateParams p;
        p.className = "LmxUiPlain";
        p.bounds = Rect::ofSize(0, 0, 10, 10);
        p.proc = [&](Window& w, const Msg& m) -> std::int64_t {
          if (m.id == msg::kTimer)
            ++otherTicks;
          return w.defaultProc(m);
        };
        Window* other = Window::create(*t, p);
        other->setTimer(1, 2ms);
        // A "modal" loop of two levels, started by a posted gesture.
        t->post([&] {
          t->runNested([&] {
            // The inner condition never becomes true, so nothing but the depth-0 call can end this
            // loop. Once it returns, the outer condition logs and gives true, which ends the outer
            // loop as well.
            t->runNested([] { return false; });
            order.push_back("inner ended");
            return true;
          });
          order.push_back("outer ended");
          nestedEnded = true;
        });
      },
      10s));
  // The other window keeps ticking while the loops run.
  const int before = otherTicks.load();
  // At least six further ticks must arrive, which shows that the timer is served from within the
  // nested loops and not just before them.
  ASSERT_TRUE(eventually([&] { return otherTicks.load() > before + 5; }));
  EXPECT_FALSE(nestedEnded.load());
  // A depth-0 call ends both loops and runs after them.
  EXPECT_TRUE(t->callFromHost(
      [&] {
        // The last argument of the call, true, asks for depth 0. The job therefore waits until
        // both loops have unwound and the posted gesture has finished, which is why "close" comes
        // last in the order.
        depthSeen = t->nestingDepth();
        order.push_back("close");
      },
      10s, true));
  EXPECT_EQ(depthSeen.load(), 0);
  EXPECT_TRUE(nestedEnded.load());
  t->stop();
  EXPECT_EQ(order, (std::vector<std::string>{"inner ended", "outer ended", "close"}));
}

TEST(UiThread, ANestedLoopReturnsRightAfterTheHandlerThatEndedIt) {
  Scene s;
  Scene::ensureClass("NestedEnd", 0);
  bool done = false;
  std::vector<std::string> order;
  Window* root = s.make("root", "NestedEnd", nullptr, Rect::ofSize(0, 0, 100, 100), ws::kVisible,
                        [&](Window&, const Msg& m) -> std::optional<std::int64_t> {
                          if (m.id == msg::kLButtonDown) {
                            order.push_back("down");
                            done = true;
                            return 0;
                          }
                          if (m.id == msg::kLButtonUp || m.id == msg::kUser) {
                            order.push_back(m.id == msg::kUser ? "posted" : "up");
                            return 0;
                          }
                          return std::nullopt;
                        });
  ASSERT_NE(root, nullptr);
  // Clears out what creating the window left behind, so that the three items queued next are all
  // the loop finds.
  s.ui().pumpUntilIdle();
  // One iteration's work: a press that ends the loop, a release after it in
  // the back end's batch, and a posted message. Only the press runs inside.
  ASSERT_TRUE(s.backend().inject(root->handle(), pointer(InputKind::ButtonDown, 10, 10, 1), 1000));
  ASSERT_TRUE(s.backend().inject(root->handle(), pointer(InputKind::ButtonUp, 10, 10, 1), 1100));
  ASSERT_TRUE(root->post(msg::kUser));
  // The condition is looked at again after the press's handler, before the next event of the
  // batch. A loop that finished its batch first would log "up" before "returned".
  EXPECT_TRUE(s.ui().runNested([&] { return done; }));
  order.push_back("returned");
  s.ui().pumpUntilIdle();
  EXPECT_EQ(order, (std::vector<std::string>{"down", "returned", "up", "posted"}));
}

TEST(UiThread, ExtraDescriptorsWakeTheLoop) {
  Scene s;
  // Non-blocking, so a read with the counter at 0 fails at once instead of holding up the loop.
  const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ASSERT_GE(fd, 0);
  int calls = 0;
  ASSERT_TRUE(s.ui().addFd(fd, [&](std::uint32_t) {
    std::uint64_t v;
    // The read sets the counter back to 0, so the descriptor is no longer readable after the
    // callback.
    [[maybe_unused]] ssize_t n = ::read(fd, &v, sizeof v);
    ++calls;
  }));
  const std::uint64_t one = 1;
  ASSERT_EQ(::write(fd, &one, sizeof one), ssize_t(sizeof one));
  // Bounded to 100 rounds of at most 100 ms of waiting, since iterate() may return without having
  // served this descriptor.
  for (int i = 0; i < 100 && calls == 0; ++i)
    s.ui().iterate(100ms);
  EXPECT_EQ(calls, 1);
  // Removed before it is closed, so the loop never watches a number that the system may give to
  // another file. The second removal finds nothing and says so.
  EXPECT_TRUE(s.ui().removeFd(fd));
  EXPECT_FALSE(s.ui().removeFd(fd));
  ::close(fd);
}

TEST(UiThread, HostCallThatTimesOutIsDroppedOrAbandoned) {
  auto t = UiThread::start("lmxlate", memory());
  ASSERT_TRUE(t);
  std::atomic<bool> release{false};
  std::atomic<bool> lateRan{false};
  std::atomic<bool> secondRan{false};
  // The first call blocks the UI thread past its limit; the second waits behind it and is dropped.
  std::atomic<bool> started{false};
  std::thread host([&] {
    EXPECT_FALSE(t->callFromHost(
        [&] {
          started = true;
          // Holds the UI thread until `release` is set. The 20 s limit of eventually() is far
          // above the call's 2 s, and it also frees the thread if the test fails before releasing
          // it.
          eventually([&] { return release.load(); });
        },
        2s, false, [&] { lateRan = true; }));
  });
  // Without this wait the 20 ms call could reach the queue first and run.
  ASSERT_TRUE(eventually([&] { return started.load(); }));
  EXPECT_FALSE(t->callFromHost([&] { secondRan = true; }, 20ms));
  // The join comes before the release, so the first call has surely timed out by then; released
  // earlier, it could finish in time and return true.
  host.join();
  release = true;
  // The abandoned job still runs to its end, and the callback given as the last argument then
  // reports it.
  EXPECT_TRUE(eventually([&] { return lateRan.load(); }));
  // Acts as a barrier: a second call still in the queue would stand ahead of this one, so once
  // this returns, `secondRan` is final.
  EXPECT_TRUE(t->callFromHost([] {}, 10s));
  EXPECT_FALSE(secondRan.load());
}

} // namespace
} // namespace platform::gui::test
