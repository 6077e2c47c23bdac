// The button-row selector and the channel-group selector: buttons made from
// the titles (or "?"), shown titles cut at the separator, the active button,
// the key kept across rebuilds (and a row that shrank below the active
// position), clicks through the buttons' own commands, the group mapping
// both ways with the label, and the opposite selector's pushed buttons.
#include "ControllerFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Views/CViewCommand.h"
#include "UI/Controls/CButton.h"
#include "UI/Controls/CSelector.h"
#include "UI/Controls/CSelectorGroup.h"
#include "UI/Params/CParamGroupSelector.h"
#include "UI/Params/CValueList.h"

#include <gtest/gtest.h>

using controltest::Window;
using nrv::CAttrMap;
using nrv::CSelector;
using nrv::CSelectorGroup;
using nrv::CTextString;

namespace {

// Has to run before a test adds its views, since those are created by these tags. The registration
// happens once per process and later calls check the kept message. ASSERT_EQ needs a function
// returning void, and its failure leaves this helper without ending the calling test.
void registerSelectorTags()
{
    static const std::string refused = nrvtest::registerTags({
        {"test:selector", &CSelector::create, &CSelector::registerHandlers},
        {"test:selector-group", &CSelectorGroup::create, &CSelectorGroup::registerHandlers},
        {"test:selector-button", &nrv::CButton::create, &nrv::CButton::registerHandlers},
        {"test:view-command", &nrv::CViewCommand::create, &nrv::registerObjectClass},
        {"test:param-group-selector", &nrv::CParamGroupSelector::create, &nrv::CParamGroupSelector::registerClass},
    });
    ASSERT_EQ(refused, "");
}

audiotest::Attrs selectorAttrs(audiotest::Attrs more)
{
    audiotest::Attrs attrs = {{"button-tag", "test:selector-button"},
                              {"run-event-params-tag", "core:object"},
                              {"param-data-tag", "ui:param-data"},
                              {"view-command-tag", "test:view-command"},
                              {"button-width", "40"},
                              {"height", "20"},
                              {"active-button", "-1"}};
    // The caller's attributes come last, so a name given twice ends with the caller's value. The
    // rebuild test passes active-button 1 after the -1 above and finds button 1 active.
    for (const auto& a : more)
        attrs.push_back(a);
    return attrs;
}

// Puts the list directly under the bridge, so a selector binds to it as "ui." plus the name, for
// example "ui.titles". The returned pointer lets a test change the titles later.
nrv::CValueList* addTitles(Window& w, const char* name, const std::vector<const char*>& titles)
{
    auto* list = dynamic_cast<nrv::CValueList*>(w.t.add(w.t.ui.bridge, "ui:value-list-manual", name, {}));
    nrv::CTextStringArray items;
    for (const char* t : titles)
        items.add(CTextString(t));
    EXPECT_EQ(audiotest::message(list->setValues(items)), "");
    return list;
}

// Replaces the whole list. A selector bound to it rebuilds its row during this call, so the tests
// look at the new buttons right afterwards. Pointers to buttons taken earlier belong to the old
// row.
void setTitles(nrv::CValueList* list, const std::vector<const char*>& titles)
{
    nrv::CTextStringArray items;
    for (const char* t : titles)
        items.add(CTextString(t));
    EXPECT_EQ(audiotest::message(list->setValues(items)), "");
}

std::string text(nrv::CObject* o, const char* attr)
{
    return o->getAttrText(CTextString(attr)).toUtf8();
}

/// The index of every active button, in order.
std::vector<int> active(const CSelector* s)
{
    // Asks the buttons themselves and not the selector's activeIndex(), so a test notices when the
    // two disagree or when two buttons are lit at once.
    std::vector<int> out;
    for (std::uint32_t i = 0; i < s->buttonCount(); ++i)
        if (s->button(i)->getAttrInt(CTextString("is-active")) == 1)
            out.push_back(int(i));
    return out;
}

// Sends the event straight to the object, as a button's command would, with the position as an
// integer argument. The message is handed back for the caller to assert.
std::string run(nrv::CObject* o, const char* event, std::int32_t index)
{
    CAttrMap args;
    args.obtain(CTextString("index"))->value.setInteger(index);
    return audiotest::message(o->runEvent(CTextString(event), args));
}

} // namespace

TEST(Selector, ButtonsFromTitlesOrQuestionMarks)
{
    struct Case {
        std::vector<const char*> titles; // empty: no list bound
        const char* separator;
        std::vector<std::string> shown, real;
    };
    // The shown title is cut at the last separator, so "a;b;3" becomes "a;b", while a title
    // without one is shown whole. The separator may be longer than one character: "--" turns
    // "x--y" into "x". The uncut text is kept as the real title.
    const Case cases[] = {
        {{}, ";", {"?", "?", "?"}, {"?", "?", "?"}},
        {{"Left;1", "a;b;3", "plain"}, ";", {"Left", "a;b", "plain"}, {"Left;1", "a;b;3", "plain"}},
        {{"x--y", "z"}, "--", {"x", "z"}, {"x--y", "z"}},
        {{"Left;1"}, "", {"Left;1"}, {"Left;1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.size());
        registerSelectorTags();
        Window w;
        // The button count is passed in each case but decides the row just where no list is bound.
        // With "x--y" and "z" bound, two buttons appear and not three.
        audiotest::Attrs more = {{"button-count", "3"}, {"separator-char", c.separator}};
        if (!c.titles.empty()) {
            addTitles(w, "titles", c.titles);
            more.push_back({"button-title-list", "ui.titles"});
        }
        auto* s = dynamic_cast<CSelector*>(w.addView("test:selector", "sel", selectorAttrs(more)));
        w.finish();
        ASSERT_EQ(w.t.error, "");
        ASSERT_EQ(s->buttonCount(), c.shown.size());
        for (std::uint32_t i = 0; i < s->buttonCount(); ++i) {
            // The short names follow the position, button0, button1 and so on, and do not depend
            // on the titles.
            EXPECT_EQ(s->button(i)->getShortName().toUtf8(), "button" + std::to_string(i));
            EXPECT_EQ(text(s->button(i), "title"), c.shown[i]);
            // The real title has to survive the cut, because the part behind the separator is what
            // identifies a button when the row is rebuilt or mapped to a group.
            EXPECT_EQ(text(s->button(i), "real-title"), c.real[i]);
        }
        EXPECT_EQ(s->activeIndex(), -1);
        EXPECT_TRUE(active(s).empty());
    }
}

TEST(Selector, ActiveButtonAndClicksThroughTheCommands)
{
    registerSelectorTags();
    Window w;
    auto* s = dynamic_cast<CSelector*>(w.addView("test:selector", "sel", selectorAttrs({{"button-count", "3"}})));
    w.finish();
    ASSERT_EQ(w.t.error, "");
    struct Step {
        std::int32_t index;
        std::int32_t active;
    };
    // Setting the same index twice keeps the button active and does not toggle it. An index
    // outside the row, such as 7 with three buttons, is stored as -1 and not as given, and the
    // next valid index works again.
    const Step steps[] = {{1, 1}, {1, 1}, {2, 2}, {7, -1}, {-1, -1}, {0, 0}};
    for (const Step& st : steps) {
        ASSERT_EQ(audiotest::message(s->setAttrText(CTextString("active-button"),
                                                    CTextString(std::to_string(st.index).c_str()), true)),
                  "");
        EXPECT_EQ(s->activeIndex(), st.active) << st.index;
        // Compares the full list of lit buttons, so the previous button must have been switched
        // off as well as the new one switched on.
        EXPECT_EQ(active(s), st.active >= 0 ? std::vector<int>{st.active} : std::vector<int>{}) << st.index;
    }
    // A release on a button runs "button-released" with its index.
    CAttrMap none;
    auto* two = dynamic_cast<nrv::CView*>(s->button(2));
    // The argument map is empty, so the index 2 has to come from the command the selector attached
    // to this button. Button 0 was active before, which makes the change visible.
    ASSERT_EQ(audiotest::message(two->runCommand(CTextString("mouse-release"), &none)), "");
    EXPECT_EQ(s->activeIndex(), 2);
    // Arguments without a usable index deactivate every button.
    ASSERT_EQ(audiotest::message(s->runEvent(CTextString("button-released"), none)), "");
    EXPECT_EQ(s->activeIndex(), -1);
}

// The key is the part behind the separator, and it is compared at the old position alone. "Bee;2"
// in place of "B;2" keeps the selection. With "C;3" at position 1 the selection falls back to 0,
// although "B;2" still exists at position 2: the selector does not search for a key that moved.
TEST(Selector, RebuildKeepsTheKeyOrFallsBackToTheFirst)
{
    struct Case {
        std::vector<const char*> after;
        std::int32_t active;
        std::size_t buttons;
    };
    // Active: "B;2" at position 1.
    const Case cases[] = {
        {{"A;1", "Bee;2", "C;3"}, 1, 3}, // same key, new text: stays
        {{"A;1", "C;3", "B;2"}, 0, 3},   // another key at the position: the first
        {{"A;1"}, 0, 1},                 // the row shrank below the position: the first
        {{}, 1, 0},                      // no buttons: the index is left as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        registerSelectorTags();
        Window w;
        nrv::CValueList* list = addTitles(w, "titles", {"A;1", "B;2", "C;3"});
        auto* s = dynamic_cast<CSelector*>(w.addView(
            "test:selector", "sel",
            selectorAttrs({{"button-title-list", "ui.titles"}, {"separator-char", ";"}, {"active-button", "1"}})));
        w.finish();
        ASSERT_EQ(w.t.error, "");
        // The cases below all start from position 1, so this must hold before the titles change,
        // or a result of 1 would prove nothing.
        ASSERT_EQ(s->activeIndex(), 1);
        setTitles(list, c.after);
        EXPECT_EQ(s->buttonCount(), c.buttons);
        // In the case without buttons the index stays 1 while the row is empty. activeIndex() can
        // therefore lie outside the row and has to be checked against buttonCount() before it is
        // used to fetch a button.
        EXPECT_EQ(s->activeIndex(), c.active);
        // A row with buttons ends with exactly one lit after the rebuild. The new buttons need
        // their state set afresh, since it does not carry over from the old ones.
        EXPECT_EQ(active(s).size(), std::size_t(c.buttons > 0 ? 1 : 0));
    }
}

// Groups count from 0 and the numbers in the titles from 1, while a button's position is
// independent of both. "Mid;3" is group 2 at position 1, and "Out;4" is group 3 at position 2.
TEST(SelectorGroup, GroupsBothWaysWithTheLabel)
{
    registerSelectorTags();
    Window w;
    auto* groups = dynamic_cast<nrv::CParamGroupSelector*>(
        w.t.addParent("test:param-group-selector", "groupsel", {{"interface-client", "ui.interface-client"}}, {}));
    ASSERT_NE(groups, nullptr) << w.t.error;
    nrv::CValueList* list = addTitles(w, "titles", {"In;1", "Mid;3", "Out;4"});
    auto* label = w.addView("test:view", "label", {});
    auto* s = dynamic_cast<CSelectorGroup*>(w.addView("test:selector-group", "sel",
                                                      selectorAttrs({{"button-title-list", "ui.titles"},
                                                                     {"separator-char", ";"},
                                                                     {"group-selector", groups->getFullName().toUtf8()},
                                                                     {"group-label", "ui.root.label"}})));
    w.finish();
    ASSERT_EQ(w.t.error, "");
    struct Step {
        std::int32_t group;
        std::int32_t active;
    };
    // Groups 2 and 3 (numbers 3 and 4) have buttons; group 1 has none.
    const Step steps[] = {{2, 1}, {1, 1}, {3, 2}, {0, 0}, {-1, 0}};
    // A group without a button leaves the selection alone: group 1 would need number 2, so
    // position 1 stays active, and group -1 leaves position 0. This is why the order of the steps
    // matters.
    for (const Step& st : steps) {
        ASSERT_EQ(audiotest::message(groups->setGroup(st.group)), "");
        EXPECT_EQ(s->activeIndex(), st.active) << st.group;
    }
    EXPECT_EQ(text(label, "title"), "Group");
    // A click makes the button's group current.
    ASSERT_EQ(run(s, "button-released", 2), "");
    // Position 2 holds "Out;4", so the click sets group 4 - 1 = 3. Passing the position on
    // unchanged would give 2.
    EXPECT_EQ(groups->getGroup(), 3);
    // Without titles nothing is active and the label says so.
    setTitles(list, {});
    ASSERT_EQ(audiotest::message(s->selectGroup(3, false)), "");
    // With an empty row the selection is cleared, unlike above, where a group that has no button
    // leaves the active one in place.
    EXPECT_EQ(s->activeIndex(), -1);
    EXPECT_EQ(text(label, "title"), "No groups");
    struct Title {
        const char* title;
        std::int32_t group;
    };
    // The number behind the last separator, less one, is the group: "A;b;12" gives 11. A title
    // that is just a number counts too, so "7" gives 6. Text without a usable number gives -1,
    // which is not a valid group.
    const Title titles[] = {{"A;1", 0}, {"A;b;12", 11}, {"7", 6}, {"x", -1}, {"A;", -1}, {"", -1}};
    for (const Title& t : titles)
        EXPECT_EQ(CSelectorGroup::groupOfTitle(CTextString(t.title)), t.group) << t.title;
}

TEST(SelectorGroup, RightButtonDrivesTheOpposite)
{
    registerSelectorTags();
    Window w;
    addTitles(w, "titles", {"A;1", "B;2", "C;3"});
    addTitles(w, "short", {"A;1", "B;2"});
    // This selector has two buttons and the one below has three. The third has no counterpart
    // here, which the last check of this test uses.
    auto* opposite = dynamic_cast<CSelectorGroup*>(w.addView(
        "test:selector-group", "under", selectorAttrs({{"button-title-list", "ui.short"}, {"separator-char", ";"}})));
    auto* s = dynamic_cast<CSelectorGroup*>(w.addView("test:selector-group", "edit",
                                                      selectorAttrs({{"button-title-list", "ui.titles"},
                                                                     {"separator-char", ";"},
                                                                     {"group-selector-opposite", "ui.root.under"}})));
    w.finish();
    ASSERT_EQ(w.t.error, "");
    const auto pushed = [&](std::uint32_t i) { return opposite->button(i)->getAttrInt(CTextString("is-temp-pushed")); };
    struct Step {
        const char* event;
        std::int32_t index;
        int pushed1; // the opposite's button 1 afterwards
        std::int32_t rightPressed;
    };
    // A right press on button 1 pushes the opposite's button 1 for as long as the pointer is on
    // it. Leaving lifts it but keeps the press remembered, so coming back pushes it again.
    // Entering button 0 changes nothing, as the press belongs to 1. After the cancel the press is
    // forgotten and entering 1 has no effect.
    const Step steps[] = {
        {"button-pressed-r", 1, 1, 1}, {"button-exit", 1, 0, 1},         {"button-enter", 1, 1, 1},
        {"button-enter", 0, 1, 1},     {"button-cancelled-r", 1, 0, -1}, {"button-enter", 1, 0, -1},
    };
    for (const Step& st : steps) {
        ASSERT_EQ(run(s, st.event, st.index), "");
        EXPECT_EQ(pushed(1), st.pushed1) << st.event << " " << st.index;
        EXPECT_EQ(s->rightPressedIndex(), st.rightPressed) << st.event;
    }
    // A right release selects the same button in the opposite.
    ASSERT_EQ(run(s, "button-pressed-r", 1), "");
    ASSERT_EQ(run(s, "button-released-r", 1), "");
    EXPECT_EQ(opposite->activeIndex(), 1);
    // The release ends the temporary push as well as selecting, so the button is not left looking
    // pushed and active at once.
    EXPECT_EQ(pushed(1), 0);
    // One the opposite does not have leaves none of its buttons active.
    ASSERT_EQ(run(s, "button-released-r", 2), "");
    EXPECT_EQ(opposite->activeIndex(), -1);
    EXPECT_TRUE(active(opposite).empty());
}

TEST(Selector, BridgedRebuildReleasesTheOldButtonsLater)
{
    registerSelectorTags();
    Window w;
    // The editor's event bridge is the thread owner "ui" of the views.
    uiparamtest::QueuedEventBridge bridge(w.t.ui.root);
    // With a bridge as thread owner the release of the old buttons is queued until deliver() is
    // called, which lets the test look at the state in between.
    w.t.ui.bridge->becomeThreadOwner(&bridge);
    nrv::CValueList* list = addTitles(w, "titles", {"A;1", "B;2"});
    auto* s = dynamic_cast<CSelector*>(w.addView(
        "test:selector", "sel", selectorAttrs({{"button-title-list", "ui.titles"}, {"separator-char", ";"}})));
    w.finish();
    ASSERT_EQ(w.t.error, "");
    // A rebuild: the old buttons wait for the bridge (one of them may be
    // running the event that rebuilt), the new row is there at once.
    const auto isChild = [&](nrv::CObject* o) {
        for (std::uint32_t i = 0; i < s->childCount(); ++i)
            if (s->getChild(i) == o)
                return true;
        return false;
    };
    // Kept as an address to compare with the children later. After the delivery it must not be
    // dereferenced, as the button has been released.
    nrv::CObject* old = s->button(0);
    setTitles(list, {"A;1", "B;2", "C;3"});
    ASSERT_EQ(s->buttonCount(), 3u);
    // Two old buttons and three new ones are children at the same time, while buttonCount() above
    // counts the new row alone. Code that walks the children meets both rows until the bridge has
    // delivered.
    EXPECT_EQ(s->childCount(), 5u);
    EXPECT_TRUE(isChild(old));
    EXPECT_GT(bridge.pending(), 0u);
    EXPECT_EQ(bridge.deliver(), "");
    EXPECT_EQ(s->childCount(), 3u);
    EXPECT_FALSE(isChild(old));
    // The new buttons survive the release of the old ones.
    ASSERT_EQ(s->buttonCount(), 3u);
    // Looks each button up by its full name. This fails if releasing an old button also removed
    // the entry of a new one, which counting the children would not reveal.
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(w.t.ui.root->findObject(s->button(i)->getFullName()), s->button(i)) << i;
    EXPECT_EQ(text(s->button(2), "title"), "C");
    // The bridge is a local declared after the window, so it is destroyed first. Without this
    // reset the tree would still refer to it while the window is torn down.
    w.t.ui.bridge->becomeThreadOwner(nullptr);
}
