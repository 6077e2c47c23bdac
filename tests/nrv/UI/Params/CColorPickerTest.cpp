// The colour picker's colour model: the strip's and the square's corners at
// window scales 1 and 2, tone texts written from hue, saturation and value,
// tones read back into them (round trips over a sweep of the 24-bit
// colours) and read-out texts that are no tone.
#include "Core/CColorRamp.h"
#include "UI/Controls/CColorPicker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using nrv::CColorPicker;
using nrv::CTextString;

namespace {

std::string toneOf(double hue, double saturation, double value)
{
    double rgb[3];
    nrv::hueToRgb(hue, rgb[0], rgb[1], rgb[2]);
    return CColorPicker::toneText(rgb, saturation, value);
}

} // namespace

TEST(ColorPicker, StripCornersGiveHueOneAtTheTopAndZeroAtTheBottom)
{
    struct Case {
        double y, scale, hue;
    };
    const Case cases[] = {
        {0, 1, 1},     {256, 1, 0}, {128, 1, 0.5},  {-40, 1, 1},   {900, 1, 0},
        {256, 2, 0.5}, {512, 2, 0}, {64, 2, 0.875}, {128, 0, 0.5}, // a scale of 0 counts as 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << " @" << c.scale);
        EXPECT_DOUBLE_EQ(CColorPicker::hueOfStrip(c.y, c.scale), c.hue);
    }
    // Hue 0 and hue 1 are both red: the strip's two ends fill alike.
    EXPECT_EQ(toneOf(CColorPicker::hueOfStrip(0, 1), 1, 1), "ff0000");
    EXPECT_EQ(toneOf(CColorPicker::hueOfStrip(256, 1), 1, 1), "ff0000");
}

TEST(ColorPicker, SquareCornersGiveSaturationAcrossAndValueDown)
{
    struct Case {
        double x, y, scale, s, v;
        const char* redTone; // with the strip at its top
    };
    const Case cases[] = {
        {0, 0, 1, 0, 1, "ffffff"},     {256, 0, 1, 1, 1, "ff0000"},   {0, 256, 1, 0, 0, "000000"},
        {256, 256, 1, 1, 0, "000000"}, {0, 128, 1, 0, 0.5, "808080"}, {-9, 300, 1, 0, 0, "000000"},
        {512, 0, 2, 1, 1, "ff0000"},   {0, 256, 2, 0, 0.5, "808080"}, {128, 0, 1, 0.5, 1, "ff8080"},
        {400, -3, 1, 1, 1, "ff0000"},
    };
    const double red[3] = {1, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " @" << c.scale);
        double s = -1, v = -1;
        CColorPicker::svOfSquare(c.x, c.y, c.scale, s, v);
        EXPECT_DOUBLE_EQ(s, c.s);
        EXPECT_DOUBLE_EQ(v, c.v);
        EXPECT_EQ(CColorPicker::toneText(red, s, v), c.redTone);
    }
    // Every point of the bottom edge is black, whatever the hue.
    for (double hue : {0.0, 0.1, 0.35, 0.6, 0.99})
        for (double x : {0.0, 100.0, 256.0}) {
            double s = 0, v = 0;
            CColorPicker::svOfSquare(x, 256, 1, s, v);
            EXPECT_EQ(toneOf(hue, s, v), "000000") << hue << " " << x;
        }
}

TEST(ColorPicker, TonesReadIntoHueSaturationAndValue)
{
    struct Case {
        const char* text;
        bool parses;
        double h, s, v;
    };
    const Case cases[] = {
        {"3f3e2b", true, 19.0 / 120, 20.0 / 63, 63.0 / 255},
        {"3F3E2B", true, 19.0 / 120, 20.0 / 63, 63.0 / 255},
        {"000000", true, 0, 0, 0},
        {"ffffff", true, 0, 0, 1},
        {"808080", true, 0, 0, 128.0 / 255},
        {"ff0000", true, 0, 1, 1},
        {"00ff00", true, 1.0 / 3, 1, 1},
        {"0000ff", true, 2.0 / 3, 1, 1},
        {"ff00ff", true, 5.0 / 6, 1, 1},
        {"ff", true, 2.0 / 3, 1, 1}, // short texts are numbers too: 0000ff
        {"", false, 0, 0, 0},
        {"zz0000", false, 0, 0, 0},
        {"12 456", false, 0, 0, 0},
        {"#123456", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CColorPicker::Hsv hsv{-1, -1, -1};
        ASSERT_EQ(CColorPicker::hsvOfTone(CTextString(c.text), hsv), c.parses);
        if (!c.parses)
            continue;
        EXPECT_NEAR(hsv.h, c.h, 1e-12);
        EXPECT_NEAR(hsv.s, c.s, 1e-12);
        EXPECT_NEAR(hsv.v, c.v, 1e-12);
    }
}

TEST(ColorPicker, ToneRoundTripsThroughTheSelectors)
{
    // Every tone read into the selectors and written back gives itself,
    // over a sweep of the colour cube and its corners.
    int failures = 0;
    std::vector<std::uint32_t> tones;
    for (std::uint32_t r = 0; r < 256; r += 15)
        for (std::uint32_t g = 0; g < 256; g += 15)
            for (std::uint32_t b = 0; b < 256; b += 15)
                tones.push_back(r << 16 | g << 8 | b);
    for (std::uint32_t bits = 1; bits <= 0xFFFFFFu; bits += 3851)
        tones.push_back(bits);
    for (std::uint32_t bits : tones) {
        if (failures >= 5)
            break;
        char text[8];
        std::snprintf(text, sizeof text, "%06x", bits);
        CColorPicker::Hsv hsv;
        ASSERT_TRUE(CColorPicker::hsvOfTone(CTextString(text), hsv)) << text;
        // The strip and square at scale 2, as syncSelectorsFromReadout
        // places them.
        const double h = CColorPicker::hueOfStrip((1 - hsv.h) * 256 * 2, 2);
        double s = 0, v = 0;
        CColorPicker::svOfSquare(hsv.s * 256 * 2, (1 - hsv.v) * 256 * 2, 2, s, v);
        const std::string back = toneOf(h, s, v);
        if (back != text) {
            ADD_FAILURE() << text << " came back as " << back;
            ++failures;
        }
    }
}
