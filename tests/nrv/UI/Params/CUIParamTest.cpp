/*
 * Drives UI parameters through a test Editor and compares what their handler logged with the
 * values on the audio side. Bridged parameters read and write the gains through a bridge, which
 * has to be added before the parameter that names it. Simple parameters have no bridge and keep
 * their own value. Control passes through poll(), which delivers information and host changes, so
 * most checks on a bridged parameter follow a poll. A log entry "update f n" gives the first
 * element and the count, and a count of 0 means the whole parameter.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using nrv::CTextString;
using nrv::CUIParam;
using uiparamtest::Editor;
using Calls = std::vector<std::string>;

namespace {

constexpr const char* kGains = "plugin.modMain.gains";

// Sets the first entry alone; the others keep what the default constructor of Values gives them.
CUIParam::Values one(double v)
{
    CUIParam::Values r;
    r.v[0] = v;
    return r;
}

/// A bridge on the gains and a UI parameter over it, information delivered.
struct Bound {
    explicit Bound(std::vector<double> values = {1, 2, 3}, audiotest::Attrs extra = {})
    {
        t.audio.set(kGains, values);
        t.addBridge("gains-bridge", kGains);
        audiotest::Attrs attrs = {{"bridge", "gains-bridge"}};
        for (const auto& a : extra)
            attrs.push_back(a);
        param = t.addUIParam("knob", attrs);
        // Without this poll the bridge has no information yet, so reads would give 0 and writes
        // would be dropped.
        t.poll();
        handler = t.handler("knob");
        // Drops the entries logged while the parameter was created and connected, so a test can
        // compare the whole log with just its own updates.
        handler->calls.clear();
    }
    Editor t;
    CUIParam* param = nullptr;
    uiparamtest::Handler* handler = nullptr;
};

} // namespace

// Before the first poll the parameter exists but is disconnected: values read 0, texts are empty
// and the normalized default is the middle, 0.5. The write of 9 is lost rather than queued, so the
// host still holds 4.
TEST(CUIParam, ABridgeWithoutInformationReadsZeroAndDropsWrites)
{
    Editor t;
    t.audio.set(kGains, {4, 5});
    t.addBridge("gains-bridge", kGains);
    CUIParam* p = t.addUIParam("knob", {{"bridge", "gains-bridge"}});
    ASSERT_EQ(t.error, "");
    EXPECT_EQ(t.handler("knob")->calls, (Calls{"created", "disconnected", "update 0 0"}));
    EXPECT_EQ(p->getValues(0).v[0], 0.0);
    CTextString text("x");
    p->getText(0, text, 2);
    EXPECT_EQ(audiotest::S(text), "");
    EXPECT_EQ(p->getDefaultNormalizedValue(0, 0), 0.5);
    p->setValues(0, one(9));
    EXPECT_EQ(t.audio.value(kGains, 0, 0), 4.0);
    t.handler("knob")->calls.clear();
    t.poll();
    // The values arrive with the information; the next read sees the connection.
    EXPECT_EQ(p->getValues(1).v[0], 5.0);
    // The second read is there for the count below: the connection is announced by one of the two
    // reads and not repeated by the other.
    EXPECT_EQ(p->getValues(1).v[0], 5.0);
    const Calls& calls = t.handler("knob")->calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "connected"), 1);
}

// Differs from a bridge that is still waiting for information, where the same call gives 0.5.
TEST(CUIParam, WithoutABridgeTheDefaultIsZero)
{
    Editor t;
    CUIParam* p = t.addUIParam("knob", {{"is-simple-attr", "true"}});
    ASSERT_EQ(t.error, "");
    EXPECT_EQ(p->getDefaultNormalizedValue(0, 0), 0.0);
}

// With an offset of 1, element 0 reads the second gain, 2, and a write to element 1 lands on the
// third gain, index 2.
TEST(CUIParam, TheElementOffsetIsAddedToEveryElement)
{
    Bound b({1, 2, 3}, {{"element", "1"}});
    EXPECT_EQ(b.param->getValues(0).v[0], 2.0);
    b.param->setValues(1, one(-5));
    EXPECT_EQ(b.t.audio.value(kGains, 0, 2), -5.0);
}

// Edits are counted by depth: two begins give 2, the inner end leaves 1 and keeps the step open,
// and the outer end closes it. Both writes therefore share one host step, although the second
// comes after an end.
TEST(CUIParam, NestedEditsOpenOneUndoStepAtTheFirstWrite)
{
    Bound b;
    const std::int32_t before = b.t.undoCount();
    b.param->beginEdit();
    b.param->beginEdit();
    EXPECT_FALSE(b.param->getIsUndoOpen());
    b.param->setValues(0, one(1.5));
    EXPECT_TRUE(b.param->getIsUndoOpen());
    b.param->endEdit();
    b.param->setValues(0, one(2.5));
    EXPECT_TRUE(b.param->getIsUndoOpen());
    b.param->endEdit();
    EXPECT_FALSE(b.param->getIsUndoOpen());
    // An undo id of -1 means that the bridge holds no open step.
    EXPECT_EQ(b.param->getBridge()->getUndoId(), -1);
    b.t.poll();
    EXPECT_EQ(b.t.undoCount(), before + 1);
    // An extra end changes nothing.
    b.param->endEdit();
    // The depth stops at 0 instead of going negative, so a surplus end can't swallow the next
    // begin.
    EXPECT_EQ(b.param->getEditDepth(), 0);
}

// The step opens at a write and not at beginEdit(), so a begin and end with nothing between them
// must leave no entry in the host's undo list.
TEST(CUIParam, AnEditWithoutWritesOpensNoStep)
{
    Bound b;
    const std::int32_t before = b.t.undoCount();
    b.param->beginEdit();
    b.param->endEdit();
    EXPECT_EQ(b.param->getBridge()->getUndoId(), -1);
    b.t.poll();
    EXPECT_EQ(b.t.undoCount(), before);
}

TEST(CUIParam, ChangesOfOtherGroupsAreFiltered)
{
    struct Case {
        const char* what;
        audiotest::Attrs attrs;
        std::int32_t group;
        Calls expected;
    };
    // The parameter stands on group 0. A change in group 1 is dropped unless
    // is-update-on-any-group is set, and then it is reported just like one in the current group.
    const Case cases[] = {
        {"current group", {}, 0, {"update 0 1"}},
        {"other group", {}, 1, {}},
        {"any group wanted", {{"is-update-on-any-group", "true"}}, 1, {"update 0 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bound b({1, 2, 3}, c.attrs);
        // A host change of one element of the group.
        b.t.audio.set(kGains, {3}, c.group);
        b.t.poll();
        EXPECT_EQ(b.handler->calls, c.expected);
    }
}

// The parameter doesn't ask for updates of other groups, yet an event carrying kAnyGroup passes
// the group filter.
TEST(CUIParam, GroupNineThousandNineHundredNinetyNineReachesEveryone)
{
    Bound b;
    nrv::CAttrMap args;
    nrv::setMapInteger(args, "group", CUIParam::kAnyGroup);
    nrv::setMapInteger(args, "element-offset", 2);
    nrv::setMapInteger(args, "element-count", 1);
    ASSERT_EQ(audiotest::message(b.param->runEvent(CTextString("param-change"), args)), "");
    // A replacing change is a whole-parameter update at the offset given.
    args.obtain(CTextString("is-replacing"))->value.setBoolean(true);
    // The same arguments are sent again with the flag added. The element count of 1 is then
    // ignored and logged as 0, while the offset 2 is kept.
    ASSERT_EQ(audiotest::message(b.param->runEvent(CTextString("param-change"), args)), "");
    EXPECT_EQ(b.handler->calls, (Calls{"update 2 1", "update 2 0"}));
}

TEST(CUIParam, DeferredUpdatesAreDeliveredInRuns)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> elements;
        bool whole;
        Calls expected;
    };
    // Written elements are sorted and neighbours joined: 9, 3, 4, 5 become 3 to 5 (first 3, count
    // 3) and 9 alone. A write of the whole range absorbs the single elements, and a flush with
    // nothing pending calls no one.
    const Case cases[] = {
        {"runs", {9, 3, 4, 5}, false, {"update 3 3", "update 9 1"}},
        {"whole parameter", {3, 4}, true, {"update 0 0"}},
        {"nothing", {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ten elements, so that index 9 and the range write of ten are both valid.
        Bound b(std::vector<double>(10, 0.0));
        b.param->deferUpdates();
        for (std::int32_t e : c.elements)
            b.param->setValues(e, one(1));
        if (c.whole) {
            CUIParam::Values all[10];
            b.param->setNormalizedValuesMulti(0, 10, all, true);
        }
        EXPECT_TRUE(b.handler->calls.empty());
        ASSERT_EQ(audiotest::message(b.param->flushDeferredUpdates()), "");
        EXPECT_EQ(b.handler->calls, c.expected);
        // The flush also ends the deferring, so later writes need a new deferUpdates().
        EXPECT_FALSE(b.param->getIsDeferring());
    }
}

TEST(CUIParam, HostChangesReachTheHandlerAtTheNextPoll)
{
    Bound b;
    b.t.audio.set(kGains, {-6});
    // Setting a value on the host side doesn't call the handler itself; the change waits for the
    // poll.
    EXPECT_TRUE(b.handler->calls.empty());
    b.t.poll();
    EXPECT_EQ(b.handler->calls, (Calls{"update 0 1"}));
    EXPECT_EQ(b.param->getValues(0).v[0], -6.0);
}

TEST(CUIParam, CopyToGroupIsOneStepAndSkipsItsOwnGroup)
{
    Bound b({1, 2, 3});
    const std::int32_t before = b.t.undoCount();
    // Group 0 is the parameter's own group, so the copy does nothing and leaves no undo step
    // behind.
    b.param->copyToGroup(0);
    b.t.poll();
    EXPECT_EQ(b.t.undoCount(), before);
    b.param->copyToGroup(1);
    b.t.poll();
    EXPECT_EQ(b.t.undoCount(), before + 1);
    EXPECT_EQ((std::vector<double>{b.t.audio.value(kGains, 1, 0), b.t.audio.value(kGains, 1, 2)}),
              (std::vector<double>{1, 3}));
}

TEST(CUIParam, SimpleValuesAreKeptAsTextWithFourDecimals)
{
    struct Case {
        double in;
        const char* text;
    };
    // The text is rounded and padded to four decimals. The last value, -0.00005, rounds to
    // -0.0001; it also lies below the minimum of 0, which shows that setValues() doesn't clamp to
    // the simple range.
    const Case cases[] = {{0.123456, "0.1235"}, {0.5, "0.5000"}, {-0.00005, "-0.0001"}};
    Editor t;
    CUIParam* p = t.addUIParam("slider", {{"is-simple-attr", "true"},
                                          {"simple-def-value", "0.25"},
                                          {"simple-min-value", "0"},
                                          {"simple-max-value", "2"}});
    ASSERT_EQ(t.error, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p->setValues(0, one(c.in));
        CTextString text;
        p->getText(0, text, 0);
        EXPECT_EQ(audiotest::S(text), c.text);
    }
    EXPECT_EQ(p->getMaxValue(0), 2.0);
    p->resetToDefault(0, true, false);
    EXPECT_EQ(p->getValues(0).v[0], 0.25);
    // A simple range that the definition leaves out reads 0 at both ends.
    CUIParam* bare = t.addUIParam("bare", {{"is-simple-attr", "true"}});
    ASSERT_EQ(t.error, "");
    EXPECT_EQ(bare->getMinValue(0), 0.0);
    EXPECT_EQ(bare->getMaxValue(0), 0.0);
}

TEST(CUIParam, SimpleWritesReachTheHandlerAtOnce)
{
    struct Case {
        const char* what;
        std::function<void(CUIParam*)> write;
        double value;
    };
    // The range is 0 to 1, so normalized and plain values are equal here. The reset has to return
    // simple-def-value, 0.25, and not the shared value, 0.9.
    const Case cases[] = {
        {"values", [](CUIParam* p) { p->setValues(0, one(0.75)); }, 0.75},
        {"normalized", [](CUIParam* p) { p->setNormalizedValues(0, one(0.5)); }, 0.5},
        {"range",
         [](CUIParam* p) {
             const CUIParam::Values r = one(0.125);
             p->setNormalizedValuesMulti(0, 1, &r, true);
         },
         0.125},
        {"text", [](CUIParam* p) { p->setText(0, CTextString("0.3")); }, 0.3},
        {"reset", [](CUIParam* p) { p->resetToDefault(0, true, false); }, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Editor t;
        CUIParam* p = t.addUIParam("slider", {{"is-simple-attr", "true"},
                                              {"simple-def-value", "0.25"},
                                              {"shared-attribute-value", "0.9"},
                                              {"simple-min-value", "0"},
                                              {"simple-max-value", "1"}});
        ASSERT_EQ(t.error, "");
        uiparamtest::Handler* h = t.handler("slider");
        ASSERT_NE(h, nullptr);
        p->checkConnected(); // announced once, at the first check
        h->calls.clear();
        c.write(p);
        // A simple parameter reports a write as a whole-parameter update, not as "update 0 1".
        EXPECT_EQ(h->calls, (Calls{"update 0 0"}));
        EXPECT_NEAR(p->getValues(0).v[0], c.value, 1e-9);
        // Deferred, the write waits for the flush.
        h->calls.clear();
        p->deferUpdates();
        // Writes the value that is already there, so an unchanged value is still reported after
        // the flush.
        c.write(p);
        EXPECT_TRUE(h->calls.empty());
        ASSERT_EQ(audiotest::message(p->flushDeferredUpdates()), "");
        EXPECT_EQ(h->calls, (Calls{"update 0 0"}));
    }
}
