#include "Wicker/Containers/CNamedAttributes.h"
#include "Wicker/Containers/CopyPrefixedAttributes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Wicker::Containers::CNamedAttributes;
using Wicker::Containers::IConstValueIterator;

namespace {
std::vector<std::string> Walk(IConstValueIterator<const char*>* raw) {
  std::unique_ptr<IConstValueIterator<const char*>> it(raw);
  std::vector<std::string> out;
  for (it->First(); !it->IsEnd(); it->Next())
    out.emplace_back(it->GetValue());
  return out;
}
} // namespace

TEST(CNamedAttributes, KeepsOneValuePerExactName) {
  CNamedAttributes map;
  map.SetAttribute("ApplicativeContext", "Preset");
  map.SetAttribute("ApplicativeContext", "Skin");
  map.SetAttribute("applicativecontext", "x");
  map.SetAttribute("", "ignored");
  map.SetAttribute(nullptr, "ignored");
  map.SetAttribute("empty", nullptr);
  EXPECT_EQ(map.GetCount(), 3u);
  EXPECT_STREQ(map.GetValue("ApplicativeContext"), "Skin");
  EXPECT_STREQ(map.GetValue("empty"), "");
  EXPECT_EQ(map.GetValue(""), nullptr);
  EXPECT_EQ(map.GetValue(nullptr), nullptr);
  map.Remove("applicativecontext");
  map.Remove("absent");
  EXPECT_EQ(map.GetCount(), 2u);
}

TEST(CNamedAttributes, CopiesListTheSamePairsInStep) {
  CNamedAttributes map;
  for (int i = 0; i < 40; ++i)
    map.SetAttribute(("n" + std::to_string(i)).c_str(), ("v" + std::to_string(i)).c_str());
  const auto names = Walk(map.CreateNameIterator());
  const auto values = Walk(map.CreateValueIterator());
  ASSERT_EQ(names.size(), 40u);
  for (std::size_t i = 0; i < names.size(); ++i)
    EXPECT_EQ("v" + names[i].substr(1), values[i]);
  CNamedAttributes copy(static_cast<const Wicker::Containers::IConstNamedAttributes&>(map));
  EXPECT_EQ(copy.GetCount(), 40u);
  for (const std::string& name : names)
    EXPECT_STREQ(copy.GetValue(name.c_str()), map.GetValue(name.c_str()));
  copy = copy;
  EXPECT_EQ(copy.GetCount(), 40u);
  copy.Clear();
  EXPECT_EQ(copy.GetCount(), 0u);
  EXPECT_EQ(map.GetCount(), 40u);
}

// A part's attributes: those with the prefix, under the rest of their
// names; the prefix alone names nothing.
TEST(CNamedAttributes, ThePrefixedOnesAreCopiedWithoutTheirPrefix) {
  CNamedAttributes element;
  element.SetAttribute("load_save_object_id", "dsp.input_property0");
  element.SetAttribute("load_save_file_types", "*.slot");
  element.SetAttribute("load_save_", "nameless");
  element.SetAttribute("load_sav", "short");
  element.SetAttribute("plugin_property_id", "dsp.input_property0");
  CNamedAttributes part;
  part.SetAttribute("title", "kept");
  EXPECT_EQ(Wicker::Containers::CopyPrefixedAttributes(element, part, "load_save_"), 2);
  EXPECT_EQ(part.GetCount(), 3u);
  EXPECT_STREQ(part.GetValue("object_id"), "dsp.input_property0");
  EXPECT_STREQ(part.GetValue("file_types"), "*.slot");
  EXPECT_STREQ(part.GetValue("title"), "kept");
  EXPECT_EQ(part.GetValue("plugin_property_id"), nullptr);
}
