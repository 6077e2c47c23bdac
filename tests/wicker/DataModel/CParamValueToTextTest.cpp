/*
 * Pins down both directions between numbers and texts. A value is scaled to a suffix if wanted,
 * printed by a printf-style format, trimmed, and put into the content template; reading takes a
 * number and, if suffixes are on, multiplies by the one that follows. Formats are checked before
 * use, because printf fetches its arguments by what the format says, and a second conversion would
 * read an argument that was never passed. The remaining tests cover the locale and the change
 * events.
 */
#include "Wicker/DataModel/Objects/CNumberFormat.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

namespace Wicker::DataModel::Objects {
namespace {

// The return value and the out pointer name the same array, so it is deleted once.
std::string Show(const IParamValueToText& converter, double value) {
  char* text = nullptr;
  char* returned = converter.ValueToText(value, &text);
  EXPECT_EQ(text, returned);
  std::string result(text);
  delete[] text;
  return result;
}

TEST(CParamValueToText, TemplateExpansionTable) {
  struct Case { const char* content; const char* expected; };
  // Only {value} is known here, so {unit} stays as written. Unlike in CParamDataToText, a "{"
  // inside an open placeholder does not start its own: "a{b{value}" stays whole. An empty template
  // gives an empty text, not null.
  const Case cases[] = {
      {"{value} dB", "1.50 dB"}, {"{{value}", "{value}"},       {"a{{b{value}", "a{b1.50"},
      {"x{value", "x{value"},    {"{unit} {value}", "{unit} 1.50"}, {"", ""},
      {"{", "{"},                {"{value}{value}", "1.501.50"},  {"a{b{value}", "a{b{value}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_EQ(Show(CParamValueToText("%.2f", false, c.content), 1.5), c.expected);
  }
}

TEST(CParamValueToText, SuffixesAndTrimmingTable) {
  struct Case { double value; bool suffix; bool drop; bool space; int digits; const char* format; const char* expected; };
  // Suffixes start at 1000 upwards and below 0.001 downwards, so 0.005 stays plain while 0.0005
  // becomes "0.50m"; negative values are not scaled. 5e-10 still takes "n", and 1e-15 is too small
  // for a suffix. Trimming touches only digits after a decimal point, so "100" keeps its zeros. A
  // digit count of -1 leaves the value alone, while 2 turns 0.0123 into 0.01, printed as "0.0100".
  // The space is added even without a suffix.
  const Case cases[] = {
      {1500, true, false, false, -1, "%.2f", "1.50k"},  {999, true, false, false, -1, "%.2f", "999.00"},
      {0.005, true, false, false, -1, "%.2f", "0.01"},  {0.0005, true, false, false, -1, "%.2f", "0.50m"},
      {5e-10, true, false, false, -1, "%.2f", "0.50n"}, {-1500, true, false, false, -1, "%.2f", "-1500.00"},
      {1500, true, false, true, -1, "%.2f", "1.50 k"},  {2e6, true, false, false, -1, "%.1f", "2.0M"},
      {123.456, false, true, false, 3, "%.6f", "123"},  {1.5, false, true, false, -1, "%.3f", "1.5"},
      {2, false, true, false, -1, "%.3f", "2"},         {0, false, true, false, -1, "%.3f", "0"},
      {100, false, true, false, -1, "%.0f", "100"},     {0.0123, false, false, false, 2, "%.4f", "0.0100"},
      {7, false, false, true, -1, "%.0f", "7 "},        {0, true, false, false, -1, "%.1f", "0.0"},
      {1e-9, true, false, false, -1, "%.1f", "1.0n"},   {1e-12, true, false, false, -1, "%.1f", "1.0p"},
      {1e-15, true, false, false, -1, "%.1f", "0.0"},   {2e-10, true, false, false, -1, "%.2f", "0.20n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + c.format);
    CParamValueToText converter(c.format, c.suffix, "{value}");
    converter.SetDropTrailingZeros(c.drop);
    converter.SetAddSpaceAfterValue(c.space);
    converter.SetSignificantDigits(c.digits);
    EXPECT_EQ(Show(converter, c.value), c.expected);
  }
}

TEST(CParamValueToText, ParsingTable) {
  struct Case { const char* text; bool ok; double value; };
  // Suffixes are case-sensitive, so "3K" is just 3, and a space may precede them, as in "2 M".
  // After an exponent the suffix is not applied: "1e3k" is 1000.
  const Case cases[] = {
      {"1.5k", true, 1500}, {"2 M", true, 2e6},    {"250u", true, 0.00025}, {"1e3k", true, 1000},
      {"3K", true, 3},      {"0.5n", true, 5e-10}, {"47p", true, 4.7e-11},  {"-2m", true, -0.002},
  };
  CParamValueToText converter("%.2f", true, "{value}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = -1;
    EXPECT_EQ(converter.TextToValue(c.text, &value), c.ok);
    EXPECT_DOUBLE_EQ(value, c.value);
  }
  double value = 0;
  EXPECT_FALSE(converter.TextToValue("k", &value));
  EXPECT_FALSE(converter.TextToValue(nullptr, &value));
  CParamValueToText plain("%.2f", false, "{value}");
  // With suffixes off, reading stops after the number and still succeeds, so the "k" is ignored.
  EXPECT_TRUE(plain.TextToValue("1.5k", &value));
  EXPECT_EQ(value, 1.5);
}

TEST(CParamValueToText, FormatsFollowTheHostLocaleNever) {
  // German writes a decimal comma, so plain printf would give "1,50" and plain strtod would stop
  // "2.25" at 2. The call returns null if the host lacks this locale; the test then runs in the
  // current one and has nothing to put back.
  const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  CParamValueToText converter("%.2f", false, "{value}");
  EXPECT_EQ(Show(converter, 1.5), "1.50");
  double value = 0;
  EXPECT_TRUE(converter.TextToValue("2.25", &value));
  EXPECT_EQ(value, 2.25);
  // The locale belongs to the whole process, so later tests would inherit it.
  if (previous != nullptr)
    std::setlocale(LC_NUMERIC, "C");
}

TEST(CParamValueToText, FormatSettersAndNotifications) {
  struct CCounter : Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
  } counter;
  CParamValueToText converter("%.2f", false, "{value}");
  converter.GetEventProvider()->AddListener(&counter);
  // The value format is the part between "%" and "f". It is empty until set, or until a number
  // format of that form arrives: "%.2f" gives ".2".
  EXPECT_STREQ(converter.GetValueFormat(), "");
  converter.SetValueFormat(".3");
  EXPECT_STREQ(converter.GetNumberFormat(), "%.3f");
  EXPECT_EQ(counter.count, 1);
  converter.SetValueFormat(".3");
  EXPECT_EQ(counter.count, 1) << "unchanged: no event";
  converter.SetValueFormat("x1");
  EXPECT_STREQ(converter.GetNumberFormat(), "%.1f");
  EXPECT_STREQ(converter.GetValueFormat(), "");
  converter.SetNumberFormat("%f");
  EXPECT_STREQ(converter.GetValueFormat(), "");
  converter.SetNumberFormat("%.2f");
  EXPECT_STREQ(converter.GetValueFormat(), ".2");
  converter.SetNumberFormat("%+.1f");
  EXPECT_STREQ(converter.GetValueFormat(), "+.1");
  std::unique_ptr<IParamValueToText> clone(converter.Clone());
  // The clone takes over the number format "%+.1f" but not the value format derived from it.
  EXPECT_STREQ(dynamic_cast<CParamValueToText&>(*clone).GetValueFormat(), "");
  EXPECT_EQ(Show(*clone, 2), "+2.0");
  converter.SetSignificantDigits(3);
  converter.SetContent("{value}");
  // ".3", "x1" and the three number formats make five; the last two calls together add one.
  EXPECT_EQ(counter.count, 6);
}

TEST(CParamValueToText, InjectedFormatsNeverReachPrintf) {
  // Value formats from user skins: only flags, width and precision pass.
  struct Case { const char* text; bool valid; };
  // The setter adds "%" and "f" itself, so a conversion letter is refused even in ".2f". Width and
  // precision are limited in length: "1234" is too long. Null and empty both count as valid.
  const Case values[] = {
      {".2", true},       {"+.1", true},     {"08.3", true},    {"", true},         {nullptr, true},
      {".2f%s%n", false}, {"%n", false},     {"s", false},      {".2f", false},     {"*", false},
      {"1234", false},    {".1234", false},  {"-+ #0.2", true}, {"5.", true},       {".2l", false},
  };
  for (const Case& c : values) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(CParamValueToText::IsValidValueFormat(c.text), c.valid);
  }
  // Exactly one floating-point conversion must be present; other text and "%%" may surround it.
  // "%*f" would take its width from a further argument, and "%n" would write through one.
  const Case numbers[] = {
      {"%.2f", true},      {"%+.1f dB", true}, {"%%%g%%", true},  {"%e", true},        {"", false},
      {"%.2f%s", false},   {"%n", false},      {"%s", false},     {"%.2f%.2f", false}, {"%*f", false},
      {"%lf", false},      {"%9999f", false},  {"abc", false},    {"%", false},        {nullptr, false},
  };
  for (const Case& c : numbers) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    EXPECT_EQ(IsValidNumberFormat(c.text), c.valid);
  }
  CParamValueToText converter("%s%n", false, "{value}");
  EXPECT_STREQ(converter.GetNumberFormat(), CParamValueToText::kDefaultNumberFormat);
  converter.SetValueFormat(".2f%s%n");
  EXPECT_STREQ(converter.GetNumberFormat(), CParamValueToText::kDefaultNumberFormat)
      << "counts as empty, which equals the empty value format: no change";
  // Sets a real value format first, so that falling back to the empty one is a change and rebuilds
  // the number format.
  converter.SetValueFormat(".3");
  converter.SetValueFormat(".2f%s%n");
  EXPECT_STREQ(converter.GetNumberFormat(), "%.1f");
  EXPECT_EQ(Show(converter, 2), "2.0");
  converter.SetNumberFormat("%.2f%s");
  EXPECT_STREQ(converter.GetNumberFormat(), "%.2f");
}

} // namespace
} // namespace Wicker::DataModel::Objects
