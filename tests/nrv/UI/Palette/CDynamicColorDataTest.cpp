/*
 * Checks which tone each colour ramp is built from, when a change rebuilds the ramps, how a
 * position picks one and how the record survives writing and reading. Expected ramps come from
 * CColorRamp itself, so the tests pin down the values that reach the builder, not the builder's
 * own arithmetic. The record tests compare written bytes, which covers parameters, ramps and the
 * hover flag in one step.
 */
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "NrvTagRegistration.h"
#include "UI/Palette/CDynamicColorData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using nrv::CColorRamp;
using nrv::CDynamicColorData;

/// The ramp builder's own result for a colour, the oracle of every ramp.
bool sameAsBuilt(const CColorRamp& ramp, int r, int g, int b, double contrast, double opacity, double brightness)
{
    CColorRamp expected;
    expected.build(r, g, b, contrast, opacity, brightness);
    // A ramp without a table counts as different, and that test comes first so that memcmp never
    // gets a null pointer.
    return ramp.table() && ramp.storedValue() == opacity && std::memcmp(ramp.table(), expected.table(), 768) == 0;
}

struct GradientCase {
    const char* what;
    std::int32_t size;
    std::int32_t tone, tone2, tone3;
    std::uint32_t ramp;
    int r, g, b;
};

TEST(CDynamicColorData, GradientRampsStepBetweenTheTones)
{
    // A tone of -1 is missing. The first two tones then count as white, while a missing third
    // makes a plain two-tone gradient. White against black at the middle gives 127.5, rounded to
    // 128. With three tones and five steps, ramp 1 lies at 1/4, halfway to the second tone: 100 /
    // 2 = 50.
    const GradientCase cases[] = {
        {"one ramp is the tone", 1, 0x454545, 0x000000, -1, 0, 0x45, 0x45, 0x45},
        {"first step is the tone", 16, 0x454545, 0x000000, -1, 0, 0x45, 0x45, 0x45},
        {"last step is tone2", 16, 0x454545, 0x000000, -1, 15, 0, 0, 0},
        {"69 - 69 * 8/15 rounds to 32", 16, 0x454545, 0x000000, -1, 8, 0x20, 0x20, 0x20},
        {"a missing tone2 is white", 3, 0x000000, -1, -1, 1, 128, 128, 128},
        {"three tones: first", 3, 0x102030, 0x405060, 0x708090, 0, 0x10, 0x20, 0x30},
        {"three tones: the middle is tone2 exactly", 3, 0x102030, 0x405060, 0x708090, 1, 0x40, 0x50, 0x60},
        {"three tones: last", 3, 0x102030, 0x405060, 0x708090, 2, 0x70, 0x80, 0x90},
        {"three tones, 5 steps: a quarter is halfway to tone2", 5, 0x000000, 0x646464, 0xC8C8C8, 1, 50, 50, 50},
        {"a missing first tone is white", 1, -1, -1, -1, 0, 255, 255, 255},
    };
    for (const GradientCase& c : cases) {
        CDynamicColorData data(c.size, false);
        // Brightness comes first here but last in sameAsBuilt, so 3.0 changes its place between
        // the two calls.
        ASSERT_TRUE(data.setParams(3.0, 0.4, 0.8, c.tone, c.tone2, c.tone3)) << c.what;
        ASSERT_EQ(data.rampCount(), std::uint32_t(c.size));
        EXPECT_TRUE(sameAsBuilt(data.ramp(c.ramp), c.r, c.g, c.b, 0.4, 0.8, 3.0)) << c.what;
        EXPECT_EQ(data.buildCount(), std::uint32_t(c.size)) << c.what;
    }
}

TEST(CDynamicColorData, UnchangedValuesBuildNothing)
{
    CDynamicColorData data(4, true);
    ASSERT_TRUE(data.setParams(0.0, 0.5, 1.0, 0x454545, 0x101010, -1));
    EXPECT_EQ(data.buildCount(), 5u) << "four ramps and the hover ramp";
    EXPECT_FALSE(data.setParams(0.0, 0.5, 1.0, 0x454545, 0x101010, -1));
    // 1e-16 is below 2^-52, about 2.2e-16, and counts as no change; 1e-12 further down is above it
    // and rebuilds.
    EXPECT_FALSE(data.setParams(1e-16, 0.5, 1.0, 0x454545, 0x101010, -1)) << "within 2^-52";
    EXPECT_EQ(data.buildCount(), 5u);
    EXPECT_TRUE(data.setParams(0.0, 0.5, 1.0, 0x454545, 0x101010, 0x000001)) << "tone3 counts";
    EXPECT_TRUE(data.setParams(1e-12, 0.5, 1.0, 0x454545, 0x101010, 0x000001));
    // Each accepted change rebuilds all five ramps, and three calls were accepted: 3 * 5 = 15.
    EXPECT_EQ(data.buildCount(), 15u);
}

TEST(CDynamicColorData, HoverRampIsTheBaseToneTenBrighter)
{
    CDynamicColorData data(3, true);
    ASSERT_TRUE(data.setParams(2.0, 0.3, 0.9, 0x204060, 0xFFFFFF, 0x000000));
    ASSERT_NE(data.hoverRamp(), nullptr);
    // Built from the first tone, not from a gradient step, with brightness 2 + 10 = 12.
    EXPECT_TRUE(sameAsBuilt(*data.hoverRamp(), 0x20, 0x40, 0x60, 0.3, 0.9, 12.0));
    CDynamicColorData plain(3, false);
    EXPECT_EQ(plain.hoverRamp(), nullptr);
}

TEST(CDynamicColorData, RampAtRoundsAwayFromZeroAndFallsBackToTheFirst)
{
    CDynamicColorData data(16, false);
    // The index is the position times 15, rounded: 0.5 gives 7.5 and so 8, 0.47 gives 7.05 and so
    // 7. A result outside the range picks ramp 0 instead of the nearest end, so 2.0 does not give
    // 15. NaN also picks 0.
    const std::pair<double, std::uint32_t> cases[] = {
        {0.0, 0}, {0.5, 8}, {1.0, 15}, {0.47, 7}, {2.0, 0}, {-0.2, 0}, {-0.01, 0}, {std::nan(""), 0},
    };
    // Addresses are compared, so the ramps need no colours and setParams is not called.
    for (const auto& [position, index] : cases)
        EXPECT_EQ(&data.rampAt(position), &data.ramp(index)) << position;
    CDynamicColorData single(1, false);
    EXPECT_EQ(&single.rampAt(0.7), &single.ramp(0));
}

std::vector<std::uint8_t> recordOf(const CDynamicColorData& data)
{
    nrv::CWriteSeqBuffer out;
    EXPECT_EQ(data.write(out), nullptr);
    nrv::CByteArray bytes;
    out.detachData(bytes);
    return {bytes.begin(), bytes.end()};
}

TEST(CDynamicColorData, RecordLayoutRoundTrips)
{
    CDynamicColorData data(2, true);
    ASSERT_TRUE(data.setParams(-4.5, 0.25, 0.75, 0x123456, -1, 0x00FF00));
    const std::vector<std::uint8_t> bytes = recordOf(data);
    // Three doubles, three tones and the ramp count take 40 bytes. Each ramp takes 776: its stored
    // value in 8 and its table in 768. The hover flag is one byte, followed by the hover ramp if
    // there is one.
    ASSERT_EQ(bytes.size(), 3u * 8 + 3 * 4 + 4 + 2 * 776 + 1 + 776);
    double contrast = 0;
    std::memcpy(&contrast, bytes.data() + 8, 8);
    EXPECT_EQ(contrast, 0.25);
    std::int32_t tone2 = 0;
    std::uint32_t count = 0;
    std::memcpy(&tone2, bytes.data() + 28, 4);
    std::memcpy(&count, bytes.data() + 36, 4);
    EXPECT_EQ(tone2, -1);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(std::memcmp(bytes.data() + 40 + 8, data.ramp(0).table(), 768), 0);
    EXPECT_EQ(bytes[40 + 2 * 776], 1) << "hover flag";

    // Starts with another size and no hover ramp, to show that reading replaces both.
    CDynamicColorData back(7, false);
    nrv::CMemoryReader in(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(back.read(in), nullptr);
    EXPECT_EQ(back.rampCount(), 2u);
    ASSERT_NE(back.hoverRamp(), nullptr);
    EXPECT_EQ(recordOf(back), bytes);
    EXPECT_FALSE(back.setParams(-4.5, 0.25, 0.75, 0x123456, -1, 0x00FF00)) << "the stored values count as built";
}

TEST(CDynamicColorData, DamagedRecordsAreRefusedAndLeaveTheRecordAsItWas)
{
    CDynamicColorData good(2, false);
    ASSERT_TRUE(good.setParams(0.0, 0.5, 1.0, 0x445566, -1, -1));
    const std::vector<std::uint8_t> bytes = recordOf(good);
    auto withCount = [&](std::uint32_t n) {
        std::vector<std::uint8_t> b = bytes;
        std::memcpy(b.data() + 36, &n, 4);
        return b;
    };
    auto withFlag = [&](std::uint8_t flag) {
        std::vector<std::uint8_t> b = bytes;
        // The flag follows the 40-byte head and two ramps, at offset 1592. It is the last byte
        // here, so a flag of 1 announces a hover ramp that has no bytes.
        b[40 + 2 * 776] = flag;
        return b;
    };
    const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
        {"no ramp", withCount(0)},
        {"more ramps than bytes", withCount(3)},
        {"a huge count", withCount(0xFFFFFFFFu)},
        {"a bad hover flag", withFlag(2)},
        {"a hover ramp missing", withFlag(1)},
        {"cut inside a ramp", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 500)},
        {"cut before the count", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 30)},
    };
    for (const auto& [what, b] : cases) {
        // The target differs from the damaged record in size, hover ramp and tones, so even a
        // partly applied read would change its bytes.
        CDynamicColorData target(1, true);
        ASSERT_TRUE(target.setParams(1.0, 0.5, 1.0, 0x010203, -1, -1));
        const std::vector<std::uint8_t> before = recordOf(target);
        nrv::CMemoryReader in(b.data(), std::int32_t(b.size()));
        nrv::CError* error = target.read(in);
        EXPECT_NE(error, nullptr) << what;
        // The caller owns the returned error and has to delete it.
        delete error;
        EXPECT_EQ(recordOf(target), before) << what;
    }
}

} // namespace
