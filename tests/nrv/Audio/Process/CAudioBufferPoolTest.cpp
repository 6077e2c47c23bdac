#include "Audio/Process/CAudioBufferPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>

using nrv::CAudioBufferPool;

TEST(CAudioBufferPool, SizeClassesAndCapacities)
{
    struct Case {
        std::int32_t samples;
        std::int32_t sizeClass;
        std::int32_t capacity;
    };
    const Case cases[] = {{1, 0, 512}, {64, 0, 512}, {65, 1, 1024}, {512, 7, 4096}, {8192, 127, 65536},
                          {8193, 128, 65544}, {10000, 128, 80000}};
    CAudioBufferPool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        double* b = pool.take(c.samples);
        EXPECT_EQ(CAudioBufferPool::sizeClass(b), c.sizeClass);
        EXPECT_EQ(CAudioBufferPool::capacityBytes(b), c.capacity);
        EXPECT_EQ(CAudioBufferPool::refCount(b), 1);
        EXPECT_EQ(CAudioBufferPool::owner(b), &pool);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
        b[c.samples - 1] = 1.0; // the whole capacity is usable
        CAudioBufferPool::release(b);
    }
}

TEST(CAudioBufferPool, ReferencesKeepABufferUntilTheLastRelease)
{
    CAudioBufferPool pool;
    double* b = pool.take(100);
    CAudioBufferPool::addRef(b);
    CAudioBufferPool::release(b);
    EXPECT_EQ(CAudioBufferPool::refCount(b), 1);
    EXPECT_EQ(pool.freeCount(1), 0);
    CAudioBufferPool::release(b);
    EXPECT_EQ(pool.freeCount(1), 1);
    // The class's list serves the next request without allocating.
    const std::int64_t made = pool.allocationCount();
    EXPECT_EQ(pool.take(70), b);
    EXPECT_EQ(pool.allocationCount(), made);
    CAudioBufferPool::release(b);
}

// A reserve tops a class's free list up (the free ones count), so that as
// many takes later allocate nothing; the large class keeps no reserve.
TEST(CAudioBufferPool, ReserveTopsTheFreeListUp)
{
    CAudioBufferPool pool;
    CAudioBufferPool::release(pool.take(64));
    pool.reserve(64 * 8, 5);
    EXPECT_EQ(pool.freeCount(0), 5);
    EXPECT_EQ(pool.allocationCount(), 5);
    pool.reserve(64 * 8, 3);
    EXPECT_EQ(pool.allocationCount(), 5);
    pool.reserve(1, CAudioBufferPool::kMaxReserve + 10);
    EXPECT_EQ(pool.freeCount(0), CAudioBufferPool::kMaxReserve);
    pool.reserve(4096, 2);
    EXPECT_EQ(pool.freeCount(7), 2);
    pool.reserve(100000, 2);
    EXPECT_EQ(pool.freeCount(CAudioBufferPool::kLargeClass), 0);
    const std::int64_t made = pool.allocationCount();
    double* taken[CAudioBufferPool::kMaxReserve];
    for (double*& b : taken)
        b = pool.take(33);
    EXPECT_EQ(pool.allocationCount(), made);
    // Reserved buffers lie side by side: each one's whole capacity is its
    // own, its neighbours' headers untouched by filling it.
    for (std::size_t k = 0; k < std::size(taken); ++k)
        for (std::int32_t i = 0; i < 64; ++i)
            taken[k][i] = double(k);
    for (std::size_t k = 0; k < std::size(taken); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(CAudioBufferPool::sizeClass(taken[k]), 0);
        EXPECT_EQ(CAudioBufferPool::capacityBytes(taken[k]), 512);
        EXPECT_EQ(CAudioBufferPool::owner(taken[k]), &pool);
        EXPECT_EQ(CAudioBufferPool::refCount(taken[k]), 1);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(taken[k]) % 16, 0u);
        EXPECT_EQ(taken[k][63], double(k));
    }
    for (double* b : taken)
        CAudioBufferPool::release(b);
}

TEST(CAudioBufferPool, LargeListDropsAHeadThatIsTooSmall)
{
    CAudioBufferPool pool;
    double* small = pool.take(9000);
    CAudioBufferPool::release(small);
    double* same = pool.take(8500);
    EXPECT_EQ(same, small);
    CAudioBufferPool::release(same);
    double* larger = pool.take(20000);
    EXPECT_EQ(CAudioBufferPool::capacityBytes(larger), 160000);
    EXPECT_EQ(pool.freeCount(CAudioBufferPool::kLargeClass), 0);
    EXPECT_EQ(pool.allocationCount(), 2);
    CAudioBufferPool::release(larger);
}

// A request whose class's list is empty takes the nearest larger free buffer
// below the large class instead of allocating; it goes back to its own list.
TEST(CAudioBufferPool, AShorterRequestTakesALargerFreeBuffer)
{
    CAudioBufferPool pool;
    pool.reserve(512 * 8, 2);
    pool.reserve(300 * 8, 1);
    const std::int64_t made = pool.allocationCount();
    double* a = pool.take(100);
    EXPECT_EQ(CAudioBufferPool::sizeClass(a), 4);
    double* b = pool.take(100);
    EXPECT_EQ(CAudioBufferPool::sizeClass(b), 7);
    EXPECT_EQ(pool.allocationCount(), made);
    CAudioBufferPool::release(a);
    CAudioBufferPool::release(b);
    EXPECT_EQ(pool.freeCount(1), 0);
    EXPECT_EQ(pool.freeCount(4), 1);
    EXPECT_EQ(pool.freeCount(7), 2);
    // The large class serves no smaller request: that one allocates.
    CAudioBufferPool big;
    CAudioBufferPool::release(big.take(9000));
    CAudioBufferPool::release(big.take(10));
    EXPECT_EQ(big.allocationCount(), 2);
}

// A pool made after another one is dropped takes the same reserve again
// instead of new memory: hosts make and drop instances one after another.
TEST(CAudioBufferPool, AReserveAfterADroppedPoolTakesItsSlabAgain)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer reserves come from the heap";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "under AddressSanitizer reserves come from the heap";
#endif
#endif
    double* first = nullptr;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        CAudioBufferPool pool;
        pool.reserve(4096, 6);
        double* b = pool.take(512);
        if (round == 0)
            first = b;
        else
            EXPECT_EQ(b, first);
        EXPECT_EQ(CAudioBufferPool::capacityBytes(b), 4096);
        EXPECT_EQ(CAudioBufferPool::owner(b), &pool);
        b[511] = 1.0;
        CAudioBufferPool::release(b);
    }
}
