#include "Audio/Params/CAudioParamAllocNode.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Audio/Process/CAudioProcessBypassStateDef.h"
#include "Audio/Process/CAudioProcessDef.h"
#include "Audio/Process/CAudioProcessLinkDef.h"
#include "Audio/Process/ProcessNames.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using processtest::DefTree;

TEST(CAudioProcessLinkDef, EndpointsStatesAndBypassIds)
{
    struct Case {
        const char* src;
        const char* dst;
        const char* state;
        const char* error;
        const char* srcName;
        int srcPort;
        int dstPort;
        int stateId;
    };
    const Case cases[] = {
        {"modInputNode", "modBypass/1", "", "", "modInputNode", 0, 1, -1},
        {"x/0x10", "*", "", "", "x", 16, 0, -1},
        {"*", "y/$1F", "2", "", "*", 0, 31, 2},
        {"a", "b", "word", "", "a", 0, 0, -1},
        {"a", "b", "-1", "", "a", 0, 0, -1},
        {"a/", "b", "", "Invalid port in the 'src' attribute value 'a/' specified.", "", 0, 0, -1},
        {"a/-1", "b", "", "Invalid port in the 'src' attribute value 'a/-1' specified.", "", 0, 0, -1},
        {"/2", "b", "", "Invalid process in the 'src' attribute value '/2' specified.", "", 0, 0, -1},
        {"a", "b/x", "", "Invalid port in the 'dst' attribute value 'b/x' specified.", "", 0, 0, -1},
        {"a", "/0", "", "Invalid process in the 'dst' attribute value '/0' specified.", "", 0, 0, -1},
        {"a", "b", "-2", "Invalid state identifier '-2' specified.", "", 0, 0, -1},
        {"", "b", "", "No 'src' attribute defined.", "", 0, 0, -1},
        {"a", "", "", "No 'dst' attribute defined.", "", 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.src) + " -> " + c.dst + " state " + c.state);
        DefTree tree;
        processtest::Attrs attrs;
        if (*c.src)
            attrs.push_back({"src", c.src});
        if (*c.dst)
            attrs.push_back({"dst", c.dst});
        if (*c.state)
            attrs.push_back({"state-id", c.state});
        auto* link = dynamic_cast<nrv::CAudioProcessLinkDef*>(tree.add(nullptr, "audio:process-link", "l", attrs));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(tree.error(), c.error);
        if (*c.error)
            continue;
        EXPECT_EQ(link->getSrcName().toUtf8(), c.srcName);
        EXPECT_EQ(link->getSrcPort(), c.srcPort);
        EXPECT_EQ(link->getDstPort(), c.dstPort);
        EXPECT_EQ(link->getStateId(), c.stateId);
    }
    DefTree tree;
    auto* link = dynamic_cast<nrv::CAudioProcessLinkDef*>(tree.add(
        nullptr, "audio:process-link", "l", {{"src", "a"}, {"dst", "b"}, {"bypass-state-id", "31 word -4  35"}}));
    ASSERT_EQ(link->getBypassStateIds().size(), 2u);
    EXPECT_EQ(link->getBypassStateIds()[0], 31);
    EXPECT_EQ(link->getBypassStateIds()[1], 35);
}

TEST(CAudioProcessRange, ParsesAndQuantises)
{
    struct Case {
        const char* text;
        bool valid;
        double value;
        bool holds;
    };
    const Case cases[] = {
        {"[0;1]", true, 0.5, true},          {"(0;1]", true, 0.0, false},       {"[0;1]", true, 1.0, true},
        {"[0;1)", true, 1.0, false},         {"[*;0.5)", true, -1000.0, true},  {"[*;0.5)", true, 0.5, false},
        {"[0.5;*]", true, 1e9, true},        {"[0;1;0.5]", true, 0.74, true},   {"[0;1;0.5]", true, 1.3, false},
        {"[ 0 ; 1 ]", true, 0.004, true},    {"[0;;1]", true, 1.0, true},       {"[1;0]", false, 0, false},
        {"[;1]", false, 0, false},           {"[10;]", false, 0, false},        {"<0;1>", false, 0, false},
        {"[a;1]", false, 0, false},          {"[0;1;2;3]", false, 0, false},    {"[0;1;x]", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        nrv::CAudioProcessRange range;
        EXPECT_EQ(range.parse(nrv::CTextString(c.text)), c.valid);
        EXPECT_EQ(range.valid, c.valid);
        if (c.valid) {
            EXPECT_EQ(range.contains(c.value), c.holds) << c.value;
        }
    }
}

TEST(CAudioProcessBypassStateDef, ValuesRangesAndInversion)
{
    struct Case {
        processtest::Attrs attrs;
        double first, second;
        bool holds;
        const char* error;
    };
    const Case cases[] = {
        {{{"param", "p"}, {"value", "1.0"}}, 1.05, 0, true, ""},
        {{{"param", "p"}, {"value", "1.0"}}, 1.2, 0, false, ""},
        {{{"param", "p"}, {"value", "1.0"}, {"is-inverted", "true"}}, 1.05, 0, false, ""},
        {{{"param", "p"}, {"value", "1.0"}, {"is-inverted", "true"}}, 1.2, 0, true, ""},
        {{{"param", "p"}, {"range", "[0;1]"}, {"and-param", "q"}, {"and-range", "[2;3]"}}, 0.5, 2.5, true, ""},
        {{{"param", "p"}, {"range", "[0;1]"}, {"and-param", "q"}, {"and-range", "[2;3]"}}, 0.5, 3.5, false, ""},
        {{{"param", "p"}, {"value", "1"}, {"and-param", "q"}, {"and-value", "2"}}, 1.0, 2.05, true, ""},
        {{{"value", "1"}}, 0, 0, false, "Invalid parameter name specified."},
        {{{"param", "p"}, {"range", "[1;0]"}}, 0, 0, false, "Invalid 'range' attribute value '[1;0]' specified."},
        {{{"param", "p"}, {"and-range", "[;1]"}}, 0, 0, false,
         "Invalid 'and-range' attribute value '[;1]' specified."},
    };
    for (const Case& c : cases) {
        DefTree tree;
        auto* def = dynamic_cast<nrv::CAudioProcessBypassStateDef*>(
            tree.add(nullptr, "audio:process-bypass-state", "s", c.attrs));
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(tree.error(), c.error);
        if (!*c.error) {
            EXPECT_EQ(def->evaluate(c.first, c.second), c.holds) << c.first << " " << c.second;
        }
    }
}

TEST(ProcessNames, ResolveRelativeName)
{
    struct Case {
        const char* path;
        const char* name;
        const char* full;
    };
    const Case cases[] = {
        {"modMain.modInRouter", "routing", "modMain.modInRouter.routing"},
        {"modMain.modInRouter", "^io-params.in-routing", "modMain.io-params.in-routing"},
        {"modMain.modInRouter", "^^x", ".x"},
        {"modMain.modInRouter", "/abs.name", "abs.name"},
        {"modMain.modInRouter", "^", "modMain"},
        {"modMain.modInRouter", ".band", "modMain.modInRouter.band"},
        {"main", "^^^x", ".x"},
        {"", "x", ".x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.name);
        EXPECT_EQ(nrv::resolveRelativeName(nrv::CTextString(c.path), nrv::CTextString(c.name)).toUtf8(), c.full);
    }
}

TEST(CAudioProcessDefBase, AttributesGroupsAndSlots)
{
    DefTree tree;
    tree.add(nullptr, "audio:cvt-real", "real");
    nrv::CObject* proc = tree.add(nullptr, "audio:process-def", "eq",
                                  {{"input-combo-mode", "avg"}, {"is-stacked", "true"}, {"stack-index-shift", "2"},
                                   {"bypass-state-id", "-1"}, {"is-outoforder", "1"}});
    nrv::CObject* group = tree.add(proc, "core:object", "io-params");
    tree.add(group, "audio:param", "in-routing", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "0"}, {"max-values", "9"}, {"def-values", "0"}});
    tree.add(proc, "audio:param", "band-count", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "0"}, {"max-values", "9"}, {"def-values", "3"}});
    tree.add(proc, "audio:param-alloc", "a", {{"param-name", "first"}, {"index", "1"}});
    tree.add(proc, "audio:param-alloc", "b", {{"param-name", "second"}, {"index", "1"}});
    tree.add(proc, "audio:process-link", "l", {{"src", "*"}, {"dst", "*"}});
    ASSERT_EQ(tree.finish(), "");
    auto* def = dynamic_cast<nrv::CAudioProcessDef*>(proc);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->getInputComboMode(), 1);
    EXPECT_TRUE(def->getIsStacked());
    EXPECT_EQ(def->getStackIndexShift(), 2);
    EXPECT_EQ(def->getBypassStateId(), -1);
    EXPECT_TRUE(def->getIsOutOfOrder());
    ASSERT_EQ(def->paramDefCount(), 2u);
    EXPECT_EQ(def->paramSuffix(0).toUtf8(), ".io-params.in-routing");
    EXPECT_EQ(def->paramSuffix(1).toUtf8(), ".band-count");
    ASSERT_NE(def->findAllocSlot(1), nullptr);
    EXPECT_EQ(def->findAllocSlot(1)->getParamName().toUtf8(), "second");
    EXPECT_EQ(def->allocSlotCount(), 1u);
    ASSERT_NE(def->linksByState().find(-1), nullptr);

    struct Mode {
        const char* text;
        int mode;
    };
    for (const Mode m : {Mode{"max", 2}, Mode{"Avg", 0}, Mode{"", 0}, Mode{"sum", 0}}) {
        DefTree t;
        auto* d = dynamic_cast<nrv::CAudioProcessDefBase*>(t.add(nullptr, "audio:modNode", "n",
                                                                 {{"input-combo-mode", m.text}}));
        EXPECT_EQ(d->getInputComboMode(), m.mode) << m.text;
    }
    DefTree bad;
    bad.add(nullptr, "audio:modNode", "n", {{"stack-index-shift", "-3"}});
    EXPECT_EQ(bad.error(), "Invalid stack index shift value '-3' specified.");
}
