#include "Core/CColorRamp.h"
#include "Core/CDiscMask.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(CColorRamp, EntriesUpToEightShareOneColourAndLightnessGrows)
{
    nrv::CColorRamp ramp;
    ramp.build(40, 120, 200, 0.5, 3.25, 0.0);
    EXPECT_EQ(ramp.changeCount(), 1u);
    EXPECT_EQ(ramp.storedValue(), 3.25);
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
    ramp.getColor(r, g, b, 256);
    EXPECT_EQ(r + g + b, 3.0);
    ramp.getColor(r, g, b, -1);
    EXPECT_EQ(r + g + b, 3.0);
    EXPECT_EQ(ramp.changeCount(), 1u);
}

TEST(HueToRgb, PrimaryHues)
{
    struct Case {
        double hue;
        double r, g, b;
    };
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
    EXPECT_NEAR(sum, 255.0 * M_PI / 4, 3.0);

    nrv::CDiscMask big;
    big.build(9.0, 2);
    ASSERT_EQ(big.side(), 10);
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
    EXPECT_NE(&cache.get(std::nextafter(5.0, 6.0)), &a);
    EXPECT_EQ(a.subPixelBits(), 4);
}

} // namespace
