// The core's routing parameters over the equalizer's definition: the default
// layout is fitted to the host's channels only while the parameters hold a
// default layout, only once a forced update armed it, and again after a
// preset; the import of the host's channel names is one undo step.
#include "Audio/Interface/CAudioInterfaceBase.h"
#include "Audio/Params/CAudioParam.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamInfo.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Core/CObject.h"
#include "Core/CTextStringArray.h"
#include "WrapperFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using wrappertest::Instance;
using wrappertest::TestWrapper;

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Gives the result of findParam() as it is: the setters assert that it is not null, while
// numbers() and texts() use it directly and need a name that exists.
nrv::CAudioParam* io(TestWrapper& w, const std::string& name)
{
    return w.collector()->findParam(nrv::CTextString(("plugin.modMain.io-params." + name).c_str()));
}

/// Replaces elements 0.. of group 0 as a user would.
void setNumbers(TestWrapper& w, const std::string& name, const Numbers& values)
{
    nrv::CAudioParam* p = io(w, name);
    ASSERT_NE(p, nullptr) << name;
    nrv::CAudioParamChange change;
    change.count = std::int32_t(values.size());
    change.format = p->getInfo()->format();
    change.values = values.data();
    p->applyChange(change, nullptr, nullptr);
}

void setTexts(TestWrapper& w, const std::string& name, const Texts& texts)
{
    nrv::CAudioParam* p = io(w, name);
    ASSERT_NE(p, nullptr) << name;
    // Elements past the end of the list keep their text: {"Stereo"} changes the first name and
    // leaves "2" to "8".
    for (std::size_t i = 0; i < texts.size(); ++i)
        p->setStringValue(0, std::int32_t(i), nrv::CTextString(texts[i].c_str()), nullptr, nullptr, nullptr);
}

Numbers numbers(TestWrapper& w, const std::string& name, int count = 8)
{
    Numbers out;
    for (int i = 0; i < count; ++i)
        out.push_back(io(w, name)->getValue(0, i, -1.0));
    return out;
}

Texts texts(TestWrapper& w, const std::string& name, int count)
{
    Texts out;
    for (int i = 0; i < count; ++i)
        out.push_back(io(w, name)->getStringValue(0, i).toUtf8());
    return out;
}

// Only tells the wrapper the names. The parameters follow at an update, a preset change or an
// import.
void hostNames(TestWrapper& w, const Texts& names)
{
    nrv::CTextStringArray a;
    for (const std::string& n : names)
        a.add(nrv::CTextString(n.c_str()));
    w.setInputChannelNames(a);
}

void forcedUpdate(TestWrapper& w)
{
    // updateRoutingParams() is called with the wrapper's lock held, here and in the unforced call
    // further down.
    nrv::CCriticalSectionLock hold(w.wrapperLock());
    w.updateRoutingParams(true, nullptr, nullptr);
}

const Texts kDefaultGroupNames{"1", "2", "3", "4", "5", "6", "7", "8"};
const Texts kFittedStereo{"STEREO", "G-2", "G-3", "G-4", "G-5", "G-6", "G-7", "G-8"};

// The other tests build on these values: what a fit must recognise as default, and what stays when
// no fit takes place.
TEST(CAudioWrapperRouting, TheDefinitionHoldsTheDefaultLayout)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    EXPECT_TRUE(w.useRouting());
    EXPECT_EQ(texts(w, "in-channel-names", 16), (Texts{"L", "R", "IN3", "IN4", "IN5", "IN6", "IN7", "IN8", "IN9",
                                                       "IN10", "IN11", "IN12", "IN13", "IN14", "IN15", "IN16"}));
    EXPECT_EQ(texts(w, "group-names", 8), kDefaultGroupNames);
    // Routing entries are channel numbers from 1, with 0 for not routed, while groups count from
    // 0: channels 1 and 2 are in group 0, 3 and 4 in group 1.
    EXPECT_EQ(numbers(w, "in-routing"), (Numbers{1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(numbers(w, "grouping"), (Numbers{0, 0, 1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(numbers(w, "out-routing"), (Numbers{1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(numbers(w, "ms-pairs"), Numbers(8, 0.0));
}

TEST(CAudioWrapperRouting, ADefaultLayoutIsFittedToTheHostsChannels)
{
    struct Case {
        const char* what;
        Texts host;
        std::function<void(TestWrapper&)> before; // the user's edits
        // True if the host's names must arrive in in-channel-names. If false, the edits made by
        // before must stand.
        bool rewritten;
        Texts groupNames;
        Numbers routing;
        Numbers grouping;
    };
    const auto none = [](TestWrapper&) {};
    // One and two host channels keep the grouping in pairs. Ten put every compared channel in
    // group 0 and route 1 to 8; routing and grouping are compared over eight elements, the names
    // over all ten.
    const Case cases[] = {
        {"stereo host", {"Lf", "Rf"}, none, true, kFittedStereo, {1, 2, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 1, 2, 2, 3, 3}},
        {"mono host",
         {"M"},
         none,
         true,
         {"MONO", "G-2", "G-3", "G-4", "G-5", "G-6", "G-7", "G-8"},
         {1, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 1, 1, 2, 2, 3, 3}},
        {"ten inputs",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
         none,
         true,
         {"MULTI", "G-2", "G-3", "G-4", "G-5", "G-6", "G-7", "G-8"},
         {1, 2, 3, 4, 5, 6, 7, 8},
         Numbers(8, 0.0)},
        {"an M/S pair set",
         {"Lf", "Rf"},
         [](TestWrapper& w) {
             // One set entry is enough to make the layout the user's own, even the fourth, though
             // only channels 1 and 2 are routed.
             setNumbers(w, "ms-pairs", {0, 0, 0, 1});
         },
         false,
         kDefaultGroupNames,
         {1, 2, 0, 0, 0, 0, 0, 0},
         {0, 0, 1, 1, 2, 2, 3, 3}},
        {"group names of every accepted form",
         {"Lf", "Rf"},
         [](TestWrapper& w) {
             // The plain number, "G3" and "G-4" all pass as default names and are rewritten to one
             // form. The first name must match in case, as the next row shows.
             setTexts(w, "group-names", {"STEREO", "2", "G3", "G-4", "5", "6", "7", "8"});
         },
         true,
         kFittedStereo,
         {1, 2, 0, 0, 0, 0, 0, 0},
         {0, 0, 1, 1, 2, 2, 3, 3}},
        {"a first group name in another case",
         {"Lf", "Rf"},
         [](TestWrapper& w) { setTexts(w, "group-names", {"Stereo"}); },
         false,
         {"Stereo", "2", "3", "4", "5", "6", "7", "8"},
         {1, 2, 0, 0, 0, 0, 0, 0},
         {0, 0, 1, 1, 2, 2, 3, 3}},
        {"three routed channels in group 0",
         {"Lf", "Rf"},
         [](TestWrapper& w) {
             // Not the stored default, yet still of default form: channels 1 to 3 without a gap,
             // the same out as in, all in group 0. The fit to two channels then clears the third
             // entry and restores the pairs.
             setNumbers(w, "in-routing", {1, 2, 3, 0, 0, 0, 0, 0});
             setNumbers(w, "out-routing", {1, 2, 3, 0, 0, 0, 0, 0});
             setNumbers(w, "grouping", {0, 0, 0, 1, 2, 2, 3, 3});
         },
         true,
         kFittedStereo,
         {1, 2, 0, 0, 0, 0, 0, 0},
         {0, 0, 1, 1, 2, 2, 3, 3}},
        {"a gap in the in-routing",
         {"Lf", "Rf"},
         [](TestWrapper& w) {
             // Both routings are changed alike, so the gap alone keeps the fit away.
             setNumbers(w, "in-routing", {1, 0, 2, 0, 0, 0, 0, 0});
             setNumbers(w, "out-routing", {1, 0, 2, 0, 0, 0, 0, 0});
         },
         false,
         kDefaultGroupNames,
         {1, 0, 2, 0, 0, 0, 0, 0},
         {0, 0, 1, 1, 2, 2, 3, 3}},
        {"out-routing other than in-routing",
         {"Lf", "Rf"},
         [](TestWrapper& w) {
             setNumbers(w, "out-routing", {2, 1});
         },
         false,
         kDefaultGroupNames,
         {1, 2, 0, 0, 0, 0, 0, 0},
         {0, 0, 1, 1, 2, 2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new instance for each row, as edits and an armed update would carry over.
        Instance inst;
        ASSERT_EQ(inst.error, "");
        TestWrapper& w = *inst.wrapper;
        // The edits come first, because the forced update judges the layout it finds.
        c.before(w);
        hostNames(w, c.host);
        forcedUpdate(w);
        const int n = int(c.host.size());
        const Texts names = texts(w, "in-channel-names", n);
        // The host names in the rows without a rewrite differ from the stored "L" and "R", so an
        // equal list can only come from a rewrite.
        EXPECT_EQ(names == c.host, c.rewritten);
        EXPECT_EQ(texts(w, "group-names", 8), c.groupNames);
        EXPECT_EQ(numbers(w, "in-routing"), c.routing);
        EXPECT_EQ(numbers(w, "grouping"), c.grouping);
        // Without a rewrite the out-routing may differ on purpose, as in the row that sets it to
        // {2, 1}.
        if (c.rewritten) {
            EXPECT_EQ(numbers(w, "out-routing"), c.routing);
        }
    }
}

TEST(CAudioWrapperRouting, OnlyAForcedUpdateArmsTheRewritesAndPresetsRefitTheLayout)
{
    Instance inst;
    ASSERT_EQ(inst.error, "");
    TestWrapper& w = *inst.wrapper;
    hostNames(w, {"Lf", "Rf"});
    // Before the host adapter's forced update, a preset leaves the defaults.
    w.registry()->setCurrentProgram(1, nullptr);
    // The host's names were already known here, so what holds the fit back is the missing forced
    // update.
    EXPECT_EQ(texts(w, "in-channel-names", 2), (Texts{"L", "R"}));
    EXPECT_EQ(texts(w, "group-names", 1), (Texts{"1"}));
    forcedUpdate(w);
    EXPECT_EQ(texts(w, "in-channel-names", 2), (Texts{"Lf", "Rf"}));

    // A user's layout stands; a preset brings the default layout back and
    // the core fits it to the host's channels again.
    setNumbers(w, "in-routing", {2, 1});
    // New names, so that the checks below can tell a later fit from the earlier one.
    hostNames(w, {"Lg", "Rg"});
    {
        nrv::CCriticalSectionLock hold(w.wrapperLock());
        // Unforced, but the rewrites are armed by now; the user's {2, 1} is what keeps the old
        // names.
        w.updateRoutingParams(false, nullptr, nullptr);
    }
    EXPECT_EQ(texts(w, "in-channel-names", 2), (Texts{"Lf", "Rf"}));
    // No update is called after this: the preset change itself leads to the fit.
    w.registry()->setCurrentProgram(2, nullptr);
    EXPECT_EQ(numbers(w, "in-routing"), (Numbers{1, 2, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(texts(w, "in-channel-names", 2), (Texts{"Lg", "Rg"}));
    EXPECT_EQ(texts(w, "group-names", 8), kFittedStereo);
}

TEST(CAudioWrapperRouting, TheChannelLabelImportIsOneUndoStepWhenANameDiffers)
{
    struct Case {
        const char* what;
        Texts host;
        int steps;
    };
    const Case cases[] = {{"names as stored", {"L", "R"}, 0},
                          {"one name changed", {"L", "Right"}, 1},
                          {"ten names", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance inst;
        ASSERT_EQ(inst.error, "");
        TestWrapper& w = *inst.wrapper;
        nrv::CAudioInterfaceBase* base = nullptr;
        ASSERT_EQ(inst.wrapper->instanceRoot()->findObjectChecked(nrv::CTextString("plugin.interface-base"), base),
                  nullptr);
        hostNames(w, c.host);
        // Taken after the names are set, so that only the import's own steps count.
        const std::int32_t before = base->getLength();
        nrv::CAttrMap args;
        w.importChannelLabels(args);
        EXPECT_EQ(base->getLength() - before, c.steps);
        EXPECT_EQ(texts(w, "in-channel-names", int(c.host.size())), c.host);
        if (c.steps) {
            nrv::CTextStringArray history;
            std::int32_t position = 0;
            base->getHistory(history, position);
            // The index count() - 1 below needs at least one entry.
            ASSERT_GT(history.count(), 0u);
            EXPECT_EQ(history[history.count() - 1].toUtf8(), "Channel label import");
            // Undone as one step: every name back at once.
            base->setHistoryPos(position - 1, false);
            EXPECT_EQ(texts(w, "in-channel-names", 2), (Texts{"L", "R"}));
        }
    }
}

} // namespace
