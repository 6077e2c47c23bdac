/*
 * Checks how an array that starts with inline storage grows, moves to the heap and returns, and
 * that its elements survive each growth.
 */
#include "Core/CSmallArray.h"

#include <gtest/gtest.h>

using namespace nrv;

TEST(CSmallArray, AddGrowsToTwiceCountPlusOne)
{
    // Four elements fit inline. The fifth needs 2 * 4 + 1 = 9 places, then 19 and 39 follow, and
    // the fortieth element brings 79.
    CSmallArray<void*, 4> a;
    std::vector<std::uint32_t> capacities;
    for (std::uintptr_t i = 0; i < 40; ++i) {
        a.add(reinterpret_cast<void*>(i));
        if (capacities.empty() || capacities.back() != a.capacity())
            capacities.push_back(a.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::uint32_t>{4, 9, 19, 39, 79}));
    for (std::uintptr_t i = 0; i < 40; ++i)
        ASSERT_EQ(a.get(std::uint32_t(i)), reinterpret_cast<void*>(i));
    a.removeAt(0);
    EXPECT_EQ(a.get(0), reinterpret_cast<void*>(1));
    EXPECT_EQ(a.size(), 39u);
}

TEST(CSmallArray, ByteBufferReserveMovesInlineBytesToTheHeap)
{
    CByteArray b;
    b.setSize(48);
    EXPECT_TRUE(b.isInline());
    for (std::uint32_t i = 0; i < 48; ++i)
        b[i] = std::uint8_t(i);
    b.reserve(49);
    EXPECT_FALSE(b.isInline());
    EXPECT_GE(b.capacity(), 49u);
    for (std::uint32_t i = 0; i < 48; ++i)
        ASSERT_EQ(b[i], i);
    b.reserve(5000);
    EXPECT_EQ(b[47], 47);
    // Unlike reserve, initCapacity also sets the size. Ten bytes fit inline again, so the heap
    // block is given up.
    b.initCapacity(10);
    EXPECT_TRUE(b.isInline());
    EXPECT_EQ(b.size(), 10u);
    b.initCapacity(100);
    EXPECT_FALSE(b.isInline());
    EXPECT_EQ(b.size(), 100u);
    CByteArray moved(static_cast<CByteArray&&>(b));
    EXPECT_EQ(moved.size(), 100u);
    // A moved-from buffer is empty and back on its inline storage, so it can be used again.
    EXPECT_EQ(b.size(), 0u);
    EXPECT_TRUE(b.isInline());
    CWideCharBuffer w;
    EXPECT_EQ(w.capacity(), 24u);
}
