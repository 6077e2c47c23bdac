/*
 * Tests how the selector settles on a parameter group: from its group-index or, when bridged, from
 * a UI parameter's value, and then limited by a list of active groups. The Selector struct builds
 * the scene and polls once; the tests then change the list or the index and read the group without
 * another poll. gChanges counts group-change events across the process, so it is zeroed after the
 * setup and before the writes that are measured.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Params/CValueList.h"

#include <gtest/gtest.h>

using nrv::CTextString;
using uiparamtest::Editor;
using Texts = std::vector<const char*>;

namespace {

int gChanges = 0;

void registerTags()
{
    static const bool done = [] {
        static nrv::CClassRecord counter;
        nrv::registerObjectClass(counter);
        counter.addEvent("count", [](nrv::CObject*) -> nrv::CError* {
            ++gChanges;
            return nullptr;
        });
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:param-group-selector", &nrv::CParamGroupSelector::create,
                       &nrv::CParamGroupSelector::registerClass},
                  }),
                  "");
        EXPECT_EQ(audiotest::message(nrv::registerCreator(
                      CTextString("test:group-counter"), [] { return new nrv::CObject; }, &counter)),
                  "");
        return true;
    }();
    (void)done;
}

/// A selector "groupsel" with an active-groups list and, when bridged, a
/// group UI parameter on element 0 of the gains (holding value).
struct Selector {
    Selector(const char* groupIndex, bool bridged, double value = 0.0)
    {
        registerTags();
        // Set before the poll at the end of the constructor, so a bridged selector starts from
        // this value.
        t.audio.set("plugin.modMain.gains", {value});
        t.addBridge("gains-bridge", "plugin.modMain.gains");
        // The list is a child of the selector, which refers to it by the attribute
        // ".active-groups-list" with a leading dot.
        std::vector<Editor::Child> children = {{"ui:value-list-manual", "active-groups-list", {}}};
        if (bridged)
            children.push_back({"ui:ui-param", "ui-param-group", {{"bridge", "gains-bridge"}}});
        selector = dynamic_cast<nrv::CParamGroupSelector*>(t.addParent("ui:param-group-selector", "groupsel",
                                                                       {{"group-index", groupIndex},
                                                                        {"interface-client", "ui.interface-client"},
                                                                        {"active-groups-list", ".active-groups-list"}},
                                                                       children));
        list = dynamic_cast<nrv::CValueList*>(selector->findChild(CTextString("active-groups-list")));
        nrv::CObject* c = nullptr;
        EXPECT_EQ(
            audiotest::message(t.ui.root->addChild(c, CTextString("test:group-counter"), CTextString("c"), false)), "");
        // Listening starts once the selector exists, so whatever it announced while being built is
        // not counted.
        c->listenObject(selector->getFullName(), CTextString("group-change"), CTextString("count"));
        t.poll();
    }
    // Replaces the whole list. Callers read the group right afterwards, so the selector has to
    // answer for the new items at once.
    void activate(const Texts& items)
    {
        nrv::CTextStringArray a;
        for (const char* i : items)
            a.add(CTextString(i));
        EXPECT_EQ(audiotest::message(list->setValues(a)), "");
    }
    // Holds the scene that selector and list point into; neither pointer may be used after it is
    // gone.
    Editor t;
    nrv::CParamGroupSelector* selector = nullptr;
    nrv::CValueList* list = nullptr;
};

} // namespace

TEST(CParamGroupSelector, TheChoiceIsLimitedToTheActiveGroups)
{
    struct Case {
        const char* what;
        const char* groupIndex;
        bool bridged;
        double value;
        Texts active;
        std::int32_t group;
    };
    // Item numbers count from 1 and groups from 0: "Side;3" is group 2. Index 2 therefore stays
    // with items 1 and 3 but falls back to group 0 with items 1 and 2. Items without a usable
    // number are skipped, as "x;z" is before "b;2", and if none is left the result is 0. A
    // parameter value of 1.5 rounds to 2, and -0.5 counts as no group: the first active one is
    // taken, or -1 without a list. An index of -1 given as an attribute stays -1 even with a list.
    const Case cases[] = {
        {"active", "2", false, 0, {"Left;1", "Side;3"}, 2},
        {"inactive: the first active", "2", false, 0, {"Left;1", "Right;2"}, 0},
        {"an empty list", "2", false, 0, {}, 2},
        {"no group", "-1", false, 0, {"Left;1"}, -1},
        {"items naming no group", "2", false, 0, {"x;y", "x;0"}, 0},
        {"an item without separator is group 0", "0", false, 0, {"Main"}, 0},
        {"from the parameter, rounded", "0", true, 1.5, {"a;1", "b;2", "c;3"}, 2},
        {"a negative value: the first active", "0", true, -0.5, {"x;z", "b;2"}, 1},
        {"a negative value without a list", "0", true, -0.5, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Selector s(c.groupIndex, c.bridged, c.value);
        ASSERT_EQ(s.t.error, "");
        s.activate(c.active);
        EXPECT_EQ(s.selector->getCurrentGroup(), c.group);
    }
}

TEST(CParamGroupSelector, OnlyAChangedGroupIsAnnouncedAndUIParamsFollowIt)
{
    Selector s("1", false);
    // A second bridge to the same parameter, under its own name because the setup has already used
    // "gains-bridge".
    s.t.addBridge("other-bridge", "plugin.modMain.gains");
    nrv::CUIParam* p = s.t.addUIParam("knob", {{"bridge", "other-bridge"}, {"group-selector", "groupsel"}});
    ASSERT_EQ(s.t.error, "");
    EXPECT_EQ(p->getCurrentGroup(), 1);
    gChanges = 0;
    // Setting the group it already has succeeds but must stay silent, or listeners would update
    // for nothing.
    ASSERT_EQ(audiotest::message(s.selector->setGroupIndex(1)), "");
    EXPECT_EQ(gChanges, 0);
    ASSERT_EQ(audiotest::message(s.selector->setGroupIndex(0)), "");
    EXPECT_EQ(gChanges, 1);
    // The UI parameter has followed without a poll.
    EXPECT_EQ(p->getCurrentGroup(), 0);
}

TEST(CParamGroupSelector, WithAGroupParameterTheChoiceGoesToTheAudioSide)
{
    Selector s("0", true, 0.0);
    ASSERT_EQ(s.t.error, "");
    ASSERT_EQ(audiotest::message(s.selector->setGroupIndex(1)), "");
    // The zero-based group is written as the plain value of element 0, so group 1 arrives as 1.0.
    EXPECT_EQ(s.t.audio.value("plugin.modMain.gains", 0, 0), 1.0);
    EXPECT_EQ(s.selector->getCurrentGroup(), 1);
}
