/*
 * Checks how an attribute value takes text, real, integer and boolean input and converts it to the
 * other forms. The typing and rounding tests run from tables: each row goes into a fresh value and
 * is read back through toBoolean, toInteger, toReal and getText. The later tests cover state that
 * lasts between calls, namely the flag bits for cached conversions and handler work, and what
 * assign or a new set call does to them.
 */
#include "Core/CAttrValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using nrv::CAttrValue;
using nrv::CTextString;

namespace {

// An ok flag states whether the conversion must succeed. The value beside it is compared only when
// the flag is true, so the 0 or false in a failing row carries no meaning.
struct TypingCase {
    const char* text;
    CAttrValue::Kind kind;
    bool boolOk;
    bool boolValue;
    bool intOk;
    int intValue;
    bool realOk;
    double realValue;
    const char* asText;
};

TEST(CAttrValue, TypesTextAndConverts)
{
    // Kind and conversion are separate questions: a leading zero, plus sign or hex prefix keeps
    // the text a string, yet "012" still gives integer 12 and "0x10" gives 16, while "+5" and
    // "2,5" convert only to a real.
    const TypingCase cases[] = {
        {"12", CAttrValue::kInteger, true, true, true, 12, true, 12.0, "12"},
        {"-7", CAttrValue::kInteger, true, true, true, -7, true, -7.0, "-7"},
        {"0", CAttrValue::kInteger, true, false, true, 0, true, 0.0, "0"},
        {"012", CAttrValue::kString, false, false, true, 12, true, 12.0, "012"},
        {"0x10", CAttrValue::kString, false, false, true, 16, false, 0.0, "0x10"},
        {"+5", CAttrValue::kString, false, false, false, 0, true, 5.0, "+5"},
        {"1.0", CAttrValue::kString, false, false, false, 0, true, 1.0, "1.0"},
        {"2,5", CAttrValue::kString, false, false, false, 0, true, 2.5, "2,5"},
        {"true", CAttrValue::kBoolean, true, true, true, 1, false, 0.0, "true"},
        {"false", CAttrValue::kBoolean, true, false, true, 0, false, 0.0, "false"},
        {"True", CAttrValue::kString, false, false, false, 0, false, 0.0, "True"},
        {"", CAttrValue::kEmpty, true, false, true, 0, true, 0.0, ""},
        {" 1", CAttrValue::kString, false, false, false, 0, false, 0.0, " 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CAttrValue v;
        v.setText(CTextString(c.text));
        EXPECT_EQ(v.kind(), c.kind);
        // Starts as the opposite of the expected result, so a conversion that reports success
        // without writing b is caught.
        bool b = !c.boolValue;
        EXPECT_EQ(v.toBoolean(b), c.boolOk);
        if (c.boolOk) {
            EXPECT_EQ(b, c.boolValue);
        }
        std::int32_t i = -99;
        EXPECT_EQ(v.toInteger(i), c.intOk);
        if (c.intOk) {
            EXPECT_EQ(i, c.intValue);
        }
        double r = -99;
        EXPECT_EQ(v.toReal(r), c.realOk);
        if (c.realOk) {
            EXPECT_DOUBLE_EQ(r, c.realValue);
        }
        EXPECT_EQ(v.getText().toUtf8(), c.asText);
    }
}

TEST(CAttrValue, RealsRoundHalfAwayAndPrintFourDecimals)
{
    struct Case {
        double value;
        int integer;
        const char* text;
    };
    // Integer and text are each derived from the stored real: 2.49999 rounds down to 2 but prints
    // as 2.5000.
    const Case cases[] = {{1.5, 2, "1.5000"}, {-2.5, -3, "-2.5000"}, {0.0, 0, "0.0000"},
                          {-0.25, 0, "-0.2500"}, {2.49999, 2, "2.5000"}, {1e-5, 0, "0.0000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        CAttrValue v;
        v.setReal(c.value);
        std::int32_t i = 99;
        ASSERT_TRUE(v.toInteger(i));
        EXPECT_EQ(i, c.integer);
        EXPECT_EQ(v.getText().toUtf8(), c.text);
        bool b = false;
        EXPECT_FALSE(v.toBoolean(b)) << "a real has no boolean form";
    }
}

TEST(CAttrValue, RealsOutsideTheIntegerRangeDoNotConvert)
{
    // The two magnitudes lie beyond the int32 limit of about 2.147e9, and NaN fits no integer.
    for (double value : {3e9, -3e9, std::nan("")}) {
        CAttrValue v;
        v.setReal(value);
        std::int32_t i = 0;
        EXPECT_FALSE(v.toInteger(i)) << value;
    }
}

TEST(CAttrValue, AssignCopiesFormsAndKeepsOwnQueueFlags)
{
    CAttrValue source;
    source.setText(CTextString("hello"));
    CAttrValue target;
    target.mFlags |= CAttrValue::kHandlerLookedUp | CAttrValue::kHandlerQueued;
    target.assign(source);
    EXPECT_EQ(target.kind(), CAttrValue::kString);
    EXPECT_EQ(target.getText().toUtf8(), "hello");
    EXPECT_TRUE(target.flags() & CAttrValue::kHandlerLookedUp);
    EXPECT_TRUE(target.flags() & CAttrValue::kHandlerQueued);
    EXPECT_FALSE(source.flags() & CAttrValue::kHandlerQueued);

    CAttrValue integer;
    integer.setInteger(5);
    integer.getText(); // caches "5"
    // The target still holds "hello" here, so assign has to replace its text as well as its kind.
    target.assign(integer);
    EXPECT_EQ(target.kind(), CAttrValue::kInteger);
    EXPECT_EQ(target.getText().toUtf8(), "5");
    double r = 0;
    ASSERT_TRUE(target.toReal(r));
    EXPECT_EQ(r, 5.0);
}

TEST(CAttrValue, StoringANewValueDropsCachedConversions)
{
    CAttrValue v;
    v.setText(CTextString("3"));
    double r = 0;
    ASSERT_TRUE(v.toReal(r));
    v.setText(CTextString("abc"));
    EXPECT_FALSE(v.toReal(r));
    // Reading "3" as a real had succeeded before; if the flag outlived the old text, 3.0 would be
    // returned for "abc".
    EXPECT_FALSE(v.flags() & CAttrValue::kRealValid);
    v.setBoolean(true);
    EXPECT_EQ(v.getText().toUtf8(), "true");
    std::int32_t i = 0;
    ASSERT_TRUE(v.toInteger(i));
    EXPECT_EQ(i, 1);
}

TEST(CAttrValue, WideTextStaysWide)
{
    CAttrValue v;
    // 0x20AC is above 0xFF, so this text cannot be held with one byte per character.
    const char16_t wide[] = {u'a', 0x20AC, 0};
    v.setText(CTextString(wide));
    EXPECT_EQ(v.kind(), CAttrValue::kString);
    EXPECT_TRUE(v.getText().isWide());
}

} // namespace
