// Each fixture skin of data/skins/gui: its required ids after the
// pre-parse equal its .ids.golden, and after the load the skin model lists
// its .golden. LMX_UPDATE_GOLDEN=1 rewrites both (read every change).

#include <cstdlib>
#include <sstream>

#include "SkinModelListing.h"
#include "SkinUITestSupport.h"

namespace Wicker::AppEngine::Testing {
namespace {

const std::string kFixtures = LMX_SKIN_UI_FIXTURES;

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void Compare(const std::string& actual, const std::string& path) {
  if (std::getenv("LMX_UPDATE_GOLDEN") != nullptr)
    std::ofstream(path, std::ios::binary) << actual;
  EXPECT_LT(actual.size(), 10240u);
  EXPECT_EQ(actual, ReadAll(path)) << path;
}

class SkinUIFactoryGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(SkinUIFactoryGolden, IdsAndListingMatchTheirGoldens) {
  SSkinFixture f;
  const std::string base = kFixtures + "/" + GetParam();
  ASSERT_LT(ReadAll(base + ".xml").size(), 10240u);
  ASSERT_TRUE(f.factory->PreParseSkinFile((base + ".xml").c_str())) << f.log.Lines(0);
  Compare(f.RequiredIds(), base + ".ids.golden");
  EXPECT_TRUE(f.factory->ParseSkinFile((base + ".xml").c_str(), nullptr)) << f.log.Lines(0);
  EXPECT_EQ(f.log.Count(0), 0) << f.log.Lines(0);
  Compare(ListModel(f.ui.model), base + ".golden");
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SkinUIFactoryGolden, ::testing::Values("layouts", "bindings", "windows"));

} // namespace
} // namespace Wicker::AppEngine::Testing
