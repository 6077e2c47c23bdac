// Colours: the 776-byte stream form, ramps borrowed in place or owned.
#include "GraphicsTestSupport.h"
#include "Graphics/CColor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace nrv;
using nrvtest::Bytes;

namespace {

// Opacity in bytes 0 to 7, then 768 ramp bytes. The pattern starts 3, 10, 17 and, as 7 is odd,
// runs through all 256 values before it repeats, so a ramp read from a shifted offset does not
// compare equal.
Bytes colorStream(double opacity)
{
    nrvtest::BlockBuilder b;
    b.f64(opacity);
    for (int i = 0; i < 768; ++i)
        b.u8(std::uint8_t((i * 7 + 3) & 0xFF));
    return b.bytes;
}

} // namespace

TEST(CColor, ReadFromLentMemoryBorrowsTheRampAndWritesTheSameBytes)
{
    const Bytes stream = colorStream(0.625);
    nrvtest::LendingReader reader(stream.data(), std::int32_t(stream.size()));
    CColor color;
    ASSERT_EQ(nrvtest::message(color.read(reader)), "");
    EXPECT_TRUE(color.isBorrowed());
    // Borrowing means pointing into the stream itself, just past the 8 opacity bytes, so the
    // stream has to outlive the colour.
    EXPECT_EQ(color.ramp(), stream.data() + 8);
    EXPECT_EQ(reader.position(), CColor::kStreamBytes);
    EXPECT_DOUBLE_EQ(color.opacity, 0.625);
    EXPECT_EQ(nrvtest::written(color), stream);
}

TEST(CColor, ReadFromACopyingStreamReusesTheOwnedRamp)
{
    CColor color;
    buildLinearRamp(color, 10, 20, 30);
    // Kept to show that read fills the existing buffer: an equal pointer afterwards means the ramp
    // was not allocated anew.
    const std::uint8_t* own = color.ramp();
    const Bytes stream = colorStream(1.0);
    nrvtest::CopyingReader reader(stream.data(), std::int32_t(stream.size()));
    ASSERT_EQ(nrvtest::message(color.read(reader)), "");
    EXPECT_FALSE(color.isBorrowed());
    EXPECT_EQ(color.ramp(), own);
    EXPECT_EQ(nrvtest::written(color), stream);
}

TEST(CColor, ABorrowedRampGivesWayToAnOwnedOneOnRead)
{
    const Bytes first = colorStream(0.5);
    nrvtest::LendingReader lending(first.data(), std::int32_t(first.size()));
    CColor color;
    ASSERT_EQ(nrvtest::message(color.read(lending)), "");
    Bytes second = colorStream(0.25);
    // Byte 8 is the first ramp byte, which the pattern sets to 3 in both streams. With 0xEE there,
    // the check on ramp()[0] can tell the second ramp from the first.
    second[8] = 0xEE;
    nrvtest::CopyingReader copying(second.data(), std::int32_t(second.size()));
    ASSERT_EQ(nrvtest::message(color.read(copying)), "");
    EXPECT_FALSE(color.isBorrowed());
    EXPECT_EQ(color.ramp()[0], 0xEE);
    EXPECT_EQ(nrvtest::written(color), second);
}

TEST(CColor, TruncatedStreamsFailAndKeepWhatWasRead)
{
    for (const bool lend : {true, false}) {
        SCOPED_TRACE(lend ? "lent" : "copied");
        Bytes stream = colorStream(0.75);
        // One byte short of the full 776. Opacity comes first and is complete, so it keeps 0.75,
        // while the incomplete ramp must not be borrowed even from lent memory.
        stream.resize(8 + 767);
        CColor color;
        nrv::CError* error = nullptr;
        if (lend) {
            nrvtest::LendingReader reader(stream.data(), std::int32_t(stream.size()));
            error = color.read(reader);
        } else {
            nrvtest::CopyingReader reader(stream.data(), std::int32_t(stream.size()));
            error = color.read(reader);
        }
        const auto entries = nrvtest::entries(error);
        ASSERT_FALSE(entries.empty());
        // rfind with position 0 tests for a prefix: the last error entry has to start with the
        // colour's own source location.
        EXPECT_EQ(entries.back().rfind("libnrv/Sources/Other/CColor( ", 0), 0u) << entries.back();
        EXPECT_DOUBLE_EQ(color.opacity, 0.75);
        EXPECT_FALSE(color.isBorrowed());
    }
}

TEST(CColor, AColourWithoutShadesIsNotWritten)
{
    CColor color;
    EXPECT_EQ(color.ramp(), nullptr);
    lmx::test::VectorWriter out;
    // The missing ramp has to be noticed before the opacity goes out, or eight stray bytes would
    // be left in the writer.
    EXPECT_NE(nrvtest::message(color.write(out)), "");
    EXPECT_TRUE(out.bytes.empty());
}

TEST(CColor, LinearRampIsTheRoundedProductForEveryComponentAndShade)
{
    // Every component a tone can give: floor(component · shade / 255 + 1/2) in doubles.
    for (int component = 0; component <= 255; ++component) {
        CColor color;
        buildLinearRamp(color, component, 255 - component, component / 2);
        // The three planes get different components, for example 10, 245 and 5, so a mix-up of
        // planes shows. The product is formed in integers, at most 65025, and divided once.
        const int planes[3] = {component, 255 - component, component / 2};
        for (int plane = 0; plane < 3; ++plane)
            for (int shade = 0; shade < 256; ++shade) {
                const auto want = std::uint8_t(std::floor(planes[plane] * shade / 255.0 + 0.5));
                ASSERT_EQ(color.ramp()[plane * 256 + shade], want)
                    << "component " << planes[plane] << ", shade " << shade;
            }
    }
}

TEST(CColor, LinearRampRoundsHalfAwayAndCountsRebuilds)
{
    struct Case {
        int component, shade, expected;
    };
    // component · shade / 255 rounded half away from zero.
    const Case cases[] = {{255, 0, 0},    {255, 200, 200}, {128, 1, 1}, {127, 1, 0},
                          {100, 128, 50}, {51, 5, 1},      {0, 255, 0}};
    // As 255 is odd, no product falls exactly on a half. The closest cases sit on either side: 127
    // / 255 is 0.498 and gives 0, 128 / 255 is 0.502 and gives 1.
    for (const Case& c : cases) {
        CColor color;
        buildLinearRamp(color, c.component, c.component, c.component);
        EXPECT_EQ(color.ramp()[c.shade], c.expected) << c.component << " at " << c.shade;
        EXPECT_EQ(color.ramp()[512 + c.shade], c.expected);
        EXPECT_EQ(color.changeCount, 1);
    }
    CColor color;
    buildLinearRamp(color, 255, 0, 51);
    // The same arguments again still count as a change, so changeCount tells of rebuilds and not
    // of different colours.
    buildLinearRamp(color, 255, 0, 51);
    EXPECT_EQ(color.changeCount, 2);
    double r = 0, g = 0, b = 0;
    color.getRampColor(255, r, g, b);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 0.0);
    EXPECT_DOUBLE_EQ(b, 51.0 / 255.0);
    // 256 is one past the last shade. Green is the component to check, since it was 0.0 at shade
    // 255 and comes back as 1.0 here.
    color.getRampColor(256, r, g, b);
    EXPECT_DOUBLE_EQ(g, 1.0);
}
