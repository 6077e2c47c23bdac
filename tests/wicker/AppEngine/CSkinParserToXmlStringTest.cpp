/*
 * Runs two small skins through a parser that writes XML text instead of building anything, then
 * searches the gathered text: elements without a handler come out with variables and templates
 * already expanded and special characters escaped.
 */
#include "Wicker/AppEngine/CSkinParserToXmlString.h"

#include <gtest/gtest.h>

#include "SkinParserTestSupport.h"

using namespace Wicker;
using namespace Wicker::AppEngine;

TEST(CSkinParserToXmlString, WritesUnhandledElementsExpandedAndEscaped) {
  skintest::CRecordingLog log;
  CSkinParserToXmlString writer(&log);
  skintest::CEventRecorder recorder(writer, {"H"});
  EXPECT_TRUE(writer.ParseString("<R><VARIABLE id='V' value='v'/><A q='say &quot;hi&quot; &amp; &lt;go&gt;' "
                                 "r='$V$'><H><B/></H></A><TEMPLATE id='T'><C/></TEMPLATE><T/></R>"));
  // H has handlers, so it goes to the recorder and its tag is left out of the text, while its
  // child B, which has none, is still written.
  EXPECT_EQ("H,/H", recorder.Joined());
  const std::string text = writer.GetXmlString().CStr();
  EXPECT_EQ(0u, text.find("<R>\n<A "));
  EXPECT_NE(std::string::npos, text.find(" q=\"say &quot;hi&quot; &amp; &lt;go&gt;\""));
  EXPECT_NE(std::string::npos, text.find(" r=\"v\""));
  EXPECT_NE(std::string::npos, text.find(">\n<B>\n</B>\n</A>\n<C>\n</C>\n</R>\n")) << text;
  EXPECT_EQ(std::string::npos, text.find("<H"));
  EXPECT_EQ(std::string::npos, text.find("VARIABLE"));
  EXPECT_TRUE(log.Contains("Skipping 'A': unknown tag"));
}

TEST(CSkinParserToXmlString, BytesFrom0x80PassAndControlsAreReferences) {
  CSkinParserToXmlString writer(nullptr);
  EXPECT_TRUE(writer.ParseString("<R a='Gr\xC3\xBC\xC3\x9F\x65' b='x&#x9;y'/>"));
  const std::string text = writer.GetXmlString().CStr();
  EXPECT_NE(std::string::npos, text.find("a=\"Gr\xC3\xBC\xC3\x9F\x65\"")) << text;
  // The tab comes back as a two-digit hexadecimal reference.
  EXPECT_NE(std::string::npos, text.find("b=\"x&#x09;y\"")) << text;
}
