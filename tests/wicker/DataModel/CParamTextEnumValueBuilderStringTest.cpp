/*
 * Checks how a list such as "Low;Mid;High" becomes the text converter of an integer description.
 * Setting the builder's value numbers the entries upwards from the description's rounded minimum
 * and installs an enumeration converter; the tests read the effect back through the description.
 * An empty list brings back the ordinary converter, if the builder was given one. The description
 * is created before the builder and outlives it.
 */
#include "Wicker/DataModel/Objects/CParamTextEnumValueBuilderString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Counter.h"
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"

namespace Wicker::DataModel::Objects {
namespace {

std::string TextOf(const IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText()->ValueToText(value, &text);
  std::string result = text == nullptr ? "" : text;
  delete[] text;
  return result;
}

TEST(CParamTextEnumValueBuilderString, EntriesFollowRoundedMinimum) {
  struct Case {
    double min;
    double values[3];
  };
  // Halves round away from zero: a minimum of 0.5 starts the entries at 1, -0.5 starts them at -1.
  // The value after the last entry gives the out-of-bounds text.
  const Case cases[] = {{0, {0, 1, 2}}, {-1, {-1, 0, 1}}, {0.5, {1, 2, 3}}, {-0.5, {-1, 0, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.min);
    CParamInfo info(kParamTypeInteger, c.min, 10, 0);
    CParamTextEnumValueBuilderString builder(&info, new CParamValueToText("%.0f", false, "{value}"));
    builder.SetValue("Low;Mid;High");
    EXPECT_EQ(TextOf(info, c.values[0]), "Low");
    EXPECT_EQ(TextOf(info, c.values[1]), "Mid");
    EXPECT_EQ(TextOf(info, c.values[2]), "High");
    EXPECT_EQ(TextOf(info, c.values[2] + 1), CEnumToText::kOutOfBounds);
  }
}

TEST(CParamTextEnumValueBuilderString, MinimumChangeRenumbers) {
  CParamInfo info(kParamTypeInteger, 0, 10, 0);
  CParamTextEnumValueBuilderString builder(&info, nullptr);
  builder.SetValue("Off;On");
  // The list is not set again: the builder has to follow the description's change by itself,
  // moving "Off" from 0 to 2.
  info.SetMin(2);
  EXPECT_EQ(TextOf(info, 2), "Off");
  EXPECT_EQ(TextOf(info, 3), "On");
}

TEST(CParamTextEnumValueBuilderString, EmptyListRestoresOrdinaryConverter) {
  CParamInfo info(kParamTypeInteger, 0, 10, 0);
  auto* ordinary = new CParamValueToText("%.0f", false, "{value} dB");
  CParamTextEnumValueBuilderString builder(&info, ordinary);
  EXPECT_EQ(info.GetValueToText(), ordinary);
  builder.SetValue("A;B");
  EXPECT_EQ(TextOf(info, 1), "B");
  builder.SetValue("");
  // The very same object returns, so it must stay alive while the enumeration is in use.
  EXPECT_EQ(info.GetValueToText(), ordinary);
  EXPECT_EQ(TextOf(info, 1), "1 dB");
}

TEST(CParamTextEnumValueBuilderString, EmptyListWithoutOrdinaryKeepsEnumeration) {
  CParamInfo info(kParamTypeInteger, 0, 10, 0);
  CParamTextEnumValueBuilderString builder(&info, nullptr);
  builder.SetValue("A;B");
  builder.SetValue("");
  EXPECT_EQ(info.GetValueToText(), &builder.GetEnumConverter());
}

TEST(CParamTextEnumValueBuilderString, SameListTwiceRebuildsOnce) {
  CParamInfo info(kParamTypeInteger, 0, 10, 0);
  CParamTextEnumValueBuilderString builder(&info, nullptr);
  Testing::CCounter infoChanged(info.GetEventProvider());
  Testing::CCounter changed(builder.GetValueChangedEvent());
  builder.SetValue("A;B");
  builder.SetValue("A;B");
  EXPECT_EQ(changed.count, 1);
  // Installing the new list reaches the description's listeners as one event, and repeating the
  // list adds none.
  EXPECT_EQ(infoChanged.count, 1);
}

TEST(CParamTextEnumValueBuilderString, DescriptionOutlivesBuilder) {
  CParamInfo info(kParamTypeInteger, 0, 10, 0);
  {
    CParamTextEnumValueBuilderString builder(&info, nullptr);
    builder.SetValue("A;B");
  }
  // The description still uses the converter after the builder is gone, so its lifetime may not
  // end with the builder.
  EXPECT_EQ(TextOf(info, 1), "B");
}

} // namespace
} // namespace Wicker::DataModel::Objects
