/*
 * Exercises the parameters a plug-in shows to its host, each bound to one element of an internal
 * parameter. HostTree builds a list of 35 of them and connects a HostProbe, which records what the
 * host is told. Values pass both ways: setNormalizedValue() carries a host position of 0 to 1 into
 * the internal parameter, and a change made inside comes back through the probe with the host
 * index. Tests find entries by index, so the order in which HostTree adds them matters.
 */
#include "Audio/Interface/CAudioExtParam.h"

#include "Audio/Interface/CAudioExtParamList.h"
#include "AudioTestSupport.h"
#include "InterfaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

using audiotest::AudioSide;
using audiotest::S;
using nrv::CTextString;

namespace {

/// Records host notifications and whether a parameter lock was held then.
class HostProbe : public nrv::CAudioExtParamHostBridge {
public:
    // The lock is tried from a second thread because a thread that already holds a lock may be let
    // in again, which would hide a lock still held by the caller. Joining at once makes the result
    // ready before it is recorded and keeps the captured reference valid.
    void onExtParamChanged(std::int32_t index, double value) override
    {
        calls.push_back({index, value});
        bool free = false;
        if (watched)
            std::thread([&] {
                free = watched->getLock().tryEnter();
                if (free)
                    watched->getLock().leave();
            }).join();
        lockFree.push_back(free);
    }
    nrv::CAudioParam* watched = nullptr;
    std::vector<std::pair<int, double>> calls;
    std::vector<bool> lockFree;
};

struct HostTree {
    HostTree()
    {
        std::string error;
        list = dynamic_cast<nrv::CAudioExtParamList*>(
            audio.tree.addObject(audio.root(), "audio:ext-param-list", "ext-param-list", {}, &error, false));
        // The order of these calls sets the host indexes: Bypass is 0, the 16 gains of the first
        // group are 1 to 16 with their output gain at 17, and the second group takes 18 to 33 and
        // 34.
        auto add = [&](const std::string& name, const char* param, int group, int element) {
            audio.tree.addObject(list, "audio:ext-param", name.c_str(),
                                 {{"param-collector", "/param-collector"}, {"ext-name", name}, {"param-name", param},
                                  {"group", std::to_string(group)}, {"element-index", std::to_string(element)}},
                                 &error);
            EXPECT_EQ(error, "") << name;
        };
        add("Bypass", "plugin.modMain.bypass", 0, 0);
        for (int g = 0; g < 2; ++g) {
            for (int e = 0; e < 16; ++e)
                add(std::to_string(g + 1) + "EQ" + std::to_string(e), "plugin.modMain.gains", g, e);
            add(std::to_string(g + 1) + "OGain", "plugin.modMain.out-gain", g, 0);
        }
        list->bindHost(&host);
        // Only the lock of the gains parameter is probed, so lockFree says nothing about the locks
        // of other parameters.
        host.watched = audio.param("plugin.modMain.gains");
    }
    ~HostTree()
    {
        // Members are destroyed in reverse order, so the probe goes before the audio side. The
        // entries stop listening here, while both still exist.
        for (std::uint32_t i = 0; i < list->childCount(); ++i)
            list->getChild(i)->unlistenAll();
    }
    AudioSide audio;
    HostProbe host;
    nrv::CAudioExtParamList* list = nullptr;
};

} // namespace

TEST(CAudioExtParam, HostOrderAndNames)
{
    HostTree t;
    ASSERT_EQ(t.list->count(), 35u);
    struct Case {
        int index;
        const char* name;
    };
    const Case cases[] = {{0, "Bypass"}, {1, "1EQ0"}, {16, "1EQ15"}, {17, "1OGain"}, {18, "2EQ0"}, {34, "2OGain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(S(t.list->at(c.index)->getExternalName()), c.name);
        EXPECT_EQ(t.list->at(c.index)->getHostIndex(), c.index);
    }
    EXPECT_EQ(t.list->at(35), nullptr);
    EXPECT_EQ(t.list->at(-1), nullptr);
    // Index 20 is 18 + 2, the third gain of the second group.
    EXPECT_EQ(t.list->at(20)->getGroup(), 1);
    EXPECT_EQ(t.list->at(20)->getElementIndex(), 2);
    // The position is (0 + 12) / 24 = 0.5.
    EXPECT_DOUBLE_EQ(t.list->at(1)->getNormalizedValue(), 0.5) << "0 dB in -12..12";
}

TEST(CAudioExtParam, ExternalNamesOfOneToSevenCharacters)
{
    AudioSide audio;
    struct Case {
        const char* name;
        const char* error;
    };
    // Seven characters are the longest name accepted. Eight characters and an empty name are
    // refused with the same wording.
    const Case cases[] = {
        {"Seven77", ""},
        {"Eight888", "Externalized parameter name 'Eight888' is too long"},
        {"", "Externalized parameter name '' is too long"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        audio.tree.addObject(audio.root(), "audio:ext-param", ("p" + std::to_string(n++)).c_str(),
                             {{"param-collector", "/param-collector"}, {"ext-name", c.name},
                              {"param-name", "plugin.modMain.gains"}},
                             &error);
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    audio.tree.addObject(audio.root(), "audio:ext-param", "noCollector", {{"ext-name", "x"}}, &error);
    EXPECT_EQ(error, "Object name attribute 'param-collector' cannot be empty.");
}

TEST(CAudioExtParam, HostValuesAreClampedAndNotEchoed)
{
    HostTree t;
    nrv::CAudioExtParam* eq0 = t.list->at(1);
    struct Case {
        const char* name;
        double host;
        double normalized;
        double value;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A position p stands for -12 + 24 * p, so 0.75 gives 6. The position is limited before it is
    // stored: infinity ends at 1, and a NaN becomes 0 instead of reaching the parameter.
    const Case cases[] = {
        {"above the range", 1.5, 1.0, 12.0},
        {"below the range", -0.25, 0.0, -12.0},
        {"inside", 0.75, 0.75, 6.0},
        {"not a number", nan, 0.0, -12.0},
        {"infinity", std::numeric_limits<double>::infinity(), 1.0, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eq0->setNormalizedValue(c.host);
        EXPECT_EQ(eq0->getNormalizedValue(), c.normalized);
        EXPECT_DOUBLE_EQ(t.audio.value("plugin.modMain.gains", 0, 0), c.value);
    }
    EXPECT_TRUE(t.host.calls.empty()) << "the host's own changes are not echoed";
    struct Counter : nrv::CUpdateListener {
        void onUpdate(const nrv::CUpdateRecord&) override { ++changes; }
        int changes = 0;
    } counter;
    // The collector announces changes under a key, which is the address of the parameter.
    counter.listen(t.audio.collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(t.host.watched)));
    // The last case left the position at 1.0, so the first call is a real change and only the
    // second repeats the stored value.
    eq0->setNormalizedValue(0.25);
    eq0->setNormalizedValue(0.25);
    counter.listen(nullptr, 0);
    EXPECT_EQ(counter.changes, 1) << "an unchanged value applies nothing";

    // A change from elsewhere reaches the host once the locks are released.
    t.audio.set("plugin.modMain.gains", {0, 6});
    // Element 0 moves from -6 to 0 and element 1 to 6, giving the positions 0.5 and 0.75. The
    // other 14 elements of the group send nothing.
    ASSERT_EQ(t.host.calls.size(), 2u);
    EXPECT_EQ(t.host.calls[0], (std::pair<int, double>{1, 0.5}));
    EXPECT_EQ(t.host.calls[1], (std::pair<int, double>{2, 0.75}));
    EXPECT_EQ(t.host.lockFree, (std::vector<bool>{true, true}));
}

TEST(CAudioExtParam, AnElementBeyondTheStoredOnesFillsTheGap)
{
    HostTree t;
    t.audio.set("plugin.modMain.gains", {1, 2, 3}, 1);
    // Index 23 is element 5 of the second group, which holds just three values so far.
    nrv::CAudioExtParam* e5 = t.list->at(18 + 5);
    e5->setNormalizedValue(1.0);
    nrv::CAudioParam* gains = t.audio.param("plugin.modMain.gains");
    // The section stays open while v is in use, because v points into the parameter's own storage.
    nrv::CAudioParam::Section section(*gains, nullptr);
    ASSERT_EQ(gains->currentValues().getElementCount(1), 6);
    const double* v = gains->currentValues().getGroupValues(1);
    // Elements 3 and 4 had no value and are filled with 0, and the new element 5 gets the maximum
    // 12.
    EXPECT_EQ((std::vector<double>(v, v + 6)), (std::vector<double>{1, 2, 3, 0, 0, 12}));
}

TEST(CAudioExtParam, TextsUseTheFirstConverter)
{
    HostTree t;
    nrv::CAudioExtParam* eq0 = t.list->at(1);
    t.audio.set("plugin.modMain.gains", {6});
    CTextString text;
    eq0->getValueText(text);
    EXPECT_EQ(S(text), "6.00");
    // The position 2.0 is limited to 1.0 first, so the text is that of the maximum.
    eq0->getValueTextFor(text, 2.0);
    EXPECT_EQ(S(text), "12.00");
    EXPECT_DOUBLE_EQ(eq0->getNormalizedFromText(CTextString("-6")), 0.25);
    // The current value 6 would give 0.75, so 0.5 can only come from the default of 0 dB.
    EXPECT_DOUBLE_EQ(eq0->getNormalizedFromText(CTextString("loud")), 0.5) << "the default, not the current value";
    eq0->getLabelText(text);
    EXPECT_EQ(S(text), "");
}

TEST(CAudioExtParam, ADefaultGroupChangeRefreshesEveryBoundElement)
{
    HostTree t;
    std::vector<double> defaults = {6, 6, 6};
    nrv::CAudioParamChange change = audiotest::realChange(nrv::CAudioParamChange::kFormatGroup, 0, defaults);
    change.truncate = true;
    change.source = t.list->at(1); // even the one that caused it refreshes
    // A change of the default group concerns all groups, so every entry bound to the gains reports
    // (6 + 12) / 24 = 0.75. The source set above does not exempt its own entry.
    t.host.watched->applyChange(change, nullptr, nullptr);
    std::vector<int> indexes;
    for (const auto& [index, value] : t.host.calls) {
        EXPECT_DOUBLE_EQ(value, 0.75) << index;
        indexes.push_back(index);
    }
    // Indexes 0, 17 and 34 are left out because they belong to other parameters. The list is
    // sorted before the comparison, so the order of the notifications is not tested.
    std::vector<int> expected;
    for (int i = 1; i <= 16; ++i)
        expected.push_back(i);
    for (int i = 18; i <= 33; ++i)
        expected.push_back(i);
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, expected) << "every equalizer element of both groups, neither bypass nor output gains";
}
