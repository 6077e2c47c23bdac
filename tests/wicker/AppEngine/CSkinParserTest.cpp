/*
 * Feeds short skin texts to CSkinParser and compares the element events and log messages that come
 * out. The fixture makes SKIN the required root and records the start and end of a few tags. Start
 * and end handlers are separate, so an end without its start, such as "/B" alone, is how these
 * tests show that a start was refused or its handler replaced.
 */
#include "Wicker/AppEngine/CSkinParser.h"

#include <gtest/gtest.h>

#include "SkinParserTestSupport.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using skintest::CEventRecorder;
using skintest::CRecordingLog;

namespace {
struct SkinParserFixture : ::testing::Test {
  CRecordingLog log;
  CSkinParser parser{&log};
  CEventRecorder recorder{parser, {"SKIN", "A", "B", "C", "X", "Y"}};
  SkinParserFixture() { parser.SetRootElementName("SKIN"); }
};
} // namespace

TEST_F(SkinParserFixture, HandlersSeeElementsInDocumentOrder) {
  EXPECT_TRUE(parser.ParseString("<SKIN><A v='1'><B/></A><C/></SKIN>"));
  EXPECT_EQ("SKIN,A v=1,B,/B,/A,C,/C,/SKIN", recorder.Joined());
  EXPECT_TRUE(log.messages.empty()) << log.Lines();
}

TEST_F(SkinParserFixture, FirstElementOtherThanRootIsRefusedButItsChildrenRead) {
  EXPECT_FALSE(parser.ParseString("<A><B/></A>"));
  ASSERT_EQ(1u, log.messages.size());
  EXPECT_EQ(0, log.messages[0].level);
  EXPECT_EQ("Invalid file: root element must be 'SKIN'", log.messages[0].text);
  // A's start is withheld because of the wrong root name, but its end is still reported after its
  // children.
  EXPECT_EQ("B,/B,/A", recorder.Joined());
}

TEST_F(SkinParserFixture, RootNameInsideIsReserved) {
  EXPECT_FALSE(parser.ParseString("<SKIN><SKIN/><A/></SKIN>"));
  EXPECT_EQ("Invalid file: 'SKIN' is reserved for root element", log.messages.at(0).text);
  EXPECT_EQ(0, log.messages[0].level);
  // The inner SKIN loses its start and keeps its end, so "/SKIN" appears twice and the outer
  // element goes on with A.
  EXPECT_EQ("SKIN,/SKIN,A,/A,/SKIN", recorder.Joined());
}

TEST_F(SkinParserFixture, UnknownTagIsSkippedWithItsChildrenRead) {
  EXPECT_TRUE(parser.ParseString("<SKIN><Q><A/></Q></SKIN>"));
  ASSERT_EQ(1u, log.messages.size());
  // Level 2 goes with a parse that still succeeds, whereas the refusals above are level 0 and fail
  // it.
  EXPECT_EQ(2, log.messages[0].level);
  EXPECT_EQ("Skipping 'Q': unknown tag", log.messages[0].text);
  EXPECT_EQ("SKIN,A,/A,/SKIN", recorder.Joined());
}

TEST_F(SkinParserFixture, FalseFromAHandlerFailsTheParseButLaterElementsAreHandled) {
  // Takes the place of the recorder's start handler for B, so no "B" is recorded, while its end
  // handler stays and gives "/B".
  parser.RegisterStartHandler("B", new skintest::CStartCommand([](const Containers::IConstNamedAttributes&) {
                                return false;
                              }));
  EXPECT_FALSE(parser.ParseString("<SKIN><B/><C/></SKIN>"));
  EXPECT_EQ("SKIN,/B,C,/C,/SKIN", recorder.Joined());
}

TEST_F(SkinParserFixture, RegisteringAgainReplacesTheHandler) {
  int calls = 0;
  parser.RegisterStartHandler("A", new skintest::CStartCommand([&](const Containers::IConstNamedAttributes&) {
                                ++calls;
                                return true;
                              }));
  EXPECT_TRUE(parser.ParseString("<SKIN><A/></SKIN>"));
  EXPECT_EQ(1, calls);
  EXPECT_EQ("SKIN,/A,/SKIN", recorder.Joined());
  // A handler cannot be registered without a tag name.
  EXPECT_FALSE(parser.RegisterStartHandler(nullptr, new skintest::CStartCommand(nullptr)));
}

TEST_F(SkinParserFixture, NullTextIsFalse) {
  EXPECT_FALSE(parser.ParseString(nullptr));
  EXPECT_TRUE(recorder.events.empty());
  // The refused null text does not spoil the parser for the next call.
  EXPECT_TRUE(parser.ParseString("<SKIN/>"));
}

TEST_F(SkinParserFixture, ReferencesExpandAgainstVariables) {
  // The value of C is expanded when its VARIABLE is read, so C holds "x" and not "$B$". An unknown
  // name such as "$Q$" and the empty "$$" stay as written.
  EXPECT_TRUE(parser.ParseString("<SKIN><VARIABLE id='B' value='x'/><VARIABLE id='C' value='$B$'/>"
                                 "<A v='a$B$c'/><A v='a$Q$c'/><A v='$$'/><A v='$C$'/></SKIN>"));
  EXPECT_EQ("SKIN,A v=axc,/A,A v=a$Q$c,/A,A v=$$,/A,A v=x,/A,/SKIN", recorder.Joined());
}

TEST_F(SkinParserFixture, ValueHoldingAReferenceIsNotExpandedAgain) {
  // SetVariable stores the text as given, without expanding it, and the value survives the start
  // of the parse. Expansion makes one pass: "$B$" becomes "$C$" and stops there.
  parser.SetVariable("B", "$C$");
  parser.SetVariable("C", "deep");
  EXPECT_TRUE(parser.ParseString("<SKIN><A v='$B$'/></SKIN>"));
  EXPECT_EQ("SKIN,A v=$C$,/A,/SKIN", recorder.Joined());
}

TEST_F(SkinParserFixture, SecondParseForgetsStateButKeepsHandlers) {
  EXPECT_TRUE(parser.ParseString("<SKIN><VARIABLE id='V' value='1'/><DEFINE><D base_type='A' v='d'/></DEFINE>"
                                 "<TEMPLATE id='T'><B/></TEMPLATE></SKIN>"));
  recorder.events.clear();
  log.messages.clear();
  // The variable, define and template of the first text are gone: "$V$" stays as written, and D
  // and T are unknown tags.
  EXPECT_TRUE(parser.ParseString("<SKIN><A v='$V$'/><D/><T/></SKIN>"));
  EXPECT_EQ("SKIN,A v=$V$,/A,/SKIN", recorder.Joined());
  EXPECT_TRUE(log.Contains("Skipping 'D': unknown tag"));
  EXPECT_TRUE(log.Contains("Skipping 'T': unknown tag"));
  EXPECT_EQ(nullptr, parser.GetVariables().GetValue("V"));
}

TEST_F(SkinParserFixture, SystemVariablesAreSetForEveryParse) {
  EXPECT_TRUE(parser.ParseString("<SKIN><A v='$_SYSTEM_TYPE_$ $_PROCESSOR_ARCHITECTURE_$'/>"
                                 "<A v='$_USER_DOCUMENTS_PATH_$'/></SKIN>"));
  // SKIN, two A elements and their ends make six events, with the A starts at 1 and 3.
  ASSERT_EQ(6u, recorder.events.size());
  EXPECT_EQ("A v=Windows x64", recorder.events[1]);
  // The folder differs between machines, so the check is only that the reference was replaced by
  // something.
  EXPECT_NE("A v=$_USER_DOCUMENTS_PATH_$", recorder.events[3]);
}

TEST_F(SkinParserFixture, MalformedTextGivesTheLibrarysErrorWithItsLine) {
  EXPECT_FALSE(parser.ParseString("<SKIN>\n<A>\n</SKIN>"));
  ASSERT_GE(log.messages.size(), 1u);
  EXPECT_EQ(0, log.messages[0].level);
  EXPECT_EQ(0u, log.messages[0].text.rfind("Fatal error line 3: ", 0)) << log.Lines();
  // The parentheses hold the file name, which is empty for text that came from no file.
  EXPECT_EQ(" ()", log.messages[0].text.substr(log.messages[0].text.size() - 3));
}
