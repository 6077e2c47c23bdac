/*
 * Checks the replacement of variable names set between marks, first in a single text and then
 * across the values of an attribute map. A table pins down the single pass: known names are
 * replaced, unknown ones and lone marks stay, and inserted text is not read again. Further cases
 * set a bound on the result, where a refusal must leave the text as it was. The map case runs on
 * two map classes, one of which moves its pairs on a write.
 */
#include "Wicker/AppEngine/ReferenceExpansion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  // The mark that closes one reference may open the next: in "$A$x$B$" the names are A, x and B,
  // giving 1, X and x. In "$$B$" the first mark encloses an empty name and stays, and the second
  // opens B, giving "$x".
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
  // Three times 1000 characters make 3000: a bound of 2500 refuses, a bound of exactly 3000
  // accepts. False alone could also mean that there was nothing to replace, hence the separate
  // flag.
  EXPECT_FALSE(AppEngine::ExpandReferences(variables, text, '$', 2500, tooLong));
  EXPECT_TRUE(tooLong);
  EXPECT_STREQ("$big$$big$$big$", text.CStr());
  EXPECT_TRUE(AppEngine::ExpandReferences(variables, text, '$', 3000, tooLong));
  EXPECT_FALSE(tooLong);
  EXPECT_EQ(3000, text.GetLength());
}

/// A map of another class whose writes move every name (a rewritten pair
/// goes to the back), so a walk that kept its name texts would read freed
/// memory.
class CMovingAttributes : public Containers::INamedAttributes, public Containers::IConstNamedAttributes {
public:
  const char* GetValue(const char* name) const override {
    for (const auto& pair : mPairs)
      if (pair.first == name)
        return pair.second.c_str();
    return nullptr;
  }
  Containers::IConstValueIterator<const char*>* CreateNameIterator() const override {
    return Containers::MakeStdIterator<const char*>(mPairs, [](const auto& pair) { return pair.first.c_str(); });
  }
  Containers::IConstValueIterator<const char*>* CreateValueIterator() const override {
    return Containers::MakeStdIterator<const char*>(mPairs, [](const auto& pair) { return pair.second.c_str(); });
  }
  void SetAttribute(const char* name, const char* value) override {
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& pair : mPairs)
      if (pair.first != name)
        kept.push_back(pair);
    // name and value may point into the old pairs, so they are copied here before the move below
    // frees those. Rewriting "one" in one, two, three leaves two, three, one.
    kept.emplace_back(name, value);
    mPairs = std::move(kept);
  }
  void Remove(const char*) override {}
  void Clear() override { mPairs.clear(); }

private:
  std::vector<std::pair<std::string, std::string>> mPairs;
};

TEST(ReferenceExpansion, AttributeMapValuesRewritten) {
  Containers::CNamedAttributes own;
  CMovingAttributes other;
  for (Containers::INamedAttributes* attributes :
       {static_cast<Containers::INamedAttributes*>(&own), static_cast<Containers::INamedAttributes*>(&other)}) {
    SCOPED_TRACE(attributes == &own ? "own map" : "other map");
    attributes->SetAttribute("one", "a$B$");
    attributes->SetAttribute("two", "plain");
    attributes->SetAttribute("three", "$A$$x$");
    Core::CString tooLong;
    std::size_t produced = 0;
    EXPECT_TRUE(AppEngine::ExpandAttributeReferences(Variables(), *attributes, '$', 100, &tooLong, &produced));
    const auto& read = dynamic_cast<const Containers::IConstNamedAttributes&>(*attributes);
    EXPECT_STREQ("ax", read.GetValue("one"));
    EXPECT_STREQ("plain", read.GetValue("two"));
    EXPECT_STREQ("1X", read.GetValue("three"));
    // Two characters of "ax" and two of "1X"; "plain" holds no reference and adds nothing.
    EXPECT_EQ(4u, produced);
    // A value past the bound: its name, and nothing written.
    attributes->SetAttribute("long", "$B$$B$$B$");
    attributes->SetAttribute("four", "$B$");
    // "$B$$B$$B$" would become 3 characters, over the bound of 2. "plain" has 5 but is not the one
    // named, since it has nothing to replace.
    EXPECT_FALSE(AppEngine::ExpandAttributeReferences(Variables(), *attributes, '$', 2, &tooLong, &produced));
    EXPECT_STREQ("long", tooLong.CStr());
    EXPECT_STREQ("$B$$B$$B$", read.GetValue("long"));
  }
}
