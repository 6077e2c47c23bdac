// Command lines split as the Windows C runtime reads them; quoting gives any
// text back as one argument.
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace platform::bass::enc {
namespace {

TEST(CommandLine, SplitsByTheWindowsRules) {
  struct Case {
    const char* text;
    std::vector<std::string> args;
  };
  // Backslashes count only in front of a quote: two of them give one backslash and the quote still
  // opens or closes, three give one backslash and a literal quote. A doubled quote inside quotes
  // stands for one, and an empty pair still makes an argument.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"a b\tc", {"a", "b", "c"}},
      {"  lead  trail  ", {"lead", "trail"}},
      {"\"a b\" c", {"a b", "c"}},
      {"x\"y z\"w", {"xy zw"}},
      {"\"\"", {""}},
      {"C:\\Enc\\opusenc.exe -", {"C:\\Enc\\opusenc.exe", "-"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\\\\\\"b", {"a\\\"b"}},
      {"\"in \"\"q\"\" side\"", {"in \"q\" side"}},
      {"$HOME `id` ;rm", {"$HOME", "`id`", ";rm"}},
      {"\"unterminated arg", {"unterminated arg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(splitCommandLine(c.text), c.args);
  }
}

TEST(CommandLine, QuotedArgumentsSplitBackUnchanged) {
  const std::string texts[] = {"",          "plain",      "two words", "q\"uote",  "\"",
                               "back\\",     "back\\\\",   "\\\"",      "a\\b\\\"c", "$x `y` ;z 'w'",
                               "tab\there", "trail\\ \\"};
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    const auto args = splitCommandLine("prog " + quoteArgument(t) + " " + quoteArgument(t));
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], t);
    EXPECT_EQ(args[2], t);
  }
}

TEST(CommandLine, NumbersAreWholeTexts) {
  long n = 0;
  double d = 0;
  EXPECT_TRUE(parseInt("320", n));
  EXPECT_EQ(n, 320);
  EXPECT_TRUE(parseInt("-3", n));
  EXPECT_FALSE(parseInt("32x", n));
  EXPECT_FALSE(parseInt("", n));
  // A number too large for long is refused, not clamped to the largest value.
  EXPECT_FALSE(parseInt("99999999999999999999999", n));
  EXPECT_TRUE(parseReal("2.5", d));
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_FALSE(parseReal("2,5", d));
  // Refused by rule, although the C library's strtod would read this text as a number.
  EXPECT_FALSE(parseReal("nan", d));
}

}  // namespace
}  // namespace platform::bass::enc
