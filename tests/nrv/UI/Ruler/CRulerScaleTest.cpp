// The ruler's scale: label texts, the value-to-pixel mapping, and the
// hairlines and labels of the stepped, evenly divided and titles layouts.
#include "UI/Params/CValueList.h"
#include "UI/Ruler/CRulerScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using nrv::CRulerScale;
using nrv::CTextString;

namespace {

using Labels = std::vector<std::pair<double, std::string>>;

/// Positions on a 1/1024-pixel grid, so that sums of steps compare.
double grid(double position)
{
    // Multiples of 1/1024 are exact in a double, so the tests can use ==. Expected positions must
    // lie on the grid as well: 56.25 does, but 3.2 becomes 3277/1024, about 3.2002, and needs a
    // tolerance.
    return std::round(position * 1024.0) / 1024.0;
}

// Keeps the order in which the scale stored its labels, so comparing with a list also checks the
// order of the passes: end labels first, then the steps.
Labels labelsOf(const CRulerScale& scale)
{
    Labels out;
    for (const nrv::CRulerLabel& l : scale.labels)
        out.emplace_back(grid(l.position), l.text.toUtf8());
    return out;
}

// A level that is absent from the map gives an empty list, the same as a level without lines.
// Order and duplicates are kept, and some tests expect a position twice.
std::vector<double> levelOf(const CRulerScale& scale, std::int32_t level)
{
    std::vector<double> out;
    auto it = scale.hairlines.find(level);
    if (it != scale.hairlines.end())
        for (const nrv::CRulerHairline& h : it->second)
            out.push_back(grid(h.position));
    return out;
}

/// A vertical ruler beside a ruled view `height` pixels high.
CRulerScale verticalScale(double height, double min, double max, const char* format, const char* stepping)
{
    // The maximum sits at pixel 0 and the minimum at the last pixel, height - 1, while the window
    // ends at height. Height 481 with -24 to 24 therefore gives 480 / 48 = 10 pixels per unit.
    CRulerScale scale;
    scale.startPixel = 0.0;
    scale.endPixel = height - 1.0;
    scale.windowStart = 0.0;
    scale.windowEnd = height;
    scale.minValue = min;
    scale.maxValue = max;
    scale.labelFormat = CTextString(format);
    scale.labelSize = 10.0;
    scale.minStepPixels = 16.0;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // An empty stepping must parse successfully too, since the even and titles layouts pass one.
    EXPECT_TRUE(nrv::parseRulerStepping(CTextString(stepping), scale.steps));
    return scale;
}

struct FormatCase {
    double value;
    bool isLog;
    const char* format;
    const char* text;
};

// Parameterized cases run in a suite prefixed with the instantiation name, Texts/RulerFormatTest,
// so the plain TESTs below can share the name without sharing the fixture.
class RulerFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RulerFormatTest, FormatsValue)
{
    const FormatCase& c = GetParam();
    // The null list selects number formatting.
    EXPECT_EQ(CRulerScale::formatValue(c.value, c.isLog, CTextString(c.format), nullptr, 0.0, 1.0).toUtf8(),
              std::string(c.text));
}

// The "k" depends on the value before rounding: 999.9 is below 1000 and prints as "1000", while
// 1000.0 prints as "1k", and both need the log flag. A negative value that rounds to zero loses
// its sign, so -0.4 gives "0".
INSTANTIATE_TEST_SUITE_P(
    Texts, RulerFormatTest,
    ::testing::Values(FormatCase{20.0, true, "%.0f", "20"}, FormatCase{2000.0, true, "%.0f", "2k"},
                      FormatCase{15000.0, true, "%.0f", "15k"}, FormatCase{999.9, true, "%.0f", "1000"},
                      FormatCase{1000.0, true, "%.0f", "1k"}, FormatCase{1000.0, false, "%.0f", "1000"},
                      FormatCase{-0.4, false, "%.0f", "0"}, FormatCase{3.5, false, "%.1f dB", "3.5 dB"},
                      FormatCase{4.0, false, "%%%.0f", "%4"}, FormatCase{-6.0, false, "%+.0f", "-6"},
                      FormatCase{1.5, false, "%5.2lf", " 1.50"},
                      // Formats that would not take exactly one double show it as %g.
                      FormatCase{1.5, false, "%s", "1.5"}, FormatCase{1.5, false, "%d", "1.5"},
                      FormatCase{1.5, false, "%f %f", "1.5"}, FormatCase{1.5, false, "no number", "1.5"},
                      FormatCase{1.5, false, "%*f", "1.5"}, FormatCase{1.5, false, "%n", "1.5"},
                      FormatCase{1.5, false, "%Lf", "1.5"}, FormatCase{1.5, false, "%999f", "1.5"},
                      FormatCase{1.5, false, "", "1.5"}));

TEST(RulerFormatTest, LongResultIsCutToTheBuffer)
{
    // The number needs hundreds of characters and is cut. The "k" is appended after the cut, which
    // is why it is still the last character.
    const std::string text = CRulerScale::formatValue(1e300, true, CTextString("%.99f"), nullptr, 0.0, 1.0).toUtf8();
    EXPECT_EQ(text.size(), CRulerScale::kFormatBuffer - 1 + 1); // 63 characters and the "k"
    EXPECT_EQ(text.back(), 'k');
}

TEST(RulerFormatTest, TitlesListPicksNearestEntry)
{
    nrv::CValueList list;
    for (const char* t : {"low", "mid", "high"})
        list.values.add(CTextString(t));
    // The position in the range is scaled to the entries 0 to 2 and rounded, halves going up: 2.4
    // gives 0.48 and entry 0, 2.5 gives 0.5 and entry 1, 7.5 gives 1.5 and entry 2. Values outside
    // the range take the nearest end, so 11.0 shows "high" and -3.0 "low".
    const std::vector<std::pair<double, const char*>> cases = {{2.4, "low"},  {2.5, "mid"},   {7.4, "mid"},
                                                               {7.5, "high"}, {11.0, "high"}, {-3.0, "low"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(CRulerScale::formatValue(value, false, CTextString("%.0f"), &list, 0.0, 10.0).toUtf8(), text)
            << value;
    // An empty range shows entry 0.
    EXPECT_EQ(CRulerScale::formatValue(7.0, false, CTextString("%.0f"), &list, 5.0, 5.0).toUtf8(), "low");
    // A list without entries gives an empty text and does not fall back to the number format.
    nrv::CValueList empty;
    EXPECT_EQ(CRulerScale::formatValue(1.0, false, CTextString("%.0f"), &empty, 0.0, 10.0).toUtf8(), "");
}

TEST(RulerFormatTest, ReadsLabelNumbers)
{
    // A comma is accepted as the decimal separator, and the digits before the separator may be
    // left out.
    const std::vector<std::pair<const char*, double>> numbers = {{"15", 15.0},   {"-6", -6.0},   {"+3", 3.0},
                                                                 {"2,5", 2.5},   {"2.25", 2.25}, {"1e3", 1000.0},
                                                                 {"1E-2", 0.01}, {".5", 0.5},    {"2.5e+1", 25.0}};
    for (const auto& [text, value] : numbers) {
        double x = 0.0;
        EXPECT_TRUE(CRulerScale::readLabelNumber(CTextString(text), x)) << text;
        EXPECT_DOUBLE_EQ(x, value) << text;
    }
    // The whole text has to be a number. A separator or an exponent must be followed by digits, so
    // "5." and "1e" fail, and a shortened label such as "2k" is not read as 2.
    for (const char* text : {"5.", "2k", "", "-", "e3", "1e", "1.2.3", "1-2", "1.e3", "--1"}) {
        double x = 0.0;
        EXPECT_FALSE(CRulerScale::readLabelNumber(CTextString(text), x)) << text;
    }
}

struct MappingCase {
    bool isLog;
    double power, min, max, value;
    double start, end;
    double pixel;
};

class RulerMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(RulerMappingTest, PlacesValue)
{
    // The pixel is lowPixel plus the value's offset, and build has to run first because it sets up
    // the mapping from the fields assigned here.
    const MappingCase& c = GetParam();
    CRulerScale scale;
    scale.isLog = c.isLog;
    scale.power = c.power;
    scale.minValue = c.min;
    scale.maxValue = c.max;
    scale.startPixel = c.start;
    scale.endPixel = c.end;
    scale.build(true);
    EXPECT_NEAR(scale.lowPixel + scale.valueOffset(c.value), c.pixel, 1e-9);
}

// With power 2 the value 0.5 becomes 0.25 of the span, so it sits at 100 - 25 = 75. The log case
// uses the geometric mean of 20 and 20000, which falls midway at 499.5. Inputs with no usable
// fraction land on the low end: a log minimum of 0, an empty range, and a value below the minimum,
// which squaring would otherwise turn into +1.
INSTANTIATE_TEST_SUITE_P(Values, RulerMappingTest,
                         ::testing::Values(MappingCase{false, 2.0, 0, 1, 0.5, 0, 100, 75},
                                           MappingCase{false, 1.0, 0, 1, 0.5, 0, 100, 50},
                                           MappingCase{false, 1.0, -24, 24, 12, 0, 480, 120},
                                           MappingCase{false, 1.0, -24, 24, 12, 480, 0, 360},
                                           MappingCase{false, 1.0, 24, -24, 12, 0, 480, 360},
                                           MappingCase{true, 1.0, 20, 20000, 632.4555320336759, 999, 0, 499.5},
                                           MappingCase{true, 1.0, 0, 20000, 1000, 0, 100, 100},
                                           MappingCase{false, 1.0, 5, 5, 7, 0, 100, 100},
                                           MappingCase{false, 2.0, 0, 1, -1, 0, 100, 100}));

TEST(RulerScaleTest, EmptyRangeAndEmptyRuler)
{
    CRulerScale zero = verticalScale(100, 0.0, 0.0, "%.0f", "1/6");
    zero.build(true);
    EXPECT_TRUE(zero.labels.empty());
    EXPECT_TRUE(zero.hairlines.empty());

    // With a height of 1 the start and end pixels coincide, so the maximum's label is all that
    // remains, with no hairlines and no label values.
    CRulerScale flat = verticalScale(1, -24.0, 24.0, "%.0f", "1/6");
    flat.build(true);
    EXPECT_EQ(labelsOf(flat), (Labels{{0.0, "24"}}));
    EXPECT_TRUE(flat.hairlines.empty());
    EXPECT_TRUE(flat.labelValues.empty());

    // A line count of 1 keeps the stepped layout (end marks at both ends).
    CRulerScale one = verticalScale(101, 0.0, 10.0, "%.0f", "");
    one.lineCount = 1;
    one.build(true);
    EXPECT_EQ(labelsOf(one), (Labels{{0.0, "10"}, {100.0, "0"}}));
    // The end marks are at 0 and 100, and the mark for the value zero follows. Zero is the minimum
    // here, so 100 appears twice.
    EXPECT_EQ(levelOf(one, 3), (std::vector<double>{0.0, 100.0, 100.0}));
}

TEST(RulerScaleTest, SteppedGainRuler)
{
    // The three steps are fine, middle and major, drawn on levels 0, 1 and 2; level 3 holds both
    // ends and zero. At 10 pixels per unit the value v lies at 240 - 10v.
    CRulerScale scale = verticalScale(481, -24.0, 24.0, "%.0f", "1/6/12");
    scale.build(true);
    EXPECT_EQ(levelOf(scale, 3), (std::vector<double>{0, 480, 240}));
    EXPECT_EQ(levelOf(scale, 2), (std::vector<double>{120, 360}));
    EXPECT_EQ(levelOf(scale, 1), (std::vector<double>{60, 180, 300, 420}));
    // The fine list leaves out 0 and the multiples of 12 but keeps 6 and 18 of either sign, so
    // pixels 60, 180, 300 and 420 carry a line on level 0 as well as on level 1.
    std::vector<double> fine;
    for (int v = 23; v >= -23; --v)
        if (v != 0 && v != 12 && v != -12)
            fine.push_back(240.0 - 10.0 * v);
    EXPECT_EQ(levelOf(scale, 0), fine);
    // Labels follow the passes: the ends, zero, the major step, then the middle step. The fine
    // step adds hairlines without labels.
    EXPECT_EQ(labelsOf(scale), (Labels{{0, "24"},
                                       {480, "-24"},
                                       {240, "0"},
                                       {120, "12"},
                                       {360, "-12"},
                                       {60, "18"},
                                       {180, "6"},
                                       {300, "-6"},
                                       {420, "-18"}}));
}

TEST(RulerScaleTest, ShorterRulerUsesCoarserEntry)
{
    // 10 pixels per dB: the entry 1/3/6 is the first whose labelled step
    // spans more than 1.6 x 17 pixels; at 2 pixels per dB none does and the
    // last entry is used.
    struct Case {
        double height;
        std::vector<double> coarse;
        std::size_t labelled;
    };
    // At height 481 the middle step 3 spans 30 pixels, over the 27.2 required; step 6 then gives
    // the six coarse lines, and the odd multiples of 3 the eight labelled ones. At height 97 even
    // 12 units span just 24 pixels, so 6/12/24 is used: 24 adds nothing beyond the end marks, and
    // 12 adds two lines.
    for (const Case& c : {Case{481, {60, 120, 180, 300, 360, 420}, 8}, Case{97, {}, 2}}) {
        CRulerScale scale = verticalScale(c.height, -24.0, 24.0, "%.1f", "0.5/1/3 1/3/6 3/6/12 6/12/24");
        scale.labelSize = 17.0;
        scale.minStepPixels = 1.6 * 17.0;
        scale.build(true);
        std::vector<double> coarse = levelOf(scale, 2);
        // Sorted so that the comparison does not depend on the order in which the pass visits the
        // values.
        std::sort(coarse.begin(), coarse.end());
        EXPECT_EQ(coarse, c.coarse) << c.height;
        EXPECT_EQ(levelOf(scale, 1).size(), c.labelled) << c.height;
    }
}

TEST(RulerScaleTest, IntegerLabelsThinnedToEndTexts)
{
    // With no decimals, 0.75, 0.5 and 0.25 can show nothing but "1" or "0", which the end labels
    // already show, so their labels go. Their hairlines at 25, 50 and 75 stay.
    CRulerScale scale = verticalScale(101, 0.0, 1.0, "%.0f", "0.25/0.25");
    scale.build(true);
    EXPECT_EQ(labelsOf(scale), (Labels{{0, "1"}, {100, "0"}}));
    EXPECT_EQ(levelOf(scale, 3), (std::vector<double>{0, 100, 100}));
    EXPECT_EQ(levelOf(scale, 2), (std::vector<double>{25, 50, 75}));
}

TEST(RulerScaleTest, ThinningKeepsBestMatchingLabel)
{
    // Two labels show "1": the one whose value (0.9) is nearer to 1 than
    // 1.4 stays; a text equal to an end label's goes; a text that is not a
    // number is kept (no value lies within 999 of -999).
    CRulerScale scale;
    // Filled by hand, without build, to test the thinning alone. The values in labelValues belong
    // to the labels by index, so both lists need the same length: the "1" at pixel 10 stands for
    // 1.4, the one at 20 for 0.9.
    scale.labels = {{0, "5"}, {10, "1"}, {20, "1"}, {30, "2"}, {40, "5"}, {50, "x"}};
    scale.labelValues = {5.0, 1.4, 0.9, 2.0, 5.2, 3.0};
    scale.thinIntegerLabels(1);
    EXPECT_EQ(labelsOf(scale), (Labels{{0, "5"}, {20, "1"}, {30, "2"}, {50, "x"}}));
}

TEST(RulerScaleTest, LogFrequencyRuler)
{
    struct Case {
        double labelSize;
        bool hasTenK;
    };
    // The value 10000 lies log10(500) / 3, or 0.9, of the way along, near pixel 539 and about 60
    // pixels short of the "20k" label. That leaves room for a label size of 32 but not for 70.
    for (const Case& c : {Case{32.0, true}, Case{70.0, false}}) {
        CRulerScale scale;
        scale.isLog = true;
        scale.minValue = 20.0;
        scale.maxValue = 20000.0;
        scale.startPixel = 599.0; // horizontal: the maximum on the right
        scale.endPixel = 0.0;
        scale.labelFormat = CTextString("%.0f");
        scale.labelSize = c.labelSize;
        scale.minStepPixels = 1.6 * c.labelSize;
        ASSERT_TRUE(nrv::parseRulerStepping(CTextString("1/6"), scale.steps));
        scale.build(false);
        const Labels labels = labelsOf(scale);
        ASSERT_GE(labels.size(), 2u);
        EXPECT_EQ(labels[0], (std::pair<double, std::string>{599.0, "20k"}));
        EXPECT_EQ(labels[1], (std::pair<double, std::string>{0.0, "20"}));
        bool tenK = false;
        for (const auto& l : labels)
            tenK = tenK || l.second == "10k";
        EXPECT_EQ(tenK, c.hasTenK) << c.labelSize;
        // Every pass visits the same candidates 30 ... 10000 (26 of them),
        // and the log scale puts all hairlines on level 1.
        EXPECT_EQ(levelOf(scale, 1).size(), 2u + 3u * 26u);
        EXPECT_EQ(scale.hairlines.size(), 1u);
        // Although the passes visit the same values three times, each text may appear once; insert
        // reports false for a repeat.
        std::set<std::string> texts;
        for (const auto& l : labels)
            EXPECT_TRUE(texts.insert(l.second).second) << l.second;
    }
}

TEST(RulerScaleTest, WaveformMirrorsStepLabels)
{
    CRulerScale scale = verticalScale(201, 0.0, 1.0, "%.2f", "0.1/0.25/0.5");
    scale.isWaveform = true;
    scale.build(true);
    // Half the span per half: 1 at 0 and 200, 0 at 100; 0.5 at 50, mirrored at 150.
    const Labels labels = labelsOf(scale);
    // Three fixed labels come first, then 0.5, 0.25 and 0.75 in the upper half, then the same
    // three mirrored. Entry i + 3 is thus the mirror image of entry i, with the same text and no
    // minus sign.
    ASSERT_EQ(labels.size(), 3u + 2u * 3u);
    EXPECT_EQ(labels[0], (std::pair<double, std::string>{0.0, "1.00"}));
    EXPECT_EQ(labels[1], (std::pair<double, std::string>{200.0, "1.00"}));
    EXPECT_EQ(labels[2], (std::pair<double, std::string>{100.0, "0.00"}));
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(labels[i + 3].first, 200.0 - labels[i].first);
        EXPECT_EQ(labels[i + 3].second, labels[i].second);
    }
}

TEST(RulerScaleTest, ZeroAndTinyStepsAddNothing)
{
    // 48 units over 480 pixels: steps of 0.025 and 0.02 put four and five
    // candidates on a pixel and still count; a step that would walk more
    // than the candidate cap adds nothing.
    struct Case {
        const char* stepping;
        bool hasFine;
    };
    // A step of 0.02 walks 48 / 0.02 = 2400 candidates and is accepted, while 0.0001 would walk
    // 480000 and is refused. A zero step, given directly or as a percentage, must end without a
    // walk.
    for (const Case& c : {Case{"0/0/0", false}, Case{"1e-300/1e-300/1e-300", false}, Case{"0%/0%/0%", false},
                          Case{"0.02/6/12", true}, Case{"0.025/6/12", true}, Case{"0.0001/6/12", false}}) {
        CRulerScale scale = verticalScale(481, -24.0, 24.0, "%.1f", c.stepping);
        scale.build(true);
        // The marks at both ends and at zero do not come from the steps, so they are present even
        // when the stepping is unusable.
        EXPECT_EQ(levelOf(scale, 3).size(), 3u) << c.stepping;
        EXPECT_EQ(!levelOf(scale, 0).empty(), c.hasFine) << c.stepping;
    }
}

TEST(RulerScaleTest, DenseFineStepKeepsTwoPixelsBetweenHairlines)
{
    // Five candidates a pixel: the first fine hairline is the first more than
    // 3 pixels from the maximum (23.68 at 3.2), each next one the first more
    // than 2 pixels from the last (ten candidates on, by rounding, or eleven).
    CRulerScale scale = verticalScale(481, -24.0, 24.0, "%.1f", "0.02/6/12");
    scale.build(true);
    const std::vector<double> fine = levelOf(scale, 0);
    ASSERT_GE(fine.size(), 2u);
    // The tolerance covers the rounding to the grid, at most 1/2048 of a pixel. Candidates are 0.2
    // pixels apart, so the second line is eleven further on: 3.2 + 2.2 = 5.4.
    EXPECT_NEAR(fine[0], 3.2, 1e-3);
    EXPECT_NEAR(fine[1], 5.4, 1e-3);
    for (std::size_t i = 1; i < fine.size(); ++i)
        EXPECT_GT(fine[i] - fine[i - 1], 1.99) << i;
    EXPECT_GT(fine.back(), 474.5); // the walk reaches the minimum
    // The minimum is at 480, and the last fine line keeps the same 3 pixels of distance from it as
    // the first keeps from the maximum.
    EXPECT_LT(fine.back(), 477.0);
}

TEST(RulerScaleTest, PercentStepsFollowTheRange)
{
    CRulerScale scale = verticalScale(481, -24.0, 24.0, "%.0f", "12.5%/25%");
    scale.build(true);
    // Read after build, which has replaced the percentages in the entry with values: 25 % of the
    // 48 units is 12 and 12.5 % is 6. With two numbers in an entry, they are the middle and the
    // major step.
    EXPECT_DOUBLE_EQ(scale.steps[0].majorStep, 12.0);
    EXPECT_DOUBLE_EQ(scale.steps[0].middleStep, 6.0);
    EXPECT_EQ(levelOf(scale, 2), (std::vector<double>{120, 360}));
}

struct EvenCase {
    std::int32_t lineCount;
    double windowStart, windowEnd;
    std::vector<double> level1, level0;
};

class RulerEvenTest : public ::testing::TestWithParam<EvenCase> {};

TEST_P(RulerEvenTest, DividesVisiblePart)
{
    const EvenCase& c = GetParam();
    CRulerScale scale = verticalScale(101, 0.0, 1.0, "%.0f", "");
    scale.lineCount = c.lineCount;
    scale.windowStart = c.windowStart;
    scale.windowEnd = c.windowEnd;
    scale.build(true);
    EXPECT_EQ(levelOf(scale, 1), c.level1);
    EXPECT_EQ(levelOf(scale, 0), c.level0);
    std::vector<double> positions;
    for (const auto& l : labelsOf(scale))
        positions.push_back(l.first);
    // Each hairline has one label, in the same order: the first division's lines, then the finer
    // ones. Level 0 must therefore be appended after level 1.
    std::vector<double> lines = c.level1;
    lines.insert(lines.end(), c.level0.begin(), c.level0.end());
    EXPECT_EQ(positions, lines);
    EXPECT_LE(std::int32_t(scale.labels.size()), c.lineCount);
}

// Five lines over 100 pixels are 25 apart, and the window 40 to 60 shows just the one at 50.
// Halving to 12.5 adds none there, and halving to 6.25 adds 56.25 and 43.75. One more halving
// would add four lines and pass the limit of five, so the division ends at three.
INSTANTIATE_TEST_SUITE_P(Windows, RulerEvenTest,
                         ::testing::Values(EvenCase{5, 0, 101, {100, 75, 50, 25, 0}, {}},
                                           EvenCase{5, 40, 60, {50}, {56.25, 43.75}},
                                           EvenCase{3, 0, 101, {100, 50, 0}, {}},
                                           EvenCase{2, 10, 20, {}, {12.5, 18.75}}, // fourth and fifth level
                                           EvenCase{5, 500, 600, {}, {}},          // window off the ruler
                                           EvenCase{1000000000, 0, 101, {}, {}})); // too many lines per level

struct TitlesCase {
    std::vector<const char*> titles;
    double height, labelSize;
    Labels labels;
};

class RulerTitlesTest : public ::testing::TestWithParam<TitlesCase> {};

TEST_P(RulerTitlesTest, SpreadsTitles)
{
    const TitlesCase& c = GetParam();
    nrv::CValueList list;
    for (const char* t : c.titles)
        list.values.add(CTextString(t));
    CRulerScale scale = verticalScale(c.height, -24.0, 24.0, "%.1f", "");
    // Linear labels together with a titles list select the titles layout, which places texts
    // alone: no hairlines and no label values. The scale holds a plain pointer to the list, so the
    // list has to outlive build.
    scale.isLabelsLinear = true;
    scale.titles = &list;
    scale.labelSize = c.labelSize;
    scale.build(true);
    EXPECT_EQ(labelsOf(scale), c.labels);
    EXPECT_TRUE(scale.hairlines.empty());
    EXPECT_TRUE(scale.labelValues.empty());
}

// Along a horizontal ruler, whose maximum lies on the right, the titles
// still run left to right: entry 0 stands over what the ruled view shows
// first (the lowest band of the equalizer).
TEST(RulerTitles, RunLeftToRightAlongAHorizontalRuler)
{
    nrv::CValueList list;
    for (const char* t : {"20.0", "200", "2.00k", "20.0k"})
        list.values.add(CTextString(t));
    for (const bool rangeFromRight : {true, false}) {
        SCOPED_TRACE(rangeFromRight ? "maximum on the right" : "maximum on the left");
        // The vertical helper is reused for its other settings, and the two ends are then set
        // again for each direction. The titles must come out the same both times, with entry 0 at
        // pixel 0.
        CRulerScale scale = verticalScale(100.0, 20.0, 20000.0, "%.1f", "");
        scale.startPixel = rangeFromRight ? 99.0 : 0.0;
        scale.endPixel = rangeFromRight ? 0.0 : 99.0;
        scale.isLabelsLinear = true;
        scale.titles = &list;
        scale.build(false);
        EXPECT_EQ(labelsOf(scale), (Labels{{0, "20.0"}, {33, "200"}, {66, "2.00k"}, {99, "20.0k"}}));
        nrv::CValueList one;
        one.values.add(CTextString("only"));
        scale.titles = &one;
        // A second build on the same scale replaces the four earlier labels. A single title has no
        // span to spread over and goes to the middle, 99 / 2 = 49.5.
        scale.build(false);
        EXPECT_EQ(labelsOf(scale), (Labels{{49.5, "only"}}));
    }
}

// Four titles over 99 pixels are 33 apart. Labels of size 10 fit, but at size 40 the inner ones
// would overlap, so just the first and last remain. An empty list gives no labels.
INSTANTIATE_TEST_SUITE_P(
    Lists, RulerTitlesTest,
    ::testing::Values(TitlesCase{{"a", "b", "c", "d"}, 100, 40, {{0, "a"}, {99, "d"}}},
                      TitlesCase{{"a", "b", "c", "d"}, 100, 10, {{0, "a"}, {33, "b"}, {66, "c"}, {99, "d"}}},
                      TitlesCase{{"only"}, 101, 10, {{50, "only"}}}, TitlesCase{{}, 101, 10, {}}));

} // namespace
