/*
 * Drives the memory-block readers over a ten-byte array whose values equal their indices, so a
 * byte read also shows where it came from. Errors come back as CError pointers that the helpers
 * turn into text: message() gives an empty string on success, and entries() lists the message
 * first and a source location second. The reader tests move with setPosition or skip, then compare
 * both the text and the position, because a refused call must leave the position alone. The last
 * test covers the 32-bit forms of CPosStream.
 */
#include "Core/CMemoryReader.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace nrv;
using nrvtest::entries;
using nrvtest::message;

namespace {
const std::uint8_t kTen[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
}

TEST(CMemoryReader, Skip_StopsAtTheEndAndReportsPositionCountSize)
{
    CMemoryReader r(kTen, 10);
    ASSERT_EQ(message(r.setPosition(6)), "");
    // 6 + 5 = 11 is past 10, so the whole skip is refused instead of being cut to the 4 bytes
    // left.
    const auto error = entries(r.skip(5));
    ASSERT_EQ(error.size(), 2u);
    EXPECT_EQ(error[0], "Premature end of memory resource while skipping (pos 6, count 5, size 10).");
    // rfind with start 0 can match only at index 0, which makes this a starts-with test.
    EXPECT_EQ(error[1].rfind("libnrv/Sources/Core/CMemoryReader( ", 0), 0u);
    EXPECT_EQ(r.position(), 6);
    EXPECT_EQ(message(r.skip(5)), "Premature end of memory resource while skipping (pos 6, count 5, size 10).");
    EXPECT_EQ(message(r.skip(4)), "");
    EXPECT_EQ(r.position(), 10);
}

TEST(CMemoryReader, Read_ExactCountsOnly)
{
    CMemoryReader r(kTen, 10);
    ASSERT_EQ(message(r.setPosition(8)), "");
    // 0xEE occurs nowhere in kTen, so the 8 and 9 below can come only from the read.
    std::uint8_t out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(message(r.read(out, 2)), "");
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], 9);
    EXPECT_EQ(r.position(), 10);
    // Zero bytes at the end are fine (10 + 0 fits), one byte is not.
    EXPECT_EQ(message(r.read(out, 0)), "");
    auto error = entries(r.read(out, 1));
    ASSERT_EQ(error.size(), 2u);
    EXPECT_EQ(error[0], "Premature end of memory resource while reading (pos 10, count 1, size 10).");
    EXPECT_EQ(error[1].rfind("libnrv/Sources/Core/CMemoryReader( ", 0), 0u);
    // Unlike read, readStreamed reports the end through count, not through an error.
    std::int32_t count = 5;
    EXPECT_EQ(message(r.readStreamed(out, count)), "");
    EXPECT_EQ(count, 0);
}

TEST(CMemoryReader, ReadStreamed_DeliversWhatIsLeft)
{
    CMemoryReader r(kTen, 10);
    ASSERT_EQ(message(r.setPosition(6)), "");
    std::uint8_t out[8] = {};
    // count goes in as the bytes wanted and returns as the bytes delivered: 8 wanted, 10 - 6 = 4
    // left.
    std::int32_t count = 8;
    EXPECT_EQ(message(r.readStreamed(out, count)), "");
    EXPECT_EQ(count, 4);
    EXPECT_EQ(out[3], 9);
    EXPECT_EQ(r.position(), 10);
    count = 8;
    EXPECT_EQ(message(r.readStreamed(out, count)), "");
    EXPECT_EQ(count, 0);
}

TEST(CMemoryReader, SetPosition_UpToTheSize)
{
    CMemoryReader r(kTen, 10);
    EXPECT_EQ(message(r.setPosition(10)), "");
    EXPECT_EQ(message(r.setPosition(11)), "Positioning beyond memory resource end (newpos 11, size 10).");
    EXPECT_EQ(r.position(), 10);
    std::uint64_t value = 0;
    EXPECT_EQ(message(r.getSize(value)), "");
    EXPECT_EQ(value, 10u);
}

TEST(CMemoryReader, HostileArguments_AreRefusedWithoutMoving)
{
    // Counts and positions that overflow a 32-bit sum or are negative must
    // never move the position outside the block.
    struct Case {
        const char* name;
        std::function<CError*(CMemoryReader&)> call;
        const char* expected;
    };
    std::uint8_t out[16];
    // In 32 bits 4 + 2147483647 wraps negative and would pass a plain end check, and 2^32 + 5
    // would shrink to 5, inside the block. The last case shows that the message prints the
    // unsigned position as signed.
    const Case cases[] = {
        {"read INT_MAX", [&](CMemoryReader& r) { return r.read(out, INT_MAX); },
         "Premature end of memory resource while reading (pos 4, count 2147483647, size 10)."},
        {"read -1", [&](CMemoryReader& r) { return r.read(out, -1); },
         "Premature end of memory resource while reading (pos 4, count -1, size 10)."},
        {"skip INT_MAX", [&](CMemoryReader& r) { return r.skip(INT_MAX); },
         "Premature end of memory resource while skipping (pos 4, count 2147483647, size 10)."},
        {"skip -3", [&](CMemoryReader& r) { return r.skip(-3); },
         "Premature end of memory resource while skipping (pos 4, count -3, size 10)."},
        {"seek 2^32+5", [&](CMemoryReader& r) { return r.setPosition((1ull << 32) + 5); },
         "Positioning beyond memory resource end (newpos 4294967301, size 10)."},
        {"seek -1", [&](CMemoryReader& r) { return r.setPosition(std::uint64_t(-1)); },
         "Positioning beyond memory resource end (newpos -1, size 10)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryReader r(kTen, 10);
        // Starting at 4 makes a wrong move backwards visible: skip(-3) would end at 1.
        ASSERT_EQ(message(r.skip(4)), "");
        EXPECT_EQ(message(c.call(r)), c.expected);
        EXPECT_EQ(r.position(), 4);
    }
    CMemoryReader r(kTen, 10);
    std::int32_t count = -5;
    EXPECT_EQ(message(r.readStreamed(out, count)), "");
    EXPECT_EQ(count, 0);
    EXPECT_EQ(r.position(), 0);
}

TEST(CMemoryReaderStatic, LendsItsBytesWhileNotAtTheEnd)
{
    CMemoryReaderStatic r(kTen, 10);
    // The pointer leads into the caller's array, not to a copy, and becomes null once position 10
    // is reached.
    EXPECT_EQ(r.getDataPointer(), kTen);
    ASSERT_EQ(message(r.skip(9)), "");
    EXPECT_EQ(r.getDataPointer(), kTen + 9);
    ASSERT_EQ(message(r.skip(1)), "");
    EXPECT_EQ(r.getDataPointer(), nullptr);
    // The plain reader lends nothing even with ten bytes ahead, so callers need a path that
    // copies.
    CMemoryReader plain(kTen, 10);
    EXPECT_EQ(plain.getDataPointer(), nullptr);
}

TEST(CPosStream, Int32Forms_RefuseTwoGigabytes)
{
    // One field serves as position and size, so huge values need no real data.
    struct Big : CPosStream {
        std::uint64_t value = 0;
        CError* getPosition(std::uint64_t& p) override { p = value; return nullptr; }
        CError* setPosition(std::uint64_t p) override { value = p; return nullptr; }
        CError* getSize(std::uint64_t& s) override { s = value; return nullptr; }
    } big;
    std::int32_t out = 0;
    // 2^31 - 1 is the largest value that fits; 2^31 itself is already refused.
    big.value = 2147483647;
    EXPECT_EQ(message(big.getPositionInt32(out)), "");
    EXPECT_EQ(out, 2147483647);
    EXPECT_EQ(message(big.getSizeInt(out)), "");
    big.value = 2147483648ull;
    EXPECT_EQ(message(big.getPositionInt32(out)), "The size of the stream is above allowed 2 GB.");
    EXPECT_EQ(message(big.getSizeInt(out)), "The size of the stream is above allowed 2 GB.");
}
