/*
 * Checks how text from a skin turns into values, from single attributes up to formulas. Most tests
 * build a set holding one attribute, pass it to a reader and compare the result, asking for a
 * different name when they need the attribute to be missing. The tokenizer tests walk a string
 * from both ends, and the last test goes through a CSkinParser whose messages land in a recording
 * log. Much of what is pinned down is the fallback: what comes back for absent, empty or malformed
 * text.
 */
#include "Wicker/AppEngine/AttributeReaders.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "SkinParserTestSupport.h"
#include "Wicker/Core/CStringTokenizer.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {
Containers::CNamedAttributes One(const char* name, const char* value) {
  Containers::CNamedAttributes a;
  a.SetAttribute(name, value);
  return a;
}
} // namespace

TEST(AttributeReaders, IntegersReadTheLeadingDecimalNumber) {
  struct SCase {
    const char* value;
    int expected;
  };
  // Reading stops at the first character that can't continue a decimal number, so "0x10" gives the
  // 0 before the x and "12px" gives 12. Leading blanks are skipped. Text without any number, the
  // empty string included, gives the default 7.
  const SCase cases[] = {{"0x10", 0}, {"abc", 7}, {"12px", 12}, {"  -3", -3}, {"", 7}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.expected, GetIntAttribute(One("n", c.value), "n", 7));
  }
  EXPECT_EQ(7, GetIntAttribute(One("other", "1"), "n", 7));
}

TEST(AttributeReaders, DoublesAndFloatsUseThePoint) {
  EXPECT_DOUBLE_EQ(1.5, GetDoubleAttribute(One("n", "1.5"), "n", 0));
  EXPECT_DOUBLE_EQ(2.25, GetDoubleAttribute(One("n", "2.25em"), "n", 0));
  EXPECT_DOUBLE_EQ(9, GetDoubleAttribute(One("n", "x"), "n", 9));
  EXPECT_FLOAT_EQ(0.5f, GetFloatAttribute(One("n", "0.5"), "n", 0));
  EXPECT_FLOAT_EQ(3.f, GetFloatAttribute(One("m", "0.5"), "n", 3.f));
}

TEST(AttributeReaders, ColorsNeedTheHash) {
  const CRGBColor fallback{1, 2, 3};
  EXPECT_EQ((CRGBColor{255, 128, 0}), GetColorAttribute(One("c", "#FF8000"), "c", fallback));
  EXPECT_EQ(fallback, GetColorAttribute(One("c", "FF8000"), "c", fallback));
  EXPECT_EQ(fallback, GetColorAttribute(One("d", "#FF8000"), "c", fallback));
  // The digits are read as one number and not as the short form known from CSS: #FFF is 0x000FFF,
  // so red is 0, green 0x0F and blue 0xFF.
  EXPECT_EQ((CRGBColor{0, 0x0F, 0xFF}), GetColorAttribute(One("c", "#FFF"), "c", fallback));
}

TEST(AttributeReaders, EqualityIsExact) {
  EXPECT_TRUE(AttributeEquals(One("f", "true"), "f", "true"));
  EXPECT_FALSE(AttributeEquals(One("f", "True"), "f", "true"));
  EXPECT_FALSE(AttributeEquals(One("g", "true"), "f", "true"));
}

TEST(AttributeReaders, PathsJoinTheBaseFolder) {
  struct SCase {
    const char* value;
    const char* expected;
  };
  // Backslashes turn into slashes before the join, and "." and ".." are resolved after it:
  // "./a/./b/../c.png" drops b and ends as /skin/a/c.png. Only a leading slash makes a path
  // absolute, so "C:\skin\a.png" is placed under the base folder like any relative name.
  const SCase cases[] = {
      {"img/knob.png", "/skin/img/knob.png"},
      {"../x.png", "/x.png"},
      {"img\\knob.png", "/skin/img/knob.png"},
      {"/abs/y.png", "/abs/y.png"},
      {"C:\\skin\\a.png", "/skin/C:/skin/a.png"},
      {"./a/./b/../c.png", "/skin/a/c.png"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    // The caller owns the returned array and must release it with delete[], which this pointer
    // type does. A missing attribute gives null instead of the base folder.
    std::unique_ptr<char[]> path(GetPathAttribute(One("file", c.value), "file", "/skin/"));
    ASSERT_TRUE(path);
    EXPECT_STREQ(c.expected, path.get());
  }
  EXPECT_EQ(nullptr, GetPathAttribute(One("other", "x"), "file", "/skin/"));
}

TEST(AttributeReaders, CopyWithPrefixStripsIt) {
  Containers::CNamedAttributes source;
  source.SetAttribute("x_curve.color", "red");
  source.SetAttribute("x_curve.", "empty name");
  source.SetAttribute("color", "blue");
  Containers::CNamedAttributes target;
  CopyAttributesWithPrefix(source, target, "x_curve.");
  // Only "x_curve.color" arrives. "x_curve." would be left with an empty name and is dropped, and
  // the plain "color" lacks the prefix, so its "blue" can't replace "red".
  EXPECT_EQ(1u, target.GetCount());
  EXPECT_STREQ("red", target.GetValue("color"));
  Containers::CNamedAttributes all;
  CopyAttributesWithPrefix(source, all, "");
  EXPECT_EQ(3u, all.GetCount());
}

TEST(StringTokenizer, BothWaysKeepEmptyTokens) {
  struct SCase {
    const char* source;
    std::vector<std::string> forward;
  };
  // A separator always has a token on both sides, even an empty one, so ";" gives two. The empty
  // source is the exception and gives none.
  const SCase cases[] = {
      {"a;b;;c", {"a", "b", "", "c"}}, {";a", {"", "a"}}, {"a;", {"a", ""}}, {"", {}}, {"abc", {"abc"}}, {";", {"", ""}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.source);
    Core::CStringTokenizer tokens(c.source, ';');
    std::vector<std::string> forward;
    for (tokens.First(); !tokens.IsDone(); tokens.Next())
      forward.push_back(tokens.GetToken().CStr());
    EXPECT_EQ(c.forward, forward);
    std::vector<std::string> backward;
    for (tokens.Last(); !tokens.IsDone(); tokens.Previous())
      backward.insert(backward.begin(), tokens.GetToken().CStr());
    EXPECT_EQ(c.forward, backward);
  }
}

TEST(StringTokenizer, SetDoneEndsTheWalk) {
  Core::CStringTokenizer tokens("a;b", ';');
  tokens.First();
  ASSERT_FALSE(tokens.IsDone());
  tokens.SetDone();
  EXPECT_TRUE(tokens.IsDone());
  // Ending the walk also clears the current token, so the "a" it stood on is no longer returned.
  EXPECT_STREQ("", tokens.GetToken().CStr());
}

TEST(StringTokenizer, WalkingPastEitherEndLeavesAnEmptyToken) {
  for (const char* source : {"a;b", "a", "a;b;"}) {
    SCOPED_TRACE(source);
    Core::CStringTokenizer tokens(source, ';');
    // The empty body is intended, since only the state after the walk matters. The same object is
    // then walked from its other end, which shows that Last restarts a finished walk.
    for (tokens.First(); !tokens.IsDone(); tokens.Next()) {
    }
    EXPECT_STREQ("", tokens.GetToken().CStr());
    for (tokens.Last(); !tokens.IsDone(); tokens.Previous()) {
    }
    EXPECT_STREQ("", tokens.GetToken().CStr());
  }
}

TEST(SkinParserNumbers, NumbersAndConstantFormulas) {
  skintest::CRecordingLog log;
  CSkinParser parser(&log);
  double value = -1;
  EXPECT_TRUE(parser.GetNumberAttribute(One("n", "2*3"), "n", value));
  EXPECT_DOUBLE_EQ(6, value);
  EXPECT_TRUE(parser.GetNumberAttribute(One("n", "1.5"), "n", value));
  EXPECT_DOUBLE_EQ(1.5, value);
  // An empty or missing attribute counts as success and leaves the variable alone, so a caller can
  // put its default there first. A bad formula leaves it alone too, but returns false.
  value = 4;
  EXPECT_TRUE(parser.GetNumberAttribute(One("n", ""), "n", value));
  EXPECT_TRUE(parser.GetNumberAttribute(One("m", "1"), "n", value));
  EXPECT_DOUBLE_EQ(4, value);
  EXPECT_FALSE(parser.GetNumberAttribute(One("n", "2**"), "n", value));
  EXPECT_DOUBLE_EQ(4, value);
  // A single message in total also proves that the empty and the missing attribute above logged
  // nothing.
  ASSERT_EQ(1u, log.messages.size());
  EXPECT_EQ(0, log.messages[0].level);
  EXPECT_EQ("Line 0:'2**' is an invalid formula.", log.messages[0].text);

  int integer = 9;
  EXPECT_TRUE(parser.GetIntegerAttribute(One("n", "7/2"), "n", integer));
  EXPECT_EQ(3, integer);
  EXPECT_TRUE(parser.GetIntegerAttribute(One("n", "-7/2"), "n", integer));
  // The formula gives -3.5, which is cut towards zero; rounding down would give -4.
  EXPECT_EQ(-3, integer);
  EXPECT_TRUE(parser.GetIntegerAttribute(One("m", "5"), "n", integer));
  // Unlike GetNumberAttribute, a missing attribute overwrites the variable: the -3 from before
  // becomes 0, although the call returns true.
  EXPECT_EQ(0, integer);
  EXPECT_FALSE(parser.GetIntegerAttribute(One("n", "abc"), "n", integer));
}
