// The linear bitmap's operations, each run in the generic form and in the
// best form the processor has; every test also checks that the pixels
// outside the area it draws stay as they were.
#include "UI/Render/CLinearBitmap.h"

#include "Graphics/CColor.h"
#include "SimdForms.h"
#include "UI/Render/BitmapKernels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using nrv::CBitmapArea;
using nrv::CLinearBitmap;

// The fixed seed makes the byte sequence repeatable, so two bitmaps of one size filled from one
// seed start out identical. All stride times height bytes are filled, the fourth byte of each
// pixel included.
void randomize(CLinearBitmap& bitmap, std::uint32_t seed)
{
    std::mt19937 random(seed);
    for (std::int32_t i = 0; i < bitmap.stride() * bitmap.height(); ++i)
        bitmap.pixels()[i] = static_cast<std::uint8_t>(random());
}

std::vector<std::uint8_t> snapshot(const CLinearBitmap& bitmap)
{
    // The two pointers select the vector's range constructor, since a pointer can't become a byte
    // element. The copy spans whole rows, which is why later lookups index it as y * stride + x *
    // 4.
    return {bitmap.pixels(), bitmap.pixels() + std::size_t(bitmap.stride()) * std::size_t(bitmap.height())};
}

bool inside(const CBitmapArea& a, std::int32_t x, std::int32_t y)
{
    // The right and bottom edges are outside: an area at x 3 with width 33 covers columns 3 to 35.
    return x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height;
}

// Every pixel outside `area` equals the snapshot.
void expectOutsideKept(const CLinearBitmap& bitmap, const std::vector<std::uint8_t>& before, const CBitmapArea& area)
{
    for (std::int32_t y = 0; y < bitmap.height(); ++y)
        for (std::int32_t x = 0; x < bitmap.width(); ++x)
            if (!inside(area, x, y)) {
                // The four compared bytes take in the fourth one too. A failed ASSERT leaves only
                // this helper, and the calling test goes on with its own checks.
                ASSERT_EQ(std::memcmp(bitmap.pixelAt(x, y), &before[std::size_t(y * bitmap.stride() + x * 4)], 4), 0)
                    << x << "," << y;
            }
}

// A ramp whose planes differ, so a mix-up of red, green and blue shows.
void buildTestRamp(nrv::CColor& color)
{
    // The ramp holds three planes of 256 bytes indexed by shade: red at 0, green at 256, blue at
    // 512. Blue wraps modulo 256, so shade 40 gives 280 - 256 = 24.
    std::uint8_t* ramp = color.ownedRampForBuild();
    for (int i = 0; i < 256; ++i) {
        ramp[i] = static_cast<std::uint8_t>(i);
        ramp[256 + i] = static_cast<std::uint8_t>(255 - i);
        ramp[512 + i] = static_cast<std::uint8_t>(i * 7);
    }
}

class LinearBitmap : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { lmx::test::forceGenericSimd(GetParam()); }
    // The switch outlives the fixture object, so it is put back here, also after a failed ASSERT;
    // otherwise later tests would run in the generic form.
    void TearDown() override { lmx::test::forceGenericSimd(false); }
};

TEST_P(LinearBitmap, ResizeToTheSameSizeKeepsPixelsAndZeroSideEmpties)
{
    CLinearBitmap bitmap;
    EXPECT_EQ(bitmap.pixels(), nullptr);
    // resize returns an error pointer, so nullptr means success. Four bytes per pixel give the
    // stride 5 * 4 = 20.
    EXPECT_EQ(bitmap.resize(5, 3), nullptr);
    EXPECT_EQ(bitmap.stride(), 20);
    randomize(bitmap, 1);
    const auto before = snapshot(bitmap);
    std::uint8_t* where = bitmap.pixels();
    EXPECT_EQ(bitmap.resize(5, 3), nullptr);
    // The address must stay too, not just the bytes: a new block with copied pixels would fail
    // here.
    EXPECT_EQ(bitmap.pixels(), where);
    EXPECT_EQ(snapshot(bitmap), before);
    struct Case {
        std::int32_t width, height;
    };
    for (const Case c : {Case{0, 7}, Case{7, 0}, Case{-4, 9}}) {
        // Going back to 5 by 3 gives each case real pixels to drop; without it the later cases
        // would start from an already empty bitmap.
        ASSERT_EQ(bitmap.resize(5, 3), nullptr);
        EXPECT_EQ(bitmap.resize(c.width, c.height), nullptr);
        EXPECT_EQ(bitmap.pixels(), nullptr);
        EXPECT_EQ(bitmap.width(), 0);
        EXPECT_EQ(bitmap.height(), 0);
        EXPECT_EQ(bitmap.stride(), 0);
    }
}

TEST_P(LinearBitmap, FillStoresTheShadeAtFullWeightAndNothingAtZero)
{
    nrv::CColor color;
    buildTestRamp(color);
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(40, 9), nullptr);
    randomize(bitmap, 2);
    auto before = snapshot(bitmap);
    const CBitmapArea area{3, 2, 33, 5};
    // 65536 * 0.000007 is about 0.46 and rounds to weight 0, so a tiny but nonzero opacity must
    // change nothing.
    bitmap.fillRect(area, color, 40, 0.000007);
    EXPECT_EQ(snapshot(bitmap), before);
    bitmap.fillRect(area, color, 40, 1.0);
    expectOutsideKept(bitmap, before, area);
    for (std::int32_t y = area.y; y < area.y + area.height; ++y)
        for (std::int32_t x = area.x; x < area.x + area.width; ++x) {
            const std::uint8_t* p = bitmap.pixelAt(x, y);
            // Pixels lie in memory as blue, green, red and a fourth byte that the fill leaves
            // alone. Shade 40 reads red 40, green 255 - 40 = 215 and blue 280 mod 256 = 24.
            ASSERT_EQ(p[2], 40);
            ASSERT_EQ(p[1], 215);
            ASSERT_EQ(p[0], std::uint8_t(280));
            ASSERT_EQ(p[3], before[std::size_t(y * bitmap.stride() + x * 4 + 3)]);
        }
}

TEST_P(LinearBitmap, FillWeighsOpacityByColourOpacity)
{
    nrv::CColor color;
    buildTestRamp(color);
    color.opacity = 0.5;
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(19, 4), nullptr);
    randomize(bitmap, 3);
    const auto before = snapshot(bitmap);
    const CBitmapArea area{0, 1, 19, 2};
    bitmap.fillRect(area, color, 200, 0.75);
    // The two opacities multiply before a single rounding: 65536 * 0.75 * 0.5 = 24576, where 65536
    // is full weight.
    const std::int32_t w = nrv::roundWeight(65536.0 * 0.75 * 0.5);
    expectOutsideKept(bitmap, before, area);
    // Listed in memory order, blue first, so index b matches the pixel byte: 1400 mod 256 = 120,
    // then 255 - 200 = 55, then 200.
    const std::uint8_t shade[3] = {std::uint8_t(200 * 7), 55, 200};
    for (std::int32_t x = 0; x < 19; ++x)
        for (int b = 0; b < 4; ++b) {
            const std::uint8_t d = before[std::size_t(bitmap.stride() + x * 4 + b)];
            const std::uint8_t want = b == 3 ? d : nrv::blendByte(d, shade[b], w);
            ASSERT_EQ(bitmap.pixelAt(x, 1)[b], want) << x << " byte " << b;
        }
}

TEST_P(LinearBitmap, LinesCoverTheirEndPointsInclusive)
{
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(12, 10), nullptr);
    randomize(bitmap, 4);
    auto before = snapshot(bitmap);
    // A last column before the first, here 4 before 5, draws nothing; the ends are not swapped.
    bitmap.drawHorzLine(5, 4, 3, 1, 2, 3, 65536);
    EXPECT_EQ(snapshot(bitmap), before);
    // Equal ends draw one pixel. The colour arguments run red, green, blue, so blue 3 lands in
    // byte 0 and red 1 in byte 2.
    bitmap.drawHorzLine(5, 5, 3, 1, 2, 3, 65536);
    expectOutsideKept(bitmap, before, {5, 3, 1, 1});
    EXPECT_EQ(bitmap.pixelAt(5, 3)[0], 3);
    EXPECT_EQ(bitmap.pixelAt(5, 3)[2], 1);
    before = snapshot(bitmap);
    // Rows 2 to 8 inclusive make the 7 rows expected below. Weight 30000 of 65536 mixes in about
    // 46 percent of the colour.
    bitmap.drawVertLine(7, 2, 8, 250, 0, 9, 30000);
    expectOutsideKept(bitmap, before, {7, 2, 1, 7});
    for (std::int32_t y = 2; y <= 8; ++y) {
        const std::uint8_t* old = &before[std::size_t(y * bitmap.stride() + 7 * 4)];
        EXPECT_EQ(bitmap.pixelAt(7, y)[2], nrv::blendByte(old[2], 250, 30000));
        EXPECT_EQ(bitmap.pixelAt(7, y)[3], old[3]);
    }
}

TEST_P(LinearBitmap, XorHighlightTwiceRestoresEveryPixel)
{
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(33, 6), nullptr);
    randomize(bitmap, 5);
    const auto before = snapshot(bitmap);
    const CBitmapArea area{1, 1, 31, 4};
    // The 64 lands in byte 0 while bytes 1 and 3 get 255, so swapped arguments would show. Unlike
    // a fill, the xor changes the fourth byte as well.
    bitmap.xorRect(area, 255, 255, 255, 64);
    expectOutsideKept(bitmap, before, area);
    const std::uint8_t* p = bitmap.pixelAt(1, 1);
    const std::uint8_t* old = &before[std::size_t(bitmap.stride() + 4)];
    EXPECT_EQ(p[0], old[0] ^ 64);
    EXPECT_EQ(p[1], old[1] ^ 255);
    EXPECT_EQ(p[3], old[3] ^ 255);
    bitmap.xorRect(area, 255, 255, 255, 64);
    EXPECT_EQ(snapshot(bitmap), before);
}

TEST_P(LinearBitmap, BlendFromAtFullOpacityCopiesAllFourBytes)
{
    CLinearBitmap target, source, other;
    ASSERT_EQ(target.resize(20, 8), nullptr);
    ASSERT_EQ(source.resize(20, 8), nullptr);
    ASSERT_EQ(other.resize(21, 8), nullptr);
    randomize(target, 6);
    randomize(source, 7);
    randomize(other, 8);
    auto before = snapshot(target);
    // The other bitmap is one pixel wider, so the call must do nothing, even though the area fits
    // inside both.
    target.blendFrom(other, 1.0, {0, 0, 20, 8});
    EXPECT_EQ(snapshot(target), before);
    const CBitmapArea area{2, 3, 10, 4};
    target.blendFrom(source, 1.0, area);
    expectOutsideKept(target, before, area);
    for (std::int32_t y = area.y; y < area.y + area.height; ++y)
        EXPECT_EQ(std::memcmp(target.pixelAt(area.x, y), source.pixelAt(area.x, y), 40), 0);
    target.blendFrom(source, 1.0, {0, 0, 20, 8});
    EXPECT_EQ(snapshot(target), snapshot(source));
}

TEST_P(LinearBitmap, BlendFromAtPartOpacityBlendsColourBytesOnly)
{
    CLinearBitmap target, source;
    ASSERT_EQ(target.resize(17, 5), nullptr);
    ASSERT_EQ(source.resize(17, 5), nullptr);
    randomize(target, 9);
    randomize(source, 10);
    const auto before = snapshot(target);
    const CBitmapArea area{1, 0, 16, 5};
    target.blendFrom(source, 0.3, area);
    expectOutsideKept(target, before, area);
    const std::int32_t w = nrv::blendWeight(0.3);
    for (std::int32_t y = 0; y < 5; ++y)
        for (std::int32_t x = 1; x < 17; ++x)
            for (int b = 0; b < 4; ++b) {
                const std::uint8_t d = before[std::size_t(y * target.stride() + x * 4 + b)];
                // At part opacity the target keeps its own fourth byte, whereas the full-opacity
                // copy replaces it.
                const std::uint8_t want = b == 3 ? d : nrv::blendByte(d, source.pixelAt(x, y)[b], w);
                ASSERT_EQ(target.pixelAt(x, y)[b], want);
            }
}

TEST_P(LinearBitmap, CopiesResizeToTheSourceFirst)
{
    CLinearBitmap target, source;
    ASSERT_EQ(source.resize(9, 4), nullptr);
    randomize(source, 11);
    // The target starts without pixels: it takes the source's whole size, 9 by 4, before the 3 by
    // 2 area is copied. The comparison covers just that area, 3 * 4 = 12 bytes a row.
    target.copyFrom(source, {2, 1, 3, 2});
    ASSERT_EQ(target.width(), 9);
    ASSERT_EQ(target.height(), 4);
    for (std::int32_t y = 1; y < 3; ++y)
        EXPECT_EQ(std::memcmp(target.pixelAt(2, y), source.pixelAt(2, y), 12), 0);
    ASSERT_EQ(source.resize(6, 6), nullptr);
    randomize(source, 12);
    target.copyAllFrom(source);
    EXPECT_EQ(target.width(), 6);
    EXPECT_EQ(snapshot(target), snapshot(source));
}

// The bitmap operations give the same pixels in both forms over clip areas
// of every width 1 … 40 at several origins.
TEST(LinearBitmapForms, FillsBlendsAndXorsAgreeOverAreas)
{
    if (!nrv::avx2BitmapKernels())
        GTEST_SKIP() << "no AVX2 on this processor";
    nrv::CColor color;
    buildTestRamp(color);
    color.opacity = 0.8;
    CLinearBitmap result[2], source;
    ASSERT_EQ(source.resize(64, 8), nullptr);
    randomize(source, 13);
    for (int form = 0; form < 2; ++form) {
        lmx::test::forceGenericSimd(form == 0);
        ASSERT_EQ(result[form].resize(64, 8), nullptr);
        // Both passes start from seed 14, so a difference at the end can only come from the
        // operations.
        randomize(result[form], 14);
        for (std::int32_t width = 1; width <= 40; ++width) {
            // The areas stay inside 64 by 8: width 40 ends at 17 + 40 = 57, and the lowest one
            // ends at row 4 + 3 = 7, which leaves row 7 for the line.
            const CBitmapArea area{width % 23, width % 5, width, 1 + width % 3};
            // Results build up over the 40 rounds without a reset, so a one-off rounding
            // difference is carried on into the later steps.
            result[form].fillRect(area, color, width * 5, 0.01 * width);
            result[form].blendFrom(source, 0.02 * width, area);
            result[form].xorRect(area, 255, 255, 255, 64);
            result[form].drawHorzLine(area.x, area.x + width - 1, 7, 9, 99, 199, 1500 * width);
        }
    }
    // A plain TEST has no fixture to restore the switch, so it is done by hand.
    lmx::test::forceGenericSimd(false);
    EXPECT_EQ(snapshot(result[0]), snapshot(result[1]));
}

INSTANTIATE_TEST_SUITE_P(Forms, LinearBitmap, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Generic" : "Best"; });

} // namespace
