#include "Wicker/AppEngine/ReferenceExpansion.h"

#include <gtest/gtest.h>

using namespace Wicker;

namespace {
struct SCase {
  const char* text;
  const char* expected;
  bool replaced;
};

Containers::CNamedAttributes Variables() {
  Containers::CNamedAttributes v;
  v.SetAttribute("B", "x");
  v.SetAttribute("C", "$D$");
  v.SetAttribute("A", "1");
  v.SetAttribute("x", "X");
  return v;
}
} // namespace

TEST(ReferenceExpansion, OnePassTable) {
  const SCase cases[] = {
      {"a$B$c", "axc", true},
      {"a$Q$c", "a$Q$c", false},
      {"$$", "$$", false},
      {"$C$", "$D$", true},
      {"$A$x$B$", "1Xx", true},
      {"$B$$B$", "xx", true},
      {"$B", "$B", false},
      {"", "", false},
      {"no reference", "no reference", false},
      {"$$B$", "$x", true},
  };
  const Containers::CNamedAttributes variables = Variables();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.text);
    Core::CString text(c.text);
    EXPECT_EQ(c.replaced, AppEngine::ExpandReferences(variables, text, '$'));
    EXPECT_STREQ(c.expected, text.CStr());
  }
}

TEST(ReferenceExpansion, BoundRefusesAndKeepsTheText) {
  Containers::CNamedAttributes variables;
  variables.SetAttribute("big", std::string(1000, 'z').c_str());
  Core::CString text("$big$$big$$big$");
  bool tooLong = false;
  EXPECT_FALSE(AppEngine::ExpandReferences(variables, text, '$', 2500, tooLong));
  EXPECT_TRUE(tooLong);
  EXPECT_STREQ("$big$$big$$big$", text.CStr());
  EXPECT_TRUE(AppEngine::ExpandReferences(variables, text, '$', 3000, tooLong));
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(3000, text.GetLength());
}

TEST(ReferenceExpansion, AttributeMapValuesRewritten) {
  Containers::CNamedAttributes attributes;
  attributes.SetAttribute("one", "a$B$");
  attributes.SetAttribute("two", "plain");
  Core::CString tooLong;
  std::size_t produced = 0;
  EXPECT_TRUE(AppEngine::ExpandAttributeReferences(Variables(), attributes, '$', 100, &tooLong, &produced));
  EXPECT_STREQ("ax", attributes.GetValue("one"));
  EXPECT_STREQ("plain", attributes.GetValue("two"));
  EXPECT_EQ(2u, produced);
}
