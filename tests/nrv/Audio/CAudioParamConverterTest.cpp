/*
 * Checks how converters map between parameter values, positions from 0 to 1, displayed numbers and
 * text. Each test takes a converter from a ConverterTree, gives it a range with makeSlotInfo and
 * then goes through the mapping in both directions. The range lives in the CAudioParamInfo and not
 * in the converter, so one converter is reused with several ranges inside a test. Typed input runs
 * through tables of cases, and attributes that init must refuse are tested at the end.
 */
#include "Audio/Params/CAudioParamConverter.h"
#include "Audio/Params/Converters/CAudioParamConverterEnum.h"
#include "Audio/Params/Converters/CAudioParamConverterGain.h"
#include "Audio/Params/Converters/CAudioParamConverterLog.h"

#include "AudioTestSupport.h"
#include "ConverterFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using audiotest::ConverterTree;
using audiotest::makeSlotInfo;
using audiotest::S;
using nrv::CAudioParamConverterGain;
using nrv::CTextString;

namespace {

// The limits lie symmetrically around 0 dB, so a gain of 1.0 falls exactly on the middle position
// 0.5.
const double kLoGain = CAudioParamConverterGain::fromDecibels(-12);
const double kHiGain = CAudioParamConverterGain::fromDecibels(12);

// Formats one value. The output starts as "old", so a converter that appends or leaves the string
// untouched is noticed. The kind selects the text form; in the cases below 0 gives the full text
// and 1 a compact one.
std::string text(const nrv::CAudioParamConverter* c, const nrv::CAudioParamInfo& info, double v, int kind,
                 const nrv::CAudioParamData* data = nullptr)
{
    CTextString out("old");
    c->valueToText(out, info, 0, v, data, kind);
    return S(out);
}

struct TypedCase {
    const char* typed;
    double value;
    bool ok;
};

// Runs typed texts through textToValue, which limits the result to the range of the info. The flag
// starts as the opposite of what is expected, so the check fails if the converter does not write
// it.
void checkTyped(const nrv::CAudioParamConverter* c, const nrv::CAudioParamInfo& info, const std::vector<TypedCase>& cases)
{
    for (const TypedCase& t : cases) {
        SCOPED_TRACE(t.typed);
        bool ok = !t.ok;
        EXPECT_NEAR(c->textToValue(info, 0, CTextString(t.typed), &ok), t.value, 1e-12);
        EXPECT_EQ(ok, t.ok);
    }
}

} // namespace

TEST(CAudioParamConverter, Gain_DecibelRangeCases)
{
    ConverterTree tree;
    auto* gain = tree.converter("gain");
    ASSERT_NE(gain, nullptr);
    nrv::CAudioParamInfo info;
    makeSlotInfo(info, gain, kLoGain, kHiGain);
    EXPECT_NEAR(gain->normalizedToValue(info, 0, 0.5), 1.0, 1e-12);
    EXPECT_NEAR(gain->valueToNormalized(info, 0, 1.0), 0.5, 1e-12);
    EXPECT_NEAR(gain->normalizedToDisplay(info, 0, 1.0), 12.0, 1e-9);
    EXPECT_EQ(text(gain, info, 1.0, 0), "0.0");
    // The compact form drops the decimal once the number is wide enough: -12 stands alone, while
    // -3.25 keeps one decimal and shows as -3.3.
    EXPECT_EQ(text(gain, info, kLoGain, 1), "-12");
    EXPECT_EQ(text(gain, info, CAudioParamConverterGain::fromDecibels(-3.25), 1), "-3.3");
    EXPECT_EQ(text(gain, info, CAudioParamConverterGain::fromDecibels(5), 3), "5.00");
    EXPECT_EQ(text(gain, info, 0.0, 0), "-Inf"); // silence formats safely
    // 20 and -40 are valid numbers outside the range: they are moved to the nearer limit and still
    // count as ok. Text that is no number gives the low limit and clears the flag.
    checkTyped(gain, info, {{"6", CAudioParamConverterGain::fromDecibels(6), true},
                            {"20", kHiGain, true},
                            {"-40", kLoGain, true},
                            {"loud", kLoGain, false}});
    bool ok = true;
    // The raw form does not use the low limit on failure: it returns a gain of 1.0, which is 0 dB.
    EXPECT_EQ(gain->textToValueRaw(info, 0, CTextString("x"), &ok), 1.0);
    EXPECT_FALSE(ok);
    // Positions round-trip across the range.
    for (double x = 0; x <= 1.0; x += 0.0625)
        EXPECT_NEAR(gain->valueToNormalized(info, 0, gain->normalizedToValue(info, 0, x)), x, 1e-12);
}

TEST(CAudioParamConverter, Log_ThresholdPutsUnityAtThePosition)
{
    ConverterTree tree;
    std::string error;
    auto* c = tree.addConverter("audio:cvt-gain", "g2", {{"scale-threshold", "0.5"}, {"scale-power", "2"}}, &error);
    ASSERT_NE(c, nullptr) << error;
    nrv::CAudioParamInfo info;
    // With the threshold at 0.5, the value 1.0 sits at that position whatever the limits are. A
    // plain logarithmic scale from 0.01 to 4 would have sqrt(0.01 * 4) = 0.2 there.
    makeSlotInfo(info, c, 0.01, 4.0);
    EXPECT_EQ(c->normalizedToValue(info, 0, 0.5), 1.0);
    EXPECT_NEAR(c->normalizedToValue(info, 0, 0.0), 0.01, 1e-15);
    EXPECT_NEAR(c->normalizedToValue(info, 0, 1.0), 4.0, 1e-12);
    EXPECT_NEAR(c->valueToNormalized(info, 0, 1.0), 0.5, 1e-15);
    // The step 0.125 is exact in binary, so the loop hits the threshold 0.5 and the end 1.0
    // precisely and covers both halves of the curve.
    for (double x = 0.0; x <= 1.0; x += 0.125)
        EXPECT_NEAR(c->valueToNormalized(info, 0, c->normalizedToValue(info, 0, x)), x, 1e-12) << x;
    // A range that is not positive falls back to linear instead of NaN.
    makeSlotInfo(info, c, -1.0, 1.0);
    EXPECT_FALSE(std::isnan(c->normalizedToValue(info, 0, 0.25)));
}

TEST(CAudioParamConverter, Frequency_TypedKilohertzAndClamping)
{
    ConverterTree tree;
    auto* freq = tree.converter("freq");
    nrv::CAudioParamInfo info;
    makeSlotInfo(info, freq, 20, 21000);
    // A trailing k in either case multiplies by 1000, and the range is applied afterwards: 30k
    // becomes 30000 and then 21000. A k without digits is no number and gives the low limit.
    checkTyped(freq, info, {{"1.5k", 1500, true}, {"1.5K", 1500, true}, {"30k", 21000, true}, {"k", 20, false},
                            {"abc", 20, false}, {"440", 440, true}, {"1", 20, true}});
    bool ok = true;
    EXPECT_EQ(freq->textToValueRaw(info, 0, CTextString("2k"), &ok), 2000);
    EXPECT_TRUE(ok);
    // Without the range step, unreadable text gives 0 and not the low limit of 20.
    EXPECT_EQ(freq->textToValueRaw(info, 0, CTextString("?"), &ok), 0);
    EXPECT_EQ(text(freq, info, 1000, 0), "1.00k");
    EXPECT_EQ(text(freq, info, 12000, 1), "12k");
    // The middle of a logarithmic scale is the geometric mean of the limits, here about 648 Hz; a
    // linear scale would give 10510.
    EXPECT_NEAR(freq->normalizedToValue(info, 0, 0.5), std::sqrt(20.0 * 21000.0), 1e-9);
}

TEST(CAudioParamConverter, Real_DecimalsAndCompactText)
{
    ConverterTree tree;
    auto* real = tree.converter("real");
    nrv::CAudioParamInfo info;
    makeSlotInfo(info, real, 0, 100);
    EXPECT_EQ(text(real, info, 3.14159, 0), "3.14");
    EXPECT_EQ(text(real, info, 3.14159, 3), "3.14");
    // Compact text keeps one decimal for 3.14159 but none for 42.4.
    EXPECT_EQ(text(real, info, 3.14159, 1), "3.1");
    EXPECT_EQ(text(real, info, 42.4, 1), "42");
    checkTyped(real, info, {{"50", 50, true}, {"-5", 0, true}, {"500", 100, true}, {"x", 0, false}});
    EXPECT_EQ(real->normalizedToValue(info, 0, 0.25), 25);
    EXPECT_EQ(real->valueToNormalized(info, 0, 75), 0.75);
    // A reversed range maps the other way and clamps into [hi, lo].
    makeSlotInfo(info, real, 10, 0);
    EXPECT_EQ(real->normalizedToValue(info, 0, 0.0), 10);
    checkTyped(real, info, {{"20", 10, true}, {"-1", 0, true}});
}

TEST(CAudioParamConverter, Time_MillisecondTexts)
{
    ConverterTree tree;
    auto* time = tree.converter("time");
    nrv::CAudioParamInfo info;
    makeSlotInfo(info, time, 0.0001, 0.5);
    // Text is in milliseconds and values are in seconds: 12 becomes 0.012, and 9999 becomes 9.999,
    // which is cut to the upper limit 0.5.
    checkTyped(time, info, {{"12", 0.012, true}, {"9999", 0.5, true}, {"?", 0.0001, false}});
    EXPECT_EQ(text(time, info, 0.012, 0), "12.0");
    EXPECT_EQ(text(time, info, 0.0005, 0), "0.50");
    EXPECT_EQ(text(time, info, 0.25, 0), "250");
    // From this size on the compact form changes to seconds with a star, so 0.25 is rounded to
    // 0.3, while 0.05 below is still shown as 50 milliseconds.
    EXPECT_EQ(text(time, info, 0.25, 1), "0.3*");
    EXPECT_EQ(text(time, info, 0.005, 1), "5.0");
    EXPECT_EQ(text(time, info, 0.05, 1), "50");
    const double lo = 0.0001, hi = 0.5;
    // The position is squared before it is spread over the range: 0.5 gives a quarter of the way,
    // 0.125075 seconds. Short times therefore get more of the travel.
    EXPECT_NEAR(time->normalizedToValue(info, 0, 0.5), lo + (hi - lo) * 0.25, 1e-15);
    EXPECT_NEAR(time->valueToNormalized(info, 0, lo + (hi - lo) * 0.25), 0.5, 1e-12);
    EXPECT_NEAR(time->normalizedToDisplay(info, 0, 1.0), 500, 1e-9);
}

TEST(CAudioParamConverter, Enum_StateNamesTypedAndShown)
{
    ConverterTree tree;
    auto* onOff = tree.converter("enum-enable");
    ASSERT_NE(onOff, nullptr);
    nrv::CAudioParamInfo info;
    makeSlotInfo(info, onOff, 0, 1);
    // Names match without regard to case or surrounding blanks. Numbers work too, in hexadecimal
    // as well, and are limited to the range, so 5 gives 1 and -3 gives 0.
    checkTyped(onOff, info, {{"  ON  ", 1, true}, {"off", 0, true}, {"5", 1, true}, {"maybe", 0, false},
                             {"0x1", 1, true}, {"-3", 0, true}});
    EXPECT_EQ(text(onOff, info, 1, 0), "On");
    EXPECT_EQ(text(onOff, info, 1, 1), "On");
    // The value is rounded to the nearest state; cutting off the fraction would give state 0.
    EXPECT_EQ(text(onOff, info, 0.6, 2), "On");
    // Widening the range to 2 makes the third state of the same converter reachable.
    makeSlotInfo(info, onOff, 0, 2);
    EXPECT_EQ(text(onOff, info, 2, 0), "Reserve");
    EXPECT_EQ(text(onOff, info, 2, 1), "Rsv");

    // Plain enumeration: the information's state names, or numbers.
    auto* plain = tree.converter("enum");
    makeSlotInfo(info, plain, 0, 4);
    EXPECT_EQ(text(plain, info, 3, 0), "3");
    // States are separated by semicolons, with an optional short name after the bar. MS1 has the
    // short name M1, and typed text may use either.
    ASSERT_EQ(audiotest::message(info.parseStateNames(CTextString("---;MS1|M1;MS2;MS3;MS4"))), "");
    EXPECT_EQ(text(plain, info, 1, 0), "MS1");
    EXPECT_EQ(text(plain, info, 1, 2), "M1");
    checkTyped(plain, info, {{"ms3", 3, true}, {"m1", 1, true}, {"---", 0, true}});
    // The range's low end is the base of the indices.
    makeSlotInfo(info, plain, 10, 14);
    // MS2 has index 2 in the list, so with the low end at 10 its value is 10 + 2 = 12.
    checkTyped(plain, info, {{"MS2", 12, true}});
    EXPECT_EQ(text(plain, info, 12, 0), "MS2");
    // Typed text is matched with the short names by its first 7 characters,
    // not bytes: "Größere" is 7 characters and 9 UTF-8 bytes.
    makeSlotInfo(info, plain, 0, 1);
    ASSERT_EQ(audiotest::message(info.parseStateNames(CTextString(u"Größere Stufe|Größere;Klein"))), "");
    for (const char16_t* typed : {u"Größerer", u"größere Stufen", u"Größere"}) {
        bool ok = false;
        EXPECT_EQ(plain->textToValue(info, 0, CTextString(typed), &ok), 0.0) << S(CTextString(typed));
        EXPECT_TRUE(ok) << S(CTextString(typed));
    }

    // The handler rebuilds the names when the attribute changes later.
    auto* e = static_cast<nrv::CAudioParamConverterEnum*>(onOff);
    // The empty entry between the two semicolons is skipped, which leaves three names. Short names
    // are cut to 7 characters, so Mediumlevelshort becomes Mediuml.
    ASSERT_EQ(audiotest::message(e->attrStateNames(CTextString("Low|Lo;;Medium level|Mediumlevelshort;High"))), "");
    ASSERT_EQ(e->getNames().count(), 3u);
    EXPECT_EQ(S(e->getShortNames()[1]), "Mediuml");
    EXPECT_EQ(S(e->getShortNames()[0]), "Lo");
}

TEST(CAudioParamConverter, Text_LooksUpStringItems)
{
    ConverterTree tree;
    auto* t = tree.converter("text");
    EXPECT_TRUE(t->getIsDiscrete());
    nrv::CAudioParamInfo info;
    makeSlotInfo(info, t, 0, 8388608);
    nrv::CAudioParamData data;
    // The value of a text parameter is the id of a string item in the data set. A raw item, an
    // unknown id and NaN all have no string to show and give an empty text.
    const int id = data.addString("Default");
    const int raw = data.addEmptyRaw();
    EXPECT_EQ(text(t, info, id, 0, &data), "Default");
    EXPECT_EQ(text(t, info, raw, 0, &data), "");
    EXPECT_EQ(text(t, info, 99, 0, &data), "");
    EXPECT_EQ(text(t, info, std::nan(""), 0, &data), "");
    // Typed text is accepted but stores nothing: the result is 0, not the id of a new item.
    checkTyped(t, info, {{"anything", 0, true}});
}

TEST(CAudioParamConverter, InitRefusesBadAttributes)
{
    struct Case {
        const char* tag;
        audiotest::Attrs attrs;
        const char* message;
    };
    // The time converter without any attributes is refused as well: the scale then counts as 0, so
    // a definition has to supply a positive one.
    const Case cases[] = {
        {"audio:cvt-gain", {{"scale-power", "0"}}, "Invalid 'scale-power' attribute value 0 specified."},
        {"audio:cvt-freq", {{"scale-threshold", "1.5"}}, "Invalid 'scale-threshold' attribute value 1.5 specified."},
        {"audio:cvt-gain", {{"decimals", "11"}}, "Invalid 'decimals' attribute value 11 specified."},
        {"audio:cvt-real", {{"decimals", "-1"}}, "Invalid decimals -1 specified."},
        {"audio:cvt-time", {}, "Invalid scale 0.0000 specified."},
        {"audio:cvt-time", {{"scale", "-2"}}, "Invalid scale -2.0000 specified."},
    };
    ConverterTree tree;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        const std::string name = "bad" + std::to_string(n++);
        // A converter that init refuses comes back as null, with the reason in the error string.
        EXPECT_EQ(tree.addConverter(c.tag, name.c_str(), c.attrs, &error), nullptr);
        EXPECT_EQ(error, c.message);
    }
    EXPECT_EQ(S(tree.converter("gain")->getLabel()), "dB");
}
