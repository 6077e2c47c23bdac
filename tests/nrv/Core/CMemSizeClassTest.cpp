#include "Core/CMemSizeClass.h"
#include "Core/CMemThreadCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <condition_variable>
#include <mutex>
#include <set>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace nrv;

namespace {

std::uint8_t classByte(const void* p)
{
    return static_cast<const std::uint8_t*>(p)[-1];
}

} // namespace

TEST(CMemSizeClass, Alloc_PicksTheClassOfTheSize)
{
    struct Case {
        std::size_t size;
        int classIndex;
        std::size_t usable;
    };
    const Case cases[] = {
        {0, 0, 16},      {1, 0, 16},      {16, 0, 16},       {17, 1, 32},   {32, 1, 32},
        {33, 2, 48},     {2016, 125, 2016}, {2017, 126, 2032}, {4080, 254, 4080},
        {4081, 255, 4081}, {100000, 255, 100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(memClassOf(c.size), c.classIndex);
        void* p = memAlloc(c.size);
        EXPECT_EQ(classByte(p), c.classIndex);
        EXPECT_EQ(memBlockSize(p), c.usable);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
        std::memset(p, 0xA5, c.size);
        memFree(p);
    }
}

TEST(CMemSizeClass, Setup_GivesStrideAndChunkLimits)
{
    struct Case {
        std::uint32_t blockSize;
        std::uint32_t stride;
        std::uint32_t largest;
    };
    const Case cases[] = {{16, 32, 128}, {32, 48, 128}, {2016, 2032, 128}, {2032, 2048, 64}, {4080, 4096, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockSize);
        CMemSizeClass& table = memSizeClass(int(c.blockSize / 16 - 1));
        EXPECT_EQ(table.stride(), c.stride);
        EXPECT_EQ(table.largestChunkCount(), c.largest);
        EXPECT_EQ(table.classIndex(), c.blockSize / 16 - 1);
    }
}

TEST(CMemSizeClass, Refill_DoublesChunksUpToTheLimit)
{
    // A private class record, so the process-wide table is not disturbed.
    static CMemSizeClass local;
    local.setup(2032, 126);
    std::vector<void*> taken;
    std::uint32_t expectedNext = 1;
    for (int refill = 0; refill < 9; ++refill) {
        SCOPED_TRACE(refill);
        ASSERT_EQ(local.freeCountUnsafe(), 0u);
        EXPECT_EQ(local.nextChunkCount(), expectedNext);
        void* first = memRefill(local);
        taken.push_back(first);
        EXPECT_EQ(classByte(first), 126);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
        // The first block goes to the caller, the others to the list.
        EXPECT_EQ(local.freeCountUnsafe(), expectedNext - 1);
        while (void* p = local.pop()) {
            EXPECT_EQ(classByte(p), 126);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
            taken.push_back(p);
        }
        if (expectedNext < 64)
            expectedNext *= 2;
    }
    EXPECT_EQ(local.nextChunkCount(), 64u);
    EXPECT_EQ(local.chunkCount(), 9u);
    // Blocks of one chunk sit one stride apart and never overlap.
    std::sort(taken.begin(), taken.end());
    for (std::size_t i = 1; i < taken.size(); ++i)
        EXPECT_GE(static_cast<char*>(taken[i]) - static_cast<char*>(taken[i - 1]), 2032 + 1);
    local.releaseChunks();
    EXPECT_EQ(local.chunkCount(), 0u);
}

TEST(CMemSizeClass, LargeBlock_HeaderHoldsPatternSizeAndDistance)
{
    for (std::size_t size : {4081u, 5000u, 65536u, 1000001u}) {
        SCOPED_TRACE(size);
        auto* p = static_cast<std::uint8_t*>(memAlloc(size));
        EXPECT_EQ(p[-1], 255);
        std::uint64_t stored = 0;
        std::memcpy(&stored, p - 9, 8);
        EXPECT_EQ(stored, size);
        const std::uint8_t distance = p[-10];
        const std::uint8_t* raw = p - 10 - distance;
        // The byte at p − 10 holds its own offset from the heap block start,
        // as the 0 … 15 pattern left it.
        EXPECT_EQ(raw[distance], distance);
        EXPECT_LE(distance, 15);
        EXPECT_GE(p - raw, 10);
        EXPECT_LE(p - raw, 25);
        memFree(p);
    }
}

TEST(CMemSizeClass, Realloc_AlwaysMovesAndCopiesTheSmallerSize)
{
    struct Case {
        std::size_t from, to;
        std::size_t copied;
    };
    // A small block copies its whole class size (or the new size).
    const Case cases[] = {{10, 12, 16}, {10, 100, 16}, {100, 20, 20}, {5000, 4500, 4500}, {5000, 100, 100}, {40, 9000, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
        auto* p = static_cast<std::uint8_t*>(memAlloc(c.from));
        const std::size_t usable = memBlockSize(p);
        for (std::size_t i = 0; i < usable && i < c.from; ++i)
            p[i] = std::uint8_t(i * 7 + 1);
        auto* q = static_cast<std::uint8_t*>(memRealloc(p, c.to));
        EXPECT_NE(q, p);
        EXPECT_GE(memBlockSize(q), c.to);
        for (std::size_t i = 0; i < c.copied && i < c.from; ++i)
            ASSERT_EQ(q[i], std::uint8_t(i * 7 + 1)) << i;
        memFree(q);
    }
    void* fresh = memRealloc(nullptr, 24);
    EXPECT_EQ(classByte(fresh), 1);
    memFree(fresh);
}

TEST(CMemSizeClass, ReleasedBlock_IsHandedOutAgainByItsClass)
{
    void* a = memAlloc(700);
    std::thread([a] { memFree(a); }).join();
    void* b = memAlloc(700);
    EXPECT_EQ(a, b);
    memFree(b);
}

TEST(CMemSizeClass, Stress_AllocateOnSomeThreadsFreeOnOthers)
{
    // Producers allocate blocks of every class size and pass them through a
    // bounded hand-off to consumers that check and free them; the lists see
    // concurrent pushes and pops of the same classes all the time.
    constexpr int kProducers = 3, kConsumers = 3, kPerProducer = 30000;
    constexpr int kSlots = 1024;
    std::atomic<void*> slots[kSlots];
    for (auto& s : slots)
        s.store(nullptr);
    std::atomic<int> produced{0}, consumed{0};
    std::atomic<bool> failed{false};
    auto producer = [&](int seed) {
        unsigned x = unsigned(seed) * 2654435761u + 1;
        for (int i = 0; i < kPerProducer; ++i) {
            x = x * 1664525u + 1013904223u;
            // Tiny blocks of class 0 churn on every thread at once.
            void* tiny = memAlloc(1 + x % 7);
            *static_cast<char*>(tiny) = 1;
            memFree(tiny);
            const std::size_t size = sizeof(std::size_t) + (x >> 8) % 4200;
            auto* p = static_cast<std::uint8_t*>(memAlloc(size));
            if (reinterpret_cast<std::uintptr_t>(p) % 16 != 0)
                failed = true;
            std::memcpy(p, &size, sizeof(size));
            std::memset(p + sizeof(size), std::uint8_t(size), size > sizeof(size) ? size - sizeof(size) : 0);
            // Sometimes free locally too, so a thread both pushes and pops.
            if ((x & 7) == 0) {
                memFree(p);
                continue;
            }
            for (unsigned slot = x % kSlots;; slot = (slot + 1) % kSlots) {
                void* expected = nullptr;
                if (slots[slot].compare_exchange_weak(expected, p))
                    break;
            }
            produced.fetch_add(1);
        }
    };
    std::atomic<int> producersDone{0};
    auto consumer = [&] {
        for (unsigned slot = 0;; slot = (slot + 1) % kSlots) {
            if (void* p = slots[slot].exchange(nullptr)) {
                auto* bytes = static_cast<std::uint8_t*>(p);
                std::size_t size;
                std::memcpy(&size, bytes, sizeof(size));
                for (std::size_t i = sizeof(size); i < size; ++i)
                    if (bytes[i] != std::uint8_t(size)) {
                        failed = true;
                        break;
                    }
                memFree(p);
                consumed.fetch_add(1);
            } else if (producersDone.load() == kProducers && consumed.load() == produced.load()) {
                return;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int c = 0; c < kConsumers; ++c)
        threads.emplace_back(consumer);
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            producer(p + 1);
            producersDone.fetch_add(1);
        });
    for (auto& t : producers)
        t.join();
    for (auto& t : threads)
        t.join();
    EXPECT_FALSE(failed.load());
    EXPECT_EQ(consumed.load(), produced.load());
}

namespace {

// Allocates blocks of size on this thread until the class takes a new chunk
// from the heap; returns the blocks handed out before that (they are the
// free blocks the class and this thread's cache had) and frees them all.
std::set<void*> drainClass(std::size_t size)
{
    const CMemSizeClass& c = memSizeClass(memClassOf(size));
    const std::uint32_t chunks = c.chunkCount();
    std::vector<void*> taken;
    std::set<void*> before;
    for (;;) {
        void* p = memAlloc(size);
        taken.push_back(p);
        if (c.chunkCount() != chunks)
            break;
        before.insert(p);
    }
    for (void* p : taken)
        memFree(p);
    return before;
}

std::vector<void*> allocateOnThread(std::size_t size, int count)
{
    std::vector<void*> blocks;
    std::thread([&] {
        for (int i = 0; i < count; ++i)
            blocks.push_back(memAlloc(size));
    }).join();
    return blocks;
}

} // namespace

TEST(CMemSizeClass, ThreadCache_BlocksFreedOnAThreadThatEnded_ComeBackToOthers)
{
    // Each row its own class, so blocks cached by other tests do not count.
    struct Case {
        std::size_t size;
        int count;
    };
    const Case cases[] = {{1000, 100}, {1000, 3}, {3000, 40}, {24, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " x " + std::to_string(c.count));
        const std::vector<void*> blocks = allocateOnThread(c.size, c.count);
        // The freeing thread allocates too, so it has a cache of its own.
        std::thread([&] {
            memFree(memAlloc(c.size));
            for (void* p : blocks)
                memFree(p);
            EXPECT_GT(memThreadCacheIfAny()->countOf(memClassOf(c.size)), 0u);
        }).join();
        const std::set<void*> back = drainClass(c.size);
        for (void* p : blocks)
            EXPECT_EQ(back.count(p), 1u) << p;
    }
}

namespace {

// Takes blocks of size on this thread, at least count and then every block
// its cache still holds of the class, so the cache holds none; returns them.
std::vector<void*> takeCacheWhole(std::size_t size, int count)
{
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i)
        blocks.push_back(memAlloc(size));
    for (std::uint32_t n = memThreadCacheIfAny()->countOf(memClassOf(size)); n > 0; --n)
        blocks.push_back(memAlloc(size));
    return blocks;
}

} // namespace

TEST(CMemSizeClass, ThreadCache_AThreadThatStartsTakesTheBlocksOfOneEndedThreadWhole)
{
    // Two threads hold sets of one class at once, free them and end; a third
    // thread takes the blocks of one of them, every block of that set and no
    // other (split into batches and single blocks, the sets would be dealt
    // out mixed, and threads would write neighbouring blocks of one page).
    constexpr std::size_t kSize = 456;
    const int index = memClassOf(kSize);
    const CMemSizeClass& c = memSizeClass(index);
    // Other tests leave blocks of every class on the shared lists: a thread
    // that stays alive to the end takes them all first.
    std::mutex m;
    std::condition_variable cv;
    bool drained = false, done = false;
    std::vector<void*> held;
    std::thread holder([&] {
        const std::uint32_t chunks = c.chunkCount();
        while (c.chunkCount() == chunks)
            held.push_back(memAlloc(kSize));
        std::unique_lock<std::mutex> lock(m);
        drained = true;
        cv.notify_all();
        cv.wait(lock, [&] { return done; });
        for (void* p : held)
            memFree(p);
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return drained; });
    }
    std::vector<void*> sets[2];
    std::barrier both(2);
    auto holdFreeEnd = [&](int which) {
        if (which == 1)
            both.arrive_and_wait(); // the first has its set
        sets[which] = takeCacheWhole(kSize, 20);
        if (which == 0)
            both.arrive_and_wait();
        both.arrive_and_wait(); // both hold their sets
        for (void* p : sets[which])
            memFree(p);
        EXPECT_EQ(memThreadCacheIfAny()->countOf(index), sets[which].size());
    };
    std::thread first(holdFreeEnd, 0);
    std::thread second(holdFreeEnd, 1);
    first.join();
    second.join();
    const std::set<void*> setOf[2] = {{sets[0].begin(), sets[0].end()}, {sets[1].begin(), sets[1].end()}};
    ASSERT_EQ(setOf[0].size(), sets[0].size());
    ASSERT_GE(sets[0].size(), 20u);
    ASSERT_GE(sets[1].size(), 20u);
    std::thread([&] {
        void* p = memAlloc(kSize);
        const int which = setOf[0].count(p) ? 0 : 1;
        ASSERT_EQ(setOf[which].count(p), 1u) << "a block of neither set";
        EXPECT_EQ(memThreadCacheIfAny()->countOf(index), sets[which].size() - 1);
        std::set<void*> taken = {p};
        for (std::size_t i = 1; i < sets[which].size(); ++i)
            taken.insert(memAlloc(kSize));
        EXPECT_EQ(taken, setOf[which]);
        for (void* q : taken)
            memFree(q);
    }).join();
    {
        std::lock_guard<std::mutex> lock(m);
        done = true;
    }
    cv.notify_all();
    holder.join();
}

TEST(CMemSizeClass, ThreadCache_KeepsAtMostItsLimitWhileTheThreadRuns)
{
    // A thread frees far more blocks than its cache keeps and stays alive:
    // all but the cache's share reach the shared lists at once.
    for (std::size_t size : {1500u, 40u}) {
        SCOPED_TRACE(size);
        const int index = memClassOf(size);
        const std::uint32_t limit = memSizeClass(index).cacheLimit();
        const int count = int(limit) * 3;
        const std::vector<void*> blocks = allocateOnThread(size, count);
        std::mutex m;
        std::condition_variable cv;
        bool freed = false, drained = false;
        std::uint32_t kept = 0;
        std::thread holder([&] {
            memFree(memAlloc(size));
            for (void* p : blocks)
                memFree(p);
            kept = memThreadCacheIfAny()->countOf(index);
            std::unique_lock<std::mutex> lock(m);
            freed = true;
            cv.notify_all();
            cv.wait(lock, [&] { return drained; });
        });
        std::set<void*> back;
        {
            std::unique_lock<std::mutex> lock(m);
            cv.wait(lock, [&] { return freed; });
        }
        back = drainClass(size);
        {
            std::lock_guard<std::mutex> lock(m);
            drained = true;
        }
        cv.notify_all();
        holder.join();
        EXPECT_LE(kept, limit);
        std::size_t returned = 0;
        for (void* p : blocks)
            returned += back.count(p);
        EXPECT_GE(returned + kept, blocks.size());
        EXPECT_GE(returned, blocks.size() - limit);
    }
}

TEST(CMemSizeClass, ThreadCache_PastItsBudget_TrimsTheClassesNotBeingFreed)
{
    // A thread fills its cache with blocks of many large classes, past its
    // budget; then it works on one small class. The small class's blocks stay
    // in the cache (none pass through the shared lists), the cache stays in
    // its budget, and what it trimmed reaches the shared lists at once.
    constexpr std::size_t kSmall = 64;
    constexpr int kSmallCount = 256;
    std::vector<std::size_t> sizes;
    std::size_t bytes = 0;
    for (std::size_t size = 1024; bytes < kMemThreadCacheBytes * 3 / 2 && size <= kMemLargestClassSize; size += 16) {
        sizes.push_back(size);
        bytes += memSizeClass(memClassOf(size)).cacheLimit() * CMemThreadCache::strideOf(memClassOf(size));
    }
    ASSERT_GT(bytes, kMemThreadCacheBytes);
    std::mutex m;
    std::condition_variable cv;
    bool freed = false, drained = false;
    std::vector<void*> large;
    std::size_t keptBytes = 0, keptBytesAfterSmall = 0;
    std::uint32_t keptOfFirst = 0, keptSmall = 0;
    std::thread holder([&] {
        for (std::size_t size : sizes)
            for (std::uint32_t i = 0; i < memSizeClass(memClassOf(size)).cacheLimit(); ++i)
                large.push_back(memAlloc(size));
        for (void* p : large)
            memFree(p);
        const CMemThreadCache* cache = memThreadCacheIfAny();
        keptBytes = cache->bytes();
        keptOfFirst = cache->countOf(memClassOf(sizes.front()));
        std::vector<void*> small;
        for (int i = 0; i < kSmallCount; ++i)
            small.push_back(memAlloc(kSmall));
        for (void* p : small)
            memFree(p);
        keptSmall = cache->countOf(memClassOf(kSmall));
        keptBytesAfterSmall = cache->bytes();
        std::unique_lock<std::mutex> lock(m);
        freed = true;
        cv.notify_all();
        cv.wait(lock, [&] { return drained; });
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return freed; });
    }
    const std::set<void*> back = drainClass(sizes.front());
    {
        std::lock_guard<std::mutex> lock(m);
        drained = true;
    }
    cv.notify_all();
    holder.join();
    EXPECT_LE(keptBytes, kMemThreadCacheBytes);
    EXPECT_LE(keptBytesAfterSmall, kMemThreadCacheBytes);
    EXPECT_GE(keptSmall, std::uint32_t(kSmallCount));
    // The first class is trimmed first; its blocks not kept are on the
    // shared lists, where this thread finds them.
    const std::uint32_t firstCount = memSizeClass(memClassOf(sizes.front())).cacheLimit();
    EXPECT_LT(keptOfFirst, firstCount);
    std::size_t returned = 0;
    for (std::size_t i = 0; i < firstCount; ++i)
        returned += back.count(large[i]);
    EXPECT_GE(returned + keptOfFirst, firstCount);
}

TEST(CMemSizeClass, ThreadCache_LimitsFollowTheBlockSize)
{
    struct Case {
        std::uint32_t blockSize;
        std::uint32_t batch, limit;
    };
    // About 8 KiB a batch (2 … 32 blocks), about 64 KiB a cache (two batches
    // at least, 1024 blocks at most).
    const Case cases[] = {{16, 32, 1024}, {48, 32, 1024}, {64, 32, 819}, {1008, 8, 64}, {2032, 4, 32}, {4080, 2, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blockSize);
        const CMemSizeClass& sizeClass = memSizeClass(int(c.blockSize / 16 - 1));
        EXPECT_EQ(sizeClass.batchSize(), c.batch);
        EXPECT_EQ(sizeClass.cacheLimit(), c.limit);
    }
}

namespace {

// The unload step with caches still alive on two threads, then use again as
// a module reloaded without being unmapped does. Returns 0 when the caches'
// old blocks were neither handed out nor returned to the fresh classes.
int ReleaseAllThenUseAgain()
{
    constexpr std::size_t kSize = 3500;
    const int index = memClassOf(kSize);
    CMemSizeClass& c = memSizeClass(index);
    for (int i = 0; i < 3; ++i)
        memFree(memAlloc(kSize));
    std::mutex m;
    std::condition_variable cv;
    bool cached = false, released = false;
    std::thread other([&] {
        memFree(memAlloc(kSize));
        std::unique_lock<std::mutex> lock(m);
        cached = true;
        cv.notify_all();
        cv.wait(lock, [&] { return released; });
        // Ends with a cache of the old generation: nothing may come back.
    });
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return cached; });
    }
    if (memThreadCacheIfAny() == nullptr || memThreadCacheIfAny()->countOf(index) == 0)
        return 1;
    memReleaseAll();
    if (c.chunkCount() != 0 || memThreadCacheIfAny() != nullptr)
        return 2;
    {
        std::lock_guard<std::mutex> lock(m);
        released = true;
    }
    cv.notify_all();
    other.join();
    if (c.freeCountUnsafe() != 0 || c.popBatch() != nullptr || c.popParked() != nullptr)
        return 3;
    // A fresh cache and a fresh chunk, not the old cache's blocks.
    void* p = memAlloc(kSize);
    std::memset(p, 0x5A, kSize);
    const bool fresh = c.chunkCount() == 1 && memThreadCacheIfAny() != nullptr;
    memFree(p);
    return fresh ? 0 : 4;
}

} // namespace

TEST(CMemSizeClassDeathTest, ReleaseAll_DropsEveryThreadCacheAndStartsAfresh)
{
    // In a child process: the release frees every chunk, which the blocks of
    // other tests' statics may still point into.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(ReleaseAllThenUseAgain()), ::testing::ExitedWithCode(0), "");
}

TEST(CMemSizeClassDeathTest, ImpossibleRequestStopsLoudly)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(memAlloc(SIZE_MAX - 5), "nrv allocator: out of memory");
}
