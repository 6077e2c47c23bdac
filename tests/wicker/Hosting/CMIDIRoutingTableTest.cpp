/*
 * Tests a sorted table of MIDI connections, each made of source type, source index, destination
 * type, destination index and channel. Edits go through AddConnection and RemoveConnections, whose
 * answers say whether the table changed, and the whole list is compared after each one. The stored
 * form is written as XML and read back, with damaged text tried on complete and partial streams.
 * Adding refuses duplicates and negative fields and keeps an all-channels entry apart from
 * single-channel ones, while reading takes stored entries as they are and only sorts them.
 */
#include "Wicker/Hosting/CMIDIRoutingTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "StoredText.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValue.h"
#include "Wicker/Hosting/CParamsMappingTable.h"
#include "Wicker/Hosting/ParamValueHelpers.h"

namespace Wicker::Audio::MIDI {
namespace {

using C = CMIDIRoutingTable::MIDIConnection;

std::vector<C> Connections(const CMIDIRoutingTable& table) {
  return table.GetConnections();
}

// One step of an edit sequence: add or remove, what it answers, and the
// whole table after it.
struct SStep {
  bool add;
  C connection;
  bool changed;
  std::vector<C> after;
};

// One table lives through all the steps, so each expected list builds on the one before it, and
// moving or dropping a step changes what the later ones must expect.
void RunSteps(const std::vector<SStep>& steps) {
  CMIDIRoutingTable table;
  int n = 0;
  for (const SStep& s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << n++);
    EXPECT_EQ(s.add ? table.AddConnection(s.connection) : table.RemoveConnections(s.connection), s.changed);
    EXPECT_EQ(Connections(table), s.after);
  }
}

TEST(CMIDIRoutingTable, ARouteIsOnAllChannelsOrOnSingleChannelsNeverBoth) {
  // The first four fields name the route, and channel 0 stands for all channels. Counting from
  // step 0, step 2 adds channel 5 and thereby replaces the route's 0 entry; step 6 adds 0 again
  // and removes both 5 and 7. Step 7 differs in destination index, so it is another route and
  // leaves the 0 entry alone. The last step shows that adding sets no upper limit at 16, since
  // channel 17 is taken.
  RunSteps({
      {true, {0, 2, 1, 0, 0}, true, {{0, 2, 1, 0, 0}}},
      {true, {0, 2, 1, 0, 0}, false, {{0, 2, 1, 0, 0}}},
      {true, {0, 2, 1, 0, 5}, true, {{0, 2, 1, 0, 5}}},
      {true, {0, 2, 1, 0, 7}, true, {{0, 2, 1, 0, 5}, {0, 2, 1, 0, 7}}},
      {true, {0, 2, 1, 0, 7}, false, {{0, 2, 1, 0, 5}, {0, 2, 1, 0, 7}}},
      {true, {0, 3, 1, 0, 0}, true, {{0, 2, 1, 0, 5}, {0, 2, 1, 0, 7}, {0, 3, 1, 0, 0}}},
      {true, {0, 2, 1, 0, 0}, true, {{0, 2, 1, 0, 0}, {0, 3, 1, 0, 0}}},
      {true, {0, 2, 1, 1, 9}, true, {{0, 2, 1, 0, 0}, {0, 2, 1, 1, 9}, {0, 3, 1, 0, 0}}},
      {true, {1, 0, 0, 4, 0}, true, {{0, 2, 1, 0, 0}, {0, 2, 1, 1, 9}, {0, 3, 1, 0, 0}, {1, 0, 0, 4, 0}}},
      {true, {0, 2, 1, 0, 17}, true, {{0, 2, 1, 0, 17}, {0, 2, 1, 1, 9}, {0, 3, 1, 0, 0}, {1, 0, 0, 4, 0}}},
  });
}

TEST(CMIDIRoutingTable, ANegativeFieldIsNeverAdded) {
  // Each connection has -1 in a different one of the five fields. The table already holds one
  // entry, on a single channel, so a refused add that still replaced or removed something would
  // show.
  const C bad[] = {{-1, 0, 1, 0, 0}, {0, -1, 1, 0, 0}, {0, 0, -1, 0, 0}, {0, 0, 1, -1, 0}, {0, 0, 1, 0, -1}};
  CMIDIRoutingTable table;
  ASSERT_TRUE(table.AddConnection({0, 0, 1, 0, 3}));
  for (const C& c : bad) {
    EXPECT_FALSE(table.AddConnection(c));
    EXPECT_EQ(Connections(table), std::vector<C>({{0, 0, 1, 0, 3}}));
  }
}

TEST(CMIDIRoutingTable, RemovalPatternsTakeMinusOneForAnyAndChannelZeroForAll) {
  // Written in sorted order, so it can be compared directly with what the table returns after the
  // adds.
  const std::vector<C> start = {{0, 0, 1, 2, 0}, {0, 1, 1, 2, 3}, {0, 1, 1, 2, 4},
                                {0, 1, 1, 3, 4}, {1, 2, 0, 0, 0}, {1, 2, 0, 1, 0}};
  struct {
    // In the first four fields -1 matches any value. Channel 0 matches all channels, and another
    // channel matches only itself: {-1, -1, -1, -1, 4} takes the two entries on channel 4 and
    // leaves those on 0. For the same reason {0, 0, 1, 2, 5} changes nothing, as one channel is
    // not cut out of an all-channels entry.
    C pattern;
    bool changed;
    std::vector<C> after;
  } const cases[] = {
      {{-1, -1, -1, -1, 0}, true, {}},
      {{0, 1, 1, 2, 0}, true, {{0, 0, 1, 2, 0}, {0, 1, 1, 3, 4}, {1, 2, 0, 0, 0}, {1, 2, 0, 1, 0}}},
      {{0, 1, 1, 2, 4}, true, {{0, 0, 1, 2, 0}, {0, 1, 1, 2, 3}, {0, 1, 1, 3, 4}, {1, 2, 0, 0, 0}, {1, 2, 0, 1, 0}}},
      {{0, -1, 1, 2, 0}, true, {{0, 1, 1, 3, 4}, {1, 2, 0, 0, 0}, {1, 2, 0, 1, 0}}},
      {{-1, -1, -1, -1, 4}, true, {{0, 0, 1, 2, 0}, {0, 1, 1, 2, 3}, {1, 2, 0, 0, 0}, {1, 2, 0, 1, 0}}},
      {{1, 2, 0, -1, 0}, true, {{0, 0, 1, 2, 0}, {0, 1, 1, 2, 3}, {0, 1, 1, 2, 4}, {0, 1, 1, 3, 4}}},
      {{0, 0, 1, 2, 5}, false, start},
      {{0, 7, -1, -1, 0}, false, start},
  };
  for (const auto& c : cases) {
    CMIDIRoutingTable table;
    for (const C& s : start)
      ASSERT_TRUE(table.AddConnection(s));
    ASSERT_EQ(Connections(table), start);
    EXPECT_EQ(table.RemoveConnections(c.pattern), c.changed);
    EXPECT_EQ(Connections(table), c.after);
  }
  // Even the pattern that matches everything answers false here, because the answer tells whether
  // an entry was removed.
  CMIDIRoutingTable empty;
  EXPECT_FALSE(empty.RemoveConnections({-1, -1, -1, -1, 0}));
}

TEST(CMIDIRoutingTable, TablesBuiltInAnyOrderReadBackSortedAndEqual) {
  std::vector<C> connections;
  // Twelve connections on three routes, for example s = 2 and ch = 3 giving {0, 2, 1, 1, 3}. With
  // the two below there are 14, and no route has both channel 0 and a single channel, so each add
  // succeeds in whatever order they come.
  for (int s = 0; s < 3; ++s)
    for (int ch = 1; ch <= 4; ++ch)
      connections.push_back({s % 2, s, 1, 3 - s, ch});
  connections.push_back({1, 5, 0, 0, 0});
  // Source index 10 must sort after 2, as a number would and a text would not.
  connections.push_back({0, 10, 1, 0, 0});
  std::vector<C> sorted = connections;
  std::sort(sorted.begin(), sorted.end());
  // The fixed seed makes a failing order come back on the next run of the same build.
  std::mt19937 random(7);
  CMIDIRoutingTable first;
  for (const C& c : connections)
    ASSERT_TRUE(first.AddConnection(c));
  for (int round = 0; round < 5; ++round) {
    std::shuffle(connections.begin(), connections.end(), random);
    CMIDIRoutingTable other;
    for (const C& c : connections)
      ASSERT_TRUE(other.AddConnection(c));
    EXPECT_EQ(Connections(other), sorted);
    EXPECT_TRUE(other.Equals(&first));
    // Asked both ways round, since the answer must not depend on which table does the comparing.
    EXPECT_TRUE(first.Equals(&other));
  }
  // A copy with one entry removed; if it shared its list with the first table, the two would still
  // be equal.
  CMIDIRoutingTable fewer(first);
  fewer.RemoveConnections({1, 5, 0, 0, 0});
  EXPECT_FALSE(fewer.Equals(&first));
  CMIDIRoutingTable changed(first);
  // One entry goes and one comes, so the count stays 14 and Equals has to look at the entries
  // themselves.
  changed.AddConnection({0, 10, 1, 0, 2}); // replaces the all-channels one
  EXPECT_FALSE(changed.Equals(&first));
  EXPECT_FALSE(first.Equals(nullptr));
  PluginHost::CParamsMappingTable mapping;
  EXPECT_FALSE(first.Equals(&mapping)) << "a value of another type";
  // The clone belongs to the caller, so a unique_ptr deletes it through the value interface.
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> clone(first.Clone());
  EXPECT_TRUE(clone->Equals(&first));
}

TEST(CMIDIRoutingTable, AnswersOnlyItsTypeIdAndIsMadeByTheRegistry) {
  CMIDIRoutingTable table;
  const char* typeId = "{8AEA2701-2745-4DF5-A676-A38410DC2723}";
  EXPECT_STREQ(table.GetTypeId(), typeId);
  EXPECT_EQ(table.GetInterface(typeId), static_cast<void*>(&table));
  EXPECT_EQ(static_cast<const CMIDIRoutingTable&>(table).GetInterface(typeId), static_cast<const void*>(&table));
  // CreateObject below accepts this id as its second argument, yet the table itself does not
  // answer to it.
  EXPECT_EQ(table.GetInterface("{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}"), nullptr);
  EXPECT_EQ(table.GetInterface(nullptr), nullptr);
  // Checked before the registry is used, so a missing registration is reported as such and not as
  // a failed creation.
  ASSERT_TRUE(IsRoutingTableRegistered());
  std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> made(
      static_cast<DataModel::Objects::IDynamicPropertyValue*>(
          Plugin::CreateObject(typeId, "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}")));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->Equals(&table)) << "a new empty table";
  // The table's own type id is no valid second argument, so nothing is created.
  EXPECT_EQ(Plugin::CreateObject(typeId, typeId), nullptr);
}

// Holds the connections in sorted order, numbered c0 and c1 after their count.
const char* const kStoredTwo =
    "<Root><OBJECT name=\"connections\"><INTEGER name=\"cCount\">2</INTEGER>"
    "<OBJECT name=\"c0\"><INTEGER name=\"sourceType\">0</INTEGER><INTEGER name=\"sourceIndex\">1</INTEGER>"
    "<INTEGER name=\"destinationType\">1</INTEGER><INTEGER name=\"destinationIndex\">2</INTEGER>"
    "<INTEGER name=\"channel\">3</INTEGER></OBJECT>"
    "<OBJECT name=\"c1\"><INTEGER name=\"sourceType\">1</INTEGER><INTEGER name=\"sourceIndex\">2</INTEGER>"
    "<INTEGER name=\"destinationType\">0</INTEGER><INTEGER name=\"destinationIndex\">0</INTEGER>"
    "<INTEGER name=\"channel\">0</INTEGER></OBJECT></OBJECT></Root>";

TEST(CMIDIRoutingTable, StoredFormNamesEveryValue) {
  CMIDIRoutingTable table;
  // Added in the reverse of the stored order: source type 0 must still come out as c0.
  table.AddConnection({1, 2, 0, 0, 0});
  table.AddConnection({0, 1, 1, 2, 3});
  bool written = false;
  EXPECT_EQ(StoredText(table, &written), kStoredTwo);
  EXPECT_TRUE(written);
  EXPECT_EQ(StoredText(CMIDIRoutingTable()),
            "<Root><OBJECT name=\"connections\"><INTEGER name=\"cCount\">0</INTEGER></OBJECT></Root>");

  Serialization::CXmlDataObject xml("Root", 2);
  ASSERT_TRUE(ParseStored(xml, kStoredTwo));
  CMIDIRoutingTable back;
  back.AddConnection({0, 9, 1, 9, 0}); // replaced by what is read
  EXPECT_TRUE(back.DeSerialize(&xml));
  EXPECT_TRUE(back.Equals(&table));
}

TEST(CMIDIRoutingTable, ReadingKeepsStoredConnectionsAsTheyAreButSortsThem) {
  // Stored out of order, with a duplicate and values AddConnection refuses.
  const char* stored =
      "<Root><OBJECT name=\"connections\"><INTEGER name=\"cCount\">3</INTEGER>"
      "<OBJECT name=\"c0\"><INTEGER name=\"sourceType\">1</INTEGER><INTEGER name=\"sourceIndex\">0</INTEGER>"
      "<INTEGER name=\"destinationType\">0</INTEGER><INTEGER name=\"destinationIndex\">0</INTEGER>"
      "<INTEGER name=\"channel\">0</INTEGER></OBJECT>"
      "<OBJECT name=\"c1\"><INTEGER name=\"sourceType\">-4</INTEGER><INTEGER name=\"sourceIndex\">0</INTEGER>"
      "<INTEGER name=\"destinationType\">0</INTEGER><INTEGER name=\"destinationIndex\">0</INTEGER>"
      "<INTEGER name=\"channel\">40</INTEGER></OBJECT>"
      "<OBJECT name=\"c2\"><INTEGER name=\"sourceType\">1</INTEGER><INTEGER name=\"sourceIndex\">0</INTEGER>"
      "<INTEGER name=\"destinationType\">0</INTEGER><INTEGER name=\"destinationIndex\">0</INTEGER>"
      "<INTEGER name=\"channel\">0</INTEGER></OBJECT></OBJECT></Root>";
  Serialization::CXmlDataObject xml("Root", 2);
  ASSERT_TRUE(ParseStored(xml, stored));
  CMIDIRoutingTable table;
  EXPECT_TRUE(table.DeSerialize(&xml));
  // Sorting brings the entry with source type -4 to the front. Its channel 40 is kept, and the two
  // equal entries both stay, since reading does not pass through the checks of AddConnection.
  EXPECT_EQ(Connections(table), std::vector<C>({{-4, 0, 0, 0, 40}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}));
}

// Damaged or hostile stored tables: what the table holds afterwards and
// what the read answers, on a complete and on a partial stream.
TEST(CMIDIRoutingTable, DamagedStoredTablesAreRefusedOrCutToTheStoredItems) {
  const std::string one =
      "<OBJECT name=\"c0\"><INTEGER name=\"sourceType\">0</INTEGER><INTEGER name=\"sourceIndex\">0</INTEGER>"
      "<INTEGER name=\"destinationType\">1</INTEGER><INTEGER name=\"destinationIndex\">0</INTEGER>"
      "<INTEGER name=\"channel\">0</INTEGER></OBJECT>";
  // Shares no entry with the stored item, so a table left alone and a table that was read cannot
  // be confused.
  const std::vector<C> before = {{0, 5, 1, 5, 0}};
  const std::vector<C> readOne = {{0, 0, 1, 0, 0}};
  // Counts of -1, 2147483647 and 16385 are refused on both kinds of stream and leave the table as
  // it was. 16384 is the highest count accepted; with a single stored item the table is cut to
  // that one, which a complete stream reports as a failure and a partial one as success. Without a
  // count the old entries stay, and again only the partial stream answers true.
  struct {
    std::string body;
    bool completeOk, partialOk;
    std::vector<C> complete, partial;
  } const cases[] = {
      {"<INTEGER name=\"cCount\">-1</INTEGER>" + one, false, false, before, before},
      {"<INTEGER name=\"cCount\">2147483647</INTEGER>" + one, false, false, before, before},
      {"<INTEGER name=\"cCount\">16385</INTEGER>" + one, false, false, before, before},
      {"<INTEGER name=\"cCount\">16384</INTEGER>" + one, false, true, readOne, readOne},
      {"<INTEGER name=\"cCount\">3</INTEGER>" + one, false, true, readOne, readOne},
      {one, false, true, before, before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.substr(0, 40));
    // A new stream and a new table for each run, so the partial read cannot profit from what the
    // complete one left behind.
    for (bool partial : {false, true}) {
      Serialization::CXmlDataObject xml("Root", 2);
      ASSERT_TRUE(ParseStored(xml, "<Root><OBJECT name=\"connections\">" + c.body + "</OBJECT></Root>", partial));
      CMIDIRoutingTable table;
      table.AddConnection(before[0]);
      EXPECT_EQ(table.DeSerialize(&xml), partial ? c.partialOk : c.completeOk) << "partial " << partial;
      EXPECT_EQ(Connections(table), partial ? c.partial : c.complete) << "partial " << partial;
    }
  }
  // No "connections" at all: a complete stream fails, a partial one keeps.
  for (bool partial : {false, true}) {
    Serialization::CXmlDataObject xml("Root", 2);
    ASSERT_TRUE(ParseStored(xml, "<Root/>", partial));
    CMIDIRoutingTable table;
    table.AddConnection(before[0]);
    EXPECT_EQ(table.DeSerialize(&xml), partial);
    EXPECT_EQ(Connections(table), before);
  }
}

} // namespace
} // namespace Wicker::Audio::MIDI
