/*
 * Checks the stream form of an audio parameter change from both ends: what write() emits and what
 * read() accepts. The round-trip tests fill a change, serialise it through VectorWriter, compare
 * the result with hand-built bytes, then read it back and write it again. A
 * CAudioParamChangeHolder is passed to each read and is kept alive for as long as the change read
 * with it is used. The other tests feed malformed or cut records and look at the error text and at
 * the state left in the change.
 */
#include "Audio/Params/CAudioParamChange.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using audiotest::Bytes;
using audiotest::message;
using audiotest::S;
using audiotest::VectorWriter;
using nrv::CAudioParamChange;

namespace {

// Serialises a change and returns its bytes. A write error is reported with EXPECT, so the test
// goes on and the byte comparison fails as well.
std::vector<std::uint8_t> written(const CAudioParamChange& c)
{
    VectorWriter w;
    EXPECT_EQ(message(c.write(w)), "");
    return w.bytes;
}

} // namespace

TEST(CAudioParamChange, RealChangeRoundTripsByteForByte)
{
    const double values[] = {0.5, -1.25, 3, 4};
    CAudioParamChange c;
    c.group = 3;
    c.first = 2;
    c.count = 2;
    c.truncate = true;
    c.format.elementSize = 2;
    c.format.isSingleElement = true;
    c.values = values;
    const auto bytes = written(c);
    // A record starts with eight 32-bit words, among them group, first, count, truncate, element
    // size and data type in that order. The values follow as doubles: count 2 times element size 2
    // gives the four here.
    EXPECT_EQ(bytes, Bytes().u32(3).u32(2).u32(2).u32(1).u32(2).u32(0).u32(0).u32(1).f64(0.5).f64(-1.25).f64(3).f64(4).v);
    nrv::CAudioParamChangeHolder holder;
    CAudioParamChange back;
    nrv::CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(message(back.read(r, holder, nullptr)), "");
    EXPECT_EQ(written(back), bytes);
    EXPECT_EQ(back.values[1], -1.25);
}

TEST(CAudioParamChange, StringChangeNumbersIdsFromOneAndPutsTheDataSetLast)
{
    nrv::CAudioParamData data;
    data.addString("skip");
    // "skip" holds id 1, so "L" and "R" get 2 and 3, while 777 names no item.
    const double ids[] = {double(data.addString("L")), double(data.addString("R")), 777};
    CAudioParamChange c;
    c.group = CAudioParamChange::kFormatGroup;
    c.count = 3;
    c.format.dataType = nrv::CAudioParamFormat::kString;
    c.values = ids;
    c.data = &data;
    const auto bytes = written(c);
    // Ids are renumbered in the order the values use them: 2 and 3 become 1 and 2, and the unknown
    // 777 becomes 0. The unused "skip" is left out, so the data set after the values holds two
    // items.
    const auto expected = Bytes()
                              .u32(9999).u32(0).u32(3).u32(0).u32(1).u32(1).u32(0).u32(0)
                              .u32(1).u32(2).u32(0)
                              .u32(2).u32(1).u32(1).str("L").u32(2).u32(1).str("R")
                              .v;
    EXPECT_EQ(bytes, expected);
    nrv::CAudioParamChangeHolder holder;
    CAudioParamChange back;
    nrv::CMemoryReader r(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(message(back.read(r, holder, nullptr)), "");
    EXPECT_EQ(written(back), bytes);
    EXPECT_EQ(S(back.data->getString(std::int32_t(back.values[1]))), "R");
    EXPECT_EQ(back.values[2], 0.0);
}

TEST(CAudioParamChange, ReadRefusesMalformedRecords)
{
    // Builds the eight header words with the truncate flag and the last two words zero, so that
    // each case varies just the fields that are range checked.
    auto header = [](std::uint32_t group, std::uint32_t first, std::uint32_t count, std::uint32_t es, std::uint32_t dt) {
        return Bytes().u32(group).u32(first).u32(count).u32(0).u32(es).u32(dt).u32(0).u32(0);
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;
    };
    const Case cases[] = {
        {"group 32", header(32, 0, 0, 1, 0).v, "Invalid parameter group 32."},
        {"group -1", header(0xFFFFFFFF, 0, 0, 1, 0).v, "Invalid parameter group -1."},
        {"negative count", header(0, 0, 0xFFFFFFFF, 1, 0).v, "Invalid element range 0, -1."},
        {"element size 0", header(0, 0, 0, 0, 0).v, "Unsupported change format (esize=0, dtype=0)."},
        {"string of size 2", header(0, 0, 0, 2, 1).v, "Unsupported change format (esize=2, dtype=1)."},
        {"type 3", header(0, 0, 0, 1, 3).v, "Unsupported change format (esize=1, dtype=3)."},
        {"count beyond data", header(0, 0, 100000, 1, 0).f64(1).v, "Change of 100000 elements exceeds the data."},
        {"NaN", header(0, 0, 1, 1, 0).f64(std::nan("")).v, "Invalid parameter value."},
        {"missing data set", header(0, 0, 1, 1, 1).u32(1).v, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nrv::CAudioParamChangeHolder holder;
        CAudioParamChange back;
        nrv::CMemoryReader r(c.bytes.data(), std::int32_t(c.bytes.size()));
        const std::string m = message(back.read(r, holder, nullptr));
        if (std::string(c.message) == "*")
            EXPECT_FALSE(m.empty());
        else
            EXPECT_EQ(m, c.message);
        // A refused record must leave the change empty, even where its header announced 1 or
        // 100000 elements.
        EXPECT_EQ(back.count, 0);
    }
}

TEST(CAudioParamChange, StreamErrorsCarryTheStorageLocation)
{
    // A change record is part of the storage's stream forms: its read errors
    // name the storage's source file, as the storage data set's errors do.
    const std::vector<std::uint8_t> cut = Bytes().u32(0).u32(0).v;
    nrv::CAudioParamChangeHolder holder;
    CAudioParamChange back;
    nrv::CMemoryReader r(cut.data(), std::int32_t(cut.size()));
    nrv::CError* error = back.read(r, holder, nullptr);
    ASSERT_NE(error, nullptr);
    // The source location is looked up in the last entry of the error. rfind with position 0
    // matches only at the start of the text, so it works as a prefix test.
    const std::string last = S(error->entry(error->count() - 1));
    EXPECT_EQ(last.rfind("libnrv/Sources/Audio/CAudioParamStorage(", 0), 0u) << last;
    delete error;
}
