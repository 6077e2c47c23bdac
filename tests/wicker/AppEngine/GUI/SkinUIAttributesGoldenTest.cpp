// Each skin of data/skins/gui/readers loads through the skin loader with
// the element starts calling the widget readers: its log (per line: level,
// ": ", text; the fixture folder written @FIXTURES@) equals its .log.golden
// and its model's listing its .golden. LMX_UPDATE_GOLDEN=1 rewrites both
// (read every change).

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

std::string LogText(const CFactoryLog& log) {
  std::string all;
  for (const CFactoryLog::SEntry& e : log.entries) {
    std::string text = e.text;
    for (std::size_t at = text.find(kFixtures); at != std::string::npos; at = text.find(kFixtures))
      text.replace(at, kFixtures.size(), "@FIXTURES@");
    all += std::to_string(e.level) + ": " + text + "\n";
  }
  return all;
}

struct SCase {
  const char* name;
  bool loads;
};

class SkinUIAttributesGolden : public ::testing::TestWithParam<SCase> {};

TEST_P(SkinUIAttributesGolden, LogAndListingMatchTheirGoldens) {
  SSkinFixture f;
  const std::string folder = kFixtures + "/readers";
  f.parser.SetRootFolder(folder.c_str());
  const std::string base = folder + "/" + GetParam().name;
  ASSERT_LT(ReadAll(base + ".xml").size(), 10240u);
  EXPECT_EQ(f.factory->ParseSkinFile((base + ".xml").c_str(), nullptr), GetParam().loads) << f.log.Lines(0);
  Compare(LogText(f.log), base + ".log.golden");
  Compare(ListModel(f.ui.model), base + ".golden");
}

INSTANTIATE_TEST_SUITE_P(Readers, SkinUIAttributesGolden,
                         ::testing::Values(SCase{"cursors", true}, SCase{"fonts", true}, SCase{"dragdrop", true},
                                           SCase{"not_serializable", false}),
                         [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Wicker::AppEngine::Testing
