/*
 * Exercises a re-entrant lock, first on one thread and then between several. The single-thread
 * tests follow the recursion depth and the spin count; the others start threads that try, block on
 * or compete for the same lock. An Event tells the main thread when a second thread is about to
 * lock.
 */
#include <platform/os/CriticalSection.h>

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

#include <platform/os/Event.h>

namespace platform::os {
namespace {

TEST(CriticalSection, IsReentrantOnTheHoldingThread)
{
    CriticalSection cs;
    cs.lock();
    cs.lock();
    // tryLock() by the holder succeeds and counts as a further level, so three unlock() calls are
    // needed before the lock is free.
    EXPECT_TRUE(cs.tryLock());
    EXPECT_TRUE(cs.isHeldByCurrentThread());
    EXPECT_EQ(cs.recursionDepth(), 3u);
    cs.unlock();
    cs.unlock();
    EXPECT_TRUE(cs.isHeldByCurrentThread());
    cs.unlock();
    EXPECT_FALSE(cs.isHeldByCurrentThread());
    EXPECT_EQ(cs.recursionDepth(), 0u);
}

TEST(CriticalSection, OtherThreadCannotTakeItUntilEveryLevelIsReleased)
{
    CriticalSection cs;
    cs.lock();
    cs.lock();
    // The attempt runs on its own thread because the holder would simply re-enter. The join()
    // before the return makes reading taken free of a race, and the thread unlocks what it took so
    // that it does not end as the owner.
    auto tryFromOther = [&] {
        bool taken = false;
        std::thread([&] {
            taken = cs.tryLock();
            if (taken) {
                EXPECT_TRUE(cs.isHeldByCurrentThread());
                cs.unlock();
            }
        }).join();
        return taken;
    };
    EXPECT_FALSE(tryFromOther());
    cs.unlock();
    EXPECT_FALSE(tryFromOther());
    cs.unlock();
    EXPECT_TRUE(tryFromOther());
}

TEST(CriticalSection, SpinCountIsSettableAndReturnsThePrevious)
{
    CriticalSection cs(4000);
    EXPECT_EQ(cs.spinCount(), 4000u);
    EXPECT_EQ(cs.setSpinCount(50), 4000u);
    EXPECT_EQ(cs.spinCount(), 50u);
}

TEST(CriticalSection, BlockedLockerGetsItOnRelease)
{
    CriticalSection cs(100);
    Event waiting(ResetMode::Manual);
    std::atomic<bool> acquired{false};
    cs.lock();
    std::thread other([&] {
        waiting.set();
        cs.lock();
        acquired = true;
        cs.unlock();
    });
    // The event only says that the other thread is about to call lock(). The check below holds
    // whether or not it has blocked yet, because this thread still owns the lock.
    waiting.wait();
    EXPECT_FALSE(acquired.load());
    cs.unlock();
    other.join();
    EXPECT_TRUE(acquired.load());
}

// Mutual exclusion across spin settings: a non-atomic counter under the lock
// ends exact; nesting inside the region checks re-entry under contention.
TEST(CriticalSection, ExcludesAcrossThreadsAtEverySpinCount)
{
    for (std::uint32_t spin : {0u, 50u, 4000u}) {
        SCOPED_TRACE(spin);
        CriticalSection cs(spin);
        long counter = 0;
        constexpr int kThreads = 4;
        constexpr int kRounds = 20000;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < kRounds; ++i) {
                    ScopedLock outer(cs);
                    // The second level goes through the standard guard, which relies on lock() and
                    // unlock(). It is destroyed before outer, so the increment stays covered by
                    // both.
                    std::lock_guard inner(cs);
                    ++counter;
                }
            });
        }
        for (auto& th : threads)
            th.join();
        EXPECT_EQ(counter, long(kThreads) * kRounds);
    }
}

} // namespace
} // namespace platform::os
