#include "Wicker/DataModel/Objects/CEnumToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Wicker::DataModel::Objects {
namespace {

std::string Show(const IParamValueToText& converter, double value) {
  char* text = nullptr;
  converter.ValueToText(value, &text);
  std::string result(text);
  delete[] text;
  return result;
}

TEST(CEnumToText, ValueToTextTable) {
  struct Case { const char* names; int first; double value; const char* expected; };
  const Case cases[] = {
      {"Sine;Triangle", 0, 0.4, "Sine"},           {"Sine;Triangle", 0, 0.5, "Triangle"},
      {"Sine;Triangle", 0, 1.49, "Triangle"},      {"Sine;Triangle", 0, -0.5, "Out Of Bounds"},
      {"Sine;Triangle", 0, 2, "Out Of Bounds"},    {"Sine;Triangle", 1, 1, "Sine"},
      {"", 0, 0, "Out Of Bounds"},                 {"a;;c", 0, 1, ""},
      {"Sine;Triangle", 0, 1e300, "Out Of Bounds"}, {"Sine;Triangle", 0, std::nan(""), "Out Of Bounds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.names) + " @ " + std::to_string(c.value));
    EXPECT_EQ(Show(CEnumToText(c.names, c.first), c.value), c.expected);
  }
  EXPECT_EQ(CEnumToText("a;;c", 0).GetCount(), 3);
  EXPECT_EQ(CEnumToText("", 0).GetCount(), 0);
}

TEST(CEnumToText, TextToValueTable) {
  struct Case { const char* names; bool caseSensitive; const char* text; bool ok; double value; };
  const Case cases[] = {
      {"Sine;Triangle", false, "triangle", true, 1}, {"Sine;Triangle", true, "triangle", false, 1},
      {"Sine;Triangle", true, "Triangle", true, 1},  {"Sine;Triangle", false, "7", true, 7},
      {"", false, "abc", false, -5},                 {"", false, "-3", true, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CEnumToText converter(c.names, 0);
    converter.SetCaseSensitive(c.caseSensitive);
    double value = -5;
    EXPECT_EQ(converter.TextToValue(c.text, &value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

TEST(CEnumToText, CloneKeepsNamesFirstValueAndFlag) {
  CEnumToText converter("Off;On", 3);
  converter.SetCaseSensitive(true);
  std::unique_ptr<IParamValueToText> clone(converter.Clone());
  auto& copy = dynamic_cast<CEnumToText&>(*clone);
  EXPECT_TRUE(copy.IsCaseSensitive());
  EXPECT_EQ(copy.GetFirstValue(), 3);
  EXPECT_EQ(Show(copy, 4), "On");
  converter.SetNames("x", 0);
  EXPECT_EQ(Show(copy, 4), "On");
}

} // namespace
} // namespace Wicker::DataModel::Objects
