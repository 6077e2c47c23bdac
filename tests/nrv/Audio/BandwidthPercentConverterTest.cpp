// The bandwidth (octaves, quadratic positions) and percent (fractions shown
// as percent) converters.
#include "Audio/Params/Converters/CAudioParamConverterBW.h"
#include "Audio/Params/Converters/CAudioParamConverterPercent.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

namespace {

struct BW {
    // Parsed values are held to this range of 0.01 to 7.0, and positions 0 and 1 map to its two
    // ends.
    BW() { audiotest::makeSlotInfo(info, &converter, 0.01, 7.0); }
    nrv::CAudioParamConverterBW converter;
    nrv::CAudioParamInfo info;
};

struct Percent {
    Percent() { audiotest::makeSlotInfo(info, &converter, 0.0, 1.0); }
    nrv::CAudioParamConverterPercent converter;
    nrv::CAudioParamInfo info;
};

std::string text(const nrv::CAudioParamConverter& c, const nrv::CAudioParamInfo& info, double v, int kind)
{
    nrv::CTextString out;
    c.valueToText(out, info, 0, v, nullptr, kind);
    return out.toUtf8();
}

TEST(CAudioParamConverterBW, TextsHaveTwoDecimalsOrThreeWhenPrecise)
{
    BW bw;
    // Only kind 3 gives three decimals; kinds 0, 1 and 2 give two. Formatting ignores the range:
    // 0.004 lies under the minimum of 0.01 and still prints as 0.00, and -1.235 prints as -1.24.
    const struct {
        double v;
        int kind;
        const char* text;
    } table[] = {{2.62, 0, "2.62"}, {2.62, 3, "2.620"}, {0.004, 0, "0.00"}, {0.006, 0, "0.01"}, {0.05, 1, "0.05"},
                 {0.0, 3, "0.000"}, {-1.235, 2, "-1.24"}, {7.0, 1, "7.00"}};
    for (const auto& e : table)
        EXPECT_EQ(text(bw.converter, bw.info, e.v, e.kind), e.text) << e.v << " " << e.kind;
}

TEST(CAudioParamConverterBW, TextsParseWithTheirFallbacks)
{
    BW bw;
    bool ok = true;
    // For text that is no number the raw call returns 0.001, which is below the range. The ranged
    // call returns the minimum 0.01 for the same text, and both clear the flag.
    EXPECT_EQ(bw.converter.textToValueRaw(bw.info, 0, nrv::CTextString("wide"), &ok), 0.001);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bw.converter.textToValue(bw.info, 0, nrv::CTextString("wide"), &ok), 0.01);
    EXPECT_FALSE(ok);
    // The flag reports whether the text parsed, not whether the number was in range: 9 is cut to
    // 7.0 and still counts as success. The flag was false before this call, so the call itself
    // must set it.
    EXPECT_EQ(bw.converter.textToValue(bw.info, 0, nrv::CTextString("9"), &ok), 7.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bw.converter.textToValue(bw.info, 0, nrv::CTextString("2.62"), nullptr), 2.62);
    // The raw call applies no limit, so 12.5 comes back although the range ends at 7.0.
    EXPECT_EQ(bw.converter.textToValueRaw(bw.info, 0, nrv::CTextString("12.5"), &ok), 12.5);
}

TEST(CAudioParamConverterBW, PositionsMapQuadratically)
{
    BW bw;
    EXPECT_DOUBLE_EQ(bw.converter.normalizedToValue(bw.info, 0, 0.0), 0.01);
    EXPECT_DOUBLE_EQ(bw.converter.normalizedToValue(bw.info, 0, 1.0), 7.0);
    // Halfway gives 0.01 + (7.0 - 0.01) * 0.5 * 0.5 = 1.7575. A linear mapping would give 3.505.
    EXPECT_DOUBLE_EQ(bw.converter.normalizedToValue(bw.info, 0, 0.5), 1.7575);
    EXPECT_DOUBLE_EQ(bw.converter.normalizedToDisplay(bw.info, 0, 0.5), 1.7575);
    for (double p : {0.0, 0.1, 0.5, 0.77, 1.0})
        EXPECT_NEAR(bw.converter.valueToNormalized(bw.info, 0, bw.converter.normalizedToValue(bw.info, 0, p)), p, 1e-12);
}

TEST(CAudioParamConverterPercent, TextsArePercentages)
{
    Percent pc;
    // Kind 1 rounds to whole percent, so 75.5 becomes 76, while kinds 0 and 3 keep one decimal.
    EXPECT_EQ(text(pc.converter, pc.info, 0.755, 1), "76");
    EXPECT_EQ(text(pc.converter, pc.info, 0.755, 0), "75.5");
    EXPECT_EQ(text(pc.converter, pc.info, 0.75, 3), "75.0");
    bool ok = false;
    EXPECT_DOUBLE_EQ(pc.converter.textToValue(pc.info, 0, nrv::CTextString("75"), &ok), 0.75);
    EXPECT_TRUE(ok);
    // 150 percent is the fraction 1.5, which is cut to the maximum 1.0. The raw call below leaves
    // 250 percent at 2.5.
    EXPECT_EQ(pc.converter.textToValue(pc.info, 0, nrv::CTextString("150"), &ok), 1.0);
    EXPECT_EQ(pc.converter.textToValue(pc.info, 0, nrv::CTextString("n/a"), &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(pc.converter.textToValueRaw(pc.info, 0, nrv::CTextString("n/a"), &ok), 0.0);
    EXPECT_DOUBLE_EQ(pc.converter.textToValueRaw(pc.info, 0, nrv::CTextString("250"), &ok), 2.5);
}

TEST(CAudioParamConverterPercent, PositionsAreLinearAndDisplaysShowPercent)
{
    Percent pc;
    EXPECT_DOUBLE_EQ(pc.converter.normalizedToValue(pc.info, 0, 0.75), 0.75);
    EXPECT_DOUBLE_EQ(pc.converter.valueToNormalized(pc.info, 0, 0.25), 0.25);
    // Value and display differ for this converter by a factor of 100, whereas the bandwidth
    // converter gives the same number for both.
    EXPECT_DOUBLE_EQ(pc.converter.normalizedToDisplay(pc.info, 0, 0.75), 75.0);
}

} // namespace
