// The step-list and hairline-length readers of the ruler.
#include "UI/Ruler/CRulerStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// One part: relative flag, step, ratio.
struct Part {
    // Chooses which of the next two fields carries the value: "10%" becomes {true, 0, 0.1}, a
    // plain "3" becomes {false, 3, 0}. The unused field is expected to be zero, not left over.
    bool relative;
    double step;
    double ratio;
};
using Entry = std::vector<Part>; // minor, middle, major

struct SteppingCase {
    const char* text;
    bool ok;
    // Compared for failing rows too, so a refused text must leave the list empty.
    std::vector<Entry> entries;
};

class RulerSteppingTest : public ::testing::TestWithParam<SteppingCase> {};

TEST_P(RulerSteppingTest, ParsesEntries)
{
    const SteppingCase& c = GetParam();
    std::vector<nrv::CRulerStep> steps(3); // a parse starts from an empty list
    EXPECT_EQ(nrv::parseRulerStepping(nrv::CTextString(c.text), steps), c.ok);
    // Has to be an ASSERT: the loop below runs over steps but indexes c.entries, so a longer
    // result would read past the expected rows.
    ASSERT_EQ(steps.size(), c.entries.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const nrv::CRulerStep& s = steps[i];
        // The indexes 0, 1 and 2 are not checked, so every expected entry needs exactly three
        // parts.
        const Entry& e = c.entries[i];
        EXPECT_EQ(s.isMinorRelative, e[0].relative) << i;
        EXPECT_EQ(s.isMiddleRelative, e[1].relative) << i;
        EXPECT_EQ(s.isMajorRelative, e[2].relative) << i;
        EXPECT_DOUBLE_EQ(s.minorStep, e[0].step) << i;
        EXPECT_DOUBLE_EQ(s.middleStep, e[1].step) << i;
        EXPECT_DOUBLE_EQ(s.majorStep, e[2].step) << i;
        EXPECT_DOUBLE_EQ(s.minorRatio, e[0].ratio) << i;
        EXPECT_DOUBLE_EQ(s.middleRatio, e[1].ratio) << i;
        EXPECT_DOUBLE_EQ(s.majorRatio, e[2].ratio) << i;
    }
}

Entry abs3(double a, double b, double c)
{
    return {{false, a, 0.0}, {false, b, 0.0}, {false, c, 0.0}};
}

// With two parts the middle step takes the minor one, so "1/6" reads as 1, 1, 6, and an empty
// middle part does the same. An unreadable part counts as 0, and a comma works as the decimal
// point. One bad entry refuses the whole text: "1/6 2" yields no steps although "1/6" alone is
// valid.
INSTANTIATE_TEST_SUITE_P(
    Texts, RulerSteppingTest,
    ::testing::Values(SteppingCase{"0.5/1/3 1/3/6 3/6/12 6/12/24",
                                   true,
                                   {abs3(0.5, 1, 3), abs3(1, 3, 6), abs3(3, 6, 12), abs3(6, 12, 24)}},
                      SteppingCase{"1/6", true, {abs3(1, 1, 6)}},
                      SteppingCase{"10%/25%", true, {{{true, 0, 0.1}, {true, 0, 0.1}, {true, 0, 0.25}}}},
                      SteppingCase{"1/50%/12", true, {{{false, 1, 0}, {true, 0, 0.5}, {false, 12, 0}}}},
                      SteppingCase{"1//3", true, {abs3(1, 1, 3)}}, SteppingCase{"x/2", true, {abs3(0, 0, 2)}},
                      SteppingCase{"1,5/3", true, {abs3(1.5, 1.5, 3)}},
                      SteppingCase{"  1/6 \t 2/12  ", true, {abs3(1, 1, 6), abs3(2, 2, 12)}},
                      SteppingCase{"1e400/2", true, {abs3(0, 0, 2)}}, // not finite: unreadable
                      SteppingCase{"", true, {}}, SteppingCase{"   ", true, {}}, SteppingCase{"1/2/3/4", false, {}},
                      SteppingCase{"1/6 /3", false, {}}, SteppingCase{"50%", false, {}},
                      SteppingCase{"1/6 2", false, {}}, SteppingCase{"///", false, {}}));

struct LengthsCase {
    const char* text;
    bool ok;
    std::int32_t lengths[4];
};

class HairlineLengthsTest : public ::testing::TestWithParam<LengthsCase> {};

TEST_P(HairlineLengthsTest, ReadsFourRoundedLengths)
{
    const LengthsCase& c = GetParam();
    // No successful row expects -1, so finding it afterwards shows that a refused text wrote
    // nothing, not even the lengths it could read.
    std::int32_t lengths[4] = {-1, -1, -1, -1};
    EXPECT_EQ(nrv::parseHairlineLengths(nrv::CTextString(c.text), lengths), c.ok);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lengths[i], c.lengths[i]) << i;
}

// Halves round away from zero (4.5 to 5, -4.5 to -5), an unreadable word becomes 0 and 1e9 is
// capped at 32767. Only a wrong number of words makes the call fail.
INSTANTIATE_TEST_SUITE_P(
    Texts, HairlineLengthsTest,
    ::testing::Values(LengthsCase{"4 5 6 8", true, {4, 5, 6, 8}}, LengthsCase{"  4  5 6 8  ", true, {4, 5, 6, 8}},
                      LengthsCase{"4.5 5 6 8", true, {5, 5, 6, 8}}, LengthsCase{"-4.5 5 6 8", true, {-5, 5, 6, 8}},
                      LengthsCase{"4 five 6 8", true, {4, 0, 6, 8}}, LengthsCase{"1e9 5 6 8", true, {32767, 5, 6, 8}},
                      LengthsCase{"4 5 6", false, {-1, -1, -1, -1}}, LengthsCase{"4 5 6 8 9", false, {-1, -1, -1, -1}},
                      LengthsCase{"", false, {-1, -1, -1, -1}}));

} // namespace
