// The instance preset selector, the undo history control and the
// parameter-group controller against the real audio side of the interface
// fixture: wrap and rename of the current program, undo and redo enabling
// and jumps, the group commands' undo names, no step for the current group,
// and the bridges taken over from another controller.
#include "PresetManagerFixture.h"

#include "NrvTagRegistration.h"
#include "Core/CDebugLog.h"
#include "UI/Controls/CHistory.h"
#include "UI/Controls/CInstancePresetSelector.h"
#include "UI/Controls/CParamGroupController.h"
#include "UI/Params/CValueList.h"
#include "UI/Text/CTextView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using nrv::CTextString;
using presettest::Fixture;

namespace {

// The static local runs the registration once per process, however many Controls are built, so the
// same tag names are not registered a second time.
void registerTags()
{
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"test:instance-preset-selector", &nrv::CInstancePresetSelector::create,
                       &nrv::CInstancePresetSelector::registerHandlers},
                      {"test:history", &nrv::CHistory::create, &nrv::CHistory::registerHandlers},
                      {"test:param-group-controller", &nrv::CParamGroupController::create,
                       &nrv::CParamGroupController::registerClass},
                      {"test:param-group-selector", &nrv::CParamGroupSelector::create,
                       &nrv::CParamGroupSelector::registerClass},
                      {"test:value-list", &nrv::CValueList::create, &nrv::CValueList::registerClass},
                      {"test:item", [] { return new nrv::CObject; }, nullptr},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

// The fixture member is built before the constructor body runs, so the tags are registered after
// the fixture exists and before a helper adds the first control. Each helper adds its control to
// this one fixture, under names that the others refer to.
struct Controls {
    Controls() { registerTags(); }
    nrv::CInstancePresetSelector* selector()
    {
        // The read-out has to exist before the selector, which is given its full name as an
        // attribute. The title "?" is a mark that the selector must replace, so a read-out that
        // was never filled does not pass for a program title.
        auto* readout = f.t.add(f.t.ui.root, "test:textview", "readout", {{"is-root-view", "true"}, {"title", "?"}});
        EXPECT_NE(readout, nullptr);
        auto* s = dynamic_cast<nrv::CInstancePresetSelector*>(
            f.t.add(f.t.ui.root, "test:instance-preset-selector", "selector",
                    {{"is-root-view", "true"},
                     {"interface-client", "ui.interface-client"},
                     {"param-registry", "param-registry"},
                     {"preset-name-readout", audiotest::S(readout->getFullName())}}));
        // Settling here gives the tests a selector that already knows the current program, so they
        // can read its index and title at once.
        f.settle();
        return s;
    }
    std::string readoutTitle() const
    {
        return audiotest::S(f.t.ui.root->findChild(CTextString("readout"))->getAttrText(CTextString("title")));
    }
    // The controller refers to the group selector by the name "groupsel", so the tests call
    // groupSelector() first. The children carry the bridges the controller is to work on. The
    // result is null when the control could not be made.
    nrv::CParamGroupController* controller(const char* name, const char* title,
                                           const std::vector<uiparamtest::Editor::Child>& children)
    {
        return dynamic_cast<nrv::CParamGroupController*>(f.t.addParent(
            "test:param-group-controller", name,
            {{"interface-client", "ui.interface-client"}, {"group-selector", "groupsel"}, {"title", title}}, children));
    }
    // The name is fixed because controller() looks for it, which allows one selector per fixture.
    // Group index 0 makes the first group the current one at the start.
    nrv::CParamGroupSelector* groupSelector()
    {
        return dynamic_cast<nrv::CParamGroupSelector*>(
            f.t.addParent("test:param-group-selector", "groupsel",
                          {{"group-index", "0"}, {"interface-client", "ui.interface-client"}}, {}));
    }
    Fixture f;
};

} // namespace

// The current program starts at index 0, the place where a step back has to wrap. The test goes
// round the ends first, then takes steps without waiting, renames, and at last hands in registry
// reports directly.
TEST(CInstancePresetSelector, StepsWrapAndTheReadoutRenamesTheCurrentProgram)
{
    Controls c;
    nrv::CInstancePresetSelector* s = c.selector();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->listenerId(), -1);
    ASSERT_EQ(s->currentIndex(), 0);
    EXPECT_EQ(c.readoutTitle(), audiotest::S(s->currentTitle()));
    EXPECT_EQ(c.readoutTitle().find(':'), std::string::npos) << "shown without the registry id";

    ASSERT_EQ(audiotest::message(s->runEvent(CTextString("prev-preset"))), "");
    c.f.settle();
    const std::int32_t last = s->currentIndex();
    EXPECT_GT(last, 0) << "the first program steps back to the last";
    ASSERT_EQ(audiotest::message(s->runEvent(CTextString("next-preset"))), "");
    c.f.settle();
    EXPECT_EQ(s->currentIndex(), 0) << "the last steps on to the first";
    // Two steps before the registry answers the first: the second steps on
    // from the program the first asked for, which the read-out shows at once.
    ASSERT_EQ(audiotest::message(s->runEvent(CTextString("next-preset"))), "");
    EXPECT_EQ(s->currentIndex(), 1);
    EXPECT_EQ(c.readoutTitle(), audiotest::S(s->currentTitle()));
    // Nothing is settled between the two steps. Counted from the last answered program, 0, both
    // would ask for 1; counted from the program already asked for, 1, the second asks for 2.
    ASSERT_EQ(audiotest::message(s->runEvent(CTextString("next-preset"))), "");
    c.f.settle();
    EXPECT_EQ(s->currentIndex(), 2) << "two steps on";
    EXPECT_EQ(c.readoutTitle(), audiotest::S(s->currentTitle()));
    // The same holds backwards: from 2 the two unsettled steps ask for 1 and then 0.
    ASSERT_EQ(audiotest::message(s->runEvent(CTextString("prev-preset"))), "");
    ASSERT_EQ(audiotest::message(s->runEvent(CTextString("prev-preset"))), "");
    c.f.settle();
    EXPECT_EQ(s->currentIndex(), 0) << "and two back";

    nrv::CObject* readout = c.f.t.ui.root->findChild(CTextString("readout"));
    ASSERT_EQ(audiotest::message(readout->setAttrText(CTextString("title"), CTextString("Mine"), true)), "");
    // Setting the title only changes what the read-out shows; the notification is what tells the
    // selector that the text was edited.
    ASSERT_EQ(audiotest::message(readout->notify(CTextString("text-changed"))), "");
    c.f.settle();
    EXPECT_EQ(c.readoutTitle(), "Mine");
    // The read-out would show "Mine" even if nothing had been renamed, so the selector's own title
    // is checked as well.
    EXPECT_EQ(audiotest::S(s->currentTitle()), "Mine");
    // Factory reports change nothing.
    s->onRegistryUpdate(true, CTextString("168a"), nrv::CTextStringArray(), 3);
    // The report carried index 3 with its first argument true, which marks it as a factory report,
    // so the index stays 0.
    EXPECT_EQ(s->currentIndex(), 0);
    // The same call with false is a report for the instance programs. Index -1 and an empty name
    // list leave no current program, so the read-out is emptied.
    s->onRegistryUpdate(false, CTextString("168a"), nrv::CTextStringArray(), -1);
    EXPECT_EQ(c.readoutTitle(), "");
}

TEST(CParamGroupController, CommandsAreNamedUndoStepsAndTheCurrentGroupMakesNone)
{
    struct Case {
        const char* title;
        const char* command;
        const char* text;
        const char* undoName; ///< nullptr: no step
    };
    // The group number in the text counts from 1 and may follow a label and a semicolon, so
    // "Channel;2" and "2" both mean group index 1. The current group "1", the word "two" and an
    // empty number give no undo step. A title is added in brackets to a copy's name, but in a
    // reset's name it replaces the word "Group": "UI color (1) reset".
    const Case cases[] = {
        {"", "copy-group", "Channel;2", "Group 1 to 2 copy"},
        {"", "copy-group", "2", "Group 1 to 2 copy"},
        {"UI color", "copy-group", "x;2", "Group 1 to 2 copy (UI color)"},
        {"", "copy-group", "1", nullptr},
        {"", "copy-group", "two", nullptr},
        {"", "copy-group", "x;", nullptr},
        {"", "reset-group", "", "Group 1 reset"},
        {"UI color", "reset-group", "", "UI color (1) reset"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.command) + " " + k.text + " " + k.title);
        Controls c;
        // The two groups get different values, so a copy shows as 4 in group 1 and a refused one
        // as the 1 that was there.
        c.f.t.audio.set("plugin.modMain.gains", {4, 4, 4}, 0);
        c.f.t.audio.set("plugin.modMain.gains", {1, 1, 1}, 1);
        const std::string bridge = audiotest::S(c.f.t.addBridge("gains-bridge", "plugin.modMain.gains")->getFullName());
        ASSERT_NE(c.groupSelector(), nullptr);
        auto* g = c.controller("ctl", k.title, {{"test:item", "gains", {{"bridge", bridge}}}});
        ASSERT_NE(g, nullptr);
        c.f.settle();
        ASSERT_EQ(g->bridgeCount(), 1u);
        ASSERT_NE(g->bridge(0), nullptr);
        // The count is taken after settling, so that steps left from the set-up are not counted as
        // the command's.
        const std::int32_t before = c.f.t.undoCount();
        nrv::CAttrMap args;
        nrv::setMapText(args, "text", CTextString(k.text));
        // Text that cannot be used is no error either: the command returns an empty message, and
        // only the undo count and the values tell that nothing was done.
        ASSERT_EQ(audiotest::message(g->runEvent(CTextString(k.command), args)), "");
        c.f.settle();
        if (!k.undoName) {
            EXPECT_EQ(c.f.t.undoCount(), before);
            EXPECT_EQ(c.f.t.audio.value("plugin.modMain.gains", 1, 0), 1.0);
            continue;
        }
        EXPECT_EQ(c.f.t.undoCount(), before + 1);
        EXPECT_EQ(c.f.t.lastUndoName(), k.undoName);
        if (std::string(k.command) == "copy-group")
            EXPECT_EQ(c.f.t.audio.value("plugin.modMain.gains", 1, 0), 4.0);
        else
            EXPECT_NE(c.f.t.audio.value("plugin.modMain.gains", 0, 0), 4.0) << "group 0 back to its default";
    }
}

// The second controller has two bridges of its own, b1 and b2, and its third child names the first
// controller, whose b3, b4 and b5 are appended: 2 + 3 = 5. The first controller has to be made
// before the second so that this name can be given.
TEST(CParamGroupController, TheGroupFollowsTheSelectorAndBridgesAreTakenOver)
{
    Controls c;
    c.f.t.audio.set("plugin.modMain.gains", {4, 4, 4}, 0);
    c.f.t.audio.set("plugin.modMain.gains", {5, 5, 5}, 1);
    std::vector<std::string> b;
    for (const char* name : {"b1", "b2", "b3", "b4", "b5"})
        b.push_back(audiotest::S(c.f.t.addBridge(name, "plugin.modMain.gains")->getFullName()));
    ASSERT_NE(c.groupSelector(), nullptr);
    auto* first = c.controller("first", "",
                               {{"test:item", "x1", {{"bridge", b[2]}}},
                                {"test:item", "x2", {{"bridge", b[3]}}},
                                {"test:item", "x3", {{"bridge", b[4]}}}});
    ASSERT_NE(first, nullptr);
    auto* second = c.controller("second", "",
                                {{"test:item", "y1", {{"bridge", b[0]}}},
                                 {"test:item", "y2", {{"bridge", b[1]}}},
                                 {"test:item", "y3", {{"object", audiotest::S(first->getFullName())}}}});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    c.f.settle();
    ASSERT_EQ(second->bridgeCount(), 5u);
    // The order follows the children, with the bridges taken over standing at the place of the
    // child that names the other controller.
    const char* order[] = {"b1", "b2", "b3", "b4", "b5"};
    for (std::size_t i = 0; i < 5; ++i) {
        ASSERT_NE(second->bridge(i), nullptr);
        EXPECT_EQ(audiotest::S(second->bridge(i)->getShortName()), order[i]);
    }
    nrv::CAttrMap change;
    // The event's index counts from 0, while the undo name counts from 1: index 1 is reported as
    // "Group 2 reset".
    nrv::setMapInteger(change, "index", 1);
    ASSERT_EQ(audiotest::message(second->runEvent(CTextString("group-change"), change)), "");
    EXPECT_EQ(second->currentGroup(), 1);
    ASSERT_EQ(audiotest::message(second->runEvent(CTextString("reset-group"))), "");
    c.f.settle();
    EXPECT_EQ(c.f.t.lastUndoName(), "Group 2 reset");
    // The reset has to reach group 1 alone, so the 5 must be gone there while the 4 in group 0
    // stays.
    EXPECT_NE(c.f.t.audio.value("plugin.modMain.gains", 1, 0), 5.0);
    EXPECT_EQ(c.f.t.audio.value("plugin.modMain.gains", 0, 0), 4.0) << "group 0 untouched";
}

// The parameter-group controller is here only to produce undo steps. The history control never
// moves on its own: a click or a popup choice asks the client, and the buttons are read after
// settling, when the client's answer has arrived.
TEST(CHistory, ButtonsFollowTheClientsHistoryAndMovesAreRequests)
{
    Controls c;
    const std::string bridge = audiotest::S(c.f.t.addBridge("gains-bridge", "plugin.modMain.gains")->getFullName());
    ASSERT_NE(c.groupSelector(), nullptr);
    auto* g = c.controller("ctl", "", {{"test:item", "gains", {{"bridge", bridge}}}});
    ASSERT_NE(g, nullptr);
    auto* h = dynamic_cast<nrv::CHistory*>(c.f.t.addParent(
        "test:history", "history",
        {{"is-root-view", "true"}, {"interface-client", "ui.interface-client"}, {"is-log-enabled", "true"}},
        {{"test:view", "button-undo", {}},
         {"test:view", "button-redo", {}},
         {"test:view", "button-select", {}},
         {"test:value-list", "history-list", {}}}));
    ASSERT_NE(h, nullptr) << c.f.t.error;
    c.f.settle();
    // This puts the whole state into one text: "u+r- 2" means undo enabled, redo disabled and
    // entry 2 selected.
    auto state = [&] {
        const auto* undo = dynamic_cast<nrv::CView*>(h->undoButton());
        const auto* redo = dynamic_cast<nrv::CView*>(h->redoButton());
        return std::string(undo->isDisabled() ? "u-" : "u+") + (redo->isDisabled() ? "r-" : "r+") + " " +
               audiotest::S(h->selectButton()->getAttrText(CTextString("selected-item")));
    };
    auto client = [&] { return c.f.t.ui.client; };
    // The history may hold entries before the first command, so the counts below are relative to
    // this one.
    const std::int32_t start = std::int32_t(client()->getUndoNames().count());
    // Each reset is settled by itself and makes a step of its own, even though the second and
    // third find the group already at its default.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(audiotest::message(g->runEvent(CTextString("reset-group"))), "");
        c.f.settle();
    }
    const std::int32_t n = std::int32_t(client()->getUndoNames().count());
    ASSERT_EQ(n, start + 3);
    // With three entries the moves below run 2, 1, 0, 1. Fewer would make the undo reach entry 0,
    // where the undo button is disabled and the expected "u+r+" could not hold.
    ASSERT_GE(n, 3);
    EXPECT_EQ(h->historyList()->values.count(), std::uint32_t(n));
    EXPECT_EQ(client()->getUndoPosition(), n - 1);
    EXPECT_EQ(state(), "u+r- " + std::to_string(n - 1)) << "the newest entry is current";
    ASSERT_EQ(audiotest::message(h->runEvent(CTextString("undo-clicked"))), "");
    c.f.settle();
    EXPECT_EQ(state(), "u+r+ " + std::to_string(n - 2));
    nrv::CAttrMap pick;
    // The popup's index is the entry to jump to, so one choice can pass over several steps. At
    // entry 0 nothing lies before it and undo is disabled.
    nrv::setMapInteger(pick, "index", 0);
    ASSERT_EQ(audiotest::message(h->onPopupResult(pick)), "");
    c.f.settle();
    EXPECT_EQ(state(), "u-r+ 0") << "the oldest entry is current";
    ASSERT_EQ(audiotest::message(h->runEvent(CTextString("redo-clicked"))), "");
    c.f.settle();
    EXPECT_EQ(state(), "u+r+ 1");
}

namespace {
/// Every line the debug log receives while it is installed.
struct LogLines : nrv::CLogSink {
    LogLines() { nrv::setLogSink(this); }
    ~LogLines() override { nrv::setLogSink(nullptr); }
    // The text is copied into a string, so the lines stay readable after the logger's buffer is
    // gone.
    void receive(const char* text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};
} // namespace

// Handlers whose last step succeeds report no error and log nothing: the
// history's refresh, the instance selector's title after a registry report.
TEST(EditorControls, SucceedingHandlersReportAndLogNoError)
{
    Controls c;
    nrv::CInstancePresetSelector* s = c.selector();
    ASSERT_NE(s, nullptr);
    // Unlike the test above, this history has no button-select child, so its refresh has to
    // succeed without one.
    auto* h = dynamic_cast<nrv::CHistory*>(c.f.t.addParent(
        "test:history", "history", {{"is-root-view", "true"}, {"interface-client", "ui.interface-client"}},
        {{"test:view", "button-undo", {}}, {"test:view", "button-redo", {}}, {"test:value-list", "history-list", {}}}));
    ASSERT_NE(h, nullptr) << c.f.t.error;
    c.f.settle();
    // The log is installed after the controls have settled, so lines written during the set-up are
    // not counted.
    LogLines log;
    const struct {
        const char* name;
        std::function<nrv::CError*()> run;
    } cases[] = {
        {"history refresh", [&] { return h->onHistoryChange(); }},
        {"registry report",
         [&]() -> nrv::CError* {
             // This handler returns nothing, so the null below is only a filler and a failure
             // could show in the log alone.
             s->onRegistryUpdate(false, CTextString("168a"), nrv::CTextStringArray(), -1);
             return nullptr;
         }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        nrv::CError* error = k.run();
        EXPECT_EQ(error, nullptr);
        // The caller owns a returned error; deleting the null of a successful run does nothing.
        delete error;
    }
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}
