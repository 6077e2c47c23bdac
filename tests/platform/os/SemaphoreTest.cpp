/*
 * Checks that a semaphore counts: each post or initial unit lets one wait through, whichever comes
 * first, and a timed wait on an empty count ends with false.
 */
#include <platform/os/Clock.h>
#include <platform/os/Semaphore.h>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace platform::os {
namespace {

using namespace std::chrono_literals;

TEST(Semaphore, EachPostOrInitialCountLetsExactlyOneTakeThrough)
{
    struct Case {
        const char* name;
        unsigned initial;
        int posts;
    };
    const Case cases[] = {{"empty", 0, 0}, {"one initial", 1, 0}, {"three posts", 0, 3}, {"two and two", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Semaphore s(c.initial);
        for (int i = 0; i < c.posts; ++i)
            s.post();
        // Two initial and two posted units allow four takes, and the fifth must fail. The zero
        // timeout tests the count without blocking.
        const int expected = static_cast<int>(c.initial) + c.posts;
        for (int i = 0; i < expected; ++i)
            EXPECT_TRUE(s.waitFor(0ms)) << "take " << i;
        EXPECT_FALSE(s.waitFor(0ms)) << "the count is spent";
    }
}

TEST(Semaphore, APostFromAnotherThreadWakesAWaiter)
{
    Semaphore s;
    std::atomic<int> woken{0};
    std::thread waiter([&] {
        s.wait();
        woken.fetch_add(1);
        s.wait();
        woken.fetch_add(1);
    });
    // Both posts may come before the first wait. They must add up to two, or the waiter would stay
    // in its second wait and the join would hang.
    s.post();
    s.post();
    waiter.join();
    EXPECT_EQ(woken.load(), 2);
}

TEST(Semaphore, ATimedWaitWithNothingPostedEndsFalseAfterItsTime)
{
    Semaphore s;
    // Read before the wait starts, so the measured time covers all of it.
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(s.waitFor(30ms));
    // Only the lower bound: a loaded machine may wake the thread late.
    EXPECT_GE(std::chrono::steady_clock::now() - started, 30ms);
    s.post();
    EXPECT_TRUE(s.waitFor(10s)) << "a posted count is taken at once";
}

} // namespace
} // namespace platform::os
