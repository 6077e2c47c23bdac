/*
 * Checks the conversion between UTF-8 and UTF-16 both ways, and the copies into fixed buffers. Bad
 * input never fails: it turns into U+FFFD.
 */
#include <gtest/gtest.h>

#include "platform/vst3/Utf16.h"

using namespace platform::vst3;

TEST(Vst3Utf16, ValidTextRoundTrips) {
  const char* cases[] = {"", "Gain", "Fennick's VST3 Host", "Größe", "€ 5", "𝄞 clef", "日本語"};
  for (const char* text : cases) {
    EXPECT_EQ(text, utf16ToUtf8(utf8ToUtf16(text))) << text;
  }
  // Beyond U+FFFF a character takes two units: U+1D11E less 0x10000 is 0xD11E, whose upper ten
  // bits give D834 and lower ten DD1E.
  EXPECT_EQ(u"\xD834\xDD1E", utf8ToUtf16("𝄞"));
  EXPECT_EQ(u"\x20AC", utf8ToUtf16("€"));
}

TEST(Vst3Utf16, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string in;
    std::u16string out;
  };
  // Each rejected byte gives one U+FFFD and reading resumes at the next, so "(" after a cut
  // sequence survives. Literals are split before "b" because a hex escape would swallow it as
  // another digit.
  const Case cases[] = {
      {"a\xFF"
       "b",
       u"a\xFFFD"
       u"b"},
      {"\xC0\xAF", u"\xFFFD\xFFFD"},                     // overlong "/"
      {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},           // a surrogate code point
      {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"}, // above U+10FFFF
      {"\xE2\x82", u"\xFFFD\xFFFD"},                     // cut short at the end
      {"\xE2(x", u"\xFFFD(x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.out, utf8ToUtf16(c.in));
  }
}

TEST(Vst3Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ("a\xEF\xBF\xBD"
            "b",
            utf16ToUtf8(u"a\xD800"
                        u"b"));
  EXPECT_EQ("\xEF\xBF\xBD", utf16ToUtf8(u"\xDC00"));
  EXPECT_EQ("x\xEF\xBF\xBD", utf16ToUtf8(u"x\xD834"));
}

TEST(Vst3Utf16, ReadingStopsAtTheTerminatorOrTheBufferEnd) {
  String128 full;
  for (TChar& c : full) {
    c = u'A';
  }
  // All 128 units are filled and there is no terminator, so only the length stops the read.
  EXPECT_EQ(std::string(128, 'A'), utf16ToUtf8(full, 128));
  const TChar shortText[] = u"ab\0cd";
  EXPECT_EQ("ab", utf16ToUtf8(shortText, 6));
  EXPECT_EQ("", utf16ToUtf8(nullptr, 4));
  EXPECT_EQ(3u, boundedLength(u"abc", 10));
  EXPECT_EQ(2u, boundedLength(u"abc", 2));
}

TEST(Vst3Utf16, WritingCutsToTheBufferAndNeverSplitsAPair) {
  String128 out;
  toString128(std::string(200, 'x'), out);
  EXPECT_EQ(127u, boundedLength(out, 128));
  // 126 letters and a pair: the pair would need units 126 and 127, the
  // terminator one more, so the pair is left out whole.
  toString128(std::string(126, 'y') + "𝄞", out);
  EXPECT_EQ(126u, boundedLength(out, 128));
  TChar small[4] = {u'q', u'q', u'q', u'q'};
  copyUtf16(u"abcdef", small, 4);
  EXPECT_EQ(std::u16string(u"abc"), std::u16string(small));
  // With no room even for a terminator nothing is written, and "abc" remains from the call before.
  copyUtf16(u"abc", small, 0);
  EXPECT_EQ(std::u16string(u"abc"), std::u16string(small));
}
