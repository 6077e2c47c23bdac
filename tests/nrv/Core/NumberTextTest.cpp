/*
 * Checks the conversions between numbers and text, and two small helpers for rounding and for
 * narrowing 16-bit text. The parsers accept a text only as a whole: anything left over gives 0 and
 * sets the flag to false.
 */
#include "Core/NumberText.h"

#include <gtest/gtest.h>

#include <climits>

using namespace nrv;

TEST(NumberText, FormatInt_MatchesTheTable)
{
    struct Case {
        std::int32_t value;
        int minDigits, base;
        const char* expected;
    };
    // The minimum width counts the sign, so -7 at 3 gives "-07". A null expectation marks the row
    // that asks for 70 digits, where just the length is checked.
    const Case cases[] = {{255, 0, 16, "FF"}, {7, 3, 10, "007"}, {-7, 3, 10, "-07"}, {0, 2, 10, "00"},
                          {0, 0, 10, "0"},    {-1, 0, 10, "-1"}, {INT_MIN, 0, 10, "-2147483648"},
                          {INT_MAX, 0, 10, "2147483647"}, {5, 70, 10, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const CTextString text = formatInt(c.value, c.minDigits, c.base);
        if (c.expected)
            EXPECT_EQ(text.toUtf8(), c.expected);
        else
            EXPECT_EQ(text.length(), 64u);  // padding stops at 64 digits
    }
}

TEST(NumberText, FormatFixed_PlacesTheDecimalPoint)
{
    struct Case {
        std::int64_t value;
        int decimals;
        const char* expected;
    };
    // The value is an integer scaled by ten to the number of decimals: 15000 with 4 is 15000 /
    // 10000 = "1.5000". Zeros are filled in when there are too few digits, and the sign survives a
    // whole part of 0, as in "-0.05".
    const Case cases[] = {{15000, 4, "1.5000"}, {5, 4, "0.0005"}, {0, 4, "0.0000"}, {-125, 2, "-1.25"},
                          {500000, 4, "50.0000"}, {5000, 4, "0.5000"}, {-5, 2, "-0.05"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatFixed(c.value, c.decimals).toUtf8(), c.expected);
    }
}

TEST(NumberText, ParseReal_ReadsTheWholeTextOrFails)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Point and comma both separate decimals. Digits may be missing before the separator but not
    // after it, so ".5" is read and "1." fails.
    const Case cases[] = {{"1.5", true, 1.5},    {"-2,25", true, -2.25}, {"+3", true, 3.0},   {".5", true, 0.5},
                          {"1e3", true, 1000.0}, {"2.5E-1", true, 0.25}, {"", false, 0.0},    {"-", false, 0.0},
                          {"1e", false, 0.0},    {"12%", false, 0.0},    {"1 ", false, 0.0},  {"abc", false, 0.0},
                          {"1.", false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as the opposite of the expected flag, so a parser that never writes it fails the
        // test.
        bool ok = !c.ok;
        EXPECT_DOUBLE_EQ(parseReal(CTextString(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(NumberText, ParseInt_ReadsDecimalAndHexadecimal)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    // "0x", "#" and "$" select hexadecimal, and a sign goes before the prefix: "-0x10" is -16. A
    // leading zero does not mean octal, so "012" is 12.
    const Case cases[] = {{"0", true, 0},      {"42", true, 42},    {"-42", true, -42}, {"0x1F", true, 31},
                          {"0XfF", true, 255}, {"#10", true, 16},   {"$A", true, 10},   {"-0x10", true, -16},
                          {"012", true, 12},   {"", false, 0},      {"0x", false, 0},   {"12a", false, 0},
                          {"#G", false, 0},    {" 1", false, 0},    {"-", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(parseInt(CTextString(c.text), &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
}

TEST(NumberText, RoundHalfAwayAndNarrowCodeUnits)
{
    struct Case {
        double x, expected;
    };
    const Case cases[] = {{0.5, 1.0}, {-0.5, -1.0}, {1.49, 1.0}, {-2.5, -3.0}, {2.5, 3.0}, {0.0, 0.0}};
    for (const Case& c : cases)
        EXPECT_EQ(roundHalfAway(c.x), c.expected) << c.x;
    const char16_t wide[] = {u'a', u'\u20AC', u'b', u'\u00E9'};
    char out[8] = {};
    // Copies two rows of two units, with the output rows three bytes apart, so the third unit 'b'
    // lands at out[3].
    narrowCodeUnits(wide, out, 2, 2, 3);
    EXPECT_EQ(out[0], 'a');
    EXPECT_EQ(out[3], 'b');
    narrowCodeUnits(wide + 1, out, 1, 1, 1);
    // Only the low byte of 0x20AC is kept. The cast is needed because char may be signed, and 0xAC
    // would then compare as negative.
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0xACu);
}
