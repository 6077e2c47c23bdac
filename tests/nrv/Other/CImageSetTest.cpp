// Image sets: sparse numbering, groups, textures, in-place reading and the
// reader's refusals of bad blocks.
#include "GraphicsTestSupport.h"
#include "Other/CImageSet.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace nrv;
using nrvtest::BlockBuilder;
using nrvtest::Bytes;

namespace {

// A set whose images carry own pixel blocks (variants at density 2), not
// registered with a texture.
void addOwnImage(CImageSet& set, std::uint32_t k, std::int32_t slot)
{
    // The slot number doubles as a mark by which a test recognises the image after reading it
    // back. The pixel block is 2 × 3 at one byte a pixel, so six bytes.
    CImage& image = set.createImage(k);
    CImageLayer& layer = image.addLayer();
    layer.colorSlot = slot;
    nrvtest::fillPixels(layer.obtainVariant(2.0), 2, 3, 1);
}

// A set whose layers are packed into a texture at the write.
void addTexturedImage(CImageSet& set, std::uint32_t k, std::int32_t w, std::int32_t h, std::int32_t bpp)
{
    // The reference points into the set's own image, and its address is what gets registered. The
    // pixels are filled in before the registration, so the record is complete when the set packs
    // it.
    CImageLayerData& data = set.createImage(k).addLayer().obtainVariant(2.0);
    nrvtest::fillPixels(data, w, h, bpp);
    set.addLayer(&data);
}

// Reads the same bytes either through a reader that lends its memory or through one that copies.
// The reader is gone on return, and after a lending read the layers may still point into the
// bytes, so the caller must keep those alive as long as it uses the set.
CError* readFrom(CImageSet& set, const Bytes& bytes, bool lend)
{
    if (lend) {
        nrvtest::LendingReader reader(bytes.data(), std::int32_t(bytes.size()));
        return set.read(reader);
    }
    nrvtest::CopyingReader reader(bytes.data(), std::int32_t(bytes.size()));
    return set.read(reader);
}

} // namespace

TEST(CImageSet, SparseNumbersGiveEmptySlotsAndTheCountOfImages)
{
    CImageSet set;
    // The numbers are added out of order, and each image's colour slot is its number modulo 3: 20
    // gives 2, 0 gives 0, 320 gives 2 and 10 gives 1.
    for (const std::uint32_t k : {20u, 0u, 320u, 10u})
        addOwnImage(set, k, std::int32_t(k % 3));
    set.setGroup("", 0, 20);
    const Bytes bytes = nrvtest::written(set);
    // version, one group ("" 0 20), no texture, 4 images
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 26),
              (BlockBuilder{}.u32(1).u32(1).str("").u32(0).u32(20).i16(0).u32(4).bytes));

    for (const bool lend : {true, false}) {
        SCOPED_TRACE(lend ? "lent" : "copied");
        CImageSet back;
        ASSERT_EQ(nrvtest::message(readFrom(back, bytes, lend)), "");
        // The slot count is the highest image number plus one, 320 + 1, however few of the slots
        // are filled.
        EXPECT_EQ(back.slotCount(), 321u);
        int filled = 0;
        for (std::uint32_t k = 0; k < back.slotCount(); ++k)
            filled += back.image(k) ? 1 : 0;
        EXPECT_EQ(filled, 4);
        // The images were numbered, not appended, so 320 must be found under its own number with
        // the slot 320 % 3 = 2. A number past the last slot gives null instead of an access out of
        // range.
        ASSERT_NE(back.image(320), nullptr);
        EXPECT_EQ(back.image(320)->layer(0).colorSlot, 2);
        EXPECT_EQ(back.image(321), nullptr);
        // Reading ties each image to the set that now holds it. Without this link a layer could
        // not get from its texture index to a page.
        EXPECT_EQ(back.image(320)->textureProvider, static_cast<CImageTextureProvider*>(&back));
        // An own pixel block points into the reader's memory when that is lent and is a copy
        // otherwise. This is the one difference between the two ways of reading that the loop
        // expects.
        EXPECT_EQ(back.image(10)->layer(0).data.isBorrowed(), lend);
        EXPECT_EQ(back.getTexture(0), nullptr);
        ASSERT_NE(back.findGroup(""), nullptr);
        EXPECT_EQ(back.findGroup("")->last, 20);
    }
}

TEST(CImageSet, ATexturedSetRoundTripsItsPagesAndPlaces)
{
    CImageSet set;
    // The groups are set in an order that is not the order of their names, so the check further
    // down can show the sorting.
    set.setGroup("Tick", 3, 3);
    set.setGroup("Active", 1, 2);
    set.setGroup("", 1, 3);
    addTexturedImage(set, 1, 10, 12, 2);
    addTexturedImage(set, 2, 10, 12, 2);
    addTexturedImage(set, 3, 6, 6, 2);
    const Bytes bytes = nrvtest::written(set);

    CImageSet back;
    nrvtest::LendingReader reader(bytes.data(), std::int32_t(bytes.size()));
    ASSERT_EQ(nrvtest::message(back.read(reader)), "");
    // The position at the end of the data shows that the reader took the whole block, with nothing
    // left over for whatever would follow it in a larger stream.
    EXPECT_EQ(reader.position(), std::int32_t(bytes.size()));
    ASSERT_NE(back.texture(), nullptr);
    // The three images share density 2 and two bytes a pixel, so a single page takes them all.
    ASSERT_EQ(back.texture()->pageCount(), 1);
    const CImageTextureItem* page = back.getTexture(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->bytesPerPixel, 2);
    // Groups come back in name order, the texture page holds each image's pixels.
    std::vector<std::string> names;
    for (auto* g = back.groups().first(); g; g = back.groups().next(g))
        names.push_back(g->key.toUtf8());
    EXPECT_EQ(names, (std::vector<std::string>{"", "Active", "Tick"}));
    for (std::uint32_t k = 1; k <= 3; ++k) {
        const CImageLayerData& placed = back.image(k)->layer(0).data;
        // The source set still holds its pixels after the write, so they can serve as the
        // reference. The density must be the one the image was filled with, to get that same
        // variant.
        const CImageLayerData& source = set.image(k)->layer(0).obtainVariant(2.0);
        ASSERT_GE(placed.textureIndex, 0);
        // Compares row by row, because the rows of an image are not adjacent in the page: each
        // starts page->width pixels after the one before, and the factor 2 turns pixels into
        // bytes.
        for (int y = 0; y < placed.height; ++y)
            EXPECT_EQ(0, std::memcmp(page->pixels() + ((placed.textureY + y) * page->width + placed.textureX) * 2,
                                     source.pixels() + y * placed.width * 2, std::size_t(placed.width) * 2));
    }
    // A second write of the unchanged set repeats the bytes.
    EXPECT_EQ(nrvtest::written(set), bytes);
}

TEST(CImageSet, AnImageOfTheSameNumberReplacesTheEarlierOne)
{
    CImage first(nullptr), second(nullptr);
    first.addLayer().colorSlot = 1;
    second.addLayer().colorSlot = 2;
    BlockBuilder b;
    // Version 1, no groups, no texture, then two images that both carry the number 5. The count
    // field says 2, yet only one slot gets filled, so the highest number decides the slot count: 5
    // + 1 = 6.
    b.u32(1).u32(0).i16(0).u32(2).u32(5).raw(nrvtest::written(first)).u32(5).raw(nrvtest::written(second));
    CImageSet set;
    ASSERT_EQ(nrvtest::message(readFrom(set, b.bytes, false)), "");
    EXPECT_EQ(set.slotCount(), 6u);
    EXPECT_EQ(set.image(5)->layer(0).colorSlot, 2);
}

TEST(CImageSet, ARepeatedGroupNameKeepsTheLastPair)
{
    BlockBuilder b;
    // The name appears twice, first with the pair 1 and 2, then with 32 and 32. The later pair
    // replaces both values, so no mix such as 1 to 32 can come out.
    b.u32(1).u32(2).str("Arrow").u32(1).u32(2).str("Arrow").u32(32).u32(32).i16(0).u32(0);
    CImageSet set;
    ASSERT_EQ(nrvtest::message(readFrom(set, b.bytes, true)), "");
    ASSERT_NE(set.findGroup("Arrow"), nullptr);
    EXPECT_EQ(set.findGroup("Arrow")->first, 32);
    EXPECT_EQ(set.findGroup("Arrow")->last, 32);
}

TEST(CImageSet, AnotherVersionReadsAsAnEmptySet)
{
    CImageSet set;
    // The set is filled before the read, so the empty result shows that reading drops the earlier
    // content even when the block's version is not understood.
    addOwnImage(set, 1, 0);
    // A huge count follows the version. No error may come from it, which shows that the reader
    // stops at the version and does not parse the rest.
    const Bytes bytes = BlockBuilder{}.u32(2).u32(0xFFFFFFFF).bytes;
    EXPECT_EQ(nrvtest::message(readFrom(set, bytes, false)), "");
    EXPECT_EQ(set.slotCount(), 0u);
    EXPECT_EQ(set.texture(), nullptr);
}

TEST(CImageSet, BadBlocksAreRefusedAndKeepWhatWasReadBefore)
{
    CImage own(nullptr);
    nrvtest::fillPixels(own.addLayer().obtainVariant(2.0), 1, 1, 1);
    const Bytes ownImage = nrvtest::written(own);
    // A textured set of one 4 × 4 image, 1 byte a pixel: page 9 × 9.
    CImageSet textured;
    // The page side is the image side plus a margin of 2 before and 3 after it: 2 + 4 + 3 = 9.
    addTexturedImage(textured, 7, 4, 4, 1);
    const Bytes good = nrvtest::written(textured);
    // The block ends with the image's only layer-data record (38 bytes).
    const std::size_t record = good.size() - 38;
    // Returns a copy of the good block with the place fields of its last record changed. Index, x
    // and y are stored low byte first in two bytes each. Only the index needs both bytes written,
    // because the other values used here fit in the low one.
    auto withPlace = [&](std::int32_t index, std::int32_t x, std::int32_t y, std::int32_t bpp) {
        Bytes b = good;
        b[record + 30] = std::uint8_t(bpp);
        b[record + 32] = std::uint8_t(index);
        b[record + 33] = std::uint8_t(std::uint32_t(index) >> 8);
        b[record + 34] = std::uint8_t(x);
        b[record + 36] = std::uint8_t(y);
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        // Slots expected after the refusal. Images read before the bad one stay: when image 3 is
        // followed by number 65536, the count is 3 + 1 = 4, and the refused number does not
        // enlarge it.
        std::uint32_t slotsAfter;
    };
    // In the place cases the 4 × 4 image sits on a 9 × 9 page and is right at x 2. At x 1 its left
    // margin would start at 1 - 2 = -1, and at x 3 it would end at 3 + 4 + 3 = 10, past the page.
    // Index 1 is out of range because there is one page, and 2 bytes a pixel disagree with the
    // page's 1.
    const Case cases[] = {
        {"image number 65536",
         BlockBuilder{}.u32(1).u32(0).i16(0).u32(2).u32(3).raw(ownImage).u32(65536).raw(ownImage).bytes, 4},
        {"image number 2^31", BlockBuilder{}.u32(1).u32(0).i16(0).u32(1).u32(0x80000000u).raw(ownImage).bytes, 0},
        {"huge image count", BlockBuilder{}.u32(1).u32(0).i16(0).u32(0xFFFFFFF0u).u32(3).raw(ownImage).bytes, 0},
        {"huge group count", BlockBuilder{}.u32(1).u32(0x10000000u).str("").u32(0).u32(0).bytes, 0},
        {"group name beyond the data", BlockBuilder{}.u32(1).u32(1).u32(60000).u32(0).bytes, 0},
        {"truncated image",
         BlockBuilder{}.u32(1).u32(0).i16(0).u32(1).u32(3).raw(Bytes(ownImage.begin(), ownImage.end() - 1)).bytes, 0},
        {"texture flag without a texture", BlockBuilder{}.u32(1).u32(0).i16(1).bytes, 0},
        {"texture index beyond the pages", withPlace(1, 2, 2, 1), 0},
        {"negative place", withPlace(0, 1, 2, 1), 0},
        {"margins beyond the page", withPlace(0, 3, 2, 1), 0},
        {"format unlike the page's", withPlace(0, 2, 2, 2), 0},
        {"texture index without a texture",
         BlockBuilder{}.u32(1).u32(0).i16(0).u32(1).u32(3).raw(Bytes(good.end() - 52, good.end())).bytes, 0},
    };
    for (const Case& c : cases) {
        // Both readers must refuse the same blocks, since lending and copying take data from the
        // reader in different ways.
        for (const bool lend : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lend ? " lent" : " copied"));
            CImageSet set;
            const auto entries = nrvtest::entries(readFrom(set, c.bytes, lend));
            // Stops here if there is no error, because the next checks read the first and the last
            // entry.
            ASSERT_FALSE(entries.empty());
            EXPECT_NE(entries[0], "");
            // The last entry has to come from the set itself, so an error that begins further
            // down, in an image for example, is passed up with the set's own entry added.
            EXPECT_NE(entries.back().find("libnrv/Sources/Other/CImageSet( "), std::string::npos) << entries.back();
            EXPECT_EQ(set.slotCount(), c.slotsAfter);
        }
    }
    // The unchanged block itself is good.
    CImageSet set;
    EXPECT_EQ(nrvtest::message(readFrom(set, good, true)), "");
    EXPECT_NE(set.image(7), nullptr);
}

TEST(CImageSet, ClearDropsImagesGroupsAndTexture)
{
    CImageSet set;
    // The registered layer data lives inside image 4, so the texture that knows its address has to
    // go together with the images.
    addTexturedImage(set, 4, 2, 2, 1);
    set.setGroup("x", 4, 4);
    set.clear();
    EXPECT_EQ(set.slotCount(), 0u);
    EXPECT_TRUE(set.groups().empty());
    EXPECT_EQ(set.texture(), nullptr);
    EXPECT_EQ(set.getTypeId(), 0x73676D69u);
}

TEST(CImageSet, ASetLoadsFromAFileWhenNoResourceHasItsNameAndIsCheckedTheSame)
{
    CImageSet source;
    addTexturedImage(source, 2, 5, 4, 2);
    addOwnImage(source, 9, 1);
    const Bytes bytes = nrvtest::written(source);
    nrvtest::TempDir dir;
    const std::string good = dir.file("good.is"), cut = dir.file("cut.is");
    // The stream is a temporary that is destroyed at the end of the statement. This flushes and
    // closes the file before the set opens it below.
    std::ofstream(good, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Leaves out the last 7 bytes, which damages image 9 at the end of the block and leaves image
    // 2 whole.
    std::ofstream(cut, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size() - 7));

    CImageSet set;
    ASSERT_EQ(nrvtest::message(set.loadResource(CTextString(good.c_str()))), "");
    ASSERT_NE(set.image(9), nullptr);
    // A file lends no memory: the own block is a copy.
    EXPECT_FALSE(set.image(9)->layer(0).data.isBorrowed());
    // Image 2 was registered with the texture, so after loading it has a page index instead of
    // pixels of its own, and that index must lead to a page.
    EXPECT_NE(set.getTexture(set.image(2)->layer(0).data.textureIndex), nullptr);

    CImageSet truncated;
    EXPECT_NE(nrvtest::message(truncated.loadResource(CTextString(cut.c_str()))), "");
    // As with blocks from memory, a failed load keeps the images read before the error and does
    // not store the one that was cut.
    EXPECT_NE(truncated.image(2), nullptr);
    EXPECT_EQ(truncated.image(9), nullptr);
    CImageSet missing;
    // A name that is neither a resource nor a file gives an error, unlike a block of another
    // version, which reads as an empty set without one.
    EXPECT_NE(nrvtest::message(missing.loadResource(CTextString(dir.file("none.is").c_str()))), "");
}
