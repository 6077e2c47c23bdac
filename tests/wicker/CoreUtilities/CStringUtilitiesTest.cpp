/*
 * Checks the free string helpers: comparison, searching, word lists, wildcards, number parsing and
 * in-place case changes. The searches return an index, mostly with -1 for no match, and many
 * helpers are also given null. The tables pin down boundary inputs such as a start at or past the
 * end.
 */
#include "Wicker/CoreUtilities/CStringUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace Wicker::CoreUtilities {
namespace {

TEST(CStringUtilities, EqualityAndSearchTable) {
  // Null equals only null; it is not treated as an empty string.
  EXPECT_FALSE(StringsEqual(nullptr, ""));
  EXPECT_TRUE(StringsEqual(nullptr, nullptr));
  EXPECT_TRUE(StringsEqual("ab", "ab"));
  EXPECT_FALSE(StringsEqual("ab", "aB"));
  EXPECT_EQ(StrLength(nullptr), 0);
  EXPECT_EQ(FindChar("abc", '\0', 0), 3);
  EXPECT_EQ(FindChar("abc", 'b', 2), -1);
  EXPECT_EQ(FindChar("abc", 'a', 4), -1);
  EXPECT_EQ(FindChar(nullptr, 'a', 0), -1);
  // Here a start of 0 means the whole text, while 2 searches back from index 2 and misses the last
  // 'a'.
  EXPECT_EQ(FindLastChar("abca", 'a', 0), 3);
  EXPECT_EQ(FindLastChar("abca", 'a', 2), 0);
  EXPECT_EQ(FindString("abcabc", "bc", 2), 4);
  EXPECT_EQ(FindString("abc", "", 1), 1);
  EXPECT_EQ(FindString("abc", "a", 3), -1);
  // With no match the result is the text's length, but an empty text gives -1, so a caller must
  // handle both.
  EXPECT_EQ(FindFirstOf("abc", "xyz", 0), 3);
  EXPECT_EQ(FindFirstOf("abc", "c", 0), 2);
  EXPECT_EQ(FindFirstOf("", "xyz", 0), -1);
  EXPECT_TRUE(HasWildcard("a*"));
  EXPECT_FALSE(HasWildcard(nullptr));
}

TEST(CStringUtilities, ContainsWordTable) {
  // Only a whole entry counts. In "ab,b" the first "b" is the end of "ab", so the search has to go
  // on to the second.
  struct Case { const char* item; const char* list; bool expected; };
  const Case cases[] = {
      {"b", "a,b,c", true}, {"b", "b", true},     {"b", "ab,c", false}, {"b", "a,bc", false},
      {"b", "ab,b", true},  {"", "a,b", false},   {"abc", "ab", false}, {nullptr, "a", false},
      {"a", nullptr, false}, {"b", "bb,b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item ? c.item : "(null)") + " in " + (c.list ? c.list : "(null)"));
    EXPECT_EQ(ContainsWord(c.item, c.list, ','), c.expected);
  }
}

TEST(CStringUtilities, WildcardMatchTable) {
  // The terminator ends both strings: with ';', "ab;zz" is read as "ab" and "a*;x" as "a*". The
  // star also matches nothing and must retry later positions, since "*ab" on "abab" fits only at
  // the second "ab". A question mark is an ordinary character.
  struct Case { const char* text; const char* pattern; bool caseSensitive; char terminator; bool expected; };
  const Case cases[] = {
      {"skin.xml", "*.xml", true, 0, true},   {"skin.XML", "*.xml", true, 0, false},
      {"skin.XML", "*.xml", false, 0, true},  {"aXbYc", "a*b*c", true, 0, true},
      {"abc", "a*b*c", true, 0, true},        {"abcd", "a*b*c", true, 0, false},
      {"", "*", true, 0, true},               {"", "", true, 0, true},
      {"a", "", true, 0, false},              {"abab", "*ab", true, 0, true},
      {"aaab", "a*aab", true, 0, true},       {"ab;zz", "ab", true, ';', true},
      {"ab", "a*;x", true, ';', true},        {"x", "?", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " ~ " + c.pattern);
    EXPECT_EQ(WildcardMatch(c.text, c.pattern, c.caseSensitive, c.terminator), c.expected);
  }
}

TEST(CStringUtilities, ParsingAndCase) {
  double d = 9;
  // The result is the number of characters used. Text without a number returns 0 and sets the
  // output to 0, whereas null returns 0 and leaves the output alone.
  EXPECT_EQ(ParseDouble("1.5k", d), 3);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(ParseDouble("k", d), 0);
  EXPECT_EQ(d, 0.0);
  d = 9;
  EXPECT_EQ(ParseDouble(nullptr, d), 0);
  EXPECT_EQ(d, 9.0);
  int i = 0;
  EXPECT_EQ(ParseInt("ff", i, 16), 2);
  EXPECT_EQ(i, 255);
  // A writable array is needed because the case functions change the text in place.
  char text[] = "abc";
  UpperFirst(text);
  EXPECT_STREQ(text, "Abc");
  ToUpper(text);
  EXPECT_STREQ(text, "ABC");
  Core::CString s("junk");
  ToString(-42, s);
  EXPECT_STREQ(s.CStr(), "-42");
}

} // namespace
} // namespace Wicker::CoreUtilities
