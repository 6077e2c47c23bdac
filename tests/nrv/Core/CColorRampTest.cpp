/*
 * Checks the 256-step colour ramps, the hue conversion, and the antialiased disc masks with their
 * cache. The ramp builder is tested first by properties, such as growing brightness, and then byte
 * for byte against a slow reference that evaluates the colour formula directly. Masks are judged
 * by their summed coverage, which must come close to the area of the disc, and the cache by the
 * identity of the objects it returns.
 */
#include "Core/CColorRamp.h"
#include "Core/CDiscMask.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

TEST(CColorRamp, EntriesUpToEightShareOneColourAndLightnessGrows)
{
    nrv::CColorRamp ramp;
    ramp.build(40, 120, 200, 0.5, 3.25, 0.0);
    EXPECT_EQ(ramp.changeCount(), 1u);
    EXPECT_EQ(ramp.storedValue(), 3.25);
    // The table holds three planes of 256 bytes: red from 0, green from 256 and blue from 512.
    const std::uint8_t* t = ramp.table();
    for (int i = 1; i <= 8; ++i)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(t[c * 256 + i], t[c * 256]) << i;
    for (int i = 9; i < 256; ++i)
        EXPECT_GE(int(t[i]) + t[256 + i] + t[512 + i], int(t[i - 1]) + t[256 + i - 1] + t[512 + i - 1]) << i;
    // With contrast 0.5 the last entry has the base colour's own lightness: the colour itself.
    EXPECT_NEAR(t[255], 40, 1);
    EXPECT_NEAR(t[256 + 255], 120, 1);
    EXPECT_NEAR(t[512 + 255], 200, 1);
}

TEST(CColorRamp, ContrastOneGivesTheBaseLightnessEverywhere)
{
    nrv::CColorRamp ramp;
    // Contrast 1 makes the exponent of the ramp formula 0, and any shade to the power 0 is 1, so
    // every entry gets the full lightness.
    ramp.build(200, 80, 10, 1.0, 0.0, 0.0);
    const std::uint8_t* t = ramp.table();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(t[i], t[255]);
        EXPECT_EQ(t[512 + i], t[512 + 255]);
    }
    EXPECT_NEAR(t[255], 200, 1);
}

TEST(CColorRamp, LinearRampsAndOutOfRangeEntries)
{
    nrv::CColorRamp ramp;
    ramp.buildLinear(255, 128, 0);
    double r = 0, g = 0, b = 0;
    ramp.getColor(r, g, b, 255);
    EXPECT_DOUBLE_EQ(r, 1.0);
    EXPECT_DOUBLE_EQ(g, 128 / 255.0);
    ramp.getColor(r, g, b, 1);
    EXPECT_DOUBLE_EQ(g, 1 / 255.0) << "128/255 rounds half away from zero to 1";
    // An index outside 0 to 255 gives white, with 1.0 in each channel, instead of reading past the
    // table.
    ramp.getColor(r, g, b, 256);
    EXPECT_EQ(r + g + b, 3.0);
    ramp.getColor(r, g, b, -1);
    EXPECT_EQ(r + g + b, 3.0);
    // Only the build counts as a change; the getColor calls before this line do not.
    EXPECT_EQ(ramp.changeCount(), 1u);
}

namespace {

/// The ramp formula written out plainly (a pow per shade and channel), the
/// oracle of the builder's faster road.
void referenceRamp(int red, int green, int blue, double contrast, double offset, std::uint8_t* out)
{
    auto fromSrgb = [](int v) {
        const double x = v / 255.0;
        return x > 0.04045 ? std::pow((x + 0.055) / 1.055, 2.4) : x / 12.92;
    };
    auto toSrgb = [](double u) { return u > 0.0031308 ? 1.055 * std::pow(u, 1.0 / 2.4) - 0.055 : 12.92 * u; };
    // The CIE Lab curve: a cube root, replaced near zero by a straight line so that the slope
    // stays finite. fInv undoes it.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 0.13793103448275862; };
    auto fInv = [](double u) {
        const double c = u * u * u;
        return c > 0.008856 ? c : (u - 0.13793103448275862) / 7.787;
    };
    auto toByte = [](double u) {
        const double c = u < 0.0 ? 0.0 : (u > 1.0 ? 1.0 : u);
        const double x = c * 255.0;
        // Adding 0.5 before floor rounds halves up; the clamp above keeps the result within 0 to
        // 255, so the cast cannot wrap.
        return std::uint8_t(std::floor(x + 0.5));
    };
    const double r = fromSrgb(red), g = fromSrgb(green), b = fromSrgb(blue);
    const double fx = f((41.24 * r + 35.76 * g + 18.05 * b) / 95.047);
    const double fy = f((21.26 * r + 71.52 * g + 7.22 * b) / 100.0);
    const double fz = f((1.93 * r + 11.92 * g + 95.05 * b) / 108.883);
    const double lightness = 116.0 * fy - 16.0 + offset;
    // Contrast sets the bend of the ramp: 0 gives exponent 4, 0.5 gives 1 (a straight line) and 1
    // gives 0 (flat).
    const double exponent = (2.0 - 2.0 * contrast) * (2.0 - 2.0 * contrast);
    for (int i = 0; i < 256; ++i) {
        // Indexes below 8 are raised to 8, so entries 0 to 8 come out equal.
        const double t = std::pow((i < 8 ? 8 : i) / 255.0, exponent);
        const double fy2 = (t * lightness + 16.0) / 116.0;
        // The differences fx - fy and fy - fz carry the hue and stay fixed along the ramp, so only
        // the lightness in fy2 changes from entry to entry.
        const double X = fInv(fy2 + (fx - fy)) * 95.047;
        const double Y = fInv(fy2) * 100.0;
        const double Z = fInv(fy2 - (fy - fz)) * 108.883;
        out[i] = toByte(toSrgb(0.032406 * X - 0.015372 * Y - 0.004986 * Z));
        out[256 + i] = toByte(toSrgb(-0.009689 * X + 0.018758 * Y + 0.000415 * Z));
        out[512 + i] = toByte(toSrgb(0.000557 * X - 0.00204 * Y + 0.01057 * Z));
    }
}

} // namespace

TEST(CColorRamp, BuildGivesTheFormulasBytesExactly)
{
    // Colours over the cube, contrasts and offsets of the skins and beyond,
    // with several ramps of one contrast in a row (the shared shade factors).
    unsigned x = 12345u;
    // A xorshift generator with a fixed seed: each run tests the same colours, so a reported
    // failure can be repeated. The state must not be 0, as it would then stay 0.
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    std::uint8_t expected[768];
    int compared = 0;
    for (double contrast : {0.0, 0.25, 0.4, 0.5, 0.6, 0.75, 1.0}) {
        for (int k = 0; k < 300; ++k) {
            const int r = int(next() % 256), g = int(next() % 256), b = int(next() % 256);
            // Whole-number offsets from -30 to 30; the remainder is made signed before 30 is taken
            // off, so it can go negative.
            const double offset = double(int(next() % 61) - 30);
            nrv::CColorRamp ramp;
            ramp.build(r, g, b, contrast, 1.0, offset);
            referenceRamp(r, g, b, contrast, offset, expected);
            ASSERT_EQ(std::memcmp(ramp.table(), expected, 768), 0)
                << r << "," << g << "," << b << " contrast " << contrast << " offset " << offset;
            ++compared;
        }
    }
    // Seven contrasts with 300 colours each; the count shows that the loops really ran.
    EXPECT_EQ(compared, 2100);
}

TEST(HueToRgb, PrimaryHues)
{
    struct Case {
        double hue;
        double r, g, b;
    };
    // One twelfth of the circle is 30 degrees, halfway from red to yellow, so green is 0.5. Hue
    // 1.0 closes the circle and is red again.
    const Case cases[] = {{0.0, 1, 0, 0}, {1.0 / 3, 0, 1, 0}, {2.0 / 3, 0, 0, 1}, {1.0, 1, 0, 0},
                          {1.0 / 12, 1, 0.5, 0}, {0.75, 0.5, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hue);
        double r = -1, g = -1, b = -1;
        nrv::hueToRgb(c.hue, r, g, b);
        EXPECT_NEAR(r, c.r, 1e-12);
        EXPECT_NEAR(g, c.g, 1e-12);
        EXPECT_NEAR(b, c.b, 1e-12);
    }
    double r = 7, g = 7, b = 7;
    nrv::hueToRgb(-0.5, r, g, b);
    // A hue below 0 leaves the outputs alone: three times the 7 set beforehand is 21.
    EXPECT_EQ(r + g + b, 21.0);
}

TEST(CDiscMask, CoverageSumsToTheDiscArea)
{
    nrv::CDiscMask mask;
    mask.build(1.0, 0);
    ASSERT_EQ(mask.side(), 2);
    int sum = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            sum += mask.at(0, 0, x, y);
    // A full pixel counts 255, so a disc of diameter 1 should sum to about 200.3, whatever way its
    // coverage is spread over the four pixels.
    EXPECT_NEAR(sum, 255.0 * M_PI / 4, 3.0);

    nrv::CDiscMask big;
    big.build(9.0, 2);
    ASSERT_EQ(big.side(), 10);
    // Two sub-pixel bits give four positions per axis. Moving the disc by a fraction of a pixel
    // must not change its total coverage by more than the tolerance.
    for (int p = 0; p < 4; ++p)
        for (int q = 0; q < 4; ++q) {
            int total = 0;
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    total += big.at(p, q, x, y);
            EXPECT_NEAR(total, 255.0 * M_PI * 4.5 * 4.5, 255.0 * 0.6) << p << "," << q;
        }
    EXPECT_EQ(big.at(0, 0, 4, 4), 255) << "inside";
    EXPECT_EQ(big.at(0, 0, 0, 0), 0) << "outside";
    EXPECT_EQ(big.at(0, 0, 9, 9), 0);
}

TEST(CDiscMaskCache, SameDiameterSameMask)
{
    auto& cache = nrv::CDiscMaskCache::instance();
    const nrv::CDiscMask& a = cache.get(5.0);
    EXPECT_EQ(&cache.get(5.0), &a);
    // Even the next representable double gets a mask of its own, so the lookup does not merge
    // nearly equal diameters. The reference a is read again afterwards and must survive the added
    // entry.
    EXPECT_NE(&cache.get(std::nextafter(5.0, 6.0)), &a);
    EXPECT_EQ(a.subPixelBits(), 4);
}

} // namespace
