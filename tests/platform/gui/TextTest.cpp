// Where characters start in stored text and what is drawn for it.
#include <platform/gui/controls/Text.h>

#include <gtest/gtest.h>

namespace platform::gui::test {
namespace {

// The starts list ends with the text's length, so "ab" gives 0, 1, 2 and empty text still gives 0.
// Malformed input advances one byte at a time: the two-byte cut sequence has starts 0, 1, 2 and
// draws two replacements, not one.
TEST(ControlText, CharacterStartsAndDrawableText) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::size_t> starts;
    std::string drawn;
  };
  const std::string r = "\xEF\xBF\xBD";
  // Control bytes are valid single characters for the starts but are drawn as r. The NUL case
  // passes its length of 4, since a plain literal would end at the NUL.
  const std::vector<Case> cases = {
      {"ascii", "ab", {0, 1, 2}, "ab"},
      {"two and three bytes", "\xC3\xA9\xE2\x82\xAC", {0, 2, 5}, "\xC3\xA9\xE2\x82\xAC"},
      {"four bytes", "\xF0\x9F\x8E\xB5", {0, 4}, "\xF0\x9F\x8E\xB5"},
      {"stray continuation",
       "a\x80"
       "b",
       {0, 1, 2, 3},
       "a" + r + "b"},
      {"cut sequence", "\xE2\x82", {0, 1, 2}, r + r},
      {"overlong", "\xC0\xAF", {0, 1, 2}, r + r},
      {"surrogate", "\xED\xA0\x80", {0, 1, 2, 3}, r + r + r},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {0, 1, 2, 3, 4}, r + r + r + r},
      {"NUL and controls", std::string("a\0\x01\x7F", 4), {0, 1, 2, 3, 4}, "a" + r + r + r},
      {"empty", "", {0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(controls::characterStarts(c.text), c.starts);
    EXPECT_EQ(controls::drawableText(c.text), c.drawn);
  }
}

} // namespace
} // namespace platform::gui::test
