/*
 * Tests a table of index pairs, each naming a plug-in property and a parameter, where -1 in both
 * marks a free entry. The tests write entries through the vector that GetTable returns, then check
 * copies and clones with Equals. Serialize must report failed nested writes, and DeSerialize is
 * run on sound and damaged XML, where a complete stream demands all values and a partial one keeps
 * what is missing.
 */
#include "Wicker/Hosting/CParamsMappingTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StoredText.h"
#include "Wicker/Hosting/CMIDIRoutingTable.h"
#include "Wicker/Hosting/ParamValueHelpers.h"
#include "Wicker/Serialization/CMemDataObject.h"

namespace Wicker::Audio::PluginHost {
namespace {

using E = CParamsMappingTable::PluginParamIndex;

TEST(CParamsMappingTable, NewEntriesAreFreeAndCopiesAreEqual) {
  CParamsMappingTable table(3);
  EXPECT_EQ(table.GetTable(), std::vector<E>(3, E(-1, -1)));
  // A negative count gives an empty table and not a huge allocation.
  EXPECT_TRUE(CParamsMappingTable(-2).GetTable().empty());
  table.GetTable()[1] = E(0, 7);
  CParamsMappingTable copy(table);
  EXPECT_TRUE(copy.Equals(&table));
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(table.Clone());
  EXPECT_TRUE(clone->Equals(&table));
  // Only the second number of one pair changes, and only in the copy: Equals must compare both
  // numbers, and the copy must have entries of its own.
  copy.GetTable()[1].paramIndex = 8;
  EXPECT_FALSE(copy.Equals(&table));
  EXPECT_FALSE(CParamsMappingTable(2).Equals(&table)) << "another count";
  MIDI::CMIDIRoutingTable routing;
  EXPECT_FALSE(CParamsMappingTable().Equals(&routing)) << "a value of another type";
  EXPECT_FALSE(table.Equals(nullptr));
}

TEST(CParamsMappingTable, AnswersOnlyItsTypeIdAndIsMadeByTheRegistry) {
  const char* typeId = "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}";
  const char* valueId = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";
  CParamsMappingTable table;
  EXPECT_STREQ(table.GetTypeId(), typeId);
  EXPECT_EQ(table.GetInterface(typeId), static_cast<void*>(&table));
  EXPECT_EQ(table.GetInterface(valueId), nullptr);
  EXPECT_EQ(table.GetInterface(nullptr), nullptr);
  ASSERT_TRUE(IsParamsMappingTableRegistered());
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> made(
      static_cast<DataModel::Objects::IDynamicPropertyValue*>(Plugin::CreateObject(typeId, valueId)));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Equals(&table));
  // The reverse mix, the routing table's type with this table's id as the interface, gives null.
  EXPECT_EQ(Plugin::CreateObject("{8AEA2701-2745-4DF5-A676-A38410DC2723}", typeId), nullptr);
}

TEST(CParamsMappingTable, StoredFormNamesEveryValue) {
  CParamsMappingTable table(2);
  table.GetTable()[0] = E(0, 3);
  // Free entries are stored too, as -1 and -1, because an entry is known by its position: leaving
  // one out would move those after it.
  const std::string two = "<Root><OBJECT name=\"map\"><INTEGER name=\"mCount\">2</INTEGER>"
                          "<OBJECT name=\"m0\"><INTEGER name=\"pluginPropIndex\">0</INTEGER>"
                          "<INTEGER name=\"paramIndex\">3</INTEGER></OBJECT>"
                          "<OBJECT name=\"m1\"><INTEGER name=\"pluginPropIndex\">-1</INTEGER>"
                          "<INTEGER name=\"paramIndex\">-1</INTEGER></OBJECT></OBJECT></Root>";
  bool written = false;
  EXPECT_EQ(StoredText(table, &written), two);
  EXPECT_TRUE(written);
  EXPECT_EQ(StoredText(CParamsMappingTable()),
            "<Root><OBJECT name=\"map\"><INTEGER name=\"mCount\">0</INTEGER></OBJECT></Root>");

  Serialization::CXmlDataObject xml("Root", 2);
  ASSERT_TRUE(ParseStored(xml, two));
  // Starts with five entries, so the read has to shrink the table to the stored two.
  CParamsMappingTable back(5);
  EXPECT_TRUE(back.DeSerialize(&xml));
  EXPECT_TRUE(back.Equals(&table));
}

// A stream that cannot take nested objects (a full document, say): the
// table's answer follows that write instead of claiming success.
struct CRefusingStream : Serialization::CMemDataObject {
  bool WriteObject(const char*, const Serialization::ISerialize&) override { return false; }
};

TEST(CParamsMappingTable, SerializeReportsTheNestedWrites) {
  CRefusingStream stream;
  EXPECT_FALSE(CParamsMappingTable(1).Serialize(&stream));
  EXPECT_FALSE(CParamsMappingTable(1).Serialize(nullptr));
  Serialization::CMemDataObject fine;
  // The same table succeeds on a stream that takes nested objects, so the first false above comes
  // from the refused write.
  EXPECT_TRUE(CParamsMappingTable(1).Serialize(&fine));
}

TEST(CParamsMappingTable, DamagedStoredTablesAreRefusedOrReadWithDefaults) {
  const std::string m0 = "<OBJECT name=\"m0\"><INTEGER name=\"pluginPropIndex\">2</INTEGER>"
                         "<INTEGER name=\"paramIndex\">9</INTEGER></OBJECT>";
  // Differs from both the stored pair and the default one, which shows where each number in a
  // result came from.
  const std::vector<E> before = {E(1, 1)};
  // A negative or huge count leaves the table untouched. A count of 3 with only m0 stored gives
  // three entries, the last two at their defaults, and only the partial stream accepts that.
  // Entries that already exist are read over in place: in the last case pluginPropIndex is
  // missing, so (1, 1) becomes (1, 4), keeping its first number.
  struct {
    std::string body;
    bool completeOk, partialOk;
    std::vector<E> complete, partial;
  } const cases[] = {
      {"<INTEGER name=\"mCount\">1</INTEGER>" + m0, true, true, {E(2, 9)}, {E(2, 9)}},
      {"<INTEGER name=\"mCount\">-3</INTEGER>" + m0, false, false, before, before},
      {"<INTEGER name=\"mCount\">1000000000</INTEGER>" + m0, false, false, before, before},
      {"<INTEGER name=\"mCount\">3</INTEGER>" + m0, false, true, {E(2, 9), E(), E()}, {E(2, 9), E(), E()}},
      {"<INTEGER name=\"mCount\">0</INTEGER>", true, true, {}, {}},
      // No count: a complete stream reads nothing, a partial one re-reads
      // the entries it has.
      {m0, false, true, before, {E(2, 9)}},
      {"<INTEGER name=\"mCount\">1</INTEGER><OBJECT name=\"m0\"><INTEGER name=\"paramIndex\">4</INTEGER></OBJECT>",
       false,
       true,
       {E(1, 4)},
       {E(1, 4)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 40));
    for (bool partial : {false, true}) {
      Serialization::CXmlDataObject xml("Root", 2);
      ASSERT_TRUE(ParseStored(xml, "<Root><OBJECT name=\"map\">" + c.body + "</OBJECT></Root>", partial));
      CParamsMappingTable table(1);
      // The constructor leaves the entry free, so the old value is put in by hand before each
      // read.
      table.GetTable()[0] = before[0];
      EXPECT_EQ(table.DeSerialize(&xml), partial ? c.partialOk : c.completeOk) << "partial " << partial;
      EXPECT_EQ(table.GetTable(), partial ? c.partial : c.complete) << "partial " << partial;
    }
  }
  for (bool partial : {false, true}) {
    Serialization::CXmlDataObject xml("Root", 2);
    ASSERT_TRUE(ParseStored(xml, "<Root/>", partial));
    CParamsMappingTable table(1);
    // With no "map" at all, the answer is simply whether the stream is partial.
    EXPECT_EQ(table.DeSerialize(&xml), partial) << "no \"map\"";
  }
}

} // namespace
} // namespace Wicker::Audio::PluginHost
