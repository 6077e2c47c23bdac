/*
 * Checks that number parsing and formatting keep to a decimal point whatever locale is in force.
 * One test feeds text to the two parse functions and compares both the value and the end pointer.
 * The other asks for a comma locale, formats inside a scope object, and formats again once the
 * scope has ended.
 */
#include <platform/os/ClassicLocale.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

using platform::os::ClassicLocaleScope;

TEST(ClassicLocale, ParsesWithAPointAndReportsTheEnd)
{
    struct Case {
        const char* text;
        double value;
        int consumed;
    };
    // Parsing stops at the first character that cannot belong: "1,5" gives 1.0 with one character
    // consumed. "abc" converts nothing, so the end pointer stays at the start.
    const Case cases[] = {{"1.5", 1.5, 3}, {"-2.25e1x", -22.5, 7}, {"1,5", 1.0, 1}, {"abc", 0.0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char* end = nullptr;
        EXPECT_EQ(platform::os::parseDoubleClassic(c.text, &end), c.value);
        EXPECT_EQ(end - c.text, c.consumed);
    }
    char* end = nullptr;
    EXPECT_EQ(platform::os::parseLongClassic("ff", &end, 16), 255);
    EXPECT_EQ(platform::os::parseLongClassic(" -12z", &end, 10), -12);
    EXPECT_EQ(*end, 'z');
}

TEST(ClassicLocale, ScopeFormatsWithAPointEvenUnderACommaLocale)
{
    // A comma locale where one is installed; the point is the contract either way.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A null result means the locale is not installed and nothing changed, so the comma check
    // further down is skipped.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    char text[16];
    {
        ClassicLocaleScope scope;
        std::snprintf(text, sizeof text, "%.2f", 1.25);
        EXPECT_STREQ(text, "1.25");
        char* end = nullptr;
        EXPECT_EQ(platform::os::parseDoubleClassic("0.5", &end), 0.5);
    }
    if (comma) {
        std::snprintf(text, sizeof text, "%.2f", 1.25);
        EXPECT_STREQ(text, "1,25") << "the thread's own locale is back";
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}
