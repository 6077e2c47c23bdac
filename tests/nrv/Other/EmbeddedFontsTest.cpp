// The seven generated fonts as the modules embed them: loaded by resource
// name, each with its metrics, 189 glyphs on one page of one byte per pixel
// and 8711 image slots.
#include "Core/CResourceTable.h"
#include "NrvGraphicsResources.h"
#include "NrvTestSupport.h"
#include "Other/CFont.h"

#include <gtest/gtest.h>

using namespace nrv;

namespace {

// The metrics are later compared for exact equality. This works because the values in the table
// are multiples of 1/8, which a double holds exactly.
struct FontCase {
    const char* name;
    double ascent, descent, metric3, height;
};

const FontCase kFonts[] = {
    {"base", 14.5, 3.25, 3.0, 10.5},         {"base_b", 14.5, 3.25, 3.0, 10.5},
    {"compact", 13.75, 3.375, 2.375, 10.5},  {"micro", 14.125, 3.0, 1.375, 11.5},
    {"micro-sm", 11.375, 2.375, 1.125, 9.0}, {"small", 9.375, 2.375, 1.25, 7.5},
    {"title", 16.625, 4.75, 3.5, 12.5},
};

std::vector<std::uint32_t> expectedCodes()
{
    // The four ranges add up to 95 + 5 + 63 + 26 = 189 codes. The third runs over 65 codes from
    // 191 to 255 and leaves out 215 and 247.
    std::vector<std::uint32_t> codes;
    for (std::uint32_t c = 32; c <= 126; ++c)
        codes.push_back(c);
    for (std::uint32_t c : {161u, 170u, 181u, 183u, 186u})
        codes.push_back(c);
    for (std::uint32_t c = 191; c <= 255; ++c)
        if (c != 215 && c != 247)
            codes.push_back(c);
    for (std::uint32_t c : {305u, 321u, 322u, 338u, 339u, 352u, 353u, 376u, 381u, 382u, 402u, 731u, 915u,
                            920u, 931u, 934u, 937u, 945u, 948u, 949u, 956u, 960u, 963u, 964u, 966u, 8710u})
        codes.push_back(c);
    return codes;
}

// The modules register the generated data at start-up; so does this program.
struct Registered : ::testing::Environment {
    // GoogleTest calls this once before the first test runs, so the tests can load fonts by name
    // in whatever order they run.
    void SetUp() override { nrvgfx::registerGraphicsResources(); }
};
// The initialiser of this global adds the environment before main starts, which is early enough
// for the test run. GoogleTest takes over the object and deletes it, so nothing here may do so.
[[maybe_unused]] ::testing::Environment* const kRegistered = ::testing::AddGlobalTestEnvironment(new Registered());

} // namespace

TEST(EmbeddedFonts, EveryFontLoadsFromItsResourceWithItsMetricsAndGlyphs)
{
    const auto codes = expectedCodes();
    ASSERT_EQ(codes.size(), 189u);
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(c.name);
        // The relative path is the key under which the font is registered, so it has to match
        // character for character and does not depend on the working directory.
        const std::string name = std::string("../../../Gfx/Fonts/") + c.name + ".fnt";
        CResourceTable::Resource resource;
        // Looking the name up in the table first shows that the font is embedded, so the load
        // below cannot pass just because a file of that name exists.
        ASSERT_TRUE(CResourceTable::instance().find(CTextString(name.c_str()), resource));
        CFont font;
        ASSERT_EQ(nrvtest::message(font.loadResource(CTextString(name.c_str()))), "");
        EXPECT_EQ(font.ascent, c.ascent);
        EXPECT_EQ(font.descent, c.descent);
        EXPECT_EQ(font.metric3, c.metric3);
        EXPECT_EQ(font.height, c.height);
        // The highest code is 8710, and slots are counted from 0, so there are 8711 of them.
        EXPECT_EQ(font.slotCount(), 8711u);
        EXPECT_TRUE(font.groups().empty());
        ASSERT_NE(font.texture(), nullptr);
        ASSERT_EQ(font.texture()->pageCount(), 1);
        const CImageTextureItem& page = *font.getTexture(0);
        EXPECT_EQ(page.bytesPerPixel, 1);
        EXPECT_LE(page.width, 1024);
        EXPECT_LE(page.height, 1024);
        // The total of 189 and the check of each expected code work together: as the expected
        // codes are 189 different ones and all are found, the font can hold no other glyph.
        std::uint32_t glyphs = 0;
        for (std::uint32_t k = 0; k < font.slotCount(); ++k)
            glyphs += font.image(k) ? 1 : 0;
        EXPECT_EQ(glyphs, 189u);
        for (std::uint32_t code : codes) {
            const CImage* glyph = font.image(code);
            ASSERT_NE(glyph, nullptr) << code;
            ASSERT_EQ(glyph->layerCount(), 1u);
            const CImageLayerData& data = glyph->layer(0).data;
            EXPECT_EQ(data.density, 2.0);
            EXPECT_EQ(data.shade, 255);
            EXPECT_EQ(data.bytesPerPixel, 1);
            EXPECT_EQ(data.textureIndex, 0);
            // Each glyph must move the pen on, the space included.
            EXPECT_GT(data.advance, 0.0);
            // The glyph box and its margins lie inside the page.
            EXPECT_GE(data.textureX, 2);
            EXPECT_GE(data.textureY, 2);
            // The margin is 2 pixels before the glyph and 3 after it, the same as a rebuilt
            // texture page leaves around its records.
            EXPECT_LE(data.textureX + data.width + 3, page.width);
            EXPECT_LE(data.textureY + data.height + 3, page.height);
            // Above the baseline by at most the ascent, below by the descent.
            EXPECT_LE(-data.originY, c.ascent * 2.0) << code;
            EXPECT_LE(data.height + data.originY, c.descent * 2.0) << code;
        }
        // The space has a small rectangle and not an empty one. A record with a zero side gets no
        // place in a texture page, yet the loop above expects page 0 for each glyph.
        const CImageLayerData& space = font.image(32)->layer(0).data;
        EXPECT_EQ(space.width, 2);
        EXPECT_EQ(space.height, 2);
        // Codes 127 and 160 lie in gaps between the ranges, so their slots exist but hold no
        // image.
        EXPECT_EQ(font.image(127), nullptr);
        EXPECT_EQ(font.image(160), nullptr);
        // Letters carry ink: the glyph of 'M' has coverage in its rectangle.
        const CImageLayerData& m = font.image('M')->layer(0).data;
        // Counts the pixels with more than half coverage. Requiring more of them than width plus
        // height rules out a blank rectangle or a few stray pixels.
        int ink = 0;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                ink += page.pixels()[(m.textureY + y) * page.width + m.textureX + x] > 128;
        EXPECT_GT(ink, m.width + m.height);
    }
}

TEST(EmbeddedFonts, TheBoldFaceIsBolder)
{
    CFont regular, bold;
    ASSERT_EQ(nrvtest::message(regular.loadResource("../../../Gfx/Fonts/base.fnt")), "");
    ASSERT_EQ(nrvtest::message(bold.loadResource("../../../Gfx/Fonts/base_b.fnt")), "");
    // Adds up the coverage of the whole page and not just counts pixels, so partly covered edges
    // weigh in too. The sum is kept in 64 bits.
    auto inkOf = [](CFont& font) {
        std::int64_t sum = 0;
        const CImageTextureItem& page = *font.getTexture(0);
        for (std::uint32_t i = 0; i < page.pixelBytes(); ++i)
            sum += page.pixels()[i];
        return sum;
    };
    // The bold face needs over a tenth more coverage than the regular one. Multiplying by 11
    // before dividing by 10 keeps the integer arithmetic precise: a sum of 1000 gives a limit of
    // 1100.
    EXPECT_GT(inkOf(bold), inkOf(regular) * 11 / 10);
}
