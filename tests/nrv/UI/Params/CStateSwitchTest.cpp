/*
 * Checks the state switch on two levels: its expression parser alone, with text in and groups of
 * conditions or an error message out, and then a whole switch built in an editor tree. In the
 * second part a gains value is stored and polled, the switch applies the states whose conditions
 * hold, and the result is read back as attribute text from a frame. Tags, bridge and frame are set
 * up before the switch, because its states are checked against them while it is created.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CStateSwitch.h"

#include <gtest/gtest.h>

using nrv::CStateSwitch;
using nrv::CTextString;
using uiparamtest::Editor;

namespace {

void registerTags()
{
    // The static local runs the lambda once per process, so each later fixture finds the tags in
    // place and does not register them a second time.
    static const bool done = [] {
        auto plain = [] { return new nrv::CObject; };
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:state-switch", &CStateSwitch::create, &CStateSwitch::registerClass},
                      {"ui:state-data", plain, nullptr},
                      {"test:frame", plain, nullptr},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

/// The parsed groups as text: groups by " | ", conditions by " & ", each
/// "name[element]" with "!=" or "=" and its values.
std::string describe(const CStateSwitch::State& state)
{
    std::string out;
    for (const auto& group : state.groups) {
        if (!out.empty())
            out += " | ";
        std::string g;
        for (const auto& c : group) {
            if (!g.empty())
                g += " & ";
            // The element is printed even when the text left it out, so "a=1" reads back as
            // "a[0]=1" and the default index is checked too.
            g += audiotest::S(c.name) + "[" + std::to_string(c.element) + "]" + (c.negate ? "!=" : "=");
            for (std::size_t i = 0; i < c.values.size(); ++i)
                g += (i ? " " : "") + std::to_string(c.values[i]);
        }
        out += g;
    }
    return out;
}

TEST(CStateSwitch, ExpressionsParseIntoGroupsOfConditions)
{
    // '|' separates groups and '&' joins conditions inside one, so "a[x]=1||b=2&&c=3" gives two
    // groups, the second with two conditions. Doubled signs count once and an index that is no
    // number reads as 0. "!=!" negates once rather than cancelling out. Values may be hexadecimal
    // with 0x, # or $: "#f" is 15 and "$1F" is 31. A bare value takes the default bridge name.
    const std::pair<const char*, const char*> cases[] = {
        {"a=1 2|b!=0", "a[0]=1 2 | b[0]!=0"},
        {"a!=1 2", "a[0]!=1 2"},
        {"a=!1 2", "a[0]!=1 2"},
        {"a[3]=!5", "a[3]!=5"},
        {"1", "def[0]=1"},
        {"=1", "def[0]=1"},
        {"a==1", "a[0]=1"},
        {"a!=!1", "a[0]!=1"},
        {" a [ 2 ] tail = 0x10 #f $1F -3 & b=0 ", "a[2]=16 15 31 -3 & b[0]=0"},
        {"a[x]=1||b=2&&c=3", "a[0]=1 | b[0]=2 & c[0]=3"},
        {"ui.host-offline-bridge=0", "ui.host-offline-bridge[0]=0"},
    };
    for (const auto& [text, expected] : cases) {
        CStateSwitch::State state;
        EXPECT_EQ(audiotest::message(CStateSwitch::buildExpression(CTextString(text), CTextString("def"), state)), "")
            << text;
        EXPECT_EQ(describe(state), expected) << text;
    }
}

TEST(CStateSwitch, BadExpressionsAreRefusedWithTheirMessage)
{
    // The quoted part of each message shows how far parsing got: "a=1|&" is split at '|' first, so
    // only the group '&' is reported. A bare "1" fails here solely because the default bridge name
    // is empty.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"a=1 !2", "def", "The '!' sign is only allowed before the list of values: '1 !2'"},
        {"a=x", "def", "Invalid integer value 'x'"},
        {"a=1=2", "def", "Invalid 'if' attribute syntax."},
        {"1", "", "Default bridge name is not set."},
        {"|", "def", "Condition group list cannot be empty: '|'"},
        {"a=1|&", "def", "Condition list cannot be empty: '&'"},
        {"a=!", "def", "Value list cannot be empty: 'a=!'"},
    };
    for (const auto& [text, bridge, message] : cases) {
        CStateSwitch::State state;
        // Searches for the message instead of comparing the whole text, so anything around it does
        // not matter.
        EXPECT_NE(audiotest::message(CStateSwitch::buildExpression(CTextString(text), CTextString(bridge), state))
                      .find(message),
                  std::string::npos)
            << text;
    }
}

TEST(CStateSwitch, ParameterSideErrorsNameTheirClassesSources)
{
    // The state switch's expression and a UI parameter under a parent that
    // takes none: each error names its class's source.
    CStateSwitch::State state;
    CTextString expression;
    ASSERT_TRUE(nrv::errorToText(CStateSwitch::buildExpression(CTextString("a=1=2"), CTextString("def"), state),
                                 expression, true));
    EXPECT_NE(expression.toUtf8().find("\nlibnrv/Sources/UI/CStateSwitch( "), std::string::npos) << expression.toUtf8();

    Editor t;
    nrv::CObject* param = nullptr;
    // Adding the parameter under the root succeeds; the refusal of the parent comes from the
    // explicit init() below.
    ASSERT_EQ(audiotest::message(t.ui.root->addChild(param, CTextString("ui:ui-param"), CTextString("orphan"), false)),
              "");
    CTextString orphan;
    ASSERT_TRUE(nrv::errorToText(param->init(), orphan, true));
    EXPECT_NE(orphan.toUtf8().find("does not support ui-param.\r\nlibnrv/Sources/UI/CUIParam( "), std::string::npos)
        << orphan.toUtf8();
}

/// A switch over the gains bridge and a frame it hides and names.
struct Switched {
    // The constructor does not assert, since some tests expect creation to fail. Callers check
    // error and sw themselves. Both frame and sw point into the tree held by t and are not deleted
    // here.
    explicit Switched(const std::vector<Editor::Child>& states)
    {
        registerTags();
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        // Not finished: a finished object of this tree takes no attributes.
        frame = t.add(t.ui.root, "test:frame", "frame", {{"is-hidden", "unset"}}, false);
        t.poll();
        sw = dynamic_cast<CStateSwitch*>(t.addParent("ui:state-switch", "switch", {{"element", "0"}}, states));
        error = t.error;
        if (sw)
            sw->setInitStage(4); // as the definition reader leaves a finished object
    }
    std::string hidden() const { return audiotest::S(frame->getAttrText(CTextString("is-hidden"))); }
    std::string label() const { return audiotest::S(frame->getAttrText(CTextString("label"))); }
    // Stores the gains and then polls, so that the change has been delivered before the caller
    // looks at the frame.
    void set(std::vector<double> gains)
    {
        t.audio.set("plugin.modMain.gains", std::move(gains));
        t.poll();
    }
    Editor t;
    nrv::CObject* frame = nullptr;
    CStateSwitch* sw = nullptr;
    std::string error;
};

// Builds one state aimed at the frame. With a null condition the "if" attribute is left out, which
// makes it the default state. state-attrs lists what the state writes, so without a label the
// state leaves the frame's label alone.
Editor::Child state(const char* name, const char* condition, const char* hidden, const char* label = nullptr)
{
    audiotest::Attrs attrs = {{"state-target", "frame"}, {"is-hidden", hidden}};
    if (condition)
        attrs.push_back({"if", condition});
    attrs.push_back({"state-attrs", label ? "is-hidden label" : "is-hidden"});
    if (label)
        attrs.push_back({"label", label});
    return {"ui:state-data", name, attrs};
}

TEST(CStateSwitch, TheHoldingStateOrTheDefaultIsApplied)
{
    Switched s({state("offline", "gains-bridge=0", "true"), state("online", nullptr, "false")});
    ASSERT_EQ(s.error, "");
    ASSERT_NE(s.sw, nullptr);
    EXPECT_EQ(s.hidden(), "true") << "applied at once: the parameter is 0";
    EXPECT_EQ(s.sw->uiParams.size(), 1u);
    s.set({3, 0, 0});
    EXPECT_EQ(s.hidden(), "false");
    s.set({0.4, 0, 0});
    EXPECT_EQ(s.hidden(), "true") << "0.4 rounds to 0";
    // Rounding to nearest matters here: cutting off the fraction would turn -0.6 into 0 and the
    // offline state would hold.
    s.set({-0.6, 0, 0});
    EXPECT_EQ(s.hidden(), "false") << "-0.6 rounds to -1";
}

TEST(CStateSwitch, LaterHoldingStatesWinWhereTheyMeet)
{
    Switched s({state("low", "gains-bridge=1 2", "true", "low"), state("any", "gains-bridge!=5", "false"),
                state("third", "gains-bridge[2]=7", "maybe", "seven"), state("none", nullptr, "default", "none")});
    ASSERT_EQ(s.error, "");
    EXPECT_EQ(s.sw->uiParams.size(), 1u) << "one UI parameter per bridge";
    // Both "low" (1 is in its list) and "any" (1 is not 5) hold. "low" writes true and its label,
    // then "any" overwrites is-hidden with false but lists no label, so "low" stays.
    s.set({1, 0, 0});
    EXPECT_EQ(s.hidden(), "false");
    EXPECT_EQ(s.label(), "low");
    // Element 2 is now 7, so "third" holds as well and, being last, decides both attributes.
    s.set({1, 0, 7});
    EXPECT_EQ(s.hidden(), "maybe");
    EXPECT_EQ(s.label(), "seven");
    // 5 is not in "1 2", fails "!=5", and element 2 is back at 0, so no condition holds.
    s.set({5, 0, 0});
    EXPECT_EQ(s.hidden(), "default") << "none holds: the default state";
    EXPECT_EQ(s.label(), "none");
}

TEST(CStateSwitch, BadStatesEndTheSwitchesCreation)
{
    struct Case {
        const char* what;
        audiotest::Attrs attrs;
        const char* message;
    };
    const Case cases[] = {
        {"a reserved name",
         {{"if", "gains-bridge=0"}, {"state-attrs", "is-hidden if"}, {"state-target", "frame"}},
         "Reserved attribute name specified in state-attrs in switch.s"},
        {"nothing to apply",
         {{"if", "gains-bridge=0"}, {"state-target", "frame"}},
         "Both state-attrs and state-tag are empty in switch.s"},
        {"no such bridge", {{"if", "nowhere=0"}, {"state-attrs", "is-hidden"}, {"state-target", "frame"}}, "nowhere"},
        {"no such target",
         {{"state-attrs", "is-hidden"}, {"state-target", "elsewhere"}, {"is-hidden", "1"}},
         "elsewhere"},
    };
    for (const Case& c : cases) {
        // The state is called "s" under the object "switch", which is where "switch.s" in the
        // expected messages comes from.
        Switched s({{"ui:state-data", "s", c.attrs}});
        EXPECT_NE(s.error.find(c.message), std::string::npos) << c.what << ": " << s.error;
    }
}

TEST(CStateSwitch, UpdatesBeforeTheSwitchIsFinishedApplyNothing)
{
    Switched s({state("offline", "gains-bridge=0", "true"), state("online", nullptr, "false")});
    ASSERT_NE(s.sw, nullptr);
    // Takes the switch back one stage from the 4 that the fixture sets. The value 4 would select
    // the default state, yet the frame keeps "true" from creation.
    s.sw->setInitStage(3);
    s.set({4, 0, 0});
    EXPECT_EQ(s.hidden(), "true");
    // The direct call applies the current state even at stage 3, which shows that the new value
    // was received and only its application was held back. A null result means no error.
    ASSERT_EQ(s.sw->applyStates(true), nullptr);
    EXPECT_EQ(s.hidden(), "false");
}

} // namespace
