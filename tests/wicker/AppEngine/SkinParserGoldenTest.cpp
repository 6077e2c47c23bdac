// The preprocessor over the fixture skins: the expanded markup of the root
// fixture, and the result and log of every hostile one, against the
// .golden file beside it. "@FIXTURES@" stands for the fixture folder.
// LMX_WRITE_GOLDEN=1 rewrites the golden files from what the parser gives
// (for review before committing).

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "SkinParserTestSupport.h"
#include "TestFiles.h"
#include "Wicker/AppEngine/CSkinParserToXmlString.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

namespace {
const std::string kFixtures = LMX_SKIN_FIXTURES;

std::string Substitute(std::string text) {
  for (std::size_t at = text.find(kFixtures); at != std::string::npos; at = text.find(kFixtures, at))
    text.replace(at, kFixtures.size(), "@FIXTURES@");
  return text;
}

void ExpectGolden(const std::string& actual, const std::string& golden) {
  if (std::getenv("LMX_WRITE_GOLDEN") != nullptr)
    lmx::test::writeFile(golden, actual);
  EXPECT_EQ(lmx::test::readFile(golden), actual) << golden;
}
} // namespace

TEST(SkinParserGolden, RootFixtureWritesItsExpandedMarkup) {
  skintest::CRecordingLog log;
  CSkinParserToXmlString writer(&log);
  writer.SetRootElementName("SKIN");
  EXPECT_TRUE(writer.ParseFile((kFixtures + "/root.xml").c_str())) << log.Lines();
  EXPECT_EQ(0, log.Count(0)) << log.Lines();
  ExpectGolden(Substitute(writer.GetXmlString().CStr()), kFixtures + "/root.xml.golden");
}

TEST(SkinParserGolden, HostileFixturesGiveTheirResultAndLog) {
  struct SCase {
    const char* file;
    bool result;
    bool stopped;
  };
  const SCase cases[] = {
      {"unclosed.xml", false, false},          {"include-error.xml", false, false},
      {"self-a.xml", false, true},             {"self.xml", false, true},
      {"external-entities.xml", true, false},  {"entity-bomb.xml", false, false},
      {"link-out.xml", false, false},          {"repeat-billion.xml", false, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    skintest::CRecordingLog log;
    CSkinParser parser(&log);
    parser.SetRootElementName("SKIN");
    skintest::CEventRecorder recorder(parser, {"SKIN", "WIDGET", "GROUP", "NEVER_READ"});
    const std::string path = kFixtures + "/hostile/" + c.file;
    EXPECT_EQ(c.result, parser.ParseFile(path.c_str()));
    EXPECT_EQ(c.stopped, parser.WasStopped());
    ExpectGolden(Substitute(log.Lines()), path + ".golden");
    EXPECT_EQ(std::string::npos, recorder.Joined().find("NEVER_READ"));
    EXPECT_TRUE(parser.ParseString("<SKIN><WIDGET/></SKIN>"));
    EXPECT_FALSE(parser.WasStopped());
  }
}
