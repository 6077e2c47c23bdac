// Code-page texts to valid UTF-8: valid texts untouched (and not copied),
// each byte that begins no well-formed sequence replaced by U+FFFD.
#include "Wicker/Core/CCodePageConverter.h"

#include <gtest/gtest.h>

#include <string>

namespace Wicker::Core {
namespace {

TEST(CCodePageConverterTest, ValidTextsComeBackThemselves) {
  CCodePageConverter converter;
  const char* texts[] = {"",
                         "Gain",
                         "Gr\xC3\xBC\xC3\x9F"
                         "e",
                         "\xE2\x82\xAC 5",
                         "\xF0\x9F\x8E\xB5",
                         "\xED\x9F\xBF",
                         "\xF4\x8F\xBF\xBF",
                         "\xEE\x80\x80"};
  for (const char* text : texts)
    EXPECT_EQ(converter.ToUTF8(text), text) << text;
  EXPECT_EQ(converter.ToUTF8(nullptr), nullptr);
}

TEST(CCodePageConverterTest, EveryByteThatBeginsNoSequenceBecomesAReplacement) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"a Latin-1 degree sign", "20\xB0", "20" + r},
      {"a lone continuation", "a\x80z", "a" + r + "z"},
      {"a lead cut by the end", "ab\xE2\x82", "ab" + r + r},
      {"a lead cut by ASCII",
       "\xC3"
       "A",
       r + "A"},
      {"an overlong slash", "\xC0\xAF", r + r},
      {"an overlong three-byte form", "\xE0\x80\xAF", r + r + r},
      {"a surrogate", "\xED\xA0\x80", r + r + r},
      {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"an F5 lead", "\xF5\x80", r + r},
      {"FE and FF", "\xFE\xFF", r + r},
      {"valid after invalid", "\xFF\xC3\xA9", r + "\xC3\xA9"},
  };
  CCodePageConverter converter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* out = converter.ToUTF8(c.in.c_str());
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, c.in.c_str());
    EXPECT_EQ(std::string(out), c.out);
    // The replaced text is itself valid: converting it again changes nothing.
    const std::string copy = out;
    EXPECT_EQ(converter.ToUTF8(copy.c_str()), copy.c_str());
  }
}

} // namespace
} // namespace Wicker::Core
