// The template converter of the controls' texts: placeholders, braces and
// the reading of typed text by the description's converter or type.
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CParamDataToText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Wicker::DataModel::Objects {
namespace {

// ValueToText hands over a new array through the out pointer and the caller must delete it; the
// unique_ptr does so only after the returned string has been built. A null pointer becomes
// "(null)", so a row can tell "no text" from an empty one.
std::string Show(const CParamDataToText& converter, double value) {
  char* text = nullptr;
  converter.ValueToText(value, &text);
  const std::unique_ptr<char[]> owned(text);
  return text == nullptr ? "(null)" : text;
}

// Two number formats meet here. {value} uses the format of the template converter, {text_value}
// asks the converter of the description: 3.14159 gives "3.14" by "%.2f" but "+3.1" by "%+.1f".
TEST(CParamDataToText, TemplatesAndPlaceholders) {
  const CParamInfo gain(2, -20, 20, 1.5, "Gain", "dB", "Input gain.", new CParamValueToText("%+.1f", false, "{value}"));
  struct Case {
    const char* textTemplate;
    const char* format;
    const char* text;
  };
  // Unknown names stay as written, braces included. When a second "{" comes before the "}", the
  // text from the outer brace up to that "}" is kept and the inner placeholder is expanded after
  // it: "x{a{value}" gives "x{a{value}" followed by "3.1". A doubled "{{" gives one brace, also at
  // the very end.
  const Case cases[] = {
      {"{value} {unit}", "%.2f", "3.14 dB"},
      {"{text_value} {unit}", "%.2f", "+3.1 dB"},
      {"{min}/{max}/{default}", "%.1f", "-20.0/20.0/1.5"},
      {"{name} ({comment})", "%.1f", "Gain (Input gain.)"},
      {"{foo}", "%.1f", "{foo}"},
      {"{{value}", "%.1f", "{value}"},
      {"a{b", "%.1f", "a{b"},
      {"", "%.1f", "(null)"},                  // an empty expansion gives no text
      {"{Value}", "%.1f", "{Value}"},          // case counts
      {"x{a{value}", "%.1f", "x{a{value}3.1"}, // a "{" inside starts its own placeholder
      {"{a{value}", "%.2f", "{a{value}3.14"},
      {"{x{unit}} end", "%.1f", "{x{unit}dB} end"},
      {"{value}{{", "%.1f", "3.1{"},
      {"}{unit}{", "%.1f", "}dB{"},
  };
  for (const Case& c : cases) {
    CParamDataToText converter(c.format, false, c.textTemplate);
    converter.SetInfo(&gain);
    EXPECT_EQ(Show(converter, 3.14159), c.text) << c.textTemplate;
  }
}

// Without SetInfo the limits and the default count as 0 and still pass through "%.1f", hence
// "0.0". The second template holds text placeholders only, so nothing is left and the converter
// returns null.
TEST(CParamDataToText, BeforeAnyDescriptionTextsAreEmptyAndNumbersZero) {
  const CParamDataToText converter("%.1f", false, "[{unit}{name}{comment}] {min} {max} {default}");
  EXPECT_EQ(Show(converter, 7), "[] 0.0 0.0 0.0");
  EXPECT_EQ(Show(CParamDataToText("%.1f", false, "{unit}{name}{comment}"), 7), "(null)");
}

TEST(CParamDataToText, TextIsReadByTheDescriptionsConverterThenByItsType) {
  struct Case {
    int type;
    bool names; // an enumeration "Off;On" as the description's converter
    const char* text;
    bool read;
    double value;
  };
  // With the names set, "On" is entry 1 of a list counted from 0, and "off" finds entry 0 because
  // case is ignored. Without them the type decides: "yes" reads as 1 for type 0, "2.5" as a number
  // for type 2, and an empty text fails.
  const Case cases[] = {
      {2, false, "2.5", true, 2.5}, {1, false, "7", true, 7},      {0, false, "yes", true, 1},
      {3, false, "False", true, 0}, {0, false, "maybe", false, 0}, {1, true, "On", true, 1},
      {1, true, "off", true, 0},    {1, true, "Dim", false, 0},    {2, false, "", false, 0},
  };
  for (const Case& c : cases) {
    CParamInfo info(c.type, 0, 10, 0);
    if (c.names)
      info.SetValueToText(new CEnumToText("Off;On", 0), true);
    CParamDataToText converter;
    converter.SetInfo(&info);
    // No row expects -1, so a successful read that leaves the variable untouched fails the
    // comparison below.
    double value = -1;
    EXPECT_EQ(converter.TextToValue(c.text, &value), c.read) << c.text;
    if (c.read) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

TEST(CParamDataToText, EverySettingNotifiesAndACloneKeepsTheSettingsOnly) {
  CParamDataToText converter("%.1f", false, "{value}");
  int count = 0;
  struct Listener {
    int* count;
    void On() { ++*count; }
  } listener{&count};
  Core::TCommand<Listener> command(&listener, &Listener::On);
  converter.GetEventProvider()->AddListener(&command);
  const CParamInfo info(2, 0, 1, 0, "p", "Hz");
  converter.SetInfo(&info);
  converter.SetTemplate("{value} {unit}");
  converter.GetNumberSettings().SetNumberFormat("%.3f");
  converter.GetNumberSettings().SetDropTrailingZeros(true);
  // One event for each of the four calls: the two made on the number settings are announced
  // through the converter's own provider too.
  EXPECT_EQ(count, 4);
  // The command is declared after the converter and destroyed before it, so it leaves the provider
  // while both are alive.
  converter.GetEventProvider()->RemoveListener(&command);
  const std::unique_ptr<IParamValueToText> clone(converter.Clone());
  char* cloned = nullptr;
  clone->ValueToText(0.25, &cloned);
  const std::unique_ptr<char[]> owned(cloned);
  // Format and trimming are cloned: "%.3f" writes "0.250", trimming leaves "0.25", then come the
  // template's space and an empty unit.
  EXPECT_STREQ(cloned, "0.25 ") << "a clone starts without the description";
  EXPECT_EQ(Show(converter, 0.25), "0.25 Hz");
}

} // namespace
} // namespace Wicker::DataModel::Objects
