/*
 * Checks the labels of value lists that follow the audio configuration: channels, inputs, outputs,
 * groups, ranges, enumerations and routing. Lists opens a list by its mode attribute and returns
 * null when that fails, with the reason in the Editor's error. Names come through a bridge and
 * counts from the client, so a test changes the counts first and then rebuilds the list. The
 * routing and enumeration labels are also tested directly, through functions that append to an
 * array.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CValueListAudio.h"
#include "UI/Params/RoutingLabels.h"

#include <gtest/gtest.h>

using nrv::CTextString;
using nrv::CValueListAudio;
using uiparamtest::Editor;
using Texts = std::vector<std::string>;

namespace {

void registerTags()
{
    // Each Lists object calls this function, but the static initializer registers the tag only
    // once.
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:value-list", &CValueListAudio::create, &CValueListAudio::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

Texts texts(const nrv::CTextStringArray& a)
{
    Texts out;
    for (std::uint32_t i = 0; i < a.count(); ++i)
        out.push_back(audiotest::S(a[i]));
    return out;
}

struct Lists {
    Lists()
    {
        registerTags();
        // The bridges of the names the lists read (group names for both).
        t.addBridge("names-bridge", "plugin.modMain.io-params.group-names");
        t.poll();
    }
    CValueListAudio* open(const audiotest::Attrs& attrs)
    {
        // The test's own attributes are appended after these defaults, so a repeated key such as
        // group-names-bridge comes later in the list than the default it is meant to replace.
        audiotest::Attrs all = {{"group-names-bridge", "names-bridge"}, {"in-channel-names-bridge", "names-bridge"}};
        all.insert(all.end(), attrs.begin(), attrs.end());
        // The cast passes a null pointer through, so a list that failed to open is returned as
        // null and not as a crash.
        auto* list = dynamic_cast<CValueListAudio*>(t.add(t.ui.root, "ui:value-list", "list", all));
        t.poll();
        return list;
    }
    Texts rebuilt(CValueListAudio& list)
    {
        // The tests set the counts straight on the client, so the list has to be told to build
        // itself again.
        EXPECT_EQ(audiotest::message(list.runEvent(CTextString("update-values"))), "");
        return texts(list.values);
    }
    Editor t;
};

TEST(CValueListAudio, ChannelsOutputsAndInputsFollowTheClientsCounts)
{
    Lists l;
    CValueListAudio* channels = l.open({{"mode", "audio-channels"}});
    ASSERT_NE(channels, nullptr) << l.t.error;
    // Channel letters start at C, so eight channels run from C to J.
    l.t.ui.client->internalChannelCount = 8;
    EXPECT_EQ(l.rebuilt(*channels), (Texts{"C", "D", "E", "F", "G", "H", "I", "J"}));
    // Each list is opened under the same name, "list", so the previous one is removed first.
    nrv::CObject::destroyTree(channels);

    CValueListAudio* outs = l.open({{"mode", "audio-outs"}});
    ASSERT_NE(outs, nullptr);
    l.t.ui.client->outputCount = 2;
    EXPECT_EQ(l.rebuilt(*outs), (Texts{"OUT1", "OUT2"}));
    nrv::CObject::destroyTree(outs);

    CValueListAudio* ins = l.open({{"mode", "audio-ins"}});
    ASSERT_NE(ins, nullptr) << l.t.error;
    // The side-chain inputs are part of the input count: of four inputs the last two are side
    // chain, and the list has four items, not six.
    l.t.ui.client->inputCount = 4;
    l.t.ui.client->sideChainInputCount = 2;
    const Texts in = l.rebuilt(*ins);
    // Fatal, because the lines below index up to element 3.
    ASSERT_EQ(in.size(), 4u);
    EXPECT_EQ(in[0], "Left");
    EXPECT_EQ(in[1], "Right");
    EXPECT_EQ(in[2].front(), '(') << "side-chain inputs in parentheses";
    EXPECT_EQ(in[3].back(), ')');
}

TEST(CValueListAudio, GroupNamesWithTheirUIParameter)
{
    Lists l;
    CValueListAudio* groups = l.open({{"mode", "audio-groups"}});
    ASSERT_NE(groups, nullptr) << l.t.error;
    EXPECT_EQ(groups->childCount(), 1u) << "the group-names UI parameter is its child";
    l.t.ui.client->groupCount = 2;
    EXPECT_EQ(l.rebuilt(*groups), (Texts{"Left", "Right"}));
}

TEST(CValueListAudio, AListWhoseNamesAreNotConnectedIsEmpty)
{
    Lists l;
    l.t.addBridge("gone-bridge", "plugin.modMain.io-params.no-such-names");
    l.t.poll();
    // Opening succeeds although the bridge leads to no parameter. The two groups then give no
    // items at all, rather than two placeholders.
    CValueListAudio* groups = l.open({{"mode", "audio-groups"}, {"group-names-bridge", "gone-bridge"}});
    ASSERT_NE(groups, nullptr) << l.t.error;
    l.t.ui.client->groupCount = 2;
    EXPECT_EQ(l.rebuilt(*groups), Texts{});
}

// A format is used only if it holds exactly one floating-point conversion. Strings, integers, "%n"
// or two conversions fall back to the plain number, because passing them on to a printf-style call
// with one double would be undefined behaviour; "%%" is literal text and allowed.
TEST(CValueListAudio, RangeLabelsInASafeFormat)
{
    struct Case {
        const char* count;
        const char* format;
        Texts labels;
    };
    // The values are spread evenly with both ends included: five from 0 to 100 are (100 - 0) / (5
    // - 1) = 25 apart. A single value has no step and takes the middle, 50, and a count of 0 gives
    // an empty list.
    const Case cases[] = {
        {"5", "%.0f", {"0", "25", "50", "75", "100"}},
        {"1", "%.1f dB", {"50.0 dB"}},
        {"3", "%+08.2e", {"+0.00e+00", "+5.00e+01", "+1.00e+02"}},
        {"2", "%s", {"0", "100"}},
        {"2", "%f %f", {"0", "100"}},
        {"2", "%d", {"0", "100"}},
        {"2", "%n", {"0", "100"}},
        {"2", "100%% %g", {"100% 0", "100% 100"}},
        {"0", "%.0f", {}},
    };
    Lists l;
    for (const Case& c : cases) {
        CValueListAudio* list = l.open({{"mode", "audio-min-max"},
                                        {"min-value", "0"},
                                        {"max-value", "100"},
                                        {"value-count", c.count},
                                        {"format", c.format}});
        ASSERT_NE(list, nullptr) << c.format;
        // Read without a rebuild, since the range comes from attributes that are known when the
        // list opens.
        EXPECT_EQ(texts(list->values), c.labels) << c.format;
        nrv::CObject::destroyTree(list);
    }
}

TEST(CValueListAudio, ModesAreCheckedAtInit)
{
    Lists l;
    EXPECT_EQ(l.open({{"mode", "audio-nothing"}}), nullptr);
    EXPECT_NE(l.t.error.find("Invalid value list mode specified: audio-nothing"), std::string::npos) << l.t.error;
}

} // namespace

namespace {

using nrv::RoutingLabelInput;

Texts routingLabels(const RoutingLabelInput& in, const char* mode)
{
    nrv::CTextStringArray items;
    // An unknown mode name gives -1, which must not reach buildRoutingLabels().
    const std::int32_t m = nrv::routingLabelModeOf(CTextString(mode));
    EXPECT_GE(m, 0) << mode;
    nrv::buildRoutingLabels(in, m, items);
    return texts(items);
}

std::vector<CTextString> names(std::initializer_list<const char*> list)
{
    std::vector<CTextString> out;
    for (const char* n : list)
        out.emplace_back(n);
    return out;
}

TEST(RoutingLabels, ChannelLabelsNameTheirInputs)
{
    RoutingLabelInput in;
    in.inputNames = names({"L", "R", "", "Key"});
    // L and R feed channel C, the unnamed input channel D, Key channel E.
    in.inRouting = {1, 1, 2, 3};
    // Routing has one entry per input and counts channels from 1, so 3 is channel E. Grouping has
    // one entry per channel and counts groups from 0, which puts C and D in group 0 and E in group
    // 1.
    in.grouping = {0, 0, 1};
    in.currentGroup = 0;
    EXPECT_EQ(routingLabels(in, "full"), (Texts{"(L+R)[SUP]C[/SUP]", "?[SUP]D[/SUP]"}));
    EXPECT_EQ(routingLabels(in, "active-channels"), (Texts{"C", "D"}));
    // This mode lists inputs and not channels, so L and R stay separate although they share
    // channel C.
    EXPECT_EQ(routingLabels(in, "active-channel-names"), (Texts{"L", "R", "?"}));
    // This mode keeps one item per channel so that positions still match; a channel that is left
    // out elsewhere shows -1 here.
    EXPECT_EQ(routingLabels(in, "active-group-per-channel"), (Texts{"0", "0", "-1"})) << "E is in another group";
    in.isShowAllGroups = true;
    EXPECT_EQ(routingLabels(in, "active-channels"), (Texts{"C", "D", "E"}));
    // One flag per channel; the middle one mutes D. An empty array mutes none.
    in.mute = {0, 1, 0};
    EXPECT_EQ(routingLabels(in, "active-channels"), (Texts{"C", "E"})) << "muted channels are left out";
    EXPECT_EQ(routingLabels(in, "active-group-per-channel"), (Texts{"0", "-1", "1"}));

    // Channel D's side chain comes from channel E.
    in.mute.clear();
    // One entry per channel, holding the source channel counted from 0, unlike the input routing,
    // and -1 for none. The 2 at D's place is therefore E, whose input name, Key, appears in the
    // sc(...) part.
    in.sideChain = {-1, 2, -1};
    EXPECT_EQ(routingLabels(in, "full"), (Texts{"(L+R)[SUP]C[/SUP]", "?:sc(Key)[SUP]D[/SUP]", "Key[SUP]E[/SUP]"}));
}

TEST(RoutingLabels, MidSidePairsNameBothChannels)
{
    RoutingLabelInput in;
    in.inputNames = names({"L", "R"});
    in.inRouting = {1, 2};
    in.grouping = {0, 0};
    // Channels with the same pair number belong together: the first becomes "m", the second "s",
    // and both name the inputs of the two.
    in.msPairs = {1, 1};
    in.currentGroup = 0;
    EXPECT_EQ(routingLabels(in, "full"), (Texts{"m(L & R)[SUP]C[/SUP]", "s(L & R)[SUP]D[/SUP]"}));
    in.msPairs = {1, 0};
    EXPECT_EQ(routingLabels(in, "full"), (Texts{"L[SUP]C[/SUP]", "R[SUP]D[/SUP]"})) << "a pair of one is ignored";
}

TEST(RoutingLabels, ActiveGroupsCarryTheirNumber)
{
    RoutingLabelInput in;
    in.inputNames = names({"A", "B"});
    // The inputs feed channels C and E, so D, the only channel of group Aux, has no input.
    in.inRouting = {1, 3};
    in.grouping = {0, 1, 2};
    in.groupNames = names({"Main", "Aux", ""});
    // The number after the semicolon is the group's index plus 1, so the label at index 2 ends in
    // 3.
    EXPECT_EQ(routingLabels(in, "active-groups"), (Texts{"Main;1", "Aux;2", "?;3"}));
    EXPECT_EQ(routingLabels(in, "active-groups-with-channels"), (Texts{"Main;1", "?;3"}))
        << "a group whose channels have no input is left out";
    // The current group stays in the list but is marked with a prefix, so the other items don't
    // move.
    in.isDisableCurrent = true;
    in.currentGroup = 2;
    EXPECT_EQ(routingLabels(in, "active-groups-with-channels"), (Texts{"Main;1", "[N/A]?;3"}));
}

TEST(CValueListAudio, RoutingLabelModesAreCheckedAtInit)
{
    Lists l;
    EXPECT_EQ(l.open({{"mode", "audio-routing-labels"}, {"routing-label-mode", "sideways"}}), nullptr);
    EXPECT_NE(l.t.error.find("Invalid routing label mode specified: sideways"), std::string::npos) << l.t.error;
    // An empty name is not taken as a default mode.
    EXPECT_EQ(nrv::routingLabelModeOf(CTextString("")), -1);
}

} // namespace

namespace {

TEST(CValueListAudio, EnumerationLabelsAndTheReserveRules)
{
    struct Case {
        const char* what;
        Texts labels; // of the values 0 … 4
        bool addEmpty;
        const char* separator;
        bool hideReserve;
        Texts items;
    };
    // A Reserve at value 0 turns the whole list into numbers. With the empty value these start at
    // 1, and with a separator the number is repeated behind it, as in "1;1". A Reserve further on
    // cuts the list there when hiding is on, and so drops the C after it as well.
    const Case cases[] = {
        {"plain texts", {"A", "B", "C", "D", "E"}, false, "", false, {"A", "B", "C", "D", "E"}},
        {"a first Reserve gives numbers", {"Reserve", "x", "y", "z", "w"}, false, "", false, {"0", "1", "2", "3", "4"}},
        {"numbers with the empty value and a separator",
         {"Reserve", "x", "y", "z", "w"},
         true,
         ";",
         false,
         {"1;1", "2;2", "3;3", "4;4"}},
        {"numbers with the empty value only", {"Reserve", "x", "y", "z", "w"}, true, "", false, {"1", "2", "3", "4"}},
        {"a later Reserve ends the list", {"A", "B", "Reserve", "Reserve", "C"}, false, "", true, {"A", "B"}},
        {"kept without is-hide-reserve",
         {"A", "B", "Reserve", "Reserve", "C"},
         false,
         "",
         false,
         {"A", "B", "Reserve", "Reserve", "C"}},
    };
    for (const Case& c : cases) {
        nrv::CTextStringArray items;
        // Both bounds are inclusive, so the callback is asked for values up to 4 and each case
        // needs five labels.
        CValueListAudio::appendEnumLabels(
            0, 4, [&c](std::int32_t a) { return CTextString(c.labels[std::size_t(a)].c_str()); }, c.addEmpty,
            CTextString(c.separator), c.hideReserve, items);
        EXPECT_EQ(texts(items), c.items) << c.what;
    }
}

} // namespace

namespace {

TEST(CValueListAudio, CurrentGroupFollowsGroupChanges)
{
    Lists l;
    CValueListAudio* list = l.open({{"mode", "audio-curgroup"}, {"group-selector", "no-selector"}});
    ASSERT_NE(list, nullptr) << l.t.error;
    EXPECT_EQ(texts(list->values), Texts{"?"}) << "no selector: the group is unknown";
    // The index is sent as text. "x" comes after a valid group, so the "?" shows that an
    // unreadable index neither keeps the last name nor counts as group 0.
    for (const auto& [index, name] : {std::pair<const char*, const char*>{"1", "Right"}, {"0", "Left"}, {"x", "?"}}) {
        nrv::CAttrMap args;
        nrv::setMapText(args, "index", CTextString(index));
        ASSERT_EQ(audiotest::message(list->runEvent(CTextString("group-change"), args)), "");
        EXPECT_EQ(texts(list->values), Texts{name}) << index;
    }
}

} // namespace
