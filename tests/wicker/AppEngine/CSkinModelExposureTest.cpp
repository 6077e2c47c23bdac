/*
 * Checks a record of the ids a skin refers to, which answers whether a given object id is exposed.
 * Adding an id also exposes its parents, and a star in a recorded id works as a wildcard. CopyTo
 * moves entries from one record into another while rewriting their leading name, as when an item's
 * ids are expressed in terms of its parent collection. The static Matches is tested directly for
 * its cost on long input.
 */
#include "Wicker/AppEngine/CSkinModelExposure.h"

#include <gtest/gtest.h>

#include <string>

using Wicker::AppEngine::CSkinModelExposure;

namespace {

struct SExposureCase {
  const char* recorded;
  const char* id;
  bool exposed;
};

class ExposureTable : public ::testing::TestWithParam<SExposureCase> {};

TEST_P(ExposureTable, AnswersWhatTheRecordHolds) {
  CSkinModelExposure record;
  record.AddId(GetParam().recorded);
  EXPECT_EQ(record.IsExposed(GetParam().id), GetParam().exposed) << GetParam().recorded << " / " << GetParam().id;
}

// A recorded id also exposes what stands before each '.' or '[', so list[2].x answers for list[2]
// and list, but not for list[3]. A star matches any run of characters, including none: knob*
// covers knob itself. Matching respects case, and the empty id is exposed only if it was recorded.
INSTANTIATE_TEST_SUITE_P(
    CSkinModelExposure, ExposureTable,
    ::testing::Values(SExposureCase{"a.b", "a", true}, SExposureCase{"a.b", "a.b", true},
                      SExposureCase{"a.b", "a.c", false}, SExposureCase{"a.b.c", "a.b", true},
                      SExposureCase{"knob*", "knob1.value_changed", true}, SExposureCase{"knob*", "knob", true},
                      SExposureCase{"knob*", "Knob1", false}, SExposureCase{"list[2].x", "list", true},
                      SExposureCase{"list[2].x", "list[2]", true}, SExposureCase{"list[2].x", "list[2].x", true},
                      SExposureCase{"list[2].x", "list[3]", false}, SExposureCase{"*.max", "gain.max", true},
                      SExposureCase{"*_max", "gain_min", false}, SExposureCase{"a*b*c", "aXbYc", true},
                      SExposureCase{"a*b*c", "aXbY", false}, SExposureCase{"", "", true},
                      SExposureCase{"gain", "", false}));

TEST(CSkinModelExposure, NullAndEmptyRecordsExposeNothing) {
  CSkinModelExposure record;
  EXPECT_FALSE(record.IsExposed("gain"));
  EXPECT_FALSE(record.IsExposed(nullptr));
  // A null id is ignored rather than stored as an empty one, so the record stays empty.
  record.AddId(nullptr);
  EXPECT_TRUE(record.IsEmpty());
  record.AddId("gain");
  record.Clear();
  EXPECT_FALSE(record.IsExposed("gain"));
}

TEST(CSkinModelExposure, CopyToReplacesThePrefixOfEachEntry) {
  CSkinModelExposure item;
  item.AddId("item.gain");
  // Starts with the letters of the prefix but has no separator after them, so CopyTo must leave it
  // unchanged.
  item.AddId("itemx");
  item.AddId("item.knob*");
  CSkinModelExposure parent;
  // Replaces the leading name and keeps the rest, so item.gain becomes coll[0].gain and the star
  // in item.knob* still works.
  item.CopyTo(parent, "item", "coll[0]");
  EXPECT_TRUE(parent.IsExposed("coll[0].gain"));
  EXPECT_TRUE(parent.IsExposed("itemx"));
  EXPECT_TRUE(parent.IsExposed("coll[0].knob7"));
  EXPECT_FALSE(parent.IsExposed("item.gain"));

  CSkinModelExposure stripped;
  // A null replacement removes the prefix together with its dot: item.gain becomes gain, not
  // .gain.
  item.CopyTo(stripped, "item", nullptr);
  EXPECT_TRUE(stripped.IsExposed("gain"));
  EXPECT_TRUE(stripped.IsExposed("knob1"));
  EXPECT_FALSE(stripped.IsExposed("item.gain"));
  // The bare prefix itself (recorded as a prefix of "item.gain") stays.
  EXPECT_TRUE(stripped.IsExposed("item"));

  CSkinModelExposure unchanged;
  // A null prefix selects nothing to rewrite, so this is a plain copy.
  item.CopyTo(unchanged, nullptr, "coll[0]");
  EXPECT_TRUE(unchanged.IsExposed("item.gain"));
}

TEST(CSkinModelExposure, CopyToItselfIsSafe) {
  CSkinModelExposure record;
  record.AddId("item.gain");
  // Source and destination are the same record, so entries are added while it is being copied. The
  // original must survive beside the new one.
  record.CopyTo(record, "item", "coll[1]");
  EXPECT_TRUE(record.IsExposed("coll[1].gain"));
  EXPECT_TRUE(record.IsExposed("item.gain"));
}

TEST(CSkinModelExposure, LongPatternsMatchWithoutBlowingUp) {
  // Many stars against a long near-miss: linear backtracking, no recursion.
  const std::string pattern = std::string(200, '*') + "x";
  // No x occurs in the id, so the mismatch lies at the very end of the pattern. Appending one x
  // turns the same input into a match.
  const std::string id(100000, 'a');
  EXPECT_FALSE(CSkinModelExposure::Matches(pattern.c_str(), id.c_str()));
  EXPECT_TRUE(CSkinModelExposure::Matches(pattern.c_str(), (id + "x").c_str()));
}

} // namespace
