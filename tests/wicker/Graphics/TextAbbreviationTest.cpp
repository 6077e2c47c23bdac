/*
 * Pins how a text is shortened to a maximum length, with characters dropped only until it fits.
 * The expected strings show the order: spaces from the right, then full stops, then small vowels
 * from the right, then other small letters, and last a cut at the end. A limit of zero or less, or
 * a null text, gives an empty string.
 */
#include "Wicker/Graphics/TextAbbreviation.h"

#include <gtest/gtest.h>

namespace Wicker::Graphics {
namespace {

struct AbbreviationCase {
  const char* text;
  int maxLength;
  const char* expected;
};

TEST(TextAbbreviationTest, Table) {
  const AbbreviationCase cases[] = {
      {"Low Pass Filter", 15, "Low Pass Filter"},
      {"Low Pass Filter", 14, "Low PassFilter"},
      {"Low Pass Filter", 13, "LowPassFilter"},
      {"Low Pass Filter", 12, "LowPassFiltr"},
      {"Low Pass Filter", 20, "Low Pass Filter"},
      {"Gain", 4, "Gain"},
      {"Gain", 3, "Gan"},
      {"Gain", 2, "Gn"},
      {"ABCD", 2, "AB"},
      {"Gain.", 4, "Gain"},
      {"(dB)", 2, "(B"},
      {"Feedback", 5, "Fdbck"},
      {"Pass", 3, "Pss"},
      {"Pass", 2, "Ps"},
      {"a b  c", 4, "a bc"},
      {"", 0, ""},
      {"Abc", 0, ""},
      {"Abc", -3, ""},
  };
  for (const AbbreviationCase& c : cases)
    EXPECT_STREQ(AbbreviateText(c.text, c.maxLength).CStr(), c.expected) << c.text << " to " << c.maxLength;
}

TEST(TextAbbreviationTest, ParenthesesStayAndFullStopsGoFirst) {
  EXPECT_STREQ(AbbreviateText("Mix (wet).", 9).CStr(), "Mix(wet).") << "the space is enough";
  EXPECT_STREQ(AbbreviateText("Mix (wet).", 8).CStr(), "Mix(wet)");
  // Nine characters to six: the space goes, then the e, then the i, while both parentheses stay.
  EXPECT_STREQ(AbbreviateText("Mix (wet)", 6).CStr(), "Mx(wt)");
}

TEST(TextAbbreviationTest, NullIsEmpty) {
  EXPECT_STREQ(AbbreviateText(nullptr, 3).CStr(), "");
}

} // namespace
} // namespace Wicker::Graphics
