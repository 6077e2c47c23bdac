// Each fixture of data/skins/model, built into a fresh model, lists exactly
// its .golden file (ids in byte order with their kind and, for parameters,
// their value). LMX_UPDATE_GOLDEN=1 rewrites the golden files (then read
// every change before committing it).

#include <cstdlib>
#include <sstream>

#include "SkinModelFactoryTestSupport.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using namespace Wicker::AppEngine::Testing;

namespace {

const std::string kFixtures = LMX_MODEL_FIXTURES;

// A path that cannot be opened gives an empty string, not an error, so a missing golden file shows
// up as a mismatch against the listing.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class SkinModelFactoryGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinModelFactoryGolden, ListsItsGolden) {
  // The log is declared first because the parser, model and factory all take its address; locals
  // are destroyed in reverse order, so it outlives them.
  CFactoryLog log;
  CSkinParser parser(&log);
  parser.SetRootFolder(kFixtures.c_str());
  CSkinModel model(nullptr, nullptr, nullptr, &log);
  CSkinModelFactory factory(&log, &parser, &model, nullptr);
  const std::string path = kFixtures + "/" + GetParam() + ".model";
  ASSERT_LT(ReadAll(path).size(), 10240u);
  EXPECT_TRUE(factory.ParseModel(path.c_str(), false)) << log.Lines(0) << log.Lines(1);
  // A true result is not enough: one entry at level 0 still fails the fixture.
  EXPECT_EQ(log.Count(0), 0) << log.Lines(0);
  const std::string listing = ListModel(model);
  const std::string golden = kFixtures + "/" + GetParam() + ".golden";
  // Any value of the variable, even an empty one, turns on rewriting. The temporary stream closes
  // at the end of its statement, so the ReadAll below sees the new content.
  if (std::getenv("LMX_UPDATE_GOLDEN") != nullptr)
    std::ofstream(golden, std::ios::binary) << listing;
  ASSERT_LT(listing.size(), 10240u);
  EXPECT_EQ(listing, ReadAll(golden));
}

// Each name selects a pair: "params" parses params.model and compares with params.golden, so a new
// name needs both files.
INSTANTIATE_TEST_SUITE_P(Families, SkinModelFactoryGolden,
                         ::testing::Values("params", "curves", "surfaces", "strings", "links", "connections", "actions",
                                           "lists", "collections"));

TEST(SkinModelFactoryGoldenDuplicate, ADuplicateIdAnswersFalseWithTheModelsMessage) {
  CFactoryLog log;
  CSkinParser parser(&log);
  parser.SetRootFolder(kFixtures.c_str());
  CSkinModel model(nullptr, nullptr, nullptr, &log);
  CSkinModelFactory factory(&log, &parser, &model, nullptr);
  EXPECT_FALSE(factory.ParseModel((kFixtures + "/hostile/duplicate.model").c_str(), false));
  EXPECT_TRUE(log.Has("'gain' : this object identifier already exists, use another identifier.", 0)) << log.Lines(0);
  // The failure message must be the last entry; anything logged after it breaks this check.
  EXPECT_EQ(log.entries.back().text, "Fatal error: model parsing failed");
}

} // namespace
