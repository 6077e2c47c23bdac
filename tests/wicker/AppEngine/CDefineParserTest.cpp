/*
 * Feeds small skin documents through the parser and checks how DEFINE, UNDEFINE, VARIABLE and
 * LOCAL_VARIABLE change the elements that reach the registered handlers. The fixture wraps a body
 * in the root element. The recorder turns the resulting element starts and ends into one
 * comma-separated string, while the log keeps messages with their level. Tests compare that
 * string, the messages and the parse result separately, because a logged error does not always
 * make the parse fail.
 */
#include "Wicker/AppEngine/CDefineParser.h"

#include <gtest/gtest.h>
#include <clocale>

#include "SkinParserTestSupport.h"

using namespace Wicker;
using namespace Wicker::AppEngine;
using skintest::CEventRecorder;
using skintest::CRecordingLog;

namespace {
struct DefinitionsFixture : ::testing::Test {
  CRecordingLog log;
  CSkinParser parser{&log};
  // Declaration order matters: the parser is given the log, and the recorder is built on the
  // parser. The second list also sets the attribute order seen in the expected strings, whatever
  // order the document used.
  CEventRecorder recorder{parser, {"SKIN", "A", "B"}, {"v", "w", "base_type"}};
  DefinitionsFixture() { parser.SetRootElementName("SKIN"); }
  bool Parse(const std::string& body) { return parser.ParseString(("<SKIN>" + body + "</SKIN>").c_str()); }
  std::string Events() const {
    std::string all = recorder.Joined();
    // Drops the 5 characters of "SKIN," in front and the 6 of ",/SKIN" behind, hence 11. The body
    // must have produced at least one event, or the subtraction wraps below zero.
    return all.substr(5, all.size() - 11); // without SKIN and /SKIN
  }
};
} // namespace

TEST_F(DefinitionsFixture, ChainedDefinitionsNearestDefaultWinsAndEndsReachTheBase) {
  // D2 builds on D1, which builds on A, so both uses arrive as A. For D2, v comes from its own
  // default, w falls through to D1, and base_type is the nearest one, D1. An attribute written on
  // the element beats both defaults.
  EXPECT_TRUE(Parse("<DEFINE><D1 base_type='A' v='d1' w='d1'/><D2 base_type='D1' v='d2'/></DEFINE>"
                    "<D2/><D2 v='own'/>"));
  EXPECT_EQ("A v=d2 w=d1 base_type=D1,/A,A v=own w=d1 base_type=D1,/A", Events());
}

TEST_F(DefinitionsFixture, DefiningARegisteredNameIsRefused) {
  // A is registered by the recorder, so it counts as reserved. Unlike the other definition errors
  // below, this one also makes the parse return false.
  EXPECT_FALSE(Parse("<DEFINE><A base_type='B'/></DEFINE>"));
  EXPECT_EQ("A: you cannot redefine reserved elements. Please choose another name for your definition",
            log.messages.at(0).text);
  EXPECT_EQ(0, log.messages[0].level);
}

TEST_F(DefinitionsFixture, RedefiningWithoutBaseTypeLeavesTheNameUndefined) {
  // The second DEFINE is rejected, yet it still removes the first, so the final D is an unknown
  // tag. An error at level 0 and a skipped tag both leave the parse result true.
  EXPECT_TRUE(Parse("<DEFINE><D base_type='A'/></DEFINE><DEFINE><D v='x'/></DEFINE><D/>"));
  ASSERT_EQ(3u, log.messages.size()) << log.Lines();
  EXPECT_EQ("D: invalid definition, the mandatory 'base_type' attribute is not defined", log.messages[0].text);
  EXPECT_EQ(0, log.messages[0].level);
  EXPECT_EQ("D: this element has already been defined. The new definition overrides the previous one.",
            log.messages[1].text);
  EXPECT_EQ(1, log.messages[1].level);
  EXPECT_EQ("Skipping 'D': unknown tag", log.messages[2].text);
}

TEST_F(DefinitionsFixture, BaseTypeEqualToTheNameIsRefused) {
  EXPECT_TRUE(Parse("<DEFINE><D base_type='D'/></DEFINE>"));
  EXPECT_EQ("D: base_type cannot be the same as the defined element name.", log.messages.at(0).text);
}

TEST_F(DefinitionsFixture, UndefineRemovesSilently) {
  // Undefining a name that was never defined logs nothing. The single message comes from the later
  // use of D.
  EXPECT_TRUE(Parse("<DEFINE><D base_type='A'/></DEFINE><UNDEFINE><D/><Unknown/></UNDEFINE><D/>"));
  ASSERT_EQ(1u, log.messages.size()) << log.Lines();
  EXPECT_EQ("Skipping 'D': unknown tag", log.messages[0].text);
}

TEST_F(DefinitionsFixture, DefaultsAreExpandedWhenDefined) {
  // The default for v is expanded while X is 1 and stays 1. The attribute w is expanded at the
  // point of use, after the override, and gives 2.
  EXPECT_TRUE(Parse("<VARIABLE id='X' value='1'/><DEFINE><D base_type='A' v='$X$'/></DEFINE>"
                    "<VARIABLE id='X' value='2' override='true'/><D w='$X$'/>"));
  EXPECT_EQ("A v=1 w=2 base_type=A,/A", Events());
  EXPECT_TRUE(log.messages.empty()) << log.Lines();
}

TEST_F(DefinitionsFixture, FormulaVariablesTable) {
  struct SCase {
    const char* formula;
    const char* expected;
  };
  // Division is real, not integral, whole results carry no decimal point, and 1/3 is written with
  // twenty significant digits.
  const SCase cases[] = {{"1+1", "2"}, {"1/4", "0.25"}, {"1/3", "0.33333333333333331483"}, {"-2*3", "-6"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.formula);
    // The recorder keeps events across parses, so each case has to start from an empty list.
    recorder.events.clear();
    EXPECT_TRUE(Parse(std::string("<VARIABLE id='F' formula='") + c.formula + "'/><A v='$F$'/>"));
    EXPECT_EQ(std::string("A v=") + c.expected + ",/A", Events());
  }
}

TEST_F(DefinitionsFixture, InvalidFormulaNamesTheVariable) {
  // A formula that cannot be evaluated fails the parse but leaves the earlier value in place, even
  // with override set.
  EXPECT_FALSE(Parse("<VARIABLE id='N' value='old'/><VARIABLE id='N' formula='2**' override='true'/><A v='$N$'/>"));
  ASSERT_EQ(1u, log.messages.size()) << log.Lines();
  EXPECT_EQ("N:'2**' is an invalid formula.", log.messages[0].text);
  EXPECT_EQ(0, log.messages[0].level);
  EXPECT_EQ("A v=old,/A", Events());
}

TEST_F(DefinitionsFixture, VariableMessages) {
  // The VARIABLE without an id fails the parse. The one without a value still claims the name V,
  // which is why the third triggers the overwrite warning. Text around the reference is kept,
  // giving [2].
  EXPECT_FALSE(Parse("<VARIABLE value='1'/><VARIABLE id='V'/><VARIABLE id='V' value='2'/><A v='[$V$]'/>"));
  ASSERT_EQ(2u, log.messages.size()) << log.Lines();
  EXPECT_EQ("mandatory id for VARIABLE attribute empty or missing", log.messages[0].text);
  EXPECT_EQ("V variable already in use. New definition will overwrite previous one.", log.messages[1].text);
  EXPECT_EQ(1, log.messages[1].level);
  EXPECT_EQ("A v=[2],/A", Events());
}

TEST_F(DefinitionsFixture, LocalVariablesEndWithTheirParent) {
  // L disappears when B closes, so the later reference stays as the literal $L$. K already existed
  // outside B, so overriding it locally changes the outer variable, and the new value outlives B.
  EXPECT_TRUE(Parse("<VARIABLE id='K' value='kept'/>"
                    "<B><LOCAL_VARIABLE id='L' value='in'/><LOCAL_VARIABLE id='K' value='new' override='true'/>"
                    "<A v='$L$'/></B><A v='$L$'/><A v='$K$'/>"));
  EXPECT_EQ("B,A v=in,/A,/B,A v=$L$,/A,A v=new,/A", Events());
}
