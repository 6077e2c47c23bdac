// Skins are outside input. Every row: the message, its level and the
// result; nothing outside the skin folder is read; and the same parser then
// reads a good skin.

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

#include "SkinParserTestSupport.h"
#include "TempFolder.h"
#include "TestFiles.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using lmx::test::writeFile;

namespace {
// Result and stopped are separate: bad markup or a bad formula makes the parse fail, while
// breaking a limit also makes the parser give up and say so.
struct SRow {
  std::string name;
  std::string text;     // the root file's text (written into the skin folder)
  bool result;
  bool stopped;
  std::string message;  // a part of the first level-0 message
};

// The skin folder is skins/skin. One forbidden file lies directly above it and one two levels up,
// and both hold an element that would show in the recorder if it were read.
struct BadInputFixture : ::testing::Test {
  lmx::test::TempFolder folder{"badskin"};
  std::string skin = folder.subdir("skins") + "/skin";
  BadInputFixture() {
    folder.subdir("skins/skin");
    folder.subdir("skins/skin/sub");
    writeFile(folder.path() + "/skins/outside.xml", "<NEVER_READ/>");
    writeFile(folder.path() + "/elsewhere.xml", "<NEVER_READ/>");
    // The link itself lies inside the skin folder and only its target is outside, so comparing
    // path names alone would let it through.
    symlink((folder.path() + "/elsewhere.xml").c_str(), (skin + "/link.xml").c_str());
  }

  // Writes the row's text as root.xml, parses it with a new parser and then uses that same parser
  // again.
  void Run(const SRow& row) {
    SCOPED_TRACE(row.name);
    skintest::CRecordingLog log;
    CSkinParser parser(&log);
    parser.SetRootElementName("SKIN");
    skintest::CEventRecorder recorder(parser, {"SKIN", "W", "NEVER_READ"});
    ASSERT_TRUE(writeFile(skin + "/root.xml", row.text));
    EXPECT_EQ(row.result, parser.ParseFile((skin + "/root.xml").c_str()));
    EXPECT_EQ(row.stopped, parser.WasStopped());
    bool found = false;
    // Any message of level 0 may carry the text, not just the first, as a failed read can log
    // several.
    for (const skintest::SMessage& m : log.messages)
      found = found || (m.level == 0 && m.text.find(row.message) != std::string::npos);
    EXPECT_TRUE(found) << log.Lines();
    if (row.stopped) {
      // Giving up must be reported once, with no further errors following from it. Rows that do
      // not stop may log more, such as the one with two includes.
      EXPECT_EQ(1, log.Count(0)) << log.Lines();
    }
    EXPECT_EQ(std::string::npos, recorder.Joined().find("NEVER_READ"));
    EXPECT_FALSE(log.Contains("NEVER_READ"));
    // The bad skin may have produced events before it failed. After clearing them, the good skin
    // must give exactly its own four, so nothing of the failed read may linger in the parser.
    recorder.events.clear();
    EXPECT_TRUE(parser.ParseString("<SKIN><W/></SKIN>"));
    EXPECT_EQ("SKIN,W,/W,/SKIN", recorder.Joined());
  }
};

std::string Repeated(const std::string& piece, int n) {
  std::string all;
  for (int i = 0; i < n; ++i)
    all += piece;
  return all;
}
} // namespace

TEST_F(BadInputFixture, MarkupAndLimitsTable) {
  // 102400 characters, which is harmless once. The row refers to it 100 times, and the 11th brings
  // the value to 1126400, past the 1048576 of 1 MiB, so a small file asks for a huge value.
  const std::string big(100 * 1024, 'x');
  // The numbers sit just where a check could slip. A start of 2147483647 is the largest int, so a
  // second round would overflow although the count is only 2. 300 nested elements pass the limit
  // of 256. In the UTF-8 row, C3 must be followed by a continuation byte, and 28 is none. The row
  // with the formula 'abc' also shows that the children of a failed REPEAT are not visited.
  const SRow rows[] = {
      {"unclosed tag", "<SKIN>\n<W>\n</SKIN>", false, false, "Fatal error line 3: "},
      {"definition cycle", "<SKIN><DEFINE><A base_type='B'/><B base_type='A'/></DEFINE><A/></SKIN>", false, true,
       ": definition chain longer than 32, reading stopped."},
      {"repeat of a billion", "<SKIN><REPEAT count='1000*1000*1000'><W/></REPEAT><W/></SKIN>", false, true,
       "REPEAT: count 1000000000 above 10000, reading stopped."},
      {"repeat beyond int", "<SKIN><REPEAT count='99999999999'><W/></REPEAT></SKIN>", false, true,
       " above 10000, reading stopped."},
      {"repeat start beyond int", "<SKIN><REPEAT count='2' start='2147483647'><W/></REPEAT></SKIN>", false, true,
       "REPEAT: count 2 above 10000, reading stopped."},
      {"repeat of abc", "<SKIN><REPEAT count='abc'><NEVER_READ/></REPEAT></SKIN>", false, false,
       "Line 1:'abc' is an invalid formula."},
      {"huge variable referenced often",
       "<SKIN><VARIABLE id='big' value='" + big + "'/><W v='" + Repeated("$big$", 100) + "'/></SKIN>", false, true,
       "v: attribute value longer than 1 MiB, reading stopped."},
      {"nested too deep", "<SKIN>" + Repeated("<W>", 300) + Repeated("</W>", 300) + "</SKIN>", false, true,
       "elements nested more than 256 deep, reading stopped."},
      {"outside relative", "<SKIN><INCLUDE file='../../outside.xml'/><INCLUDE file='../outside.xml'/></SKIN>", false,
       false, "outside.xml: file does not exist"},
      {"outside absolute", "<SKIN><INCLUDE file='" + folder.path() + "/elsewhere.xml'/></SKIN>", false, false,
       "elsewhere.xml: file does not exist"},
      {"link out", "<SKIN><INCLUDE file='link.xml'/></SKIN>", false, false, "link.xml: file does not exist"},
      {"invalid UTF-8", "<SKIN><W v='\xC3\x28\xFF'/></SKIN>", false, false, "Fatal error line 1: "},
  };
  for (const SRow& row : rows)
    Run(row);
}

// File n39 names n40, which is not written, but the limit of 32 is met earlier, so a missing file
// is not what gets reported. Each file adds one element level, far below the 256 allowed, so it is
// the include limit that stops the read.
TEST_F(BadInputFixture, IncludeLimitsTable) {
  // 40 files each including the next.
  for (int i = 0; i < 40; ++i)
    ASSERT_TRUE(writeFile(skin + "/sub/n" + std::to_string(i) + ".xml",
                          "<W><INCLUDE file='sub/n" + std::to_string(i + 1) + ".xml'/></W>"));
  Run({"40 nested includes", "<SKIN><INCLUDE file='sub/n0.xml'/></SKIN>", false, true,
       "includes nested more than 32 deep, reading stopped."});
  ASSERT_TRUE(writeFile(skin + "/sub/pair-a.xml", "<W><INCLUDE file='sub/pair-b.xml'/></W>"));
  ASSERT_TRUE(writeFile(skin + "/sub/pair-b.xml", "<W><INCLUDE file='sub/pair-a.xml'/></W>"));
  // The message names pair-a because that is the file met a second time, after pair-b. The loop is
  // noticed there, long before the depth limit.
  Run({"self-including pair", "<SKIN><INCLUDE file='sub/pair-a.xml'/></SKIN>", false, true,
       "/sub/pair-a.xml: file includes itself, reading stopped."});
  // Run writes this text to root.xml, so the file does include itself.
  Run({"file including itself", "<SKIN><INCLUDE file='root.xml'/></SKIN>", false, true,
       "/root.xml: file includes itself, reading stopped."});
  // 9 times 1048576 is 9437184 bytes, above the 8388608 of 8 MiB.
  ASSERT_TRUE(writeFile(skin + "/sub/large.xml", "<W note='" + std::string(9u << 20, 'x') + "'/>"));
  Run({"file above 8 MiB", "<SKIN><INCLUDE file='sub/large.xml'/></SKIN>", false, true,
       "/sub/large.xml: file larger than 8 MiB, reading stopped."});
}

TEST_F(BadInputFixture, NonAsciiTextArrivesAsTheSameUtf8FromEitherEncoding) {
  skintest::CRecordingLog log;
  CSkinParser parser(&log);
  skintest::CEventRecorder recorder(parser, {"W"});
  // The final e is written as \x65 because a hex escape takes in all hex digits after it: a plain
  // e would become part of \x9F.
  ASSERT_TRUE(writeFile(skin + "/utf8.xml", "<?xml version='1.0' encoding='UTF-8'?><W v='Gr\xC3\xBC\xC3\x9F\x65'/>"));
  ASSERT_TRUE(writeFile(skin + "/latin1.xml", "<?xml version='1.0' encoding='ISO-8859-1'?><W v='Gr\xFC\xDF\x65'/>"));
  EXPECT_TRUE(parser.ParseFile((skin + "/utf8.xml").c_str()));
  EXPECT_TRUE(parser.ParseFile((skin + "/latin1.xml").c_str()));
  // The recorder keeps the events of both files, so the same pair must appear twice. The single
  // bytes FC and DF of the second file have to arrive as C3 BC and C3 9F.
  EXPECT_EQ("W v=Gr\xC3\xBC\xC3\x9F\x65,/W,W v=Gr\xC3\xBC\xC3\x9F\x65,/W", recorder.Joined());
}
