/*
 * Gathers the writes of several UI parameters into one host undo step and checks the step's count,
 * name and id. A member is added first, which puts the group's step on its bridge; then values are
 * written, and submit() closes the step or cancel() removes it. Both leave the group with another
 * open step. The host's undo count is read after a poll.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "UI/Params/CUIParamUndoGroup.h"

#include <gtest/gtest.h>

using nrv::CTextString;
using nrv::CUIParam;
using uiparamtest::Editor;

namespace {

CUIParam::Values one(double v)
{
    CUIParam::Values r;
    r.v[0] = v;
    return r;
}

/// Two UI parameters over the gains and the bypass.
struct Pair {
    // Order matters: the bridges come before the parameters that name them, and the poll comes
    // before the parameter names are read, since those are part of the information a bridge
    // receives.
    Pair()
    {
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        t.addBridge("out-bridge", "plugin.modMain.bypass");
        gains = t.addUIParam("gains-knob", {{"bridge", "gains-bridge"}});
        out = t.addUIParam("out-knob", {{"bridge", "out-bridge"}});
        t.poll();
        gainsName = audiotest::S(gains->getBridge()->getParamInfo()->name);
        outName = audiotest::S(out->getBridge()->getParamInfo()->name);
        left = audiotest::S(t.ui.client->getGroupName(0));
        right = audiotest::S(t.ui.client->getGroupName(1));
        group.init(t.ui.client);
    }
    // Returns void because a fatal gtest assertion needs that; on failure it leaves this helper
    // but not the calling test.
    void toGroup(CUIParam* p, std::int32_t g)
    {
        nrv::CAttrMap args;
        nrv::setMapInteger(args, "index", g);
        ASSERT_EQ(audiotest::message(p->runEvent(CTextString("group-change"), args)), "");
    }
    Editor t;
    CUIParam* gains = nullptr;
    CUIParam* out = nullptr;
    std::string gainsName, outName, left, right;
    // Declared after the Editor, so it is destroyed first, while the client given to init() still
    // exists.
    nrv::CUIParamUndoGroup group;
};

} // namespace

TEST(CUIParamUndoGroup, StepsAreNamedAfterWhatChanged)
{
    struct Case {
        const char* what;
        bool changeGains, changeOut, outInSecondGroup;
        const char* given;
    };
    // A given name is used only when more than one parameter changed. With one change, "Drag" is
    // ignored and the step is called after the parameter, as in "<gains name> change (<left>)".
    const Case cases[] = {
        {"one parameter, a name given", true, false, false, "Drag"},
        {"two parameters, no name", true, true, false, ""},
        {"two parameters, a name given", true, true, false, "Drag"},
        {"two groups", true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pair p;
        ASSERT_EQ(p.t.error, "");
        if (c.outInSecondGroup)
            p.toGroup(p.out, 1);
        // The third call adds a member that is already in the group, which must not count twice.
        p.group.addParam(p.gains);
        p.group.addParam(p.out);
        p.group.addParam(p.gains);
        EXPECT_EQ(p.group.memberCount(), 2u);
        if (c.changeGains)
            p.gains->setValues(0, one(1));
        if (c.changeOut)
            p.out->setValues(0, one(2));
        const std::int32_t before = p.t.undoCount();
        p.group.submit(CTextString(c.given));
        p.t.poll();
        EXPECT_EQ(p.t.undoCount(), before + 1);
        // Member order decides which parameter names an unnamed step.
        const bool both = c.changeGains && c.changeOut;
        std::string expected = both && *c.given ? c.given : p.gainsName + " change";
        expected += " (" + p.left + ")";
        // The name lists each group touched, so moving the second parameter to group 1 adds the
        // second group's name at the end.
        if (c.outInSecondGroup)
            expected += " (" + p.right + ")";
        EXPECT_EQ(p.t.lastUndoName(), expected);
        EXPECT_NE(p.group.getUndoId(), -1);
        // Submitting empties the group; parameters have to be added again for the next step.
        EXPECT_EQ(p.group.memberCount(), 0u);
    }
}

TEST(CUIParamUndoGroup, ASubmitWithoutChangesRemovesTheStep)
{
    Pair p;
    p.group.addParam(p.gains);
    const std::int32_t first = p.group.getUndoId();
    const std::int32_t before = p.t.undoCount();
    // No member was written, so the name has no effect and the step is taken back instead of being
    // kept as an empty entry.
    p.group.submit(CTextString("Drag"));
    p.t.poll();
    EXPECT_EQ(p.t.undoCount(), before);
    EXPECT_NE(p.group.getUndoId(), -1);
    EXPECT_NE(p.group.getUndoId(), first);
    // The members' bridges forgot the step.
    EXPECT_EQ(p.gains->getBridge()->getUndoId(), -1);
}

TEST(CUIParamUndoGroup, ABridgeDropsItsOwnStepForTheGroups)
{
    Pair p;
    // Gives the bridge a step of its own first, so that adding the parameter has something to
    // replace.
    p.gains->getBridge()->beginUndo(0, false, -1, nullptr);
    const std::int32_t own = p.gains->getBridge()->getUndoId();
    p.group.addParam(p.gains);
    EXPECT_EQ(p.gains->getBridge()->getUndoId(), p.group.getUndoId());
    EXPECT_NE(own, p.group.getUndoId());
    // An edit begun afterwards replaces the group's step with its own.
    p.gains->beginEdit();
    // It is this write, not beginEdit(), that opens the new step.
    p.gains->setValues(0, one(3));
    EXPECT_NE(p.gains->getBridge()->getUndoId(), p.group.getUndoId());
    const std::int32_t before = p.t.undoCount();
    p.gains->endEdit();
    p.t.poll();
    EXPECT_EQ(p.t.undoCount(), before + 1);
}

TEST(CUIParamUndoGroup, CancelRemovesTheStepAndOpensAnother)
{
    Pair p;
    p.group.addParam(p.gains);
    // A real change is made before the cancel, so the unchanged undo count shows that the step
    // goes even when it has content.
    p.gains->setValues(0, one(4));
    const std::int32_t before = p.t.undoCount();
    const std::int32_t first = p.group.getUndoId();
    p.group.cancel();
    p.t.poll();
    EXPECT_EQ(p.t.undoCount(), before);
    EXPECT_NE(p.group.getUndoId(), first);
    EXPECT_NE(p.group.getUndoId(), -1);
}
