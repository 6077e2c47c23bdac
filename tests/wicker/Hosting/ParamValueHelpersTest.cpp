/*
 * Checks how parameter values are constrained, formatted and parsed for each type code, and that
 * objects are created only from known ids. Three case tables feed both the plain tests and a
 * fixture that reruns them under a comma locale, so a row added to a table is checked in the
 * default locale, with the thread switched and with the process switched. The round-trip test then
 * chains the three value helpers in the order they must be used: constrain, format, parse.
 */
#include "Wicker/Hosting/ParamValueHelpers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <memory>
#include <string>

#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Hosting/CParamsMappingTable.h"

namespace Wicker::Audio::Plugin {
namespace {

std::string Format(double value, int type) {
  char* text = nullptr;
  FormatParamValue(value, &text, type);
  std::string result(text != nullptr ? text : "(null)");
  delete[] text;
  return result;
}

struct SConstrainCase {
  double value, min, max;
  int type;
  double expected;
};
// Types 0 and 3 snap to one end of the range: above the midpoint gives max, the midpoint itself
// gives min, so in 2..10 a 7 becomes 10 but a 6 becomes 2. Type 1 rounds halves away from zero and
// does not clamp, so 1e300 in 0..1 comes back unchanged. Other type codes, negative ones included,
// pass the value through.
const SConstrainCase kConstrainCases[] = {
    {0.5, 0, 1, 0, 0},       {0.51, 0, 1, 0, 1},       {0.49, 0, 1, 3, 0},
    {0.75, 0, 1, 3, 1},      {7, 2, 10, 0, 10},        {6, 2, 10, 0, 2},
    {2.5, 0, 10, 1, 3},      {-2.5, -10, 0, 1, -3},    {0.5, 0, 1, 1, 1},
    {-0.5, -1, 0, 1, -1},    {0.0, -1, 1, 1, 0},       {2.4999, 0, 10, 1, 2},
    {1e300, 0, 1, 1, 1e300}, {-1e19, 0, 1, 1, -1e19},  {0.123, 0, 1, 2, 0.123},
    {0.123, 0, 1, 7, 0.123}, {0.123, 0, 1, -4, 0.123}, {1e18 + 0.0, 0, 1, 1, 1e18},
};

TEST(ParamValueHelpers, ConstrainSnapsBooleansAndRoundsIntegersHalfAwayFromZero) {
  for (const SConstrainCase& c : kConstrainCases) {
    SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << ".." << c.max << " type " << c.type);
    EXPECT_EQ(ConstrainParamValue(c.value, c.min, c.max, c.type), c.expected);
  }
  // Kept out of the table because NaN compares unequal even to itself, so EXPECT_EQ could not
  // hold.
  EXPECT_TRUE(std::isnan(ConstrainParamValue(std::nan(""), 0, 1, 1))) << "NaN is beyond every integer";
}

struct SFormatCase {
  double value;
  int type;
  const char* text;
};
// Rounding works on the stored binary value and sends exact ties to the even digit: 2.675 is
// stored slightly below and gives "2.67", 12.345 slightly above and gives "12.35", while 0.5 as an
// integer gives "0" and 1.5 gives "2". Formatting does not snap booleans to a range.
const SFormatCase kFormatCases[] = {
    {1, 0, "1"},
    {0, 3, "0"},
    {3.6, 1, "4"},
    {-2, 1, "-2"},
    {0.5, 2, "0.50"},
    {3.14159, 7, "3.14"},
    {3.14159, -1, "3.14"},
    {2.675, 2, "2.67"},
    {-0.004, 2, "-0.00"},
    {1234567.891, 2, "1234567.89"},
    {1e20, 1, "100000000000000000000"},
    {0.5, 1, "0"},
    {1.5, 0, "2"},
    {12.345, 4, "12.35"},
};

TEST(ParamValueHelpers, FormatGivesNoDecimalsForBooleansAndIntegersAndTwoForTheRest) {
  for (const SFormatCase& c : kFormatCases) {
    SCOPED_TRACE(testing::Message() << c.value << " type " << c.type);
    EXPECT_EQ(Format(c.value, c.type), c.text);
  }
  FormatParamValue(1.0, nullptr, 2); // nothing to write into: no crash
}

struct SParseCase {
  const char* text;
  int type;
  bool ok;
  double value;
};
// Type 1 stops at the first non-digit and saturates at the 32-bit limits. Types 0 and 3 take the
// four words only in exact lower case and otherwise read a leading integer without snapping, so
// "5x" gives 5 and "yes " fails. The remaining types read a floating-point prefix: "1e" drops its
// incomplete exponent and gives 1, and "0,50" stops at the comma and gives 0.
const SParseCase kParseCases[] = {
    {"12abc", 1, true, 12},
    {"abc", 1, false, 0},
    {"", 1, false, 0},
    {"  \t-42", 1, true, -42},
    {"+7", 1, true, 7},
    {"+-7", 1, false, 0},
    {"- 7", 1, false, 0},
    {"3.9", 1, true, 3},
    {"99999999999", 1, true, 2147483647},
    {"-99999999999999999999999", 1, true, -2147483648.0},
    {"no", 0, true, 0},
    {"yes", 3, true, 1},
    {"true", 0, true, 1},
    {"false", 3, true, 0},
    {"True", 0, false, 0},
    {"yes ", 0, false, 0},
    {"1", 0, true, 1},
    {"5x", 3, true, 5},
    {"0.50", 2, true, 0.5},
    {"0,50", 2, true, 0},
    {" -1.25e2dB", 2, true, -125},
    {".5", 9, true, 0.5},
    {"-.5", -3, true, -0.5},
    {"1e", 2, true, 1},
    {"0x1p4", 2, true, 16},
    {"0x", 2, true, 0},
    {"inf", 2, true, std::numeric_limits<double>::infinity()},
    {"-Infinity", 2, true, -std::numeric_limits<double>::infinity()},
    {"1e999", 2, true, std::numeric_limits<double>::infinity()},
    {"-1e999", 2, true, -std::numeric_limits<double>::infinity()},
    {"1e-999", 2, true, 0},
    {"e5", 2, false, 0},
    {"+-1", 2, false, 0},
    {"   ", 2, false, 0},
};

TEST(ParamValueHelpers, ParseReadsTheLongestNumberAndTheFourWords) {
  for (const SParseCase& c : kParseCases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" type " << c.type);
    // Failing rows list 0 as their value, so the output starts from a number no row yields; a
    // stray write of 0 on failure would otherwise go unnoticed.
    double out = -777.0;
    EXPECT_EQ(ParseParamValueText(c.text, &out, c.type), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : -777.0) << "written only on success";
  }
  double out = 0.0;
  EXPECT_TRUE(ParseParamValueText("nan", &out, 2));
  EXPECT_TRUE(std::isnan(out));
  EXPECT_FALSE(ParseParamValueText(nullptr, &out, 2));
  EXPECT_FALSE(ParseParamValueText("1", nullptr, 2));
}

// A host that switched the process (setlocale) or its thread (uselocale) to
// a comma locale must not change what is written or read: "0.50" stays 0.5
// and 0.5 stays "0.50". The parameter says which of the two the host did.
class ParamValueHelpersCommaLocale : public testing::TestWithParam<bool> {
protected:
  void SetUp() override {
    mLocale = newlocale(LC_ALL_MASK, kName, static_cast<locale_t>(nullptr));
    if (mLocale == static_cast<locale_t>(nullptr))
      GTEST_SKIP() << "no " << kName << " locale (made by the build through localedef into LOCPATH, "
                   << "or installed): the comma-locale cases cannot run here";
    if (GetParam()) {
      // A null locale name only queries. The returned text may be overwritten by the next
      // setlocale call, so it is copied into a string before the switch.
      mPreviousGlobal = std::setlocale(LC_ALL, nullptr);
      ASSERT_NE(std::setlocale(LC_ALL, kName), nullptr);
    } else {
      mPrevious = uselocale(mLocale);
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 0.5);
    ASSERT_STREQ(probe, "0,50") << "the locale writes a comma, so the cases below mean something";
  }
  void TearDown() override {
    // TearDown also runs after SetUp has skipped, when there is no locale to restore or free.
    if (mLocale == static_cast<locale_t>(nullptr))
      return;
    if (GetParam())
      std::setlocale(LC_ALL, mPreviousGlobal.c_str());
    else
      uselocale(mPrevious);
    // Comes after uselocale has put the previous locale back, because a locale still in use by the
    // thread must not be freed.
    freelocale(mLocale);
  }

  static constexpr const char* kName = "de_DE.UTF-8";
  locale_t mLocale = static_cast<locale_t>(nullptr);
  locale_t mPrevious = static_cast<locale_t>(nullptr);
  std::string mPreviousGlobal;
};

INSTANTIATE_TEST_SUITE_P(HostSetLocale, ParamValueHelpersCommaLocale, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Process" : "Thread"; });

TEST_P(ParamValueHelpersCommaLocale, FormatAndParseKeepThePoint) {
  for (const SFormatCase& c : kFormatCases) {
    SCOPED_TRACE(testing::Message() << c.value << " type " << c.type);
    EXPECT_EQ(Format(c.value, c.type), c.text);
  }
  for (const SParseCase& c : kParseCases) {
    SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" type " << c.type);
    double out = -777.0;
    EXPECT_EQ(ParseParamValueText(c.text, &out, c.type), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : -777.0);
  }
  for (const SConstrainCase& c : kConstrainCases)
    EXPECT_EQ(ConstrainParamValue(c.value, c.min, c.max, c.type), c.expected);
}

TEST_P(ParamValueHelpersCommaLocale, FormattedValuesParseBackToTheirConstrainedValue) {
  const struct {
    double value, min, max;
    int type;
  } cases[] = {{0.5, 0, 1, 2},  {0.257, 0, 1, 2}, {-3.999, -10, 10, 2}, {2.5, 0, 10, 1}, {-2.5, -10, 0, 1},
               {0.51, 0, 1, 0}, {0.2, 0, 1, 3},   {1234.5, 0, 1e6, 1},  {0.004, 0, 1, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " type " << c.type);
    // Constraining has to come first, since formatting rounds ties differently: 2.5 becomes 3 and
    // then "3", whereas formatting 2.5 directly would write "2".
    const double constrained = ConstrainParamValue(c.value, c.min, c.max, c.type);
    const std::string text = Format(constrained, c.type);
    double back = -1.0;
    ASSERT_TRUE(ParseParamValueText(text.c_str(), &back, c.type)) << text;
    // These types are written with two decimals, so up to half a hundredth is lost: 0.257 is
    // written "0.26" and reads back 0.003 off. Integers and booleans must return exactly.
    if (c.type == 2 || c.type > 3)
      EXPECT_NEAR(back, constrained, 0.005) << text;
    else
      EXPECT_EQ(back, constrained) << text;
  }
}

TEST(ParamValueHelpers, CreateObjectAsksTheRegistryForBothIds) {
  ASSERT_TRUE(PluginHost::IsParamsMappingTableRegistered());
  const char* valueId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> made(
      static_cast<DataModel::Objects::IDynamicPropertyValue*>(
          CreateObject("{D0A22DA4-83B1-4dd4-A037-7509D066EE26}", valueId)));
  ASSERT_NE(made, nullptr);
  EXPECT_STREQ(made->GetTypeId(), "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}");
  EXPECT_EQ(CreateObject("{D0A22DA4-83B1-4dd4-A037-7509D066EE26}", "{00000000-0000-0000-0000-000000000000}"), nullptr);
  // Differs from the id that worked only in "4DD4" for "4dd4".
  EXPECT_EQ(CreateObject("{D0A22DA4-83B1-4DD4-A037-7509D066EE26}", valueId), nullptr) << "ids compare byte by byte";
  EXPECT_EQ(CreateObject(nullptr, valueId), nullptr);
}

} // namespace
} // namespace Wicker::Audio::Plugin
