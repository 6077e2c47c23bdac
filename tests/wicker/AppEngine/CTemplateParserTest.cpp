/*
 * Plays skin texts with variables, templates and repeats through a parser and compares the
 * resulting element events with expected strings. The fixture wires a log, a parser and an event
 * recorder together; a test parses a body wrapped in the SKIN root and reads back what the
 * handlers saw. Later tests swap in handlers of their own to count elements, to record content for
 * playing after the parse, or to resolve text in the middle of it.
 */
#include "Wicker/AppEngine/CTemplateParser.h"

#include <gtest/gtest.h>
#include <memory>

#include "SkinParserTestSupport.h"
#include "Wicker/AppEngine/CSkinParserToXmlString.h"
#include "Wicker/AppEngine/SkinLimits.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using skintest::CEventRecorder;
using skintest::CRecordingLog;

namespace {
struct TemplatesFixture : ::testing::Test {
  // The order matters: the parser takes the log's address and the recorder takes the parser, so
  // each must be built after, and destroyed before, what it refers to.
  CRecordingLog log;
  CSkinParser parser{&log};
  CEventRecorder recorder{parser, {"SKIN", "A", "B", "X", "Y", "Z"}};
  TemplatesFixture() { parser.SetRootElementName("SKIN"); }
  bool Parse(const std::string& body) { return parser.ParseString(("<SKIN>" + body + "</SKIN>").c_str()); }
  // Strips the root's own events: "SKIN," is 5 characters and ",/SKIN" is 6, hence 11. From
  // "SKIN,A,/A,/SKIN" (15 characters) it keeps 4 from position 5, "A,/A". An empty body gives
  // "SKIN,/SKIN", only 10 characters, and so the empty string.
  std::string Events() const {
    std::string all = recorder.Joined();
    return all.size() < 11 ? std::string() : all.substr(5, all.size() - 11);
  }
};
} // namespace

TEST_F(TemplatesFixture, ParametersDefaultsAndVariables) {
  EXPECT_TRUE(Parse("<VARIABLE id='G' value='g'/><TEMPLATE id='T' p='def'><A v='$p$-$G$-$none$'/></TEMPLATE>"
                    "<T p='set'/><T/>"));
  // The second instance falls back to the default 'def'. A name that nothing defines stays in the
  // text with its dollar signs, and without a log entry.
  EXPECT_EQ("A v=set-g-$none$,/A,A v=def-g-$none$,/A", Events());
  EXPECT_TRUE(log.messages.empty()) << log.Lines();
}

TEST_F(TemplatesFixture, InnerContentOrder) {
  struct SCase {
    const char* body;
    const char* expected;
  };
  // The marker says where the instance's children go, at the top level or inside an element of the
  // body. Without a marker they follow the whole body.
  const SCase cases[] = {
      {"<A/><TEMPLATE_INNER_CONTENT/><B/>", "A,/A,X,/X,Y,/Y,B,/B"},
      {"<A><TEMPLATE_INNER_CONTENT/></A><B/>", "A,X,/X,Y,/Y,/A,B,/B"},
      {"<A/><B/>", "A,/A,B,/B,X,/X,Y,/Y"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    // The fixture is shared by the cases, so old events must go. T is defined again in each round,
    // which succeeds only because definitions do not outlast their parse.
    recorder.events.clear();
    EXPECT_TRUE(Parse(std::string("<TEMPLATE id='T'>") + c.body + "</TEMPLATE><T><X/><Y/></T>"));
    EXPECT_EQ(c.expected, Events());
  }
}

TEST_F(TemplatesFixture, TwoMarkersGiveOneWarning) {
  EXPECT_TRUE(Parse("<TEMPLATE id='T'><TEMPLATE_INNER_CONTENT/><TEMPLATE_INNER_CONTENT/></TEMPLATE><T><X/></T>"));
  // The second marker is treated like any unknown element. The "Skipping" entry has another level,
  // so the count of warnings stays at one.
  EXPECT_EQ(1, log.Count(1));
  EXPECT_TRUE(log.Contains("TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE"));
  EXPECT_TRUE(log.Contains("Skipping 'TEMPLATE_INNER_CONTENT': unknown tag"));
  EXPECT_EQ("X,/X", Events());
}

TEST_F(TemplatesFixture, SelfInstantiationStopsAt128) {
  // Wherever the body instantiates its template, beside its elements or
  // inside them, the recursion ends with a warning and the rest of the file
  // is read; a body that nests deeper ends where its next level would cross
  // the element depth bound (256), with a warning of its own.
  struct SCase {
    const char* body;
    int starts; // of A
    const char* warning;
  };
  const std::string recursion = "Recursion detected: 'T has been recursively instantiated more than 128 times.";
  const std::string tooDeep = std::string("'T'") + SkinLimits::kRecursionTooDeep;
  // The fourth body starts two A in each of 128 instances, which makes 256. In the last two the
  // depth bound comes first: with SKIN open, 127 levels of two give 1 + 254 = 255 open elements
  // and one more level would need 257; 85 levels of three give exactly 256 and the next would need
  // 259. The refused level starts none of its A elements.
  const SCase cases[] = {
      {"<T/><A/>", 128, recursion.c_str()},
      {"<A/><T/>", 128, recursion.c_str()},
      {"<A><T/></A>", 128, recursion.c_str()},
      {"<A><T/><A/></A>", 256, recursion.c_str()},
      {"<A><A><T/></A></A>", 2 * 127, tooDeep.c_str()},
      {"<A><A><A><T/></A></A></A>", 3 * 85, tooDeep.c_str()},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.body);
    // Each case gets its own log and parser, as the fixture's recorder would hold on to every
    // event and the counts must start at zero.
    CRecordingLog caseLog;
    CSkinParser caseParser{&caseLog};
    caseParser.SetRootElementName("SKIN");
    int starts = 0, siblings = 0;
    caseParser.RegisterStartHandler("SKIN", new skintest::CStartCommand([](const auto&) { return true; }));
    caseParser.RegisterStartHandler("A", new skintest::CStartCommand([&](const Containers::IConstNamedAttributes&) {
                                      ++starts;
                                      return true;
                                    }));
    caseParser.RegisterStartHandler("B", new skintest::CStartCommand([&](const Containers::IConstNamedAttributes&) {
                                      ++siblings;
                                      return true;
                                    }));
    EXPECT_FALSE(caseParser.ParseString(
        (std::string("<SKIN><TEMPLATE id='T'>") + c.body + "</TEMPLATE><T/><B/></SKIN>").c_str()));
    // One warning for the whole recursion, not one for each level it unwinds through. The parse
    // still returns false, although nothing is logged as an error and the parser does not count as
    // stopped.
    EXPECT_EQ(1, caseLog.Count(1)) << caseLog.Lines();
    EXPECT_TRUE(caseLog.Contains(c.warning)) << caseLog.Lines();
    EXPECT_EQ(0, caseLog.Count(0)) << caseLog.Lines();
    EXPECT_EQ(c.starts, starts);
    EXPECT_EQ(1, siblings) << "the element after the instance is read";
    EXPECT_FALSE(caseParser.WasStopped());
  }
}

TEST_F(TemplatesFixture, DuplicateAndMissingIds) {
  EXPECT_FALSE(Parse("<TEMPLATE id='T'><A/></TEMPLATE><TEMPLATE id='T'><B/></TEMPLATE><TEMPLATE><B/></TEMPLATE><T/>"));
  ASSERT_EQ(2u, log.messages.size()) << log.Lines();
  EXPECT_EQ("'T': template already defined.", log.messages[0].text);
  EXPECT_EQ("id attribute missing in template definition.", log.messages[1].text);
  // The first definition of T stays in force, so the instance plays A; B, from the refused
  // definitions, never appears.
  EXPECT_EQ("A,/A", Events());
}

TEST_F(TemplatesFixture, NestedTemplateElementInABodyIsRecorded) {
  // Defining U plays nothing by itself: B shows up only at the U element, which comes after T has
  // been instantiated.
  EXPECT_TRUE(Parse("<TEMPLATE id='T'><TEMPLATE id='U'><B/></TEMPLATE><A/></TEMPLATE><T/><U/>"));
  EXPECT_EQ("A,/A,B,/B", Events());
}

TEST_F(TemplatesFixture, RepeatTable) {
  struct SCase {
    const char* repeat;
    const char* expected;
    int warnings;
  };
  // The index runs from start, so count 3 from 5 gives 5, 6, 7. An index list is split at
  // semicolons and its empty entry counts, so 'a;b;;c' makes four rounds whatever count says. A
  // missing or negative count makes none, and a count may be a formula. In nested repeats the
  // inner index runs fastest.
  const SCase cases[] = {
      {"<REPEAT count='3' start='5'><A v='$index$'/></REPEAT>", "A v=5,/A,A v=6,/A,A v=7,/A", 0},
      {"<REPEAT count='2' index_list='a;b;;c'><A v='$index$'/></REPEAT>", "A v=a,/A,A v=b,/A,A v=,/A,A v=c,/A", 1},
      {"<REPEAT><A/></REPEAT>", "", 0},
      {"<REPEAT count='-2'><A/></REPEAT>", "", 0},
      {"<REPEAT count='2' index_name='i'><REPEAT count='2' index_name='j'><A v='$i$$j$'/></REPEAT></REPEAT>",
       "A v=00,/A,A v=01,/A,A v=10,/A,A v=11,/A", 0},
      {"<REPEAT count='1+1'><A v='$index$'/></REPEAT>", "A v=0,/A,A v=1,/A", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.repeat);
    recorder.events.clear();
    log.messages.clear();
    EXPECT_TRUE(Parse(c.repeat));
    EXPECT_EQ(c.expected, Events());
    EXPECT_EQ(c.warnings, log.Count(1));
    if (c.warnings) {
      EXPECT_EQ("REPEAT: index_list attribute overrides count attribute", log.messages.at(0).text);
    }
  }
}

TEST_F(TemplatesFixture, InvalidRepeatCountPlaysNothing) {
  EXPECT_FALSE(Parse("<REPEAT count='abc'><A/></REPEAT>"));
  // Unlike a negative count, a count that cannot be evaluated fails the parse, and the entry
  // begins with the line number.
  EXPECT_EQ("Line 1:'abc' is an invalid formula.", log.messages.at(0).text);
  EXPECT_EQ("", Events());
}

TEST_F(TemplatesFixture, TemplateInARepeatBodyFailsTheSecondTime) {
  // The body is played twice, so the definition is met twice. The first one holds and can be
  // instantiated after the repeat.
  EXPECT_FALSE(Parse("<REPEAT count='2'><TEMPLATE id='T'><A/></TEMPLATE></REPEAT><T/>"));
  ASSERT_EQ(1u, log.messages.size()) << log.Lines();
  EXPECT_EQ("'T': template already defined.", log.messages[0].text);
  EXPECT_EQ("A,/A", Events());
}

TEST_F(TemplatesFixture, RecordedContentPlaysLater) {
  std::unique_ptr<IParsedTemplate> content;
  Containers::CNamedAttributes kept;
  Containers::INamedAttributes* handedBack = nullptr;
  // These handlers take the place of the recorder's for Z. Recording begins at the start tag and
  // must be taken at the end tag, so that it covers exactly the children of Z.
  parser.RegisterStartHandler("Z", new skintest::CStartCommand([&](const Containers::IConstNamedAttributes&) {
                                parser.BeginRecordingContent(&kept);
                                parser.BeginRecordingContent(nullptr); // nested: ignored
                                return true;
                              }));
  parser.RegisterEndHandler("Z", new skintest::CEndCommand([&] {
                              content.reset(parser.TakeRecordedContent(handedBack));
                              return true;
                            }));
  EXPECT_TRUE(Parse("<VARIABLE id='V' value='v'/><Z><A v='$V$'><B/></A><X/></Z>"));
  // Recorded elements do not reach their handlers during the parse, so A, B and X leave no events.
  EXPECT_EQ("", Events());
  ASSERT_TRUE(content);
  EXPECT_EQ(&kept, handedBack);
  Containers::INamedAttributes* none = &kept;
  // Taking hands the content over: a second call finds nothing, returns null and also sets the
  // attributes pointer to null.
  EXPECT_EQ(nullptr, parser.TakeRecordedContent(none));
  EXPECT_EQ(nullptr, none);

  CSkinParserToXmlString writer(nullptr);
  // The writer never saw the VARIABLE element and gets no parent instance, so v="v" shows that the
  // value of V travels with the recorded content.
  std::unique_ptr<IParsedTemplateInstance> instance(content->Instantiate(nullptr, &writer));
  EXPECT_TRUE(instance->Play());
  EXPECT_STREQ("<A v=\"v\">\n<B>\n</B>\n</A>\n<X>\n</X>\n", writer.GetXmlString().CStr());
}

TEST_F(TemplatesFixture, ResolveTextUsesTheInnermostInstance) {
  std::string resolved;
  parser.RegisterStartHandler("X", new skintest::CStartCommand([&](const Containers::IConstNamedAttributes&) {
                                // The returned array belongs to the caller, and the unique_ptr for
                                // arrays releases it with the matching delete[].
                                std::unique_ptr<char[]> text(parser.ResolveText("$p$/$index$/$V$"));
                                resolved += std::string(text.get()) + ";";
                                return true;
                              }));
  EXPECT_TRUE(Parse("<VARIABLE id='V' value='v'/><TEMPLATE id='T' p='P'><REPEAT count='2'><X/></REPEAT></TEMPLATE>"
                    "<T/><X/>"));
  // Inside the repeat, p comes from the template around it, index from the round and V from the
  // file. The last X stands outside of both, so only V is replaced there.
  EXPECT_EQ("P/0/v;P/1/v;$p$/$index$/v;", resolved);
}
