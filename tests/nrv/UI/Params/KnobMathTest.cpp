// The knob's arithmetic against hand-worked values: hit zones (the outer
// test is strict), the pointer's turn fraction and the usable arc with its
// dead zone, frame choice in strip and multi-part image sets, the hover
// fade, the pointer colour ramp and the label ring's corners.
#include "UI/Controls/KnobMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace knob = nrv::knob;

TEST(KnobMath, HitZonesAreStrictAtBothRadii)
{
    struct Case {
        double dx, dy;
        knob::Zone want;
    };
    const Case cases[] = {
        {0, 0, knob::Zone::Inner},       {19.9, 0, knob::Zone::Inner},  {20, 0, knob::Zone::Ring},
        {0, -25, knob::Zone::Ring},      {18, 18, knob::Zone::Ring},    {32.5, 0, knob::Zone::Ring},
        {32.56, 0, knob::Zone::Outside}, {24, 24, knob::Zone::Outside}, {-40, 0, knob::Zone::Outside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(int(knob::hitZone(c.dx, c.dy, 20, 32.56)), int(c.want)) << c.dx << "," << c.dy;
    EXPECT_FALSE(knob::isInside(32.56, 0, 32.56));
    EXPECT_TRUE(knob::isInside(0, 32.5, 32.56));
}

TEST(KnobMath, TurnFractionAndZoneMapping)
{
    struct Case {
        double dx, dy;
        double t;
        double p;
    };
    // Screen y grows downwards; zones 0.89 / 0.60 span 0.71 of a turn.
    const Case cases[] = {
        {-10, 0, 1.0, 0.11 / 0.71},                    // left
        {-10, -1e-9, 1e-10 / (2 * M_PI), 0.11 / 0.71}, // a hair higher: t just above 0
        {0, -10, 0.25, 0.36 / 0.71},                   // straight up
        {10, 0, 0.5, 0.61 / 0.71},                     // right
        {0, 10, 0.75, 0.0},                            // straight down: dead zone, lower half
    };
    for (const Case& c : cases) {
        const double t = knob::turnFraction(c.dx, c.dy);
        EXPECT_NEAR(t, c.t, 1e-9) << c.dx << "," << c.dy;
        EXPECT_NEAR(knob::zonePosition(t, 0.89, 0.60), c.p, 1e-9) << c.dx << "," << c.dy;
    }
    struct Zone {
        double t, p;
    };
    const Zone zones[] = {
        {0.744, 1.0}, // dead zone nearer the end
        {0.746, 0.0}, // nearer the start
        {0.89, 0.0},  // start of the arc
        {0.60, 1.0},  // end of the arc belongs to it
        {0.0, 0.11 / 0.71}, {0.3, 0.41 / 0.71},
    };
    for (const Zone& z : zones)
        EXPECT_NEAR(knob::zonePosition(z.t, 0.89, 0.60), z.p, 1e-12) << z.t;
}

TEST(KnobMath, FrameChoiceInStripAndParts)
{
    struct Case {
        std::int32_t first, last;
        double f;
        std::int32_t want;
    };
    const Case cases[] = {
        {0, 84, 0.5, 42}, {0, 84, 0.006, 1}, {0, 84, 0.0, 0}, {0, 84, 1.0, 84},      {0, 84, 1.5, 84},
        {0, 84, -0.2, 0}, {0, -1, 0.5, -1},  {3, 3, 0.7, 3},  {10, 19, 6.0 / 9, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(knob::rangePosition(c.first, c.last, c.f), c.want) << c.first << ".." << c.last << " " << c.f;

    struct Part {
        double value;
        std::int32_t degrees;
        double body, sweep;
    };
    const Part parts[] = {
        {0.5, 135, 0.0, 0.5},     {1.0 / 270, 1, 6.0 / 9, 1.0 / 270}, {0.0, 0, 5.0 / 9, 0.0},
        {1.0, 270, 5.0 / 9, 1.0}, {0.1, 27, 2.0 / 9, 27.0 / 270},
    };
    for (const Part& p : parts) {
        const knob::PartFractions f = knob::partFractions(p.value);
        EXPECT_EQ(f.degrees, p.degrees) << p.value;
        EXPECT_NEAR(f.body, p.body, 1e-12) << p.value;
        EXPECT_NEAR(f.sweep, p.sweep, 1e-12) << p.value;
    }
    // Base range of ten frames: the middle value shows its first frame, the
    // pointer range of 271 its middle one.
    EXPECT_EQ(knob::rangePosition(0, 9, knob::partFractions(0.5).body), 0);
    EXPECT_EQ(knob::rangePosition(0, 270, knob::partFractions(0.5).sweep), 135);
    EXPECT_EQ(knob::rangePosition(0, 270, knob::partFractions(1.0).sweep), 270);
}

TEST(KnobMath, HoverFadesOverATenthOfASecond)
{
    struct Case {
        bool hover;
        double elapsed;
        double want;
        bool fading;
    };
    const Case cases[] = {
        {true, 0.0, 0.0, true},     {true, 0.05, 0.5, true},  {true, 0.1, 1.0, false},  {true, 3.0, 1.0, false},
        {false, 0.025, 0.75, true}, {false, 0.1, 0.0, false}, {false, 5.0, 0.0, false},
    };
    for (const Case& c : cases) {
        bool fading = false;
        EXPECT_NEAR(knob::hoverOpacity(c.hover, c.elapsed / 0.1, fading), c.want, 1e-12) << c.elapsed;
        EXPECT_EQ(fading, c.fading) << c.elapsed;
    }
}

TEST(KnobMath, PointerRampFromPureRedAndGrey)
{
    std::uint8_t ramp[768];
    knob::buildPointerRamp(1, 0, 0, ramp);
    struct Level {
        int i;
        int red;
    };
    const Level levels[] = {{0, 0}, {128, 128}, {193, 192}, {200, 209}, {217, 253}, {218, 255}, {255, 255}};
    for (const Level& l : levels)
        EXPECT_EQ(int(ramp[l.i]), l.red) << l.i;
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(int(ramp[256 + i]), 0) << i;
        ASSERT_EQ(int(ramp[512 + i]), 0) << i;
    }
    // Grey has no saturation to raise: equal channels, only the top
    // brightens (0.5 · 255/256 · 1.35 · 255 = 171.45).
    knob::buildPointerRamp(0.5, 0.5, 0.5, ramp);
    const Level grey[] = {{64, 32}, {193, 96}, {255, 171}};
    for (const Level& l : grey) {
        EXPECT_EQ(int(ramp[l.i]), l.red) << l.i;
        EXPECT_EQ(int(ramp[256 + l.i]), l.red) << l.i;
        EXPECT_EQ(int(ramp[512 + l.i]), l.red) << l.i;
    }
    // Pure blue stays blue (sector 4 of the hue circle).
    knob::buildPointerRamp(0, 0, 1, ramp);
    EXPECT_EQ(int(ramp[128]), 0);
    EXPECT_EQ(int(ramp[256 + 128]), 0);
    EXPECT_EQ(int(ramp[512 + 128]), 128);
}

TEST(KnobMath, LabelCornersOnTheArc)
{
    struct Case {
        std::int32_t i, n, count;
        double scale;
        double left, top;
    };
    // A 100 × 100 ring of 18 × 12 labels at radius 38: the first at −36
    // degrees (lower left), the middle on top, the last at 216 degrees.
    const Case cases[] = {
        {0, 7, 7, 1, 10, 63},
        {3, 7, 7, 1, 41, 3},
        {6, 7, 7, 1, 72, 63},
        {3, 7, 7, 2, 32, -45},
        {0, 1, 1, 1, 41, 3},
        {0, 3, 7, 1, 10, 63},
        // 1/6 of the way: 6 degrees above the horizontal on the left.
        {1, 7, 7, 1, 3, 37},
    };
    for (const Case& c : cases) {
        double left = 0, top = 0;
        knob::labelCorner(c.i, c.n, c.count, 100, 100, 18, 12, 38, c.scale, left, top);
        EXPECT_EQ(left, c.left) << c.i << "/" << c.n << " s" << c.scale;
        EXPECT_EQ(top, c.top) << c.i << "/" << c.n << " s" << c.scale;
    }
}

TEST(KnobMath, PixelSnapRoundsHalfAwayAfterTheFineGrid)
{
    const double cases[][2] = {{2.5, 3}, {-2.5, -3}, {2.4961, 3}, {2.49, 2}, {0.0, 0}, {-0.4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(knob::snapPixel(c[0]), c[1]) << c[0];
}
