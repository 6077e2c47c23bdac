#include "Wicker/Serialization/TStdContainerSerializer.h"

#include <gtest/gtest.h>

#include <list>

#include "Wicker/Serialization/CMemDataObject.h"
#include "Wicker/Serialization/CXmlDataObject.h"
#include "Wicker/Serialization/TSerializableNamedValue.h"

using namespace Wicker::Serialization;
using CNamedDouble = TSerializableNamedValue<double>;
using CNamedText = TSerializableNamedValue<Wicker::Core::CCharString>;

namespace {

std::list<CNamedDouble> Items(int n, double base) {
  std::list<CNamedDouble> list;
  for (int i = 0; i < n; ++i)
    list.emplace_back(("v" + std::to_string(i)).c_str(), base + i);
  return list;
}

struct CCountingInit : Wicker::Core::TIArgCommand<CNamedDouble&> {
  int calls = 0;
  void Execute(CNamedDouble& item) override {
    ++calls;
    item.value = -1;
  }
};

} // namespace

TEST(TStdContainerSerializer, KeysArePrefixCountAndDecimalPositions) {
  CMemDataObject memory;
  const auto list = Items(11, 0);
  ASSERT_TRUE(TStdContainerSerializer<std::list<CNamedDouble>>(list, "s").Serialize(&memory));
  EXPECT_TRUE(memory.FindBuffer("sCount")->IsEqual(std::int32_t(11)));
  EXPECT_TRUE(memory.Contains("s0"));
  EXPECT_TRUE(memory.Contains("s10"));
  EXPECT_FALSE(memory.Contains("s11"));
  CMemDataObject empty;
  std::list<CNamedDouble> none;
  TStdContainerSerializer<std::list<CNamedDouble>>(none, "").Serialize(&empty);
  EXPECT_EQ(empty.GetCount(), 1u);
  EXPECT_TRUE(empty.FindBuffer("Count")->IsEqual(std::int32_t(0)));
}

TEST(TStdContainerSerializer, ReadingMatchesItemsByPosition) {
  CMemDataObject stored;
  const auto three = Items(3, 10);
  TStdContainerSerializer<std::list<CNamedDouble>>(three, "p").Serialize(&stored);

  auto five = Items(5, 0);
  TStdContainerDeSerializer<CNamedDouble, std::list<CNamedDouble>> shrink(five, "p");
  EXPECT_TRUE(shrink.DeSerialize(&stored));
  ASSERT_EQ(five.size(), 3u);
  EXPECT_EQ(five.back().value, 12);

  auto one = Items(1, 0);
  CCountingInit init;
  TStdContainerDeSerializer<CNamedDouble, std::list<CNamedDouble>> grow(one, "p", &init);
  EXPECT_TRUE(grow.DeSerialize(&stored));
  ASSERT_EQ(one.size(), 3u);
  EXPECT_EQ(init.calls, 2);
  EXPECT_EQ(one.front().value, 10);
  EXPECT_EQ(one.back().value, 12);
  EXPECT_TRUE(one.back().name == "v2");
}

TEST(TStdContainerSerializer, MissingCountFailsOnFullStreamsAndKeepsOnPartialOnes) {
  CXmlDataObject xml;
  auto list = Items(2, 0);
  TStdContainerSerializer<std::list<CNamedDouble>>(Items(2, 5), "p").Serialize(&xml);
  xml.Remove("pCount");
  TStdContainerDeSerializer<CNamedDouble, std::list<CNamedDouble>> full(list, "p");
  EXPECT_FALSE(full.DeSerialize(&xml));
  EXPECT_EQ(list.front().value, 0);
  xml.SetPartial(true);
  TStdContainerDeSerializer<CNamedDouble, std::list<CNamedDouble>> partial(list, "p");
  EXPECT_TRUE(partial.DeSerialize(&xml));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list.front().value, 5);
}

TEST(TStdContainerSerializer, AFailedNewItemStopsAppendingOnFullStreams) {
  CMemDataObject stored;
  TStdContainerSerializer<std::list<CNamedDouble>>(Items(4, 0), "p").Serialize(&stored);
  stored.Remove("p1");
  std::list<CNamedDouble> list;
  TStdContainerDeSerializer<CNamedDouble, std::list<CNamedDouble>> reader(list, "p");
  EXPECT_FALSE(reader.DeSerialize(&stored));
  EXPECT_EQ(list.size(), 1u);
}

TEST(TStdContainerSerializer, AHugeStoredCountCostsNoMemory) {
  CXmlDataObject xml;
  xml.SetPartial(true);
  xml.WriteInt("pCount", 2000000000);
  std::list<CNamedDouble> list;
  TStdContainerDeSerializer<CNamedDouble, std::list<CNamedDouble>> reader(list, "p");
  EXPECT_TRUE(reader.DeSerialize(&xml));
  EXPECT_LE(list.size(), 1u);
}

TEST(TSerializableNamedValue, MissingEntriesKeepFields) {
  CMemDataObject stored;
  stored.WriteDouble("value", 2.5);
  CNamedDouble value("old", 1);
  EXPECT_FALSE(value.DeSerialize(&stored));
  EXPECT_TRUE(value.name == "old");
  EXPECT_EQ(value.value, 2.5);

  CXmlDataObject empty;
  CNamedText text("t", "x");
  EXPECT_FALSE(text.DeSerialize(&empty));
  empty.SetPartial(true);
  EXPECT_TRUE(text.DeSerialize(&empty));
  EXPECT_TRUE(text.value == "x");

  std::int32_t version = 0;
  EXPECT_FALSE(stored.ReadInt("version", version));
  EXPECT_EQ(version, 0);
}
