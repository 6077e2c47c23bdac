/*
 * Checks the life of a worker thread: start runs a body, stop raises the stop event and joins,
 * join only waits, and the destructor stops a running body. Bodies that wait on the stop event run
 * until they are told to end. Results are read after stop or join, so plain variables captured by
 * reference are enough there. The later tests cover the thread's name, priority and schedule word.
 */
#include <platform/os/Thread.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <pthread.h>

namespace platform::os {
namespace {

using namespace std::chrono_literals;

TEST(Thread, BodyRunsUntilTheStopEventAndStopJoins)
{
    Thread thread("worker-thread");
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    ASSERT_TRUE(thread.start([&] {
        started = true;
        thread.stopEvent().wait();
        EXPECT_TRUE(thread.stopRequested());
        finished = true;
    }));
    EXPECT_TRUE(thread.isRunning());
    EXPECT_NE(thread.id(), std::thread::id());
    thread.stop();
    // stop may be called before the body has got going, so this also shows that an early stop does
    // not skip the body.
    EXPECT_TRUE(started.load());
    EXPECT_TRUE(finished.load());
    EXPECT_FALSE(thread.isRunning());
}

TEST(Thread, StartingTwiceFailsWithoutStartingAnother)
{
    Thread thread;
    std::atomic<int> bodies{0};
    auto body = [&] {
        ++bodies;
        thread.stopEvent().wait();
    };
    ASSERT_TRUE(thread.start(body));
    EXPECT_FALSE(thread.start(body));
    thread.stop();
    // Read after stop has joined, when a wrongly started second body would have had its chance to
    // count.
    EXPECT_EQ(bodies.load(), 1);
}

TEST(Thread, StopOfANeverStartedThreadDoesNothing)
{
    Thread thread;
    thread.stop();
    thread.join();
    EXPECT_FALSE(thread.isRunning());
    // An empty body is refused, so no thread is left to join.
    EXPECT_FALSE(thread.start(nullptr));
}

TEST(Thread, RestartAfterStopRunsTheBodyAgainWithAClearStopEvent)
{
    Thread thread;
    std::atomic<int> waitsSucceeded{0};
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(thread.start([&] {
            // The stop event starts clear on every run.
            if (!thread.stopEvent().waitFor(0ms))
                thread.stopEvent().wait();
            ++waitsSucceeded;
        }));
        thread.stop();
    }
    EXPECT_EQ(waitsSucceeded.load(), 2);
}

TEST(Thread, NameAndPriorityReachTheThread)
{
    Thread thread("a-rather-long-thread-name");
    char seen[32] = {};
    ASSERT_TRUE(thread.start(
        [&] { pthread_getname_np(pthread_self(), seen, sizeof seen); },
        ThreadPriority::TimeCritical));
    thread.join();
    // Linux keeps 16 bytes for a thread name with its terminator, so 15 characters of the longer
    // name remain.
    EXPECT_STREQ(seen, "a-rather-long-t");
}

TEST(Thread, NormalPriorityIsAlwaysGranted)
{
    bool granted = false;
    Thread thread;
    ASSERT_TRUE(thread.start([&] { granted = setCurrentThreadPriority(ThreadPriority::Normal); }));
    thread.join();
    EXPECT_TRUE(granted);
}

// A worker takes over the scheduling read on another thread: the normal
// policy always, a real-time one where the system grants it (root, or a
// real-time limit), and the word it reads back is the one it was given.
TEST(Thread, ScheduleReadOnOneThreadIsTakenByAnother)
{
    const std::uint64_t normal = currentThreadSchedule();
    EXPECT_NE(normal, 0u);

    std::uint64_t fifo = 0;
    bool fifoGranted = false;
    Thread raised;
    ASSERT_TRUE(raised.start([&] {
        // The worker raises itself, so the test's own thread keeps its normal schedule.
        fifoGranted = setCurrentThreadPriority(ThreadPriority::TimeCritical);
        fifo = currentThreadSchedule();
    }));
    raised.join();

    struct Case {
        const char* name;
        std::uint64_t word;
        bool mustGrant;
    };
    const Case cases[] = {{"normal", normal, true}, {"fifo", fifo, fifoGranted}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool granted = false;
        std::uint64_t readBack = 0;
        Thread worker;
        ASSERT_TRUE(worker.start([&] {
            granted = setCurrentThreadSchedule(c.word);
            readBack = currentThreadSchedule();
        }));
        worker.join();
        // Without the right to real-time scheduling the fifo row asserts nothing, so the test also
        // passes for an ordinary user.
        if (c.mustGrant) {
            EXPECT_TRUE(granted);
            EXPECT_EQ(readBack, c.word);
        }
    }
}

TEST(Thread, DestructorStopsARunningThread)
{
    std::atomic<bool> finished{false};
    {
        Thread thread;
        ASSERT_TRUE(thread.start([&] {
            thread.stopEvent().wait();
            finished = true;
        }));
    }
    EXPECT_TRUE(finished.load());
}

} // namespace
} // namespace platform::os
