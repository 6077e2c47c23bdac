/*
 * Pins down the conversions between numbers and text in both directions: parsing, integer powers,
 * and the fixed-decimal and frequency formats. Most cases sit in local tables whose rows run under
 * a trace of their text, so a failure names the row. The last test ties both directions together
 * by formatting a number and parsing it back. The tests share no state and can run in any order.
 */
#include "Audio/Params/ParamNumberText.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using audiotest::S;

TEST(ParamNumberText, ParseReal_CasesOfTheGrammar)
{
    struct Case {
        const char* text;
        double value;
        bool ok;
    };
    // A refused text still yields the number read up to the point of failure: "1.2.3" gives 1.2
    // and "12dB" gives 12, both with ok false. "0e999" must be 0, since multiplying zero by an
    // overflowed power of ten would give NaN.
    const Case cases[] = {
        {"-12", -12.0, true},    {"0.0", 0.0, true},     {"500.0", 500.0, true}, {"1,5", 1.5, true},
        {".5", 0.5, true},       {"-.5", -0.5, true},    {"+7", 7.0, true},      {"1e-3", 0.001, true},
        {"2.5E2", 250.0, true},  {"1e+2", 100.0, true},  {"5.", 5.0, false},     {"1.e3", 1.0, false},
        {" 1", 0.0, false},      {"1 ", 1.0, false},     {"12dB", 12.0, false},  {"--1", 0.0, false},
        {"1-", 1.0, false},      {"", 0.0, false},       {"1e", 1.0, false},     {"1.2.3", 1.2, false},
        {"e5", 0.0, false},      {"0e999", 0.0, true},   {"-", 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected flag, so a parser that leaves it unwritten fails
        // the row.
        bool ok = !c.ok;
        const double v = nrv::parseReal(c.text, &ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_DOUBLE_EQ(v, c.value);
        // The 16-bit form behaves the same.
        std::u16string wide(c.text, c.text + std::char_traits<char>::length(c.text));
        bool okWide = !c.ok;
        EXPECT_DOUBLE_EQ(nrv::parseReal(wide.c_str(), &okWide), c.value);
        EXPECT_EQ(okWide, c.ok);
        EXPECT_DOUBLE_EQ(nrv::parseRealText(nrv::CTextString(c.text), nullptr), c.value);
    }
}

TEST(ParamNumberText, ParseReal_EndlessDigitsAndExponentsStayFiniteOrInfiniteNeverNaN)
{
    std::string longDigits(5000, '9');
    std::string longFraction = "0." + std::string(5000, '3');
    std::string hugeExponent = "1e" + std::string(400, '9');
    std::string tinyExponent = "1e-" + std::string(400, '9');
    for (const std::string& t : {longDigits, longFraction, hugeExponent, tinyExponent}) {
        bool ok = false;
        const double v = nrv::parseReal(t.c_str(), &ok);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(std::isnan(v));
    }
    EXPECT_NEAR(nrv::parseReal(longFraction.c_str(), nullptr), 1.0 / 3.0, 1e-15);
    EXPECT_TRUE(std::isinf(nrv::parseReal(hugeExponent.c_str(), nullptr)));
    EXPECT_EQ(nrv::parseReal(tinyExponent.c_str(), nullptr), 0.0);
    EXPECT_EQ(nrv::parseReal(static_cast<const char*>(nullptr), nullptr), 0.0);
}

TEST(ParamNumberText, PowInt)
{
    EXPECT_DOUBLE_EQ(nrv::powInt(10, -3), 0.001);
    EXPECT_EQ(nrv::powInt(2, 0), 1.0);
    EXPECT_EQ(nrv::powInt(2, 10), 1024.0);
    EXPECT_EQ(nrv::powInt(-3, 3), -27.0);
    // The smallest int has no positive counterpart, so negating the exponent as an int would
    // overflow. The result underflows to 0.
    EXPECT_EQ(nrv::powInt(2, std::numeric_limits<int>::min()), 0.0);
}

TEST(ParamNumberText, FormatReal_Cases)
{
    struct Case {
        double x;
        int decimals;
        const char* text;
    };
    // Halves round away from zero (2.5 gives 3, -2.5 gives -3), a result of zero drops its minus
    // sign (-0.004 gives 0.00), and 99 decimals are cut to 11.
    const Case cases[] = {
        {2.5, 0, "3"},        {-2.5, 0, "-3"},      {0.125, 2, "0.13"},   {-0.004, 2, "0.00"}, {7, 3, "7.000"},
        {0, 0, "0"},          {-0.4, 0, "0"},       {-1.25, 1, "-1.3"},   {1234.5678, 2, "1234.57"},
        {0.5, 11, "0.50000000000"},                 {1e20, 0, "100000000000000000000"},
        {std::nan(""), 2, "NaN"}, {INFINITY, 1, "Inf"}, {-INFINITY, 0, "-Inf"}, {3.14159, 99, "3.14159000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The old content shows that formatting replaces the text and does not append to it.
        nrv::CTextString out("old");
        nrv::formatReal(out, c.x, c.decimals);
        EXPECT_EQ(S(out), c.text);
    }
}

TEST(ParamNumberText, FormatFrequency_Cases)
{
    struct Case {
        double f;
        int kind;
        const char* text;
    };
    // The number of decimals follows the rounded value: 99.94 prints as 99.9, but 99.96 would
    // round to 100.0 and so prints as 100.
    const Case cases[] = {
        {20, 0, "20.0"},     {99.94, 0, "99.9"}, {99.96, 0, "100"},  {999, 0, "999"},   {1000, 0, "1.00k"},
        {9994, 0, "9.99k"},  {20000, 0, "20.0k"}, {5, 1, "5.0"},     {20, 1, "20"},     {1000, 1, "1.0k"},
        {12000, 1, "12k"},   {1000, 3, "1000.00"}, {1000, 2, "1.00k"}, {std::nan(""), 0, "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nrv::CTextString out;
        nrv::formatFrequency(out, c.f, c.kind);
        EXPECT_EQ(S(out), c.text);
    }
}

TEST(ParamNumberText, FormatThenParseRoundTripsWithinHalfAStep)
{
    for (double x = -1000.0; x <= 1000.0; x += 13.37) {
        for (int d = 0; d <= 6; ++d) {
            nrv::CTextString out;
            nrv::formatReal(out, x, d);
            bool ok = false;
            const double back = nrv::parseRealText(out, &ok);
            ASSERT_TRUE(ok);
            // With two decimals the bound is 0.005; the added 1e-9 absorbs floating-point error in
            // the comparison.
            EXPECT_LE(std::fabs(back - x), 0.5 * std::pow(10.0, -d) + 1e-9);
        }
    }
}
