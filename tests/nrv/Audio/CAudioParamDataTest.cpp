/*
 * Tests the table of string and raw items that parameter values refer to by id. It covers how ids
 * are handed out, how items are copied between tables and how the stream form is saved and loaded.
 * Loading replaces the old content and also moves the id counter, so later additions depend on
 * what was read before. The malformed streams are built word by word with Bytes, to fix which
 * items remain after a failure.
 */
#include "Audio/Params/CAudioParamData.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

using audiotest::Bytes;
using audiotest::message;
using audiotest::S;
using audiotest::VectorWriter;

namespace {

std::vector<std::uint8_t> saved(const nrv::CAudioParamData& data)
{
    VectorWriter w;
    EXPECT_EQ(message(data.save(w)), "");
    return w.bytes;
}

nrv::CError* loadBytes(nrv::CAudioParamData& data, const std::vector<std::uint8_t>& bytes)
{
    nrv::CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
    return data.load(r);
}

} // namespace

TEST(CAudioParamData, IdsStartAtOneAndFollowTheHighestRead)
{
    nrv::CAudioParamData data;
    EXPECT_EQ(data.addString("a"), 1);
    EXPECT_EQ(data.addEmptyRaw(), 2);
    // A stream is an item count followed by id, type and payload per item. Here id 3 is a string
    // (type 1) and id 7 a raw item (type 2) of two bytes, which are appended by hand.
    auto bytes = Bytes().u32(2).u32(3).u32(1).str("three").u32(7).u32(2).u32(2).v;
    bytes.push_back(0xAB);
    bytes.push_back(0xCD);
    ASSERT_EQ(message(loadBytes(data, bytes)), "");
    // The two items added before loading are gone, so only the two from the stream count.
    EXPECT_EQ(data.itemCount(), 2u);
    EXPECT_EQ(S(data.getString(3)), "three");
    EXPECT_EQ(data.getRaw(7).size(), 2u);
    // The highest id read was 7, so the counter continues at 8 although 4 to 6 are unused.
    EXPECT_EQ(data.addString("next"), 8);
    // The kinds do not mix, missing ids give the shared empty values.
    EXPECT_TRUE(data.getString(7).empty());
    EXPECT_TRUE(data.getRaw(3).empty());
    EXPECT_TRUE(data.getString(42).empty());
    // Compares addresses: a missing id must return the one shared empty array, not just some empty
    // one.
    EXPECT_EQ(&data.getRaw(42), &nrv::sharedEmptyBytes());
}

TEST(CAudioParamData, CopyFromKeepsIdsAndCounter)
{
    nrv::CAudioParamData a, b;
    a.addString("x");
    a.addString("y");
    a.removeItem(1);
    b.addString("other");
    // The copy replaces the content of b, including its own item 1, and takes over the counter of
    // a. Both tables therefore hand out 3 next, although only one item is left.
    b.copyFrom(a);
    EXPECT_EQ(S(b.getString(2)), "y");
    EXPECT_FALSE(b.hasItem(1));
    EXPECT_EQ(a.addString("z"), b.addString("z"));
    EXPECT_EQ(saved(a), saved(b));
}

using nrv::CByteArray;

TEST(CAudioParamData, CopyItemClonesUnderANewIdAndUnknownIdsAddNothing)
{
    nrv::CAudioParamData a, b;
    a.addString("one");
    CByteArray bytes;
    bytes.add(1);
    bytes.add(2);
    EXPECT_EQ(a.addRaw(bytes), 2);
    // addRaw takes over the contents, so the caller's array is empty afterwards.
    EXPECT_TRUE(bytes.empty());
    b.addString("b1");
    EXPECT_EQ(b.copyItem(2, a), 2);
    EXPECT_EQ(b.getRaw(2).size(), 2u);
    // 0 means that nothing was copied; it cannot be mistaken for an id, since ids start at 1.
    EXPECT_EQ(b.copyItem(99, a), 0);
    EXPECT_EQ(b.itemCount(), 2u);
    b.removeItem(12345); // absent: nothing happens
    EXPECT_EQ(b.itemCount(), 2u);
}

TEST(CAudioParamData, StreamFormRoundTripsByteForByte)
{
    nrv::CAudioParamData empty;
    // An empty table is just its item count, four zero bytes.
    EXPECT_EQ(saved(empty), std::vector<std::uint8_t>(4, 0));
    nrv::CAudioParamData data;
    data.addString("Default");
    data.addEmptyRaw();
    data.addString(nrv::CTextString(u"w\u00e9de"));
    const auto bytes = saved(data);
    // Raw item of 0 bytes: id 2, type 2, size 0.
    const auto expectedRaw = Bytes().u32(2).u32(2).u32(0).v;
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), expectedRaw.begin(), expectedRaw.end()), bytes.end());
    nrv::CAudioParamData back;
    ASSERT_EQ(message(loadBytes(back, bytes)), "");
    EXPECT_EQ(saved(back), bytes);
    EXPECT_TRUE(back.getRaw(2).empty());
    EXPECT_EQ(back.getString(3).toUtf8(), "w\u00e9de");
}

TEST(CAudioParamData, BadStreamsGiveErrorsAndKeepWhatWasRead)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
        // Number of items in the table after the failed load. The item "old" is never among them,
        // because loading clears the table even if the stream turns out to be empty.
        std::uint32_t itemsLeft;
    };
    // A bad type or id is found before an item is created, so nothing is added for it. A payload
    // that breaks off is found later, and its item stays in the table: hence 1 in both of those
    // cases.
    const Case cases[] = {
        {"unknown type", Bytes().u32(2).u32(1).u32(1).str("a").u32(2).u32(3).u32(0).v, "Unknown data type 3 encountered", 1},
        {"count beyond data", Bytes().u32(0x7FFFFFFF).v, "Data item count 2147483647 exceeds the data.", 0},
        {"id zero", Bytes().u32(1).u32(0).u32(1).str("a").v, "Invalid data item id 0.", 0},
        {"id too large", Bytes().u32(1).u32(0x80000000u).u32(1).str("a").v, "Invalid data item id 2147483648.", 0},
        {"raw size beyond data", Bytes().u32(1).u32(1).u32(2).u32(0xFFFFFFF0u).v, "*", 1},
        {"truncated string", Bytes().u32(1).u32(1).u32(1).u32(10).v, "*", 1},
        {"empty stream", {}, "*", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrv::CAudioParamData data;
        data.addString("old");
        const std::string m = message(loadBytes(data, c.bytes));
        if (std::string(c.message) == "*")
            EXPECT_FALSE(m.empty());
        else
            EXPECT_EQ(m, c.message);
        EXPECT_EQ(data.itemCount(), c.itemsLeft);
    }
    // An id read before a failure still counts: the next new item follows it.
    {
        nrv::CAudioParamData data;
        // Id 5 is read before its type 3 is refused. No item 5 exists, yet the next string gets 6.
        EXPECT_EQ(message(loadBytes(data, Bytes().u32(2).u32(1).u32(1).str("a").u32(5).u32(3).u32(0).v)),
                  "Unknown data type 3 encountered");
        EXPECT_EQ(data.addString("next"), 6);
    }
    // A count of 2^31 or more reads as below 1: an empty table.
    nrv::CAudioParamData data;
    data.addString("old");
    EXPECT_EQ(message(loadBytes(data, Bytes().u32(0x80000000u).v)), "");
    EXPECT_EQ(data.itemCount(), 0u);
}

TEST(CAudioParamData, RepeatedIdKeepsTheLastItem)
{
    nrv::CAudioParamData data;
    // Both records carry id 4. The second replaces the first without an error, so the table ends
    // up with fewer items than the count in the stream.
    ASSERT_EQ(message(loadBytes(data, Bytes().u32(2).u32(4).u32(1).str("first").u32(4).u32(1).str("last").v)), "");
    EXPECT_EQ(data.itemCount(), 1u);
    EXPECT_EQ(S(data.getString(4)), "last");
}
