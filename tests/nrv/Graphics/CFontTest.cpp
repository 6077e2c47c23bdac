// Bitmap fonts: the metrics after the image set, versions, sparse glyphs.
#include "GraphicsTestSupport.h"
#include "Graphics/CFont.h"

#include <gtest/gtest.h>

using namespace nrv;
using nrvtest::BlockBuilder;
using nrvtest::Bytes;

namespace {

// The pixels and measures are set before the glyph is handed to the font as a layer. The advance
// follows from the width: 9 pixels give 10.5, the value the round trip expects for code 65.
void addGlyph(CFont& font, std::uint32_t code, std::int32_t w, std::int32_t h)
{
    CImageLayerData& glyph = font.createImage(code).addLayer().obtainVariant(2.0);
    nrvtest::fillPixels(glyph, w, h, 1);
    glyph.shade = 255;
    glyph.advance = w + 1.5;
    glyph.originY = -h;
    font.addLayer(&glyph);
}

} // namespace

TEST(CFont, AFontRoundTripsAndEndsAfterItsMetrics)
{
    CFont font;
    font.ascent = 14.5;
    font.descent = 3.25;
    font.metric3 = 3.0;
    font.height = 10.5;
    addGlyph(font, 32, 2, 2);
    addGlyph(font, 65, 9, 14);
    addGlyph(font, 8710, 10, 13);
    const Bytes bytes = nrvtest::written(font);
    // The four metrics are the last 32 bytes, in the order ascent, descent, metric3, height. Their
    // values all differ, so swapped fields would show.
    EXPECT_EQ(Bytes(bytes.end() - 32, bytes.end()), (BlockBuilder{}.f64(14.5).f64(3.25).f64(3.0).f64(10.5).bytes));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (BlockBuilder{}.u32(1).u32(1).bytes));

    CFont back;
    nrvtest::LendingReader reader(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(nrvtest::message(back.read(reader)), "");
    EXPECT_EQ(reader.position(), std::int32_t(bytes.size()));
    EXPECT_DOUBLE_EQ(back.ascent, 14.5);
    EXPECT_DOUBLE_EQ(back.descent, 3.25);
    EXPECT_DOUBLE_EQ(back.metric3, 3.0);
    EXPECT_DOUBLE_EQ(back.height, 10.5);
    // Slots are indexed by character code, so the highest code, 8710, gives 8711 slots. Codes
    // never added, such as 127 and 160, have a slot but no image.
    EXPECT_EQ(back.slotCount(), 8711u);
    EXPECT_EQ(back.image(127), nullptr);
    EXPECT_EQ(back.image(160), nullptr);
    ASSERT_NE(back.image(8710), nullptr);
    EXPECT_DOUBLE_EQ(back.image(65)->layer(0).data.advance, 10.5);
    EXPECT_EQ(back.texture()->pageCount(), 1);
    EXPECT_EQ(back.getTypeId(), 0x746E6F66u);
    EXPECT_TRUE(back.groups().empty());
}

// A version other than 1 is not an error: read stops after the four version bytes and leaves the
// font empty, although metrics follow in the stream.
TEST(CFont, AnotherVersionReadsNothing)
{
    for (const std::uint32_t version : {0u, 2u, 0xFFFFFFFFu}) {
        const Bytes bytes = BlockBuilder{}.u32(version).u32(1).u32(0).i16(0).u32(0).f64(1).f64(2).f64(3).f64(4).bytes;
        CFont font;
        nrvtest::CopyingReader reader(bytes.data(), std::int32_t(bytes.size()));
        EXPECT_EQ(nrvtest::message(font.read(reader)), "");
        EXPECT_EQ(reader.position(), 4);
        EXPECT_DOUBLE_EQ(font.ascent, 0.0);
        EXPECT_EQ(font.slotCount(), 0u);
    }
}

TEST(CFont, MissingMetricsFailAfterTheGlyphs)
{
    CFont font;
    addGlyph(font, 33, 3, 3);
    Bytes bytes = nrvtest::written(font);
    ASSERT_GT(bytes.size(), 9u);
    // Of the 32 metric bytes 23 remain: ascent and descent are whole, the third value lacks one
    // byte and the height is gone. The size check above keeps the erase within the buffer.
    bytes.erase(bytes.end() - 9, bytes.end());
    CFont back;
    nrvtest::CopyingReader reader(bytes.data(), std::int32_t(bytes.size()));
    const auto entries = nrvtest::entries(back.read(reader));
    ASSERT_FALSE(entries.empty());
    EXPECT_NE(entries.back().find("libnrv/Sources/Other/CFont( "), std::string::npos);
    EXPECT_NE(back.image(33), nullptr);
}
