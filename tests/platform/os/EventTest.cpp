/*
 * Tests events in auto-reset and manual-reset mode, alone and in groups. Timed waits show whether
 * a signal is consumed, threads show who is woken, and waitAny() is checked for the index it
 * returns and for the events it leaves set. Waits of 0 ms serve as polls, so most outcomes need no
 * real delay.
 */
#include <platform/os/Event.h>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace platform::os {
namespace {

using namespace std::chrono_literals;

TEST(Event, ResetModesDecideWhetherAWaitConsumesTheSignal)
{
    struct Case {
        const char* name;
        ResetMode mode;
        bool initial;
        bool firstWait;
        bool secondWait;
    };
    const Case cases[] = {
        {"auto, clear", ResetMode::Auto, false, false, false},
        {"auto, set", ResetMode::Auto, true, true, false},
        {"manual, clear", ResetMode::Manual, false, false, false},
        {"manual, set", ResetMode::Manual, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Event e(c.mode, c.initial);
        EXPECT_EQ(e.mode(), c.mode);
        EXPECT_EQ(e.isSet(), c.initial);
        EXPECT_EQ(e.waitFor(0ms), c.firstWait);
        // The second wait tells the modes apart: a set auto event was cleared by the first wait
        // and now times out, while a set manual event still lets the wait through.
        EXPECT_EQ(e.waitFor(1ms), c.secondWait);
        e.set();
        EXPECT_TRUE(e.waitFor(0ms));
        // For an auto event the wait above has already taken the signal, so reset() acts on a
        // clear event. For a manual event reset() is what clears it.
        e.reset();
        EXPECT_FALSE(e.waitFor(0ms));
    }
}

TEST(Event, SetFromAnotherThreadWakesAnUnlimitedWait)
{
    // Adding milliseconds::max() to the current time in nanoseconds would overflow, so the wait
    // has to treat such a value without forming a deadline that lies in the past.
    for (auto timeout : {Event::kInfinite, std::chrono::milliseconds::max(), std::chrono::milliseconds(60000)}) {
        SCOPED_TRACE(timeout.count());
        Event e;
        std::thread setter([&] { e.set(); });
        EXPECT_TRUE(e.waitFor(timeout));
        setter.join();
        // A default-constructed event is auto-reset: the wait that returned has consumed the
        // signal.
        EXPECT_FALSE(e.isSet());
    }
}

// One set() of an auto-reset event lets exactly one of several waiters through;
// a manual one lets all through.
TEST(Event, AutoReleasesOneWaiterManualReleasesAll)
{
    for (ResetMode mode : {ResetMode::Auto, ResetMode::Manual}) {
        SCOPED_TRACE(mode == ResetMode::Auto ? "auto" : "manual");
        Event e(mode);
        Event ready(ResetMode::Manual);
        std::atomic<int> waiting{0};
        std::atomic<int> released{0};
        std::vector<std::thread> threads;
        constexpr int kWaiters = 3;
        for (int i = 0; i < kWaiters; ++i) {
            threads.emplace_back([&] {
                ++waiting;
                if (e.waitFor(10s))
                    ++released;
            });
        }
        // The count goes up just before the wait, so a thread may not be blocked yet when set()
        // comes. It still gets through, because the signal stays until a wait takes it.
        while (waiting.load() < kWaiters)
            std::this_thread::yield();
        if (mode == ResetMode::Auto) {
            // Each set() frees one more waiter, never two.
            for (int n = 1; n <= kWaiters; ++n) {
                e.set();
                // An event holds one signal, not a count. Two set() calls with no release between
                // them could merge into one and leave a waiter to run into its 10 s limit.
                while (released.load() < n)
                    std::this_thread::yield();
                EXPECT_EQ(released.load(), n);
            }
        } else {
            e.set();
        }
        for (auto& t : threads)
            t.join();
        EXPECT_EQ(released.load(), kWaiters);
    }
}

TEST(Event, WaitAnyReturnsTheLowestSignalledAndConsumesOnlyIt)
{
    Event a;
    Event b;
    Event c(ResetMode::Manual);
    EXPECT_EQ(Event::waitAny({&a, &b, &c}, 0ms), Event::kTimedOut);
    b.set();
    c.set();
    // Both b and c are set; index 1 is the lower and wins. Only b loses its signal, so the next
    // call finds c at index 2, and c stays set because it is manual.
    EXPECT_EQ(Event::waitAny({&a, &b, &c}, 0ms), 1u);
    EXPECT_FALSE(b.isSet());
    EXPECT_TRUE(c.isSet());
    EXPECT_EQ(Event::waitAny({&a, &b, &c}, 1ms), 2u);
    EXPECT_TRUE(c.isSet());
    EXPECT_EQ(Event::waitAny({}, 0ms), Event::kTimedOut);
}

TEST(Event, WaitAnyWakesOnASetFromAnotherThread)
{
    for (std::size_t which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        Event events[3];
        // The setter may run before or after waitAny() starts to wait; both orders must give the
        // same index and leave all three events clear.
        std::thread setter([&] { events[which].set(); });
        EXPECT_EQ(Event::waitAny({&events[0], &events[1], &events[2]}), which);
        setter.join();
        for (const Event& e : events)
            EXPECT_FALSE(e.isSet());
    }
}

TEST(Event, WaitAnyLeavesNoRegistrationBehind)
{
    // After a waitAny returns, setting its events must not touch the gone waiter
    // (AddressSanitizer reports the stack use otherwise).
    Event a;
    Event b;
    EXPECT_EQ(Event::waitAny({&a, &b}, 1ms), Event::kTimedOut);
    std::thread([&] { b.set(); }).join();
    EXPECT_EQ(Event::waitAny({&a, &b}), 1u);
    a.set();
    b.set();
    // No waiter is left to take this signal, so it must still be there.
    EXPECT_TRUE(a.isSet());
}

} // namespace
} // namespace platform::os
