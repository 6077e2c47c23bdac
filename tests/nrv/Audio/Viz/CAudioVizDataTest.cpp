/*
 * Encodes audio visualisation records with writeRecord, decodes them with readRecord and pins the
 * byte layout between the two. A frame is a 32-bit type, a 32-bit payload length and then the
 * payload, low byte first. One helper turns a record into bytes, another decodes a single frame
 * and reports the error text and the bytes used, and the tests compare lengths, raw bytes and
 * fields. A null error means success, and a decoded record belongs to the caller.
 */
#include "Audio/Viz/CAudioVizData.h"
#include "Audio/Viz/CAudioVizDataInfo.h"
#include "Audio/Viz/CAudioVizDataMeter.h"
#include "Audio/Viz/CAudioVizDataRGB.h"
#include "Audio/Viz/CAudioVizDataSpectrum.h"
#include "Audio/Viz/CAudioVizDataVScope.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<std::uint8_t> frame(const nrv::CAudioVizData& record)
{
    // Copying into a std::vector lets the tests compare frames with EXPECT_EQ and patch single
    // bytes. A failed write is recorded but does not stop the helper.
    nrv::CWriteSeqBuffer buffer;
    EXPECT_EQ(nrv::CAudioVizData::writeRecord(buffer, record), nullptr);
    nrv::CByteArray bytes;
    buffer.detachData(bytes);
    return std::vector<std::uint8_t>(bytes.data(), bytes.data() + bytes.size());
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    // Low byte first, as in the frame header: 12 becomes 0C 00 00 00.
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

/// Reads one frame; the error text ("" none) and the bytes consumed.
std::string readOne(const std::vector<std::uint8_t>& bytes, nrv::CAudioVizData*& out, std::uint64_t& consumed)
{
    nrv::CMemoryReader reader(bytes.data(), std::int32_t(bytes.size()));
    nrv::CError* e = nrv::CAudioVizData::readRecord(reader, out);
    std::uint64_t left = 0;
    reader.bytesLeft(left);
    consumed = bytes.size() - left;
    // An error without entries gives the word "error", so it cannot pass for success.
    std::string text = e && e->count() ? e->entry(0).toUtf8() : std::string(e ? "error" : "");
    delete e;
    return text;
}

} // namespace

TEST(CAudioVizData, MeterFrameBytes)
{
    nrv::CAudioVizDataMeter m;
    m.channel = 1;
    m.group = 0;
    m.time = 2.5;
    m.slot = -1;
    m.value0 = 0.25;
    m.value1 = 1.0;
    // The payload length 0x28 is 40: channel 1, eight zero bytes that take in group 0, the double
    // 2.5 (ending in 04 40), slot -1 as four FF bytes, then 0.25 and 1.0 as doubles. Everything up
    // to the slot takes 24 bytes, the two values 16.
    const std::vector<std::uint8_t> expected = {
        0x00, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x40, 0xFF, 0xFF, 0xFF, 0xFF,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xD0, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    EXPECT_EQ(frame(m), expected);
    nrv::CAudioVizData* out = nullptr;
    std::uint64_t consumed = 0;
    ASSERT_EQ(readOne(expected, out, consumed), "");
    std::unique_ptr<nrv::CAudioVizData> owned(out);
    auto* back = dynamic_cast<nrv::CAudioVizDataMeter*>(out);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->channel, 1);
    EXPECT_EQ(back->time, 2.5);
    EXPECT_EQ(back->slot, -1);
    EXPECT_EQ(back->value0, 0.25);
    EXPECT_EQ(back->value1, 1.0);
    EXPECT_EQ(consumed, expected.size());
}

TEST(CAudioVizData, PayloadSizesOfEveryType)
{
    nrv::CAudioVizDataInfo info;
    nrv::CAudioVizDataSpectrum spectrum;
    nrv::CAudioVizDataRGB colour;
    nrv::CAudioVizDataInfo text;
    text.text = nrv::CTextString("abc");
    nrv::CAudioVizDataSpectrum three;
    for (double v : {1.0, 2.0, 3.0})
        three.values.add(v);
    struct Case {
        const nrv::CAudioVizData* record;
        std::uint32_t payload;
    };
    // Text adds one byte per character here and no terminator, 32 + 3 = 35. A spectrum value adds
    // one double, so three of them give 52 + 3 * 8 = 76.
    for (const Case c : {Case{&info, 32}, Case{&text, 35}, Case{&spectrum, 52}, Case{&three, 76}, Case{&colour, 48}}) {
        SCOPED_TRACE(c.payload);
        const auto bytes = frame(*c.record);
        ASSERT_EQ(bytes.size(), 8u + c.payload);
        EXPECT_EQ(bytes[0], std::uint8_t(c.record->type));
        // Two length bytes are enough, since these payloads stay far below 65536.
        EXPECT_EQ(bytes[4] | bytes[5] << 8, int(c.payload));
        nrv::CAudioVizData* out = nullptr;
        std::uint64_t consumed = 0;
        EXPECT_EQ(readOne(bytes, out, consumed), "");
        EXPECT_EQ(consumed, bytes.size());
        ASSERT_NE(out, nullptr);
        // Encoding the decoded record again compares whole records without naming their fields.
        EXPECT_EQ(frame(*out), bytes);
        delete out;
    }
}

TEST(CAudioVizData, UnknownTypesAreSkippedExactly)
{
    for (std::uint32_t type : {2u, 6u, 7u, 0xffffffffu}) {
        SCOPED_TRACE(type);
        std::vector<std::uint8_t> bytes;
        put32(bytes, type);
        put32(bytes, 12);
        for (int i = 0; i < 12; ++i)
            bytes.push_back(0xAB);
        bytes.push_back(0x99); // the next frame
        nrv::CAudioVizData* out = new nrv::CAudioVizDataMeter;
        std::uint64_t consumed = 0;
        EXPECT_EQ(readOne(bytes, out, consumed), "");
        // Null without an error is how a skipped record shows. The reader has to use up 4 + 4 + 12
        // = 20 bytes and stop before 0x99, or the next frame would be read from the wrong place.
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(consumed, 20u);
    }
}

TEST(CAudioVizData, ScopeBlocksFollowTheSizes)
{
    nrv::CAudioVizDataVScope scope;
    scope.sizes.add(0);
    scope.sizes.add(2);
    // Sizes 0 and 2 give square blocks with sides 4 and 6, so 4 * 4 + 6 * 6 = 52 values are
    // needed.
    for (int i = 0; i < 52; ++i)
        scope.values.add(double(i));
    const auto bytes = frame(scope);
    EXPECT_EQ(bytes.size(), 8u + 32u + 8u * 52u + 4u * 2u);
    nrv::CAudioVizData* out = nullptr;
    std::uint64_t consumed = 0;
    ASSERT_EQ(readOne(bytes, out, consumed), "");
    std::unique_ptr<nrv::CAudioVizData> owned(out);
    auto* back = dynamic_cast<nrv::CAudioVizDataVScope*>(out);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->sides.size(), 2u);
    EXPECT_EQ(back->sides[0], 4);
    EXPECT_EQ(back->sides[1], 6);
    // The blocks are pointers into values, the second one starting after the 16 doubles of the
    // first. Once values is resized they have to be built again.
    EXPECT_EQ(back->blocks[0], back->values.data());
    EXPECT_EQ(back->blocks[1], back->values.data() + 16);
    EXPECT_EQ(*back->blocks[1], 16.0);
    back->values.setSize(20);
    back->buildBlocks(0.0);
    EXPECT_EQ(back->blocks[1], nullptr); // values cannot hold the second block
    // This call grows values from 20 back to 52 and leaves them at zero, so its argument is not a
    // fill value.
    back->buildBlocks(1.0);
    ASSERT_EQ(back->values.size(), 52u);
    for (double v : back->values)
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(back->blocks[1], back->values.data() + 16);
}

TEST(CAudioVizData, CountsBeyondThePayloadAndShortStreamsFail)
{
    nrv::CAudioVizDataSpectrum spectrum;
    spectrum.values.add(1.0);
    const auto good = frame(spectrum);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        auto b = good;
        // The count follows the 24 shared bytes. Setting its low three bytes turns 1 into
        // 0x00ffffff, a claim of 16777215 values where the payload holds one.
        b[8 + 24] = 0xff; // n far beyond the payload
        b[8 + 25] = 0xff;
        b[8 + 26] = 0xff;
        cases.push_back({"huge n", b});
    }
    {
        auto b = good;
        // The header still promises 60 payload bytes, but only 55 follow.
        b.resize(b.size() - 5);
        cases.push_back({"stream ends inside the payload", b});
    }
    {
        auto b = good;
        b[4] = 30; // the payload count is shorter than the layout
        // Cutting the stream to the same 30 bytes makes header and stream agree, so the failure
        // must come from the layout, which needs 52 bytes even without values.
        b.resize(8 + 30);
        cases.push_back({"payload shorter than the layout", b});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* keep = new nrv::CAudioVizDataRGB;
        nrv::CAudioVizData* out = keep;
        std::uint64_t consumed = 0;
        EXPECT_NE(readOne(c.bytes, out, consumed), "");
        // A failing read leaves out as it was, neither cleared nor freed: the same object is
        // deleted through keep right after.
        EXPECT_EQ(out, keep);
        delete keep;
    }
}
