// Image layers drawn into a linear bitmap: footprint and clipping, the
// texture form's bilinear rule (and its one-below quirk onto black), the
// run form's kinds and weights, and run-coded blocks whose offsets and
// lengths point outside the block.
#include "UI/Render/CLinearBitmap.h"

#include "Graphics/CColor.h"
#include "Graphics/CImageLayer.h"
#include "Graphics/CImageTexture.h"
#include "Graphics/CImageTextureProvider.h"
#include "SimdForms.h"
#include "UI/Render/BitmapKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using nrv::CBitmapArea;
using nrv::CImageLayer;
using nrv::CLinearBitmap;

class OnePageProvider final : public nrv::CImageTextureProvider {
public:
    // Index 0 gives the page and any other index null. The provider keeps ownership, so it is
    // declared before the layer in each test and outlives it.
    nrv::CImageTextureItem* getTexture(std::int32_t index) override { return index == 0 && hasPage ? &page : nullptr; }
    void addLayer(nrv::CImageLayerData*) override {}

    nrv::CImageTextureItem page;
    // Set to false, this turns the provider into a texture set that can't supply its page, which
    // sends the draw to the layer's own pixel block.
    bool hasPage = true;
};

// A page holding one layer of width × height at (2, 2), its edge pixels
// replicated into the margins as the packer does (2 left and above, 3 right
// and below). texel(x, y, byte) gives the stored pixels.
template <class Texel> void buildPage(OnePageProvider& provider, CImageLayer& layer, std::int32_t width,
                                      std::int32_t height, std::int32_t bpp, double density, Texel texel)
{
    provider.page.create(density, width + 5, height + 5, bpp);
    for (std::int32_t y = 0; y < height + 5; ++y)
        for (std::int32_t x = 0; x < width + 5; ++x) {
            // Page column x holds stored column x − 2, clamped to the layer. For width 13 the page
            // has 18 columns: 0 to 2 hold stored column 0, and 14 to 17 hold column 12. Bilinear
            // reads past the edge thus find the edge colour.
            const std::int32_t sx = std::min(std::max(x - 2, 0), width - 1);
            const std::int32_t sy = std::min(std::max(y - 2, 0), height - 1);
            for (std::int32_t b = 0; b < bpp; ++b)
                provider.page.pixels()[(y * (width + 5) + x) * bpp + b] = texel(sx, sy, b);
        }
    layer.data.density = density;
    // The inverse is stored separately and must be kept in step with the density by hand.
    layer.data.inverseDensity = 1.0 / density;
    layer.data.width = width;
    layer.data.height = height;
    layer.data.bytesPerPixel = bpp;
    layer.data.textureIndex = 0;
    // The position skips the margin of 2, so stored pixel (0, 0) is page texel (2, 2).
    layer.data.textureX = 2;
    layer.data.textureY = 2;
}

void fillBitmap(CLinearBitmap& bitmap, std::uint8_t value)
{
    std::memset(bitmap.pixels(), value, std::size_t(bitmap.stride()) * std::size_t(bitmap.height()));
}

std::vector<std::uint8_t> snapshot(const CLinearBitmap& bitmap)
{
    return {bitmap.pixels(), bitmap.pixels() + std::size_t(bitmap.stride()) * std::size_t(bitmap.height())};
}

// Same layout as the kernels expect: 256 bytes of red, then green, then blue. With green falling
// while red rises, a wrong plane or index changes the colour.
void buildShades(nrv::CColor& color)
{
    std::uint8_t* ramp = color.ownedRampForBuild();
    for (int i = 0; i < 256; ++i) {
        ramp[i] = static_cast<std::uint8_t>(i);
        ramp[256 + i] = static_cast<std::uint8_t>(255 - i);
        ramp[512 + i] = static_cast<std::uint8_t>(i / 2);
    }
}

const CBitmapArea kWhole{0, 0, 64, 32};

std::uint8_t texelValue(std::int32_t x, std::int32_t y, std::int32_t b)
{
    // Byte 3 is full coverage, and the colours run from 1 to 255. They are never 0, so the test
    // that expects one below the value can't wrap around to 255.
    return b == 3 ? 255 : static_cast<std::uint8_t>(1 + (x * 37 + y * 11 + b * 71) % 255);
}

TEST(LinearBitmapLayer, StoredSizeTexelsGiveTheirValuesOntoWhiteAndOneBelowOntoBlack)
{
    OnePageProvider provider;
    CImageLayer layer(&provider);
    buildPage(provider, layer, 13, 7, 4, 1.0, texelValue);
    nrv::CColor color;
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(64, 32), nullptr);
    // Coverage 255 weighs 255 × 514 × 64 / 2^23, slightly under one, and the move is floored. From
    // white down to 100 it is floor(−154.998) = −155 and arrives exactly; from black up to 100 it
    // is floor(99.998) = 99 and stops one short.
    for (const std::uint8_t ground : {std::uint8_t(255), std::uint8_t(0)}) {
        fillBitmap(bitmap, ground);
        bitmap.drawLayer(layer, 5, 9, kWhole, color, 1.0, false, 1.0);
        for (std::int32_t y = 0; y < 32; ++y)
            for (std::int32_t x = 0; x < 64; ++x) {
                const bool inside = x >= 5 && x < 18 && y >= 9 && y < 16;
                // Byte 3 is compared with the ground inside the layer as well, since the draw must
                // not touch it.
                for (std::int32_t b = 0; b < 4; ++b) {
                    std::uint8_t want = ground;
                    if (inside && b < 3) {
                        const std::uint8_t v = texelValue(x - 5, y - 9, b);
                        want = ground == 255 ? v : std::uint8_t(v - 1);
                    }
                    ASSERT_EQ(bitmap.pixelAt(x, y)[b], want) << x << "," << y << " byte " << b;
                }
            }
    }
}

TEST(LinearBitmapLayer, DensityTwoAtScaleOneAveragesTwoByTwoBlocks)
{
    OnePageProvider provider;
    CImageLayer layer(&provider);
    buildPage(provider, layer, 9, 6, 4, 2.0, texelValue);
    nrv::CColor color;
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(64, 32), nullptr);
    fillBitmap(bitmap, 255);
    bitmap.drawLayer(layer, 10, 4, kWhole, color, 1.0, true, 1.0);
    // 9 × 6 stored pixels cover 5 × 3 bitmap pixels; the fifth column samples
    // the replicated margin.
    for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = 0; x < 64; ++x) {
            const bool inside = x >= 10 && x < 15 && y >= 4 && y < 7;
            for (std::int32_t b = 0; b < 3; ++b) {
                std::uint8_t want = 255;
                if (inside) {
                    const std::int32_t sx = 2 * (x - 10), sy = 2 * (y - 4);
                    // The fifth drawn column needs stored columns 8 and 9. Column 9 is margin and
                    // repeats 8, which the min reproduces.
                    auto at = [&](std::int32_t cx, std::int32_t cy) { return texelValue(std::min(cx, 8), cy, b); };
                    want = std::uint8_t((at(sx, sy) + at(sx + 1, sy) + at(sx, sy + 1) + at(sx + 1, sy + 1)) / 4);
                }
                ASSERT_EQ(bitmap.pixelAt(x, y)[b], want) << x << "," << y << " byte " << b;
            }
        }
}

TEST(LinearBitmapLayer, AClipDrawsTheMatchingPartOfTheUnclippedDraw)
{
    OnePageProvider provider;
    CImageLayer layer(&provider);
    // Format 2 with a ramp index and a coverage that varies along x. The largest values, 253 and
    // 235, still fit a byte, so neighbouring texels never jump by a wrap.
    buildPage(provider, layer, 40, 20, 2, 1.0, [](std::int32_t x, std::int32_t y, std::int32_t b) {
        return b == 0 ? std::uint8_t(x * 6 + y) : std::uint8_t(40 + 5 * x);
    });
    layer.data.originX = 3;
    layer.data.originY = -2;
    nrv::CColor color;
    buildShades(color);
    CLinearBitmap whole, clipped;
    ASSERT_EQ(whole.resize(64, 32), nullptr);
    ASSERT_EQ(clipped.resize(64, 32), nullptr);
    fillBitmap(whole, 30);
    whole.drawLayer(layer, 1, 6, kWhole, color, 0.7, false, 1.5);
    struct Case {
        CBitmapArea clip;
    };
    // An inner strip, a band across the full width, a single pixel, an empty clip and a piece at
    // the right edge. Sampling has to start from the layer's own origin, because starting at the
    // clip edge would shift the texels.
    const Case cases[] = {{{20, 0, 30, 32}}, {{0, 10, 64, 5}}, {{33, 12, 1, 1}}, {{10, 10, 0, 5}}, {{60, 0, 4, 3}}};
    for (const Case& c : cases) {
        fillBitmap(clipped, 30);
        clipped.drawLayer(layer, 1, 6, c.clip, color, 0.7, false, 1.5);
        for (std::int32_t y = 0; y < 32; ++y)
            for (std::int32_t x = 0; x < 64; ++x) {
                const bool inside =
                    x >= c.clip.x && x < c.clip.x + c.clip.width && y >= c.clip.y && y < c.clip.y + c.clip.height;
                // Pixel (0, 0) of the unclipped draw serves as the untouched ground, so the layer
                // must not be moved over that corner.
                ASSERT_EQ(std::memcmp(clipped.pixelAt(x, y), inside ? whole.pixelAt(x, y) : whole.pixelAt(0, 0), 4), 0)
                    << x << "," << y << " clip " << c.clip.x << "," << c.clip.y;
            }
    }
}

TEST(LinearBitmapLayer, WideDrawsUseTheAllocatedColumnTableAlike)
{
    // 200 drawn columns pass the 128 entries kept on the stack.
    OnePageProvider provider;
    CImageLayer layer(&provider);
    buildPage(provider, layer, 200, 3, 1, 1.0,
              [](std::int32_t x, std::int32_t, std::int32_t) { return std::uint8_t(x); });
    nrv::CColor color;
    buildShades(color);
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(210, 4), nullptr);
    fillBitmap(bitmap, 0);
    bitmap.drawLayer(layer, 0, 0, {0, 0, 210, 4}, color, 1.0, true, 1.0);
    for (std::int32_t x = 0; x < 200; ++x) {
        // Shade 255 of the ramp at coverage x: red 255, green 0, blue 127.
        const std::int32_t coverage = (x * 514 * 64 * 256) >> 8;
        // Column 199 has coverage weight 199 × 514 × 64 = 6546304. Times 255 and shifted right by
        // 23 that gives 198, again one below. The product stays under 2^31, which a larger factor
        // would break.
        EXPECT_EQ(bitmap.pixelAt(x, 1)[2], std::uint8_t((coverage * 255) >> 23)) << x;
        EXPECT_EQ(bitmap.pixelAt(x, 1)[1], 0) << x;
    }
    // A column beyond the layer's 200 must keep the ground, so the longer table may not be used
    // past its filled part.
    EXPECT_EQ(bitmap.pixelAt(205, 1)[2], 0);
}

// Run-coded blocks: 2 unread bytes, one offset per row, then the rows.
struct RunBlock {
    std::vector<std::uint8_t> bytes;

    // The offsets start at 0, and a row left at 0 has no runs and is not drawn.
    explicit RunBlock(std::int32_t rows) : bytes(std::size_t(2 + 4 * rows), 0) {}
    // Call this before adding the row's runs, because the offset is the current length of the
    // block, counted from its very first byte. The table begins at byte 2, so its entries are not
    // aligned for 32-bit access and are written with memcpy.
    void beginRow(std::int32_t row)
    {
        const std::uint32_t at = std::uint32_t(bytes.size());
        std::memcpy(&bytes[std::size_t(2 + 4 * row)], &at, 4);
    }
    void run(std::int32_t kind, std::int32_t length, std::initializer_list<std::uint8_t> pixels)
    {
        // The short head has 5 bits for the length, so 31 is its limit. Longer runs set bit 2 and
        // add a second byte, low byte first: kind 2 with length 40 is 320 + 4 + 2 = 0x146, stored
        // as 0x46, 0x01.
        if (length > 31) {
            const std::int32_t head = (length << 3) | 4 | kind;
            bytes.push_back(std::uint8_t(head));
            bytes.push_back(std::uint8_t(head >> 8));
        } else {
            bytes.push_back(std::uint8_t((length << 3) | kind));
        }
        // The number of pixel bytes is not checked against the length. It depends on the kind and
        // the layer's format, and the caller has to supply the right amount.
        bytes.insert(bytes.end(), pixels);
    }
};

void useRuns(CImageLayer& layer, const RunBlock& block, std::int32_t width, std::int32_t height, std::int32_t bpp)
{
    layer.data.width = width;
    layer.data.height = height;
    layer.data.bytesPerPixel = bpp;
    // A negative index means no texture page, so the draw goes to the run-coded block.
    layer.data.textureIndex = -1;
    layer.data.setPixels(block.bytes.data(), std::uint32_t(block.bytes.size()));
}

TEST(LinearBitmapLayer, OpaqueRunsStoreTheirColourAndHalfOpacityBlendsHalfway)
{
    RunBlock block(2);
    block.beginRow(0);
    // In the 4-byte format a kind-2 run stores three bytes per pixel, blue, green, red, with no
    // coverage since the run is opaque.
    block.run(2, 4, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120});
    block.beginRow(1);
    // A kind-0 run has a length but no pixel bytes; it only moves the position on by one column.
    block.run(0, 1, {});
    block.run(2, 3, {255, 255, 255, 255, 255, 255, 255, 255, 255});
    CImageLayer layer(nullptr);
    useRuns(layer, block, 4, 2, 4);
    nrv::CColor color;
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(8, 4), nullptr);
    fillBitmap(bitmap, 0);
    bitmap.drawLayer(layer, 2, 1, {0, 0, 8, 4}, color, 1.0, false, 1.0);
    EXPECT_EQ(bitmap.pixelAt(2, 1)[0], 10);
    EXPECT_EQ(bitmap.pixelAt(2, 1)[2], 30);
    EXPECT_EQ(bitmap.pixelAt(5, 1)[1], 110);
    EXPECT_EQ(bitmap.pixelAt(2, 2)[0], 0) << "transparent run";
    EXPECT_EQ(bitmap.pixelAt(3, 2)[0], 255);
    EXPECT_EQ(bitmap.pixelAt(3, 2)[3], 0) << "byte 3 is never written";
    fillBitmap(bitmap, 0);
    bitmap.drawLayer(layer, 2, 1, {0, 0, 8, 4}, color, 0.5, false, 1.0);
    // Opacity 0.5 becomes 16384 of 32768, and 255 × 16384 >> 15 is 127, rounded down from 127.5.
    EXPECT_EQ(bitmap.pixelAt(4, 2)[0], 127);
    EXPECT_EQ(bitmap.pixelAt(2, 1)[2], (30 * 16384) >> 15);
}

TEST(LinearBitmapLayer, RunWeightsSwitchToFullAt32640)
{
    RunBlock block(1);
    block.beginRow(0);
    block.run(2, 1, {200, 100, 50});
    CImageLayer layer(nullptr);
    useRuns(layer, block, 1, 1, 4);
    nrv::CColor color;
    struct Case {
        double opacity;
        std::uint8_t blue;
    };
    // 0.99 × 32768 is 32440, below the switch, so 190 × 32440 >> 15 = 188 is added to 10 and gives
    // 198. 0.997 gives 32669, above the switch, and the source byte 200 is stored unmixed.
    const Case cases[] = {{0.99, std::uint8_t(10 + (((200 - 10) * 32440) >> 15))}, {0.997, 200}};
    for (const Case& c : cases) {
        CLinearBitmap bitmap;
        ASSERT_EQ(bitmap.resize(1, 1), nullptr);
        fillBitmap(bitmap, 10);
        bitmap.drawLayer(layer, 0, 0, {0, 0, 1, 1}, color, c.opacity, false, 1.0);
        EXPECT_EQ(bitmap.pixelAt(0, 0)[0], c.blue) << c.opacity;
    }
}

TEST(LinearBitmapLayer, LongRunHeadsAndEmptyRowsAndClippedRuns)
{
    // b0 = 0x0D, b1 = 0x01: a kind-1 run of 33 pixels (N = 1: coverage only).
    RunBlock block(3);
    block.beginRow(0);
    block.bytes.push_back(0x0d);
    block.bytes.push_back(0x01);
    for (int i = 0; i < 33; ++i)
        block.bytes.push_back(std::uint8_t(i * 7));
    // Row 1 keeps offset 0: untouched.
    block.beginRow(2);
    // In format 1 an opaque run needs no bytes at all, since the colour comes from the ramp. The
    // next run of 23 takes one coverage byte per pixel, and together they fill the 33 columns.
    block.run(2, 10, {});
    block.run(1, 23, {});
    block.bytes.resize(block.bytes.size() + 23, 255);
    CImageLayer layer(nullptr);
    useRuns(layer, block, 33, 3, 1);
    nrv::CColor color;
    buildShades(color);
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(40, 3), nullptr);
    fillBitmap(bitmap, 0);
    // The clip cuts the first 12 columns: the long run is entered at pixel 12.
    bitmap.drawLayer(layer, 0, 0, {12, 0, 28, 3}, color, 1.0, true, 1.0);
    for (std::int32_t x = 0; x < 40; ++x) {
        // Coverage goes in steps of 7, so column 12 has 84 and gives 255 × 84 >> 8 = 83. Had the
        // clipped start not skipped 12 coverage bytes, the first drawn pixel would show coverage 0
        // instead.
        const std::uint8_t want = x >= 12 && x < 33 ? std::uint8_t((255 * (x * 7 % 256)) >> 8) : 0;
        EXPECT_EQ(bitmap.pixelAt(x, 0)[2], want) << x;
        EXPECT_EQ(bitmap.pixelAt(x, 1)[2], 0) << x;
        // Row 2 from column 12 on lies in its kind-1 run of full coverage.
        EXPECT_EQ(bitmap.pixelAt(x, 2)[2], x >= 12 && x < 33 ? (255 * 255) >> 8 : 0) << x;
    }
}

TEST(LinearBitmapLayer, ASetWithoutTexturesFallsBackToTheOwnBlock)
{
    RunBlock block(1);
    block.beginRow(0);
    block.run(2, 2, {7, 8, 9, 7, 8, 9});
    OnePageProvider provider;
    provider.hasPage = false;
    CImageLayer layer(&provider);
    useRuns(layer, block, 2, 1, 4);
    // useRuns sets the index to −1, so it is set back to 0 afterwards. The draw then asks the
    // provider, gets null and must turn to the block.
    layer.data.textureIndex = 0;
    nrv::CColor color;
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(4, 1), nullptr);
    fillBitmap(bitmap, 0);
    bitmap.drawLayer(layer, 1, 0, {0, 0, 4, 1}, color, 1.0, false, 1.0);
    EXPECT_EQ(bitmap.pixelAt(1, 0)[2], 9);
    EXPECT_EQ(bitmap.pixelAt(2, 0)[0], 7);
    // Now there is neither a page nor a block, and the draw has to leave the bitmap as it was.
    layer.data.dropPixels();
    fillBitmap(bitmap, 0);
    const auto before = snapshot(bitmap);
    bitmap.drawLayer(layer, 1, 0, {0, 0, 4, 1}, color, 1.0, false, 1.0);
    EXPECT_EQ(snapshot(bitmap), before);
}

TEST(LinearBitmapLayer, OtherPixelFormatsDrawNothing)
{
    OnePageProvider provider;
    CImageLayer layer(&provider);
    // Three bytes per pixel is none of the formats 1, 2 and 4. The page itself is complete, so
    // only the format can be the reason that nothing is drawn.
    buildPage(provider, layer, 4, 4, 3, 1.0, [](std::int32_t, std::int32_t, std::int32_t) { return 200; });
    nrv::CColor color;
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(8, 8), nullptr);
    fillBitmap(bitmap, 1);
    const auto before = snapshot(bitmap);
    bitmap.drawLayer(layer, 0, 0, {0, 0, 8, 8}, color, 1.0, true, 1.0);
    EXPECT_EQ(snapshot(bitmap), before);
}

// Random blocks, offsets and run heads: the draw stays inside the block (the
// sanitizer tree checks the reads) and inside the clip, and keeps byte 3.
TEST(LinearBitmapLayer, DamagedRunBlocksAreReadOnlyWithinTheirBytes)
{
    // The fixed seed makes a failing round come back in every run.
    std::mt19937 random(77);
    nrv::CColor color;
    buildShades(color);
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(48, 24), nullptr);
    const CBitmapArea clip{4, 3, 30, 15};
    for (int round = 0; round < 300; ++round) {
        const std::int32_t rows = 1 + std::int32_t(random() % 20);
        // Between 2 and 201 bytes, while 20 rows need 82 for the offset table alone, so some
        // blocks end in the middle of their own table.
        std::vector<std::uint8_t> bytes(std::size_t(2 + random() % 200));
        for (auto& b : bytes)
            b = std::uint8_t(random());
        // Some offsets pointing into the block, so runs get decoded.
        for (std::int32_t r = 0; r < rows && std::size_t(2 + 4 * r + 4) <= bytes.size(); ++r) {
            // The modulus goes 8 past the size, so some offsets point at or just behind the end of
            // the block.
            const std::uint32_t at = std::uint32_t(random() % (bytes.size() + 8));
            std::memcpy(&bytes[std::size_t(2 + 4 * r)], &at, 4);
        }
        CImageLayer layer(nullptr);
        layer.data.width = 1 + std::int32_t(random() % 60);
        layer.data.height = rows;
        layer.data.bytesPerPixel = std::int32_t(std::vector<int>{1, 2, 4}[random() % 3]);
        layer.data.setPixels(bytes.data(), std::uint32_t(bytes.size()));
        fillBitmap(bitmap, 0x5a);
        bitmap.drawLayer(layer, std::int32_t(random() % 20), std::int32_t(random() % 10), clip, color, 0.6, false, 1.0);
        for (std::int32_t y = 0; y < 24; ++y)
            for (std::int32_t x = 0; x < 48; ++x) {
                const bool inside = x >= 4 && x < 34 && y >= 3 && y < 18;
                // This holds inside the clip too: whatever the damaged runs decode to, byte 3 is
                // never written.
                ASSERT_EQ(bitmap.pixelAt(x, y)[3], 0x5a);
                if (!inside) {
                    ASSERT_EQ(std::memcmp(bitmap.pixelAt(x, y), "\x5a\x5a\x5a\x5a", 4), 0) << x << "," << y;
                }
            }
    }
}

// Texture draws in the generic and the AVX2 form over formats, scales,
// origins, opacities and clips: the same bytes, and nothing outside the clip.
TEST(LinearBitmapLayer, BothFormsDrawTexturesAlike)
{
    if (!nrv::avx2BitmapKernels())
        GTEST_SKIP() << "no AVX2 on this processor";
    nrv::CColor color;
    buildShades(color);
    std::mt19937 random(91);
    const std::int32_t formats[] = {1, 2, 4};
    const double scales[] = {1.0, 0.5, 0.75, 1.25, 2.0, 3.3};
    int drawn = 0;
    for (int round = 0; round < 60; ++round) {
        OnePageProvider provider;
        CImageLayer layer(&provider);
        const std::int32_t width = 1 + std::int32_t(random() % 70), height = 1 + std::int32_t(random() % 30);
        const std::uint32_t seed = std::uint32_t(random());
        // Formats take turns over the rounds, and every fourth round has density 2, so each format
        // meets both densities.
        buildPage(provider, layer, width, height, formats[round % 3], round % 4 == 0 ? 2.0 : 1.0,
                  [seed](std::int32_t x, std::int32_t y, std::int32_t b) {
                      return std::uint8_t((std::uint32_t(x) * 2654435761u + std::uint32_t(y) * 40503u + seed) >>
                                          (b * 5 % 24));
                  });
        layer.data.originX = std::int32_t(random() % 9) - 4;
        layer.data.originY = std::int32_t(random() % 9) - 4;
        const double scale = scales[random() % 6];
        const double opacity = (random() % 4 == 0) ? 1.0 : (random() % 1000) / 1000.0;
        // The clip reaches at most column 118 and row 38 of the 128 × 48 bitmap, which leaves
        // pixels outside it to check in every round.
        const CBitmapArea clip{std::int32_t(random() % 20), std::int32_t(random() % 10),
                               40 + std::int32_t(random() % 60), 10 + std::int32_t(random() % 20)};
        const std::int32_t x = std::int32_t(random() % 40), y = std::int32_t(random() % 20);
        CLinearBitmap out[2];
        for (int form = 0; form < 2; ++form) {
            // Form 0 runs with the generic kernels and form 1 with AVX2. Both get the same layer,
            // clip and ground, so the kernels are the only difference.
            lmx::test::forceGenericSimd(form == 0);
            ASSERT_EQ(out[form].resize(128, 48), nullptr);
            fillBitmap(out[form], std::uint8_t(round * 3));
            out[form].drawLayer(layer, x, y, clip, color, opacity, round % 5 == 0, scale);
        }
        // The switch outlives this test's objects, so it is put back before anything else draws.
        lmx::test::forceGenericSimd(false);
        ASSERT_EQ(snapshot(out[0]), snapshot(out[1])) << "round " << round;
        CLinearBitmap untouched;
        ASSERT_EQ(untouched.resize(128, 48), nullptr);
        fillBitmap(untouched, std::uint8_t(round * 3));
        // Two draws that change nothing also compare equal. Counting the rounds that differ from
        // an untouched bitmap shows that the comparison above had real pixels to work on.
        drawn += snapshot(untouched) != snapshot(out[0]) ? 1 : 0;
        for (std::int32_t py = 0; py < 48; ++py)
            for (std::int32_t px = 0; px < 128; ++px) {
                const bool inside =
                    px >= clip.x && px < clip.x + clip.width && py >= clip.y && py < clip.y + clip.height;
                if (!inside) {
                    ASSERT_EQ(out[0].pixelAt(px, py)[0], std::uint8_t(round * 3)) << px << "," << py;
                }
            }
    }
    // The table is made so that most draws land in their clips.
    EXPECT_GT(drawn, 40);
}

} // namespace
