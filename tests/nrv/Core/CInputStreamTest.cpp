/*
 * Checks the binary stream layer by writing values into a byte vector or building raw bytes by
 * hand, then reading them back through a memory reader. Strings and byte blocks travel as a 4-byte
 * little-endian count followed by that many bytes, with text stored as UTF-8. Successful calls
 * yield an empty message, so most steps compare the returned error's text with "". Besides the
 * values, the tests check the reader's position afterwards, because a read that consumes too much
 * or too little would misplace whatever follows it in the stream.
 */
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include "NrvTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nrv;
using nrvtest::message;
using nrvtest::PieceReader;
using nrvtest::VectorWriter;

namespace {

// The count is written as given and never compared with data.size(), so a case can claim more
// bytes than it holds, or a negative number. memcpy stores it in host byte order, which matches
// the stream format on a little-endian machine.
std::vector<std::uint8_t> counted(std::int32_t count, std::vector<std::uint8_t> data)
{
    std::vector<std::uint8_t> out(4);
    std::memcpy(out.data(), &count, 4);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Collects code values rather than characters, so an 8-bit and a 16-bit string with the same text
// give equal vectors; the width is checked separately through isWide().
std::vector<std::uint32_t> codes(const CTextString& s)
{
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < s.length(); ++i)
        out.push_back(s.at(i));
    return out;
}

} // namespace

TEST(CInputStream, ReadString_DecodesStreamStrings)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        bool wide;
        std::vector<std::uint32_t> expected;
        std::size_t consumed;
        bool wideTarget = false; ///< read into a 16-bit string
    };
    // For a count of zero or more, consumed is 4 plus the count even when decoding stops early:
    // "zero ends the string" yields just 'a' but still moves to 8. A negative count takes its own
    // 4 bytes and nothing else. In the 4-byte row, F0 9F 98 80 is U+1F600, of which the low 16
    // bits, F600, remain.
    const Case cases[] = {
        {"empty", counted(0, {}), false, {}, 4},
        {"negative count", counted(-3, {'a', 'b', 'c'}), false, {}, 4},
        {"ascii", counted(3, {'a', 'b', 'c'}), false, {'a', 'b', 'c'}, 7},
        {"latin-1 stays 8-bit", counted(2, {0xC3, 0xA9}), false, {0xE9}, 6},
        {"widens on U+20AC", counted(5, {0xC3, 0xA9, 0xE2, 0x82, 0xAC}), true, {0xE9, 0x20AC}, 9},
        {"zero ends the string", counted(4, {'a', 0, 'b', 'c'}), false, {'a'}, 8},
        {"cut-off sequence ends it", counted(3, {'a', 'b', 0xC3}), false, {'a', 'b'}, 7},
        {"stray bytes skipped", counted(4, {0x80, 'a', 0xFF, 'b'}), false, {'a', 'b'}, 8},
        {"4-byte keeps low 16 bits", counted(4, {0xF0, 0x9F, 0x98, 0x80}), true, {0xF600}, 8},
        {"ascii head, then latin-1", counted(5, {'a', 'b', 0xC3, 0xA9, 'c'}), false, {'a', 'b', 0xE9, 'c'}, 9},
        {"ascii head, then widens", counted(4, {'x', 0xE2, 0x82, 0xAC}), true, {'x', 0x20AC}, 8},
        {"ascii into a 16-bit string", counted(2, {'o', 'k'}), true, {'o', 'k'}, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = c.data;
        data.push_back(0x77);  // a following byte that must stay unread
        CMemoryReader r(data.data(), std::int32_t(data.size()));
        // Starts with text in place so that the empty and negative-count rows show that old
        // content is dropped even when there is nothing to decode.
        CTextString s("previous");
        // "ok" would fit in 8-bit units, so finding the string still wide afterwards shows that
        // reading keeps a 16-bit target 16-bit.
        if (c.wideTarget)
            s.widen();
        ASSERT_EQ(message(r.readString(s)), "");
        EXPECT_EQ(codes(s), c.expected);
        EXPECT_EQ(s.isWide(), c.wide);
        EXPECT_EQ(std::size_t(r.position()), c.consumed);
    }
}

TEST(CInputStream, ReadString_LengthLimit)
{
    // 61440 encoded bytes is the largest count accepted; one more is refused below.
    std::vector<std::uint8_t> limit = counted(61440, std::vector<std::uint8_t>(61440, 'x'));
    CMemoryReader ok(limit.data(), std::int32_t(limit.size()));
    CTextString s;
    ASSERT_EQ(message(ok.readString(s)), "");
    EXPECT_EQ(s.length(), 61440u);

    // Ten bytes stand behind a count of 61441. Getting the length message instead of a
    // premature-end one shows that the limit is tested before the body is read, which is also why
    // the position stays at 4, just past the count.
    std::vector<std::uint8_t> over = counted(61441, std::vector<std::uint8_t>(10, 'x'));
    CMemoryReader tooLong(over.data(), std::int32_t(over.size()));
    CTextString t("kept?");
    EXPECT_EQ(message(tooLong.readString(t)), "String length 61441 too long in readString().");
    EXPECT_TRUE(t.empty());
    EXPECT_EQ(tooLong.position(), 4);

    // The count is read, then the body fails: position 4, 20 bytes wanted, 4 + 2 = 6 present.
    std::vector<std::uint8_t> truncated = counted(20, {'a', 'b'});
    CMemoryReader shortData(truncated.data(), std::int32_t(truncated.size()));
    EXPECT_EQ(message(shortData.readString(t)), "Premature end of memory resource while reading (pos 4, count 20, size 6).");
    EXPECT_TRUE(t.empty());
}

TEST(COutputStream, WriteString_EncodesLatin1And16BitUnits)
{
    struct Case {
        const char* name;
        CTextString text;
        std::vector<std::uint8_t> expected;
    };
    // The literal is split before b because a hex escape takes as many hex digits as follow, and b
    // is one.
    CTextString surrogate(u"a\xD83D\xDE00" "b");
    // The leading count is in encoded bytes, not characters: the single unit U+20AC gives 3.
    // Dropped surrogates are not counted either, so four units become a count of 2.
    const Case cases[] = {
        {"empty", CTextString(), {0, 0, 0, 0}},
        {"e acute", CTextString("\xE9"), {2, 0, 0, 0, 0xC3, 0xA9}},
        {"euro", CTextString(u"\u20AC"), {3, 0, 0, 0, 0xE2, 0x82, 0xAC}},
        {"two-byte 16-bit", CTextString(u"\u07FF"), {2, 0, 0, 0, 0xDF, 0xBF}},
        {"surrogates dropped", surrogate, {2, 0, 0, 0, 'a', 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VectorWriter w;
        ASSERT_EQ(message(w.writeString(c.text)), "");
        EXPECT_EQ(w.bytes, c.expected);
    }
}

TEST(COutputStream, WriteString_RoundTripsLongTextsOfBothWidths)
{
    CTextString narrow, wide;
    for (int i = 0; i < 1000; ++i) {
        // Runs through 1 to 255 and leaves out 0, which would end the string when read back.
        narrow.appendChar(std::uint32_t(1 + i % 255));
        // Stays below 0xD800, since surrogates are dropped on writing and the text would come back
        // shorter.
        wide.appendChar(std::uint32_t(1 + (i * 37) % 0xD7FF));
    }
    wide.appendChar(0x1234);
    for (const CTextString* s : {&narrow, &wide}) {
        VectorWriter w;
        ASSERT_EQ(message(w.writeString(*s)), "");
        CMemoryReader r(w.bytes.data(), std::int32_t(w.bytes.size()));
        CTextString back;
        ASSERT_EQ(message(r.readString(back)), "");
        EXPECT_EQ(back, *s);
        EXPECT_EQ(back.isWide(), s->isWide());
        EXPECT_EQ(std::size_t(r.position()), w.bytes.size());
    }
}

TEST(COutputStream, WriteUTF8_NoCountOptionalTerminator)
{
    VectorWriter w;
    // Both calls append to one writer, so the expected bytes show the zero after the first text
    // and none after the second.
    ASSERT_EQ(message(w.writeUTF8("a\xE9", true)), "");
    ASSERT_EQ(message(w.writeUTF8(u"\u20AC", false)), "");
    EXPECT_EQ(w.bytes, (std::vector<std::uint8_t>{'a', 0xC3, 0xA9, 0, 0xE2, 0x82, 0xAC}));
    std::string many(300, 'z');
    VectorWriter big;
    ASSERT_EQ(message(big.writeUTF8(many.c_str(), false)), "");
    EXPECT_EQ(big.bytes.size(), 300u);
}

TEST(CInputStream, ValuesRoundTripLittleEndianUnaligned)
{
    VectorWriter w;
    ASSERT_EQ(message(w.writeUInt8(0xAB)), "");  // makes everything after it unaligned
    ASSERT_EQ(message(w.writeBool(true)), "");
    ASSERT_EQ(message(w.writeInt16(-2)), "");
    ASSERT_EQ(message(w.writeUInt16(0xBEEF)), "");
    ASSERT_EQ(message(w.writeInt32(-123456789)), "");
    ASSERT_EQ(message(w.writeUInt32(0xDEADBEEF)), "");
    ASSERT_EQ(message(w.writeInt64(-1234567890123456789LL)), "");
    ASSERT_EQ(message(w.writeUInt64(0x0102030405060708ULL)), "");
    ASSERT_EQ(message(w.writeFloat(1.5f)), "");
    ASSERT_EQ(message(w.writeDouble(-0.1)), "");
    const std::uint8_t block[3] = {9, 8, 7};
    ASSERT_EQ(message(w.writeByteBlock(block, 3)), "");
    ASSERT_EQ(message(w.writeString("tail")), "");
    // Byte order is fixed: spot-check the u32 and u64 bytes.
    EXPECT_EQ(w.bytes[10], 0xEF);
    // The u32 fills offsets 10 to 13, after 1 + 1 + 2 + 2 + 4 bytes, so its highest byte comes
    // last. The u64 starts at 22.
    EXPECT_EQ(w.bytes[13], 0xDE);
    EXPECT_EQ(w.bytes[22], 0x08);
    // The last two terms include their 4-byte counts: 4 + 3 for the block and 4 + 4 for "tail".
    EXPECT_EQ(w.bytes.size(), 1 + 1 + 2 + 2 + 4 + 4 + 8 + 8 + 4 + 8 + 7 + 8u);

    CMemoryReader r(w.bytes.data(), std::int32_t(w.bytes.size()));
    std::uint8_t u8;
    bool b;
    std::int16_t i16;
    std::uint16_t u16;
    std::int32_t i32;
    std::uint32_t u32;
    std::int64_t i64;
    std::uint64_t u64;
    float f;
    double d;
    CByteArray bytes;
    CTextString s;
    // The stream carries no type marks, so reads must follow the order of the writes. ASSERT
    // leaves the test at the first failure, before an unset variable could be compared.
    ASSERT_EQ(message(r.readUInt8(u8)), "");
    ASSERT_EQ(message(r.readBool(b)), "");
    ASSERT_EQ(message(r.readInt16(i16)), "");
    ASSERT_EQ(message(r.readUInt16(u16)), "");
    ASSERT_EQ(message(r.readInt32(i32)), "");
    ASSERT_EQ(message(r.readUInt32(u32)), "");
    ASSERT_EQ(message(r.readInt64(i64)), "");
    ASSERT_EQ(message(r.readUInt64(u64)), "");
    ASSERT_EQ(message(r.readFloat(f)), "");
    ASSERT_EQ(message(r.readDouble(d)), "");
    ASSERT_EQ(message(r.readByteBlock(bytes)), "");
    ASSERT_EQ(message(r.readString(s)), "");
    EXPECT_EQ(u8, 0xAB);
    EXPECT_TRUE(b);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(u16, 0xBEEF);
    EXPECT_EQ(i32, -123456789);
    EXPECT_EQ(u32, 0xDEADBEEF);
    EXPECT_EQ(i64, -1234567890123456789LL);
    EXPECT_EQ(u64, 0x0102030405060708ULL);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -0.1);
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[2], 7);
    EXPECT_EQ(s, "tail");
    EXPECT_EQ(std::size_t(r.position()), w.bytes.size());
}

TEST(CInputStream, Skip_ReadsInPiecesOf32768)
{
    PieceReader r(std::vector<std::uint8_t>(70000, 1));
    ASSERT_EQ(message(r.skip(70000)), "");
    // 2 × 32768 + 4464 = 70000; the last piece is just the remainder.
    EXPECT_EQ(r.reads, (std::vector<std::int32_t>{32768, 32768, 4464}));
    r.reads.clear();
    // Zero and negative counts succeed without touching the stream.
    ASSERT_EQ(message(r.skip(0)), "");
    ASSERT_EQ(message(r.skip(-5)), "");
    EXPECT_TRUE(r.reads.empty());
    EXPECT_NE(message(r.skip(1)), "");  // past the end: the read's failure
}

// A stream with only its own read: the default readStreamed is that read of
// the full count, its error handed on as it came, the count left alone.
TEST(CInputStream, ReadStreamed_DefaultIsTheFullRead)
{
    struct ReadOnly : nrv::CInputStream {
        std::vector<std::int32_t> reads;
        nrv::CError* read(void*, std::int32_t count) override
        {
            reads.push_back(count);
            return count > 2 ? nrv::addError(nullptr, "test", 1, nrv::sharedEmptyString(), "short read") : nullptr;
        }
    } r;
    std::uint8_t out[8] = {};
    std::int32_t count = 2;
    EXPECT_EQ(message(r.readStreamed(out, count)), "");
    EXPECT_EQ(count, 2);
    count = 5;
    // Exactly two entries, the text and its place, show that readStreamed adds none of its own to
    // the error.
    EXPECT_EQ(nrvtest::entries(r.readStreamed(out, count)), (std::vector<std::string>{"short read", "test( 1 )"}));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(r.reads, (std::vector<std::int32_t>{2, 5}));
}

TEST(CInputStream, ByteBlocks_RefuseBadCountsBeforeAllocating)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> data;
        const char* expected;
    };
    // Bad counts are reported as unsigned, so -1 appears as 4294967295. In the third row 7 bytes
    // are present and the count uses 4, which leaves the 3 named in the message.
    const Case cases[] = {
        {"negative", counted(-1, {1, 2}), "Invalid byte block length 4294967295 in readByteBlock()."},
        {"2^31", counted(INT32_MIN, {}), "Invalid byte block length 2147483648 in readByteBlock()."},
        {"beyond the data", counted(1000000000, {1, 2, 3}),
         "Byte block length 1000000000 exceeds the 3 bytes left in the stream."},
        {"no count", {1, 2}, "Premature end of memory resource while reading (pos 0, count 4, size 2)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryReader r(c.data.data(), std::int32_t(c.data.size()));
        CByteArray bytes;
        EXPECT_EQ(message(r.readByteBlock(bytes)), c.expected);
    }
    // An unpositioned stream cannot say how much it holds: the buffer grows
    // only with the bytes that arrive, and the short read fails.
    PieceReader unpositioned(counted(2000000000, std::vector<std::uint8_t>(100, 5)));
    CByteArray bytes;
    EXPECT_EQ(message(unpositioned.readByteBlock(bytes)), "short read");
    // The count claims 2000000000 bytes but 100 arrive, so the capacity must stay within 1 MiB.
    EXPECT_LE(bytes.capacity(), 1u << 20);

    std::vector<std::uint8_t> two = counted(3, {1, 2, 3});
    // A byte behind the block, so that stopping at 4 + 3 = 7 differs from running to the end of
    // the data.
    two.push_back(0xFF);
    CMemoryReader r(two.data(), std::int32_t(two.size()));
    ASSERT_EQ(message(r.skipByteBlock()), "");
    EXPECT_EQ(r.position(), 7);
    std::vector<std::uint8_t> bad = counted(-2, {});
    CMemoryReader b(bad.data(), std::int32_t(bad.size()));
    EXPECT_EQ(message(b.skipByteBlock()), "Invalid byte block length 4294967294 in skipByteBlock().");
}
