// Texture pages: the LZF page form, the rebuild with its edge margins, page
// numbering by group, pending registrations and the reader's refusals.
#include "GraphicsTestSupport.h"
#include "Other/CImageTexture.h"

#include <gtest/gtest.h>

#include <lzf.h>
#include <zlib.h>

using namespace nrv;
using nrvtest::BlockBuilder;
using nrvtest::Bytes;

namespace {

// A page with an LZF block whose head may lie.
Bytes pageBlock(std::int32_t w, std::int32_t h, std::int32_t bpp, std::uint32_t unpackedField, const Bytes& pixels)
{
    // The buffer has room for twice the input and 16 bytes more, since data that packs badly can
    // grow. lzf_compress returns 0 when its output does not fit.
    Bytes packed(pixels.size() * 2 + 16);
    const unsigned n =
        pixels.empty() ? 0
                       : lzf_compress(pixels.data(), unsigned(pixels.size()), packed.data(), unsigned(packed.size()));
    packed.resize(n);
    BlockBuilder sizes;
    sizes.u32(unpackedField).u32(std::uint32_t(packed.size()));
    // The checksum covers just the two size fields, 8 bytes, and not the pixels. A block with a
    // false unpacked size therefore still has a matching checksum, and the reader has to find the
    // lie by other means. The inner call yields Adler-32's start value.
    const auto adler = std::uint32_t(adler32(adler32(0L, Z_NULL, 0), sizes.bytes.data(), 8));
    BlockBuilder b;
    // The offsets that other tests change follow from this order: 8 bytes of density and three
    // 2-byte fields put the block ID at 14, the sizes follow at 18 and the checksum at 26.
    b.f64(2.0).i16(w).i16(h).i16(bpp).u32(0).raw(sizes.bytes).u32(adler).raw(packed);
    return b.bytes;
}

Bytes pixelsOf(std::size_t count)
{
    // A fixed pattern, so the same count gives the same bytes on each call: index 1 gives 31 >> 3
    // = 3 and index 2 gives 62 >> 3 = 7.
    Bytes pixels(count);
    for (std::size_t i = 0; i < count; ++i)
        pixels[i] = std::uint8_t((i * 31) >> 3);
    return pixels;
}

} // namespace

TEST(CImageTextureItem, PagesOfOneAndTwoBytesPerPixelRoundTrip)
{
    for (const std::int32_t bpp : {1, 2, 4}) {
        for (const bool lend : {true, false}) {
            SCOPED_TRACE(std::to_string(bpp) + (lend ? " lent" : " copied"));
            const Bytes pixels = pixelsOf(std::size_t(13 * 7 * bpp));
            const Bytes block = pageBlock(13, 7, bpp, std::uint32_t(pixels.size()), pixels);
            // The page outlives the reader, which ends with its branch below, but not the block.
            // Its content may thus depend on the block's memory but not on the reader.
            CImageTextureItem page;
            CError* error;
            if (lend) {
                nrvtest::LendingReader reader(block.data(), std::int32_t(block.size()));
                error = page.read(reader);
                // The whole block must be consumed, because in a texture the next page follows
                // directly after it.
                EXPECT_EQ(reader.position(), std::int32_t(block.size()));
            } else {
                nrvtest::CopyingReader reader(block.data(), std::int32_t(block.size()));
                error = page.read(reader);
                EXPECT_EQ(reader.position(), std::int32_t(block.size()));
            }
            ASSERT_EQ(nrvtest::message(error), "");
            EXPECT_EQ(page.width, 13);
            EXPECT_EQ(page.height, 7);
            EXPECT_EQ(page.bytesPerPixel, bpp);
            EXPECT_EQ(Bytes(page.pixels(), page.pixels() + page.pixelBytes()), pixels);
            // Writing the page again must give identical bytes, so density, sizes, checksum and
            // packed data all have to survive the read.
            EXPECT_EQ(nrvtest::written(page), block);
        }
    }
}

TEST(CImageTextureItem, BadPagesAreRefused)
{
    const Bytes pixels = pixelsOf(12);
    struct Case {
        const char* name;
        Bytes block;
    };
    Bytes badId = pageBlock(3, 4, 1, 12, pixels);
    // Offset 14 is the low byte of the block ID, right after the density and the three 2-byte
    // fields.
    badId[14] = 1;
    Bytes badAdler = pageBlock(3, 4, 1, 12, pixels);
    // Offset 26 is the first checksum byte: 14 bytes of head, 4 of block ID and 8 of sizes come
    // before it. The size fields stay as they were and no longer match.
    badAdler[26] ^= 0xFF;
    // The cases isolate their fault where they can. The one with three bytes per pixel has 2 × 2 ×
    // 3 = 12 bytes, so its size agrees and only the format is wrong. The oversized page would need
    // 32767 × 32767 × 4 = 4294705156 bytes, which does not fit a signed 32-bit number.
    const Case cases[] = {
        {"unpacked size unlike w·h·bpp", pageBlock(3, 4, 1, 24, pixelsOf(24))},
        {"lying unpacked size", pageBlock(3, 4, 1, 1u << 30, pixels)},
        {"negative width", pageBlock(-3, 4, 1, 12, pixels)},
        {"three bytes per pixel", pageBlock(2, 2, 3, 12, pixels)},
        {"oversized page", pageBlock(32767, 32767, 4, 12, pixels)},
        {"block ID not 0", badId},
        {"bad Adler-32", badAdler},
        {"truncated", Bytes(badId.begin(), badId.begin() + 20)},
    };
    for (const Case& c : cases) {
        for (const bool lend : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lend ? " lent" : " copied"));
            CImageTextureItem page;
            CError* error;
            if (lend) {
                nrvtest::LendingReader reader(c.block.data(), std::int32_t(c.block.size()));
                error = page.read(reader);
            } else {
                nrvtest::CopyingReader reader(c.block.data(), std::int32_t(c.block.size()));
                error = page.read(reader);
            }
            EXPECT_NE(nrvtest::message(error), "");
            // A refused page must not report the size that its head claimed, such as the 2^30
            // bytes of the second case.
            EXPECT_LT(page.pixelBytes(), 1u << 20);
        }
    }
}

TEST(CImageTexture, HugePageCountsAndFailingPagesKeepNoPartialPage)
{
    const Bytes good = pageBlock(2, 2, 1, 4, pixelsOf(4));
    // The count promises 32767 pages and a single good one follows. No page is kept, not even the
    // good one, so the count itself is refused before any page is stored.
    const Bytes huge = BlockBuilder{}.i16(32767).raw(good).bytes;
    CImageTexture texture;
    nrvtest::CopyingReader hugeReader(huge.data(), std::int32_t(huge.size()));
    EXPECT_NE(nrvtest::message(texture.read(hugeReader)), "");
    EXPECT_EQ(texture.pageCount(), 0);

    // The sides give 2 × 2 × 1 = 4 bytes but the head says 8, so this page fails after a good one
    // has been read.
    const Bytes second = pageBlock(2, 2, 1, 8, pixelsOf(8));
    const Bytes two = BlockBuilder{}.i16(2).raw(good).raw(second).bytes;
    nrvtest::LendingReader twoReader(two.data(), std::int32_t(two.size()));
    EXPECT_NE(nrvtest::message(texture.read(twoReader)), "");
    // The count of 2 is plausible here, so the first page stays. The failing second one is not
    // appended, and asking for it gives null, as a negative index does.
    EXPECT_EQ(texture.pageCount(), 1);
    EXPECT_EQ(texture.page(1), nullptr);
    EXPECT_EQ(texture.page(-1), nullptr);
}

TEST(CImageTexture, OneRecordFillsAPageWithItsMargins)
{
    CImageLayerData record;
    nrvtest::fillPixels(record, 20, 25, 1);
    CImageTexture texture;
    texture.registerLayer(&record);
    texture.rebuild();
    ASSERT_EQ(texture.pageCount(), 1);
    const CImageTextureItem& page = *texture.page(0);
    // Margins of 2 before and 3 after the record add 5 to each side: 20 + 5 = 25 and 25 + 5 = 30.
    EXPECT_EQ(page.width, 25);
    EXPECT_EQ(page.height, 30);
    EXPECT_EQ(record.textureIndex, 0);
    EXPECT_EQ(record.textureX, 2);
    EXPECT_EQ(record.textureY, 2);
    // Every page pixel repeats the nearest pixel of the record.
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x) {
            // Clamping turns a margin position into the nearest record pixel: page x 0 gives -2
            // and so 0, and page x 24 gives 22 and so 19. The record therefore starts at (2, 2)
            // and its edge pixels repeat outwards.
            const int sx = std::clamp(x - 2, 0, 19), sy = std::clamp(y - 2, 0, 24);
            ASSERT_EQ(page.pixels()[y * page.width + x], record.pixels()[sy * 20 + sx]) << x << ", " << y;
        }
    // The record still holds its own block; it writes only its place.
    EXPECT_EQ(record.pixelBytes(), 500u);
    // With a place in a page, the record is written as its 38 fixed bytes, without the 500 bytes
    // of pixels that it still holds in memory.
    EXPECT_EQ(nrvtest::written(record).size(), 38u);
}

TEST(CImageTexture, TwoRecordsStackInOnePage)
{
    CImageLayerData a, b;
    nrvtest::fillPixels(a, 20, 25, 2);
    nrvtest::fillPixels(b, 20, 25, 2);
    CImageTexture texture;
    texture.registerLayer(&a);
    texture.registerLayer(&b);
    texture.rebuild();
    ASSERT_EQ(texture.pageCount(), 1);
    EXPECT_EQ(texture.page(0)->width, 25);
    // Each record takes 20 + 5 by 25 + 5 with its margins, so two stacked ones need 25 × 60. The
    // second cell starts at y 30, and its pixels start after the margin at y 32.
    EXPECT_EQ(texture.page(0)->height, 60);
    EXPECT_EQ(a.textureX, 2);
    EXPECT_EQ(a.textureY, 2);
    EXPECT_EQ(b.textureX, 2);
    EXPECT_EQ(b.textureY, 32);
    const CImageTextureItem& page = *texture.page(0);
    // The second record's first row at (2, 32), two bytes a pixel.
    EXPECT_EQ(Bytes(page.pixels() + (32 * 25 + 2) * 2, page.pixels() + (32 * 25 + 22) * 2),
              Bytes(b.pixels(), b.pixels() + 40));
}

TEST(CImageTexture, PagesAreNumberedByDensityThenFormat)
{
    CImageLayerData twoBytes, oneByte, coarse;
    nrvtest::fillPixels(twoBytes, 4, 4, 2, 2.0);
    nrvtest::fillPixels(oneByte, 4, 4, 1, 2.0);
    nrvtest::fillPixels(coarse, 4, 4, 4, 1.0);
    CImageTexture texture;
    // The records are registered in the reverse of the expected page order, so the numbering
    // cannot simply follow the registration.
    for (CImageLayerData* r : {&twoBytes, &oneByte, &coarse})
        texture.registerLayer(r);
    texture.rebuild();
    ASSERT_EQ(texture.pageCount(), 3);
    // Density comes first: the record at 1.0 leads although it has the most bytes a pixel. Within
    // density 2.0 the page of one byte a pixel comes before the page of two.
    EXPECT_EQ(coarse.textureIndex, 0);
    EXPECT_EQ(oneByte.textureIndex, 1);
    EXPECT_EQ(twoBytes.textureIndex, 2);
    EXPECT_DOUBLE_EQ(texture.page(0)->key, 1.0);
    EXPECT_EQ(texture.page(1)->bytesPerPixel, 1);
    EXPECT_EQ(texture.page(2)->bytesPerPixel, 2);
}

TEST(CImageTexture, RebuildsOnlyAfterARegistrationAndThenRepacksAll)
{
    CImageLayerData a, b;
    nrvtest::fillPixels(a, 3, 3, 1);
    nrvtest::fillPixels(b, 3, 3, 1);
    CImageTexture texture;
    texture.registerLayer(&a);
    texture.rebuild();
    EXPECT_EQ(texture.pendingCount(), 0);
    const CImageTextureItem* first = texture.page(0);
    texture.rebuild();
    // Nothing was registered since the last rebuild, so the call must keep the pages as they are.
    // The same address shows that the page was not replaced.
    EXPECT_EQ(texture.page(0), first);
    texture.registerLayer(&b);
    EXPECT_EQ(texture.pendingCount(), 1);
    texture.rebuild();
    ASSERT_EQ(texture.pageCount(), 1);
    // Record a is still registered, so the new page holds both: each cell is 3 + 5 = 8 high, and
    // two stacked ones give 16.
    EXPECT_EQ(texture.page(0)->height, 16);
    EXPECT_EQ(texture.registeredCount(), 2u);
}

TEST(CImageTexture, ReadingDiscardsRegisteredRecords)
{
    CImageLayerData a;
    nrvtest::fillPixels(a, 3, 3, 1);
    CImageTexture texture;
    texture.registerLayer(&a);
    // A texture block that consists of a page count of 0 and nothing else, which is valid input.
    const Bytes none = BlockBuilder{}.i16(0).bytes;
    nrvtest::CopyingReader reader(none.data(), std::int32_t(none.size()));
    ASSERT_EQ(nrvtest::message(texture.read(reader)), "");
    EXPECT_EQ(texture.pendingCount(), 0);
    EXPECT_EQ(texture.registeredCount(), 0u);
    // The registration was dropped by the read, so this rebuild has no record to pack and must not
    // bring a page back.
    texture.rebuild();
    EXPECT_EQ(texture.pageCount(), 0);
}

TEST(CImageTexture, RecordsThatCannotBeCopiedAreLeftOut)
{
    CImageLayerData empty, shortBlock, good;
    nrvtest::fillPixels(empty, 0, 5, 1);
    nrvtest::fillPixels(shortBlock, 4, 4, 1);
    // The bytes are copied out first, because setPixels replaces the very block they come from. A
    // 4 × 4 record at one byte a pixel needs 16 bytes, so 15 are one too few to fill its cell.
    const Bytes fifteen(shortBlock.pixels(), shortBlock.pixels() + 15);
    shortBlock.setPixels(fifteen.data(), 15);
    nrvtest::fillPixels(good, 4, 4, 1);
    CImageTexture texture;
    for (CImageLayerData* r : {&empty, &shortBlock, &good})
        texture.registerLayer(r);
    texture.rebuild();
    EXPECT_EQ(texture.pageCount(), 1);
    // An index of -1 means that the record has no place in a page. The unusable records do not
    // keep the good one from being packed.
    EXPECT_EQ(empty.textureIndex, -1);
    EXPECT_EQ(shortBlock.textureIndex, -1);
    EXPECT_EQ(good.textureIndex, 0);
}

TEST(CImageTexture, RecordsBeyond1024LeaveBinZeroAsAnEmptyPage)
{
    CImageLayerData wide, wider;
    nrvtest::fillPixels(wide, 1100, 2, 1);
    nrvtest::fillPixels(wider, 1200, 3, 1);
    CImageTexture texture;
    texture.registerLayer(&wide);
    texture.registerLayer(&wider);
    texture.rebuild();
    // Both fit the bin the wider one opened; bin 0 keeps 0 × 0.
    ASSERT_EQ(texture.pageCount(), 2);
    EXPECT_EQ(texture.page(0)->width, 0);
    EXPECT_EQ(texture.page(0)->height, 0);
    EXPECT_EQ(texture.page(0)->pixelBytes(), 0u);
    // The indexes count the empty page 0, so dropping that page at the write would make both
    // records point to the wrong page.
    EXPECT_EQ(wide.textureIndex, 1);
    EXPECT_EQ(wider.textureIndex, 1);
    EXPECT_EQ(texture.page(1)->width, 1205);
    // The cells are 2 + 5 = 7 and 3 + 5 = 8 high, stacked to 15, and the wider one sets the width:
    // 1200 + 5 = 1205.
    EXPECT_EQ(texture.page(1)->height, 15);
    // The empty page writes and reads back like any other.
    const Bytes bytes = nrvtest::written(texture);
    CImageTexture back;
    nrvtest::LendingReader reader(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(nrvtest::message(back.read(reader)), "");
    ASSERT_EQ(back.pageCount(), 2);
    EXPECT_EQ(back.page(0)->pixelBytes(), 0u);
    EXPECT_EQ(back.page(1)->pixelBytes(), texture.page(1)->pixelBytes());
}
