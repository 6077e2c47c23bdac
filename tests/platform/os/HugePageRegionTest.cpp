/*
 * Checks a movable owner of page-aligned memory. Regions of several sizes are mapped, touched,
 * sampled for zeros and written throughout; then refused requests, a move and a reset must each
 * leave an empty region.
 */
#include <platform/os/HugePageRegion.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

using platform::os::HugePageRegion;

TEST(HugePageRegion, MapsWholeAlignedSpansOfZerosWithOrWithoutHugePages)
{
    struct Case {
        std::size_t bytes;
        bool huge;
    };
    // Sizes that are no whole number of spans, such as 1 byte, must be rounded up.
    for (const Case c : {Case{1, true}, Case{(std::size_t(5) << 20) + 3, true}, Case{(std::size_t(3) << 20), false}}) {
        SCOPED_TRACE(c.bytes);
        HugePageRegion r(c.bytes, c.huge);
        ASSERT_FALSE(r.empty());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r.data()) % HugePageRegion::kAlignment, 0u);
        EXPECT_GE(r.size(), c.bytes);
        EXPECT_EQ(r.size() % HugePageRegion::kAlignment, 0u);
        if (!c.huge) {
            EXPECT_FALSE(r.hugePagesRequested()) << "normal pages when huge ones are not asked for";
        }
        r.touch(r.size());
        const auto* p = static_cast<const unsigned char*>(r.data());
        std::size_t nonZero = 0;
        // Samples one byte in 509. The step is odd, so the samples fall at changing offsets within
        // the pages.
        for (std::size_t at = 0; at < r.size(); at += 509)
            nonZero += p[at] != 0;
        EXPECT_EQ(nonZero, 0u) << "touching leaves the pages zero";
        std::memset(r.data(), 7, r.size()); // every byte writable
    }
}

TEST(HugePageRegion, RefusedOrEmptyRequestsGiveAnEmptyRegionAndMovesHandOver)
{
    EXPECT_TRUE(HugePageRegion(0, true).empty());
    // 2^60 bytes is more than can be mapped; the refusal shows as an empty region, not as an
    // exception.
    EXPECT_TRUE(HugePageRegion(std::size_t(1) << 60, true).empty());
    HugePageRegion a(100, true);
    void* data = a.data();
    HugePageRegion b(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(b.data(), data);
    b.reset();
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.size(), 0u);
    b.touch(4096); // nothing to touch
}
