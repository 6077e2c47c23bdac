/*
 * Pins down how a parameter description picks its text converter and position mapper from type and
 * range, what survives retyping and copying, and how often it notifies. The tests change
 * descriptions through their setters and read the result back as text, as positions or as an event
 * count. Names, comments and metadata are checked on the base class CObjectInfo. Counts add up
 * within a test, so the expected numbers depend on the order of the calls.
 */
#include "Wicker/DataModel/Objects/CParamInfo.h"
#include "Wicker/DataModel/Objects/CParamValueToText.h"

#include "TestMetadata.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Wicker::DataModel::Objects {
namespace {

using Testing::CTestMetadata;

// Never reset: each expected count below is a running total since the listener was added.
struct CCounter : Core::ICommand {
  void Execute() override { ++count; }
  int count = 0;
};

// Needs a converter that yields a text, because the string is built from the pointer without a
// null check. The array belongs to the caller and is deleted once copied.
std::string Show(const IConstParamInfo& info, double value) {
  char* text = nullptr;
  info.GetValueToText()->ValueToText(value, &text);
  std::string result(text);
  delete[] text;
  return result;
}

TEST(CObjectInfo, NullTextsAndMetadataClones) {
  CObjectInfo blank(nullptr, nullptr, nullptr);
  EXPECT_STREQ(blank.GetName(), "");
  EXPECT_STREQ(blank.GetComment(), "");
  EXPECT_EQ(blank.GetMetadata(), nullptr);
  const CObjectInfo fresh;
  const CObjectInfo commented(nullptr, "c");
  EXPECT_TRUE(blank.HasSameNameAndComment(&fresh));
  EXPECT_FALSE(blank.HasSameNameAndComment(&commented));
  {
    CTestMetadata given("m");
    CObjectInfo info("n", "c", &given);
    ASSERT_NE(info.GetMetadata(), nullptr);
    EXPECT_NE(info.GetMetadata(), &given) << "holds a clone";
    given.mTag = "changed";
    EXPECT_EQ(static_cast<const CTestMetadata*>(info.GetMetadata())->mTag, "m");
    // Two objects live here: the given one and the clone inside info. CopyFrom a source without
    // metadata destroys the clone and leaves one.
    EXPECT_EQ(CTestMetadata::sAlive, 2);
    CCounter counter;
    info.GetEventProvider()->AddListener(&counter);
    info.CopyFrom(&blank);
    EXPECT_EQ(info.GetMetadata(), nullptr) << "copy from a source without metadata drops ours";
    EXPECT_EQ(CTestMetadata::sAlive, 1);
    info.SetName("");
    info.SetName("");
    // SetName announces even when the name is already "", so the total is 1 + 2.
    EXPECT_EQ(counter.count, 3) << "CopyFrom once, SetName every call";
    info.SetMetadata(&given);
    // Unlike CopyFrom, this leaves the metadata alone although the source has none.
    info.CopyNameAndComment(&blank);
    EXPECT_NE(info.GetMetadata(), nullptr);
    EXPECT_EQ(counter.count, 5);
  }
  EXPECT_EQ(CTestMetadata::sAlive, 0);
}

TEST(CParamInfo, DefaultConverterFollowsTheType) {
  struct Case { int type; double value; const char* expected; };
  // Types 0, 1 and 3 show whole numbers, so 2.6 becomes "3"; types 2 and 5 show two decimals.
  const Case cases[] = {{1, 2.6, "3"}, {0, 0.7, "1"}, {3, 0.2, "0"}, {2, 2.6, "2.60"}, {5, 2.6, "2.60"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CParamInfo info(c.type, 0, 10, 0, "p");
    EXPECT_EQ(Show(info, c.value), c.expected);
    // Typed after construction, as the model's objects are: the same text.
    CParamInfo retyped(c.type == 2 ? 1 : 2, 0, 10, 0, "p");
    // The object starts with another type (1 for type 2, otherwise 2), so this call is a real
    // change and has to replace the default converter.
    retyped.SetType(c.type);
    EXPECT_EQ(Show(retyped, c.value), c.expected);
    const CParamInfo copy(retyped);
    EXPECT_EQ(Show(copy, c.value), c.expected);
  }
}

TEST(CParamInfo, AGivenConverterSurvivesATypeChange) {
  CParamInfo info(2, 0, 10, 0, "p", nullptr, nullptr, new CParamValueToText("%.3f", false, "{value}"));
  info.SetType(1);
  // The default converter of type 1 would show no decimals; "2.500" proves that the given one is
  // still in place.
  EXPECT_EQ(Show(info, 2.5), "2.500");
  CParamInfo set(2, 0, 10, 0, "p");
  set.SetValueToText(new CParamValueToText("%.3f", false, "{value}"), true);
  set.SetType(1);
  EXPECT_EQ(Show(set, 2.5), "2.500");
}

TEST(CParamInfo, LinearMapperQuantisationTable) {
  struct Case { int type; double min, max; bool toPosition; double in, expected; };
  // Type 0 switches only above the middle: 0.5 gives 0 and 0.51 gives 1. Type 1 rounds halves away
  // from zero: position 0.25 on 0..10 is 2.5 and becomes 3, position 0.75 on -10..0 is -2.5 and
  // becomes -3. Values are rounded before they turn into positions, so 2.5 lands on 0.3. Type 2 is
  // not clamped: 5 on 0..4 gives 1.25.
  const Case cases[] = {
      {2, 0, 0, true, 0.7, 0.7},   {2, 0, 0, false, 0.7, 0.0},  // blank: scale 1
      {0, 0, 1, true, 0.5, 0.0},   {0, 0, 1, true, 0.51, 1.0},  {0, 0, 1, false, 0.5, 0.0},
      {1, 0, 10, false, 0.25, 3},  {1, 0, 10, true, 2.5, 0.3},  {1, -10, 0, false, 0.75, -3},
      {2, 0, 4, true, 5, 1.25},    {3, 2, 4, false, 0.9, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + ":" + std::to_string(c.in));
    CParamInfo info(c.type, c.min, c.max, 0);
    const IParamPositionMapper* mapper = info.GetPositionMapper();
    EXPECT_DOUBLE_EQ(c.toPosition ? mapper->ValueToPosition(c.in) : mapper->PositionToValue(c.in), c.expected);
  }
}

TEST(CParamInfo, NotificationCounts) {
  CParamInfo info(2, 0, 1, 0.5, "gain", "dB");
  CCounter counter;
  info.GetEventProvider()->AddListener(&counter);
  info.SetMin(0);
  // NaN is unequal to every number, so a bare "differs from the old value" test would store and
  // announce it.
  info.SetMin(std::nan(""));
  info.SetMax(1);
  info.SetDefault(0.5);
  info.SetType(2);
  EXPECT_EQ(counter.count, 0) << "unchanged numbers and NaN announce nothing";
  info.SetUnit("dB");
  EXPECT_EQ(counter.count, 1) << "texts announce every call";
  info.SetMax(2);
  info.SetType(1);
  EXPECT_EQ(counter.count, 3);
  CParamInfo other(0, -1, 1, 0, "o", nullptr);
  info.CopyFrom(&other);
  EXPECT_EQ(counter.count, 4) << "CopyFrom once";
  EXPECT_EQ(info.GetUnit(), nullptr);
  EXPECT_EQ(info.GetType(), 0);
  EXPECT_EQ(info.GetMin(), -1);
}

// Copying clones the source's mapper even if it is the built-in one. A later SetMax therefore
// reaches only the built-in mapper of the copy: 5 is 0.5 on the cloned 0..10, but 0.25 on 0..20.
TEST(CParamInfo, CopiedMapperIsAClone) {
  CParamInfo source(2, 0, 10, 0);
  CParamInfo copy(0, 0, 1, 0);
  copy.CopyFrom(&source);
  copy.SetMax(20);
  EXPECT_EQ(copy.GetMax(), 20);
  EXPECT_NE(copy.GetPositionMapper(), &copy.GetLinearMapper());
  EXPECT_DOUBLE_EQ(copy.GetPositionMapper()->ValueToPosition(5), 0.5) << "the clone keeps 0..10";
  EXPECT_DOUBLE_EQ(copy.GetLinearMapper().ValueToPosition(5), 0.25) << "the built-in one follows";
  // The mapper is a part of the object itself, so ownership must not be handed over: hence the
  // false.
  copy.SetPositionMapper(const_cast<CLinearPositionMapper*>(&copy.GetLinearMapper()), false);
  EXPECT_DOUBLE_EQ(copy.GetPositionMapper()->ValueToPosition(5), 0.25);
  CParamInfo fromInterface(static_cast<const IConstParamInfo*>(&copy));
  EXPECT_EQ(fromInterface.GetMax(), 20);
  CParamInfo copied(copy);
  EXPECT_DOUBLE_EQ(copied.GetPositionMapper()->ValueToPosition(5), 0.25);
}

TEST(CParamInfo, AssignCopiesOnlyTheBaseFields) {
  CParamInfo a(1, 0, 5, 1, "a", "u", "ca");
  CParamInfo b(2, -3, 3, 0, "b", "v", "cb");
  a.Assign(&b);
  EXPECT_STREQ(a.GetName(), "b");
  EXPECT_STREQ(a.GetComment(), "cb");
  EXPECT_EQ(a.GetType(), 1);
  EXPECT_EQ(a.GetMax(), 5);
  EXPECT_STREQ(a.GetUnit(), "u");
}

} // namespace
} // namespace Wicker::DataModel::Objects
