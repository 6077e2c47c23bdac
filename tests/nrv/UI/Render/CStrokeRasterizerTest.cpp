// Brush strokes: buffer sizing, the stamping rules (reset spans, skipped and
// clipped segments, the final stamp, byte maximum, zero-filled gaps), the
// blend by coverage, the clip, large bitmaps, and both forms bit for bit.
#include "UI/Render/CStrokeRasterizer.h"

#include "Graphics/CColor.h"
#include "SimdForms.h"
#include "UI/Render/BitmapKernels.h"
#include "UI/Render/CStrokeBrush.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

using nrv::CBitmapArea;
using nrv::CLinearBitmap;
using nrv::CStrokeBrush;
using nrv::CStrokeRasterizer;

// Fills the three 256-byte planes with different curves, so a swapped plane or a wrong index shows
// in the result. The planes reach the pixel's bytes in reverse order: index 180 gives plane values
// 180, 75 and 60, and the blend test below expects byte 0 = 60, byte 1 = 75 and byte 2 = 180.
void buildShades(nrv::CColor& color)
{
    std::uint8_t* ramp = color.ownedRampForBuild();
    for (int i = 0; i < 256; ++i) {
        ramp[i] = static_cast<std::uint8_t>(i);
        ramp[256 + i] = static_cast<std::uint8_t>(255 - i);
        ramp[512 + i] = static_cast<std::uint8_t>(i / 3);
    }
}

std::vector<std::uint8_t> snapshot(const CLinearBitmap& bitmap)
{
    // Whole rows by stride, so a comparison also covers bytes behind a row's last pixel where the
    // stride is wider than the pixels.
    return {bitmap.pixels(), bitmap.pixels() + std::size_t(bitmap.stride()) * std::size_t(bitmap.height())};
}

void randomize(CLinearBitmap& bitmap, std::uint32_t seed)
{
    // The same seed yields the same byte sequence, which lets two bitmaps of equal size start out
    // identical.
    std::mt19937 random(seed);
    for (std::int32_t i = 0; i < bitmap.stride() * bitmap.height(); ++i)
        bitmap.pixels()[i] = static_cast<std::uint8_t>(random());
}

// Coverage at bitmap pixel (x, y), 0 outside the row's span.
std::int32_t coverageAt(const CStrokeRasterizer& r, std::int32_t x, std::int32_t y)
{
    // The coverage buffer has a margin of 8, so bitmap pixel (x, y) is held at row y + 8, column x
    // + 8. A start of -1 marks a row without coverage, and the end is one past the last covered
    // column. Bytes outside the span do not count, whatever they hold.
    const std::int32_t start = r.spanStart(y + 8);
    if (start == -1 || x + 8 < start || x + 8 >= r.spanEnd(y + 8))
        return 0;
    return r.coverageRow(y + 8)[x + 8];
}

TEST(StrokeRasterizer, BufferFollowsTheSizeClassOfTheBitmap)
{
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(256, 128), nullptr);
    EXPECT_EQ(bitmap.strokeRasterizer(), nullptr);
    const double points[] = {10, 10, 50, 20};
    nrv::CColor color;
    buildShades(color);
    bitmap.drawPolyline(points, 2, 0, 0, nrv::strokeBrushFor(2.0), {0, 0, 256, 128}, color, 200, 1.0);
    const CStrokeRasterizer* r = bitmap.strokeRasterizer();
    ASSERT_NE(r, nullptr);
    // 256 × 128 gets a 512 × 256 buffer, the same as 300 × 200 further down. The stride adds 24
    // bytes to the width (512 + 24 = 536), and 16 rows are added to the height (256 + 16 = 272).
    EXPECT_EQ(r->bufferWidth(), 512);
    EXPECT_EQ(r->bufferRows(), 256);
    EXPECT_EQ(r->stride(), 536);
    EXPECT_EQ(r->bufferBytes(), 536u * 272u);
    const std::uint8_t* buffer = r->coverageRow(0);
    ASSERT_EQ(bitmap.resize(300, 200), nullptr);
    bitmap.drawPolyline(points, 2, 0, 0, nrv::strokeBrushFor(2.0), {0, 0, 300, 200}, color, 200, 1.0);
    // The size class is unchanged, so the buffer has to stay where it was. The 600 × 128 bitmap
    // then raises the width to 1024 and leaves the rows at 256: the two sides are sized
    // separately.
    EXPECT_EQ(r->coverageRow(0), buffer);
    ASSERT_EQ(bitmap.resize(600, 128), nullptr);
    bitmap.drawPolyline(points, 2, 0, 0, nrv::strokeBrushFor(2.0), {0, 0, 600, 128}, color, 200, 1.0);
    EXPECT_EQ(r->bufferWidth(), 1024);
    EXPECT_EQ(r->bufferRows(), 256);
}

TEST(StrokeRasterizer, FewerThanTwoPointsResetEverySpanAndDrawNothing)
{
    CStrokeRasterizer r;
    r.sizeFor(64, 32);
    const CStrokeBrush& brush = nrv::strokeBrushFor(3.0);
    const double line[] = {5, 5, 40, 20};
    // A real stroke comes first so that there are spans to reset; the one-point call must clear
    // them although it stamps nothing.
    r.drawPolyline(line, 2, 0, 0, brush, {0, 0, 64, 32});
    const double one[] = {5, 5};
    r.drawPolyline(one, 1, 0, 0, brush, {0, 0, 64, 32});
    // The 16 margin rows carry spans too and must be reset with the rest.
    for (std::int32_t row = 0; row < r.bufferRows() + 16; ++row)
        ASSERT_EQ(r.spanStart(row), -1) << row;
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(64, 32), nullptr);
    randomize(bitmap, 1);
    const auto before = snapshot(bitmap);
    nrv::CColor color;
    buildShades(color);
    // With every span at -1 the blend has no row to work on, so even at full opacity the random
    // pixels stay as they were.
    r.blendToBitmap(bitmap, {0, 0, 64, 32}, color, 100, 1.0);
    EXPECT_EQ(snapshot(bitmap), before);
}

TEST(StrokeRasterizer, AZeroLengthSegmentStampsTheMaskOnce)
{
    CStrokeRasterizer r;
    r.sizeFor(64, 32);
    const CStrokeBrush& brush = nrv::strokeBrushFor(4.0);
    // Corner at (20 + 8 − 2, 10 + 8 − 2) = (26, 16) exactly: mask (0, 0).
    const double dot[] = {20, 10, 20, 10};
    r.drawPolyline(dot, 2, 0, 0, brush, {0, 0, 64, 32});
    // Mask row k lands in buffer row 16 + k. The span is exactly one mask wide, which shows that
    // start and end are stamped at the same place.
    for (std::int32_t k = 0; k < brush.size; ++k) {
        ASSERT_EQ(r.spanStart(16 + k), 26);
        ASSERT_EQ(r.spanEnd(16 + k), 26 + brush.size);
        ASSERT_EQ(std::memcmp(r.coverageRow(16 + k) + 26, brush.masks + k * brush.size, std::size_t(brush.size)), 0);
    }
    // The rows directly above and below the mask stay reset.
    EXPECT_EQ(r.spanStart(15), -1);
    EXPECT_EQ(r.spanStart(16 + brush.size), -1);
}

TEST(StrokeRasterizer, SegmentsOutsideAreSkippedAndTheFollowingDrawn)
{
    CStrokeRasterizer r;
    r.sizeFor(64, 32);
    const CStrokeBrush& brush = nrv::strokeBrushFor(2.0);
    // The first segment lies wholly outside. The second starts outside too, but runs into the
    // bitmap and ends at (30, 15), so skipping the first must not lose the point the second starts
    // from.
    const double points[] = {-100, -100, -90, -100, 30, 15};
    r.drawPolyline(points, 3, 0, 0, brush, {0, 0, 64, 32});
    EXPECT_GT(coverageAt(r, 30, 15), 0);
    EXPECT_EQ(coverageAt(r, 5, 30), 0);
}

TEST(StrokeRasterizer, ARejectedLastSegmentGetsNoFinalStamp)
{
    const CStrokeBrush& brush = nrv::strokeBrushFor(3.0);
    const CBitmapArea clip{0, 0, 40, 32};
    CStrokeRasterizer withEnd, without;
    withEnd.sizeFor(64, 32);
    without.sizeFor(64, 32);
    // Both run off the right limit; the second adds a segment wholly outside.
    const double two[] = {5, 10, 100, 10};
    const double three[] = {5, 10, 100, 10, 120, 10};
    // In the first stroke the clipped segment is the last one and gets the final stamp. In the
    // second the last segment is rejected, so that stamp is missing. All else is equal.
    withEnd.drawPolyline(two, 2, 0, 0, brush, clip);
    without.drawPolyline(three, 3, 0, 0, brush, clip);
    bool lower = false;
    for (std::int32_t y = 0; y < 32; ++y)
        for (std::int32_t x = -8; x < 56; ++x) {
            // The missing stamp can lower coverage but not raise it. The flag then proves that at
            // least one pixel really is lower; two identical strokes would pass the first check
            // alone.
            ASSERT_LE(coverageAt(without, x, y), coverageAt(withEnd, x, y)) << x << "," << y;
            lower = lower || coverageAt(without, x, y) < coverageAt(withEnd, x, y);
        }
    EXPECT_TRUE(lower);
}

TEST(StrokeRasterizer, RepeatedStampsKeepTheMaximumAndGapsReadZero)
{
    CStrokeRasterizer r;
    r.sizeFor(256, 32);
    const CStrokeBrush& brush = nrv::strokeBrushFor(4.0);
    // A first stroke leaves coverage all along the rows ...
    const double wide[] = {2, 10, 200, 10};
    r.drawPolyline(wide, 2, 0, 0, brush, {0, 0, 256, 32});
    // ... the next one resets them and stamps twice far apart, then once more
    // on the first place.
    r.drawPolyline(wide, 1, 0, 0, brush, {0, 0, 256, 32});
    // Positions for stampRun are fixed-point numbers in buffer coordinates, margin included, and
    // name the mask's top left corner. Whole numbers select mask (0, 0), which is why the rows can
    // be compared with the start of brush.masks.
    const std::int64_t one = std::int64_t(1) << CStrokeRasterizer::kFractionBits;
    r.stampRun(150 * one, 16 * one, 0, 0, 1);
    r.stampRun(40 * one, 16 * one, 0, 0, 1);
    r.stampRun(150 * one, 16 * one, 0, 0, 1);
    for (std::int32_t k = 0; k < brush.size; ++k) {
        const std::uint8_t* row = r.coverageRow(16 + k);
        // The second stamp lies left of the first, so the span has to grow backwards from 150 to
        // 40.
        ASSERT_EQ(r.spanStart(16 + k), 40);
        ASSERT_EQ(r.spanEnd(16 + k), 150 + brush.size);
        // The wide stroke had covered these same rows from about column 8 to beyond 200. Its bytes
        // must be cleared when the span grows over the gap, or they would be blended as part of
        // the new stroke.
        for (std::int32_t x = 40 + brush.size; x < 150; ++x)
            ASSERT_EQ(row[x], 0) << "gap at " << x;
        // This place was stamped twice. The maximum of two equal masks is the mask itself, while
        // adding them would give larger values at the soft edge.
        ASSERT_EQ(std::memcmp(row + 150, brush.masks + k * brush.size, std::size_t(brush.size)), 0);
        ASSERT_EQ(std::memcmp(row + 40, brush.masks + k * brush.size, std::size_t(brush.size)), 0);
    }
}

// Every pixel of the bitmap follows the blend rule for its coverage, inside
// the clip, and is kept outside it.
void expectBlendRule(const CStrokeRasterizer& r, const CLinearBitmap& bitmap, const std::vector<std::uint8_t>& before,
                     const CBitmapArea& clip, const std::uint8_t shade[3], std::int32_t h)
{
    for (std::int32_t y = 0; y < bitmap.height(); ++y)
        for (std::int32_t x = 0; x < bitmap.width(); ++x) {
            const bool inside = x >= clip.x && x < clip.x + clip.width && y >= clip.y && y < clip.y + clip.height;
            const std::int32_t a = inside ? coverageAt(r, x, y) : 0;
            for (int b = 0; b < 4; ++b) {
                const std::int32_t d = before[std::size_t(y * bitmap.stride() + x * 4 + b)];
                // With d = 100, shade 180 and coverage 255, full weight gives 100 + (20400 >> 8) =
                // 179, one short of the shade. At h = 16384 it is 100 + (16384 * 20400 >> 23) =
                // 139. The largest product, 32767 * 255 * 255, still fits in 32 bits. Negative
                // differences round down, and byte 3 is kept.
                std::int32_t want = d;
                if (a != 0 && b < 3)
                    want = h > 32767 ? d + ((a * (shade[b] - d)) >> 8) : d + ((h * a * (shade[b] - d)) >> 23);
                ASSERT_EQ(bitmap.pixelAt(x, y)[b], std::uint8_t(want)) << x << "," << y << " byte " << b;
            }
        }
}

TEST(StrokeRasterizer, BlendFollowsCoverageAtFullAndHalfOpacityInsideTheClip)
{
    nrv::CColor color;
    buildShades(color);
    // Colour index 180 looked up in the planes of buildShades, in the byte order of a pixel.
    const std::uint8_t shade[3] = {std::uint8_t(180 / 3), 75, 180};
    struct Case {
        double opacity, colorOpacity;
        std::int32_t h;
        bool generic;
    };
    // h is the product of both opacities on a scale of 32768: 0.8 * 0.5 = 0.4 gives 13107.2, cut
    // to 13107. Each of the three weights runs once with the generic form forced and once without.
    const Case cases[] = {{1.0, 1.0, 32768, true},  {0.5, 1.0, 16384, true},  {0.8, 0.5, 13107, true},
                          {1.0, 1.0, 32768, false}, {0.5, 1.0, 16384, false}, {0.8, 0.5, 13107, false}};
    const CBitmapArea clip{6, 4, 40, 20};
    for (const Case& c : cases) {
        lmx::test::forceGenericSimd(c.generic);
        color.opacity = c.colorOpacity;
        CLinearBitmap bitmap;
        ASSERT_EQ(bitmap.resize(64, 32), nullptr);
        randomize(bitmap, 3);
        const auto before = snapshot(bitmap);
        // Crosses the clip's left, top and right edges.
        const double points[] = {0, 10, 20, 0, 35, 25, 60, 12};
        bitmap.drawPolyline(points, 4, 0, 0, nrv::strokeBrushFor(2.5), clip, color, 180, c.opacity);
        expectBlendRule(*bitmap.strokeRasterizer(), bitmap, before, clip, shade, c.h);
    }
    // The switch outlives this test, so it is put back for the tests that follow.
    lmx::test::forceGenericSimd(false);
}

TEST(StrokeRasterizer, BitmapsBeyondFiveHundredPixelsStrokeWithoutWrapping)
{
    nrv::CColor color;
    buildShades(color);
    CLinearBitmap bitmap;
    ASSERT_EQ(bitmap.resize(1100, 700), nullptr);
    std::memset(bitmap.pixels(), 0, std::size_t(bitmap.stride()) * 700);
    const double points[] = {1000, 650, 1090, 690};
    bitmap.drawPolyline(points, 2, 0, 0, nrv::strokeBrushFor(2.0), {0, 0, 1100, 700}, color, 255, 1.0);
    // (1045, 670) is the midpoint of the line from (1000, 650) to (1090, 690). The bitmap started
    // at zero and index 255 has 255 in this byte, so a high value can come from the stroke alone;
    // (10, 10) is far away from it and must stay zero.
    EXPECT_GT(bitmap.pixelAt(1045, 670)[2], 100);
    EXPECT_EQ(bitmap.pixelAt(10, 10)[2], 0);
}

TEST(StrokeRasterizer, BothFormsGiveTheSameStrokes)
{
    // Without the AVX2 kernels there is no second form to compare with.
    if (!nrv::avx2BitmapKernels())
        GTEST_SKIP() << "no AVX2 on this processor";
    nrv::CColor color;
    buildShades(color);
    std::mt19937 random(5);
    for (int round = 0; round < 40; ++round) {
        const std::int32_t width = 16 + std::int32_t(random() % 300), height = 8 + std::int32_t(random() % 150);
        // Two to nine points, each with an x and a y.
        std::vector<double> points(2 * (2 + random() % 8));
        for (std::size_t i = 0; i < points.size(); i += 2) {
            // Whole parts run from -20 to width + 19, so strokes begin, end and cross outside the
            // bitmap on all sides. The fractions make the stamps use different sub-pixel masks.
            points[i] = double(std::int32_t(random() % std::uint32_t(width + 40)) - 20) + (random() % 1000) / 1000.0;
            points[i + 1] = double(std::int32_t(random() % std::uint32_t(height + 40)) - 20) + (random() % 97) / 97.0;
        }
        // The offsets are at most 7 and 3 while the sides shrink by 8 and 4, so the clip stays
        // inside the bitmap.
        const CBitmapArea clip{std::int32_t(random() % 8), std::int32_t(random() % 4), width - 8, height - 4};
        const double brushWidth = 0.5 + (random() % 60) / 10.0;
        const double opacity = (random() % 3 == 0) ? 1.0 : (random() % 1000) / 1000.0;
        const std::int32_t index = std::int32_t(random() % 256);
        CLinearBitmap out[2];
        for (int form = 0; form < 2; ++form) {
            // Form 0 is the generic one. Both forms begin with the same random pixels because the
            // seed is the round number.
            lmx::test::forceGenericSimd(form == 0);
            ASSERT_EQ(out[form].resize(width, height), nullptr);
            randomize(out[form], std::uint32_t(round));
            out[form].drawPolyline(points.data(), std::int32_t(points.size() / 2), 0.5, -0.25,
                                   nrv::strokeBrushFor(brushWidth), clip, color, index, opacity);
        }
        lmx::test::forceGenericSimd(false);
        ASSERT_EQ(snapshot(out[0]), snapshot(out[1])) << "round " << round;
    }
}

TEST(StrokeBrush, MasksAreDiscsShiftedBySubPixels)
{
    const CStrokeBrush& brush = nrv::strokeBrushFor(3.0);
    // Equal widths must return the same object, not just an equal one.
    EXPECT_EQ(&brush, &nrv::strokeBrushFor(3.0));
    // A disc 3 wide needs a fourth column and row for the sub-pixel shifts.
    EXPECT_EQ(brush.size, 4);
    EXPECT_DOUBLE_EQ(brush.halfWidth, 1.5);
    const std::int32_t bytes = brush.size * brush.size;
    // Mask (0, 0): a disc centred at (1.5, 1.5), symmetric about its centre.
    const std::uint8_t* m = brush.masks;
    // Pixel (1, 1) holds the disc's centre and is fully covered; pixels (0, 0) and (2, 2) lie
    // opposite each other. The disc ends at 1.5 + 1.5 = 3, exactly where column 3 begins, so that
    // column is empty.
    EXPECT_EQ(m[1 * 4 + 1], 255);
    EXPECT_EQ(m[0], m[2 * 4 + 2]);
    EXPECT_EQ(m[0 * 4 + 3], 0);
    // Mask (8, 0) is shifted half a pixel right: its column 3 gains coverage.
    const std::uint8_t* shifted = brush.masks + 8 * bytes;
    // In the middle row the shifted disc reaches from about 0.5 to 3.5: column 3 gains what column
    // 0 loses. The horizontal shift counts fastest in the mask array, as 8 masks on is still
    // vertical shift 0.
    EXPECT_GT(shifted[1 * 4 + 3], m[1 * 4 + 3]);
    EXPECT_LT(shifted[1 * 4 + 0], m[1 * 4 + 0]);
}

} // namespace
