// Images, layers and layer-data records: the stream records, variants,
// pixel blocks in place or copied, sign widening.
#include "GraphicsTestSupport.h"
#include "Graphics/CImage.h"

#include <gtest/gtest.h>

using namespace nrv;
using nrvtest::BlockBuilder;
using nrvtest::Bytes;

namespace {

// One layer-data record: the fixed fields, then a texture place or a block.
BlockBuilder& record(BlockBuilder& b, std::int32_t w, std::int32_t h, std::int32_t textureIndex,
                     const Bytes& block = {}, std::int32_t originX = -3, double density = 2.0)
{
    // These fields take 34 bytes: 8 for the density, 14 for seven shorts, 8 for the advance and 4
    // for the last two shorts.
    b.f64(density).i16(w).i16(h).i16(originX).i16(-12).i16(1).i16(2).i16(255).f64(7.5).i16(1).i16(textureIndex);
    // The sign of the texture index picks the tail. Zero or more is followed by a place of two
    // shorts, 38 bytes in all; a negative index is followed by a 32-bit count and that many pixel
    // bytes.
    if (textureIndex >= 0)
        b.i16(40).i16(50);
    else
        b.u32(std::uint32_t(block.size())).raw(block);
    return b;
}

} // namespace

TEST(CImageLayerData, RecordsRoundTripByteForByte)
{
    struct Case {
        const char* name;
        std::int32_t w, h, textureIndex, originX;
        Bytes block;
    };
    // The last case stores -1 as 0xFFFF and expects -1 back, so the 16-bit fields have to be
    // widened with their sign.
    const Case cases[] = {
        {"texture place", 10, 12, 0, -3, {}},
        {"own block", 2, 2, -1, 4, {1, 2, 3, 4}},
        {"empty own block", 0, 0, -1, 0, {}},
        {"widths of 0xFFFF", -1, -1, 3, -1, {}},
    };
    for (const Case& c : cases) {
        for (const bool lend : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lend ? ", lent" : ", copied"));
            BlockBuilder b;
            record(b, c.w, c.h, c.textureIndex, c.block, c.originX);
            CImageLayerData data;
            CError* error = nullptr;
            // The readers live only inside their branches, so the position is copied out. Borrowed
            // pixels point into b.bytes and not into the reader, and stay valid for the checks
            // below.
            std::int32_t position = 0;
            if (lend) {
                nrvtest::LendingReader reader(b.bytes.data(), std::int32_t(b.bytes.size()));
                error = data.read(reader);
                position = reader.position();
            } else {
                nrvtest::CopyingReader reader(b.bytes.data(), std::int32_t(b.bytes.size()));
                error = data.read(reader);
                position = reader.position();
            }
            ASSERT_EQ(nrvtest::message(error), "");
            EXPECT_EQ(position, std::int32_t(b.bytes.size()));
            EXPECT_EQ(data.width, c.w);
            EXPECT_EQ(data.originX, c.originX);
            EXPECT_EQ(data.originY, -12);
            EXPECT_EQ(data.shade, 255);
            // Not in the stream: read derives it from the density, 1 / 2.0.
            EXPECT_DOUBLE_EQ(data.inverseDensity, 0.5);
            EXPECT_DOUBLE_EQ(data.advance, 7.5);
            EXPECT_EQ(data.textureIndex, c.textureIndex);
            EXPECT_EQ(data.pixelBytes(), c.block.size());
            // Only an own block can be borrowed. This holds for the empty one too, whose pixel
            // pointer then stands at the end of the record.
            if (c.textureIndex < 0 && lend) {
                EXPECT_TRUE(data.isBorrowed());
                EXPECT_EQ(data.pixels(), b.bytes.data() + CImageLayerData::kFixedBytes + 4);
            } else {
                EXPECT_FALSE(data.isBorrowed());
            }
            EXPECT_EQ(nrvtest::written(data), b.bytes);
        }
    }
}

TEST(CImageLayerData, SkipPassesOverEitherForm)
{
    BlockBuilder b;
    record(b, 3, 3, 1);
    record(b, 1, 1, -1, {9, 8, 7});
    // A sentinel after the last record: skip has to stop in front of it. The records take 38 and
    // 41 bytes, so the second skip ends at 79 of 80.
    b.u8(0x5A);
    nrvtest::CopyingReader reader(b.bytes.data(), std::int32_t(b.bytes.size()));
    ASSERT_EQ(nrvtest::message(CImageLayerData::skip(reader)), "");
    EXPECT_EQ(reader.position(), 38);
    ASSERT_EQ(nrvtest::message(CImageLayerData::skip(reader)), "");
    EXPECT_EQ(reader.position(), std::int32_t(b.bytes.size()) - 1);
}

TEST(CImageLayerData, BlockCountsBeyondTheDataFailBeforeAnythingIsKept)
{
    // One pixel byte follows the count. 5 is a plain overrun, 0x7FFFFFFF is the largest signed
    // count, and the last two turn negative as signed 32-bit values, which must not pass for an
    // empty block.
    for (const std::uint32_t count : {5u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        for (const bool lend : {true, false}) {
            SCOPED_TRACE(std::to_string(count) + (lend ? " lent" : " copied"));
            BlockBuilder b;
            b.f64(2.0).i16(1).i16(1).i16(0).i16(0).i16(0).i16(0).i16(255).f64(0).i16(1).i16(-1).u32(count).u8(1);
            CImageLayerData data;
            CError* error;
            if (lend) {
                nrvtest::LendingReader reader(b.bytes.data(), std::int32_t(b.bytes.size()));
                error = data.read(reader);
            } else {
                nrvtest::CopyingReader reader(b.bytes.data(), std::int32_t(b.bytes.size()));
                error = data.read(reader);
            }
            EXPECT_NE(nrvtest::message(error), "");
            EXPECT_FALSE(data.isBorrowed());
            EXPECT_EQ(data.pixelBytes(), 0u);
        }
    }
}

TEST(CImageLayer, ThreeVariantsReadTheFirstAndEndAfterTheThird)
{
    BlockBuilder b;
    // Colour slot 2, three variants, then their densities ahead of the records. The densities are
    // not sorted, so taking the first record differs from taking the lowest density. The origins
    // 11, 12 and 13 tell which record was kept.
    b.i16(2).i16(3).f64(2.0).f64(1.0).f64(4.0);
    record(b, 4, 5, 0, {}, 11);
    record(b, 2, 2, -1, {1, 2, 3, 4}, 12, 1.0);
    record(b, 8, 9, 1, {}, 13, 4.0);
    b.u8(0x77);
    nrvtest::CopyingReader reader(b.bytes.data(), std::int32_t(b.bytes.size()));
    CImageLayer layer(nullptr);
    ASSERT_EQ(nrvtest::message(layer.read(reader)), "");
    // The two unused records still have to be passed over, or whatever follows the layer would be
    // read from the wrong place.
    EXPECT_EQ(reader.position(), std::int32_t(b.bytes.size()) - 1);
    EXPECT_EQ(layer.colorSlot, 2);
    EXPECT_EQ(layer.data.originX, 11);
    EXPECT_EQ(layer.data.width, 4);
    EXPECT_EQ(layer.variantCount(), 0u);
    // A layer read from a stream writes back as slot and an empty variant list.
    EXPECT_EQ(nrvtest::written(layer), (BlockBuilder{}.i16(2).i16(0).bytes));
}

TEST(CImageLayer, VariantsAreWrittenInKeyOrderAndReadBack)
{
    CImageLayer layer(nullptr);
    layer.colorSlot = 1;
    // Added as 4, 2, 3 and expected in the stream as 2, 3, 4: the density is the key, and the
    // order of creation plays no part.
    nrvtest::fillPixels(layer.obtainVariant(4.0), 2, 1, 1, 4.0);
    nrvtest::fillPixels(layer.obtainVariant(2.0), 1, 1, 2, 2.0);
    nrvtest::fillPixels(layer.obtainVariant(3.0), 1, 2, 1, 3.0);
    EXPECT_EQ(layer.variantCount(), 3u);
    const Bytes bytes = nrvtest::written(layer);
    BlockBuilder expected;
    expected.i16(1).i16(3).f64(2.0).f64(3.0).f64(4.0);
    // Asking for a density that exists returns the filled variant. A fresh one would have no
    // pixels and the bytes would not match.
    for (const double density : {2.0, 3.0, 4.0})
        expected.raw(nrvtest::written(layer.obtainVariant(density)));
    EXPECT_EQ(bytes, expected.bytes);

    CImageLayer back(nullptr);
    nrvtest::CopyingReader reader(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(nrvtest::message(back.read(reader)), "");
    EXPECT_EQ(reader.position(), std::int32_t(bytes.size()));
    // Reading keeps the first record, and the writer sorts, so a layer that was written and read
    // back holds its lowest density.
    EXPECT_EQ(nrvtest::written(back.data), nrvtest::written(layer.obtainVariant(2.0)));
}

TEST(CImage, LayersOfZeroAndThreeVariantsRoundTrip)
{
    CImage image(nullptr);
    image.addLayer().colorSlot = 0;
    CImageLayer& second = image.addLayer();
    second.colorSlot = 2;
    for (const double density : {1.0, 2.0, 3.0})
        nrvtest::fillPixels(second.obtainVariant(density), 3, 2, 1, density);
    const Bytes bytes = nrvtest::written(image);

    CImage back(nullptr);
    nrvtest::LendingReader reader(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(nrvtest::message(back.read(reader)), "");
    EXPECT_EQ(reader.position(), std::int32_t(bytes.size()));
    ASSERT_EQ(back.layerCount(), 2u);
    EXPECT_EQ(back.layer(0).colorSlot, 0);
    EXPECT_EQ(back.layer(1).colorSlot, 2);
    EXPECT_EQ(nrvtest::written(back.layer(1).data), nrvtest::written(second.obtainVariant(1.0)));
    // The kept pixels lie in bytes, which therefore has to outlive the image read from it.
    EXPECT_TRUE(back.layer(1).data.isBorrowed());
    // Read layers keep no variants, so the image writes back as bare layers.
    EXPECT_EQ(nrvtest::written(back), (BlockBuilder{}.i16(2).i16(0).i16(0).i16(2).i16(0).bytes));
}

TEST(CImage, CountsOfZeroOrLessReadNoLayer)
{
    for (const std::int32_t count : {0, -1, -32768}) {
        const Bytes bytes = BlockBuilder{}.i16(count).bytes;
        CImage image(nullptr);
        // An image that already has a layer shows that read replaces the old contents, even when
        // the new count is zero or negative.
        image.addLayer();
        nrvtest::CopyingReader reader(bytes.data(), std::int32_t(bytes.size()));
        EXPECT_EQ(nrvtest::message(image.read(reader)), "");
        EXPECT_EQ(image.layerCount(), 0u);
    }
}

TEST(CImage, HugeOrTruncatedCountsFailAndKeepTheLayersRead)
{
    // 32767 layers announced in 8 bytes: refused before any layer is made.
    const Bytes huge = BlockBuilder{}.i16(32767).i16(0).i16(0).i16(0).bytes;
    CImage image(nullptr);
    nrvtest::CopyingReader hugeReader(huge.data(), std::int32_t(huge.size()));
    EXPECT_NE(nrvtest::message(image.read(hugeReader)), "");
    EXPECT_EQ(image.layerCount(), 0u);

    // Two layers announced, one and a half present: the first stays.
    const Bytes cut = BlockBuilder{}.i16(2).i16(5).i16(0).i16(6).i16(1).bytes;
    nrvtest::CopyingReader cutReader(cut.data(), std::int32_t(cut.size()));
    EXPECT_NE(nrvtest::message(image.read(cutReader)), "");
    // The layer that failed halfway is counted as well, so after an error the last layer may be
    // incomplete.
    ASSERT_EQ(image.layerCount(), 2u);
    EXPECT_EQ(image.layer(0).colorSlot, 5);
}
