/*
 * Drives audio parameter registries through a small object tree and checks what they claim, store
 * and apply. Registries are added from attributes, bindRegistries offers them the parameters, and
 * applying or resetting values binds the definitions that later edits need. Presets go out through
 * storeValues and come back through applyValues, while the audio side follows when the pending
 * list is taken and played. The selector tests first write a preset list into the local store,
 * then build a tree whose selector registry reads it, and pick presets by changing one parameter.
 */
#include "Audio/Params/CAudioParamRegistry.h"

#include "Audio/Params/CAudioEnv.h"
#include "Audio/Params/CAudioParamCollector.h"
#include "Audio/Params/CAudioParamUndo.h"
#include "AudioTestSupport.h"
#include "ConverterFixture.h"
#include "Core/CResourceTable.h"
#include "Core/CSharedAttribute.h"
#include "nrv_interface_fixture_embedded.h"
#include "RegistryFixture.h"

#include <gtest/gtest.h>

using audiotest::Attrs;
using audiotest::ConverterTree;
using audiotest::S;
using nrv::CAudioParam;
using nrv::CAudioParamChange;
using nrv::CAudioParamRegistry;
using nrv::CTextString;
using nrv::CTextStringArray;
using registrytest::MasterTree;
using registrytest::RegistryTree;
using registrytest::bankBytes;
using registrytest::masterAttrs;

// Two blanks between pairs are accepted, so the second row yields 2 pairs, but blanks around the
// equals sign are not. The message quotes the whole attribute value, and the pair count is
// compared for accepted rows only.
TEST(CAudioParamRegistry, RemapAndCollectorAttributes)
{
    RegistryTree t;
    struct Case {
        Attrs attrs;
        const char* message;
        std::uint32_t pairs;
    };
    const Case cases[] = {
        {{{"def-name-remap", "plugin=audio"}}, "", 1},
        {{{"def-name-remap", "plugin=audio  x=y"}}, "", 2},
        {{{"def-name-remap", "a=b=c"}}, "Invalid remapping string 'a=b=c' defined.", 0},
        {{{"def-name-remap", "ab"}}, "Invalid remapping string 'ab' defined.", 0},
        {{{"def-name-remap", "a = b"}}, "Invalid remapping string 'a = b' defined.", 0},
        {{{"def-name-remap", "a==b"}}, "Invalid remapping string 'a==b' defined.", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        auto* r = t.addRegistry(("r" + std::to_string(n++)).c_str(), c.attrs, &error);
        EXPECT_EQ(error, c.message);
        if (!*c.message) {
            EXPECT_EQ(r->remapCount(), c.pairs);
        }
    }
    std::string error;
    t.tree.addObject(t.tree.root(), "audio:param-registry", "noCollector", {}, &error);
    EXPECT_EQ(error, "Object name attribute 'param-collector' cannot be empty.");
    t.tree.addObject(t.tree.root(), "audio:param-registry", "wrongCollector", {{"param-collector", "/env"}}, &error);
    EXPECT_EQ(error.rfind("Name attribute 'param-collector' refers to object '/env' (", 0), 0u) << error;
}

// A parameter is found under the rest of its name after the hierarchy:
// plugin.modMain.io-params.routing is "routing" for a registry at plugin.modMain.io-params.
TEST(CAudioParamRegistry, MembershipAndLongestPrefixOffers)
{
    RegistryTree t;
    std::string error;
    auto* master = t.addRegistry("master", masterAttrs(), &error);
    ASSERT_EQ(error, "");
    auto* io = t.addRegistry("io", {{"id", "NRIO"}, {"hierarchy", "plugin.modMain.io-params"}}, &error);
    // Same hierarchy as io, so prefix length cannot decide between the two; is-enumerated does,
    // which is why io must not get routing below.
    auto* enumerated = t.addRegistry("enum", {{"id", "E"}, {"hierarchy", "plugin.modMain.io-params"}, {"is-enumerated", "true"}}, &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(t.collector->findRegistry(master->getFullName()), master);
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
    t.param("plugin.modMain.io-params.routing"); // after binding: offered at once
    t.param("plugin.modMain");
    t.param("plugin.modMainX.y");
    EXPECT_NE(master->findMapped(CTextString("gains")), nullptr);
    EXPECT_NE(master->findMapped(CTextString("preset-name")), nullptr);
    // A name equal to the hierarchy leaves nothing to map, so plugin.modMain does not become a
    // member with an empty name.
    EXPECT_EQ(master->findMapped(CTextString("")), nullptr);
    EXPECT_EQ(master->findMapped(CTextString("Xy")), nullptr);
    // The enumerated registry with the longer prefix takes routing alone.
    EXPECT_NE(enumerated->findMapped(CTextString("routing")), nullptr);
    EXPECT_EQ(io->findMapped(CTextString("routing")), nullptr);
    EXPECT_EQ(master->findMapped(CTextString("io-params.routing")), nullptr);
    // The two names differ only in the case of the letter before the colon, so that part is
    // compared case-sensitively.
    EXPECT_TRUE(master->isPresetCompatible(CTextString("168a:Mids Boost")));
    EXPECT_FALSE(master->isPresetCompatible(CTextString("168A:Mids Boost")));
}

// Follows one registry through define, store, overwrite and apply, each step building on the
// values left by the one before. The second argument of applyValues decides about parameters the
// preset lacks, the third whether persistent ones are touched.
TEST(CAudioParamRegistry, StoreAndApplyPresets)
{
    RegistryTree t;
    std::string error;
    auto* master = t.addRegistry("master", masterAttrs(), &error);
    ASSERT_EQ(error, "");
    t.collector->bindRegistries();
    for (const char* n : {"plugin.modMain.gains", "plugin.modMain.bypass", "plugin.modMain.meter"})
        t.param(n);
    // Definitions come through the remap pairs on first use.
    nrv::CAudioPreset empty;
    empty.name = "168a:Init";
    ASSERT_EQ(audiotest::message(master->applyValues(empty, false, true, nullptr, -1, -1, false)), "");
    ASSERT_NE(t.param("plugin.modMain.gains")->getInfo(), nullptr);
    t.set("plugin.modMain.gains", {1, 2, 3});
    t.set("plugin.modMain.bypass", {1});
    t.set("plugin.modMain.meter", {9});
    nrv::CAudioPreset saved;
    master->storeValues(saved, -1);
    EXPECT_EQ(S(saved.name), "168a:Default");
    EXPECT_NE(saved.findEntry(CTextString("gains")), nullptr);
    EXPECT_NE(saved.findEntry(CTextString("bypass")), nullptr); // captured with the state
    EXPECT_EQ(saved.findEntry(CTextString("meter")), nullptr);  // neither storable nor persistent

    // Moves the live values away from the saved ones so that a restore shows. bypass was saved as
    // 1 and is now 0: it stays 0 while the third argument is false and returns to 1 when the same
    // preset is applied with true.
    t.set("plugin.modMain.gains", {7});
    t.set("plugin.modMain.bypass", {0});
    ASSERT_EQ(audiotest::message(master->applyValues(saved, false, false, nullptr, -1, -1, false)), "");
    EXPECT_EQ(t.param("plugin.modMain.gains")->getValue(0, 2, -1), 3.0);
    EXPECT_EQ(t.param("plugin.modMain.bypass")->getValue(0, 0, -1), 0.0); // persistent: left alone
    ASSERT_EQ(audiotest::message(master->applyValues(saved, false, true, nullptr, -1, -1, false)), "");
    EXPECT_EQ(t.param("plugin.modMain.bypass")->getValue(0, 0, -1), 1.0);

    // A preset lacking gains: defaults with R false, untouched with R true.
    nrv::CAudioPreset partial;
    partial.name = "168a:Partial";
    // gains holds {1, 2, 3} again from the saved preset. With true the missing entry leaves
    // element 2 at 3; with false the next call puts it back to its default 0.
    ASSERT_EQ(audiotest::message(master->applyValues(partial, true, false, nullptr, -1, -1, false)), "");
    EXPECT_EQ(t.param("plugin.modMain.gains")->getValue(0, 2, -1), 3.0);
    ASSERT_EQ(audiotest::message(master->applyValues(partial, false, false, nullptr, -1, -1, false)), "");
    EXPECT_EQ(t.param("plugin.modMain.gains")->getValue(0, 2, -1), 0.0);
    // An entry without any definition is skipped.
    partial.setEntry(CTextString("modOutGain.phaseinvert"), "xx", 2);
    EXPECT_EQ(audiotest::message(master->applyValues(partial, false, false, nullptr, -1, -1, false)), "");

    // The audio side receives one application in one batch.
    nrv::CAudioParamPendingList list;
    t.collector->takePendingList(list);
    nrv::CAudioParamCollector::applyPendingChanges(list);
    EXPECT_EQ(t.param("plugin.modMain.gains")->audioValues().getValue(0, 2, -1), 0.0);
}

// An apply that fails halfway is not rolled back: what went through before the error stays, and
// its changes must still be queued for the audio side.
TEST(CAudioParamRegistry, FailedEntryKeepsBothSidesInStep)
{
    RegistryTree t;
    std::string error;
    auto* master = t.addRegistry("master", masterAttrs(), &error);
    t.param("plugin.modMain.bypass");
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
    nrv::CAudioPreset init;
    ASSERT_EQ(audiotest::message(master->applyValues(init, false, true, nullptr, -1, -1, false)), "");
    t.set("plugin.modMain.bypass", {1});
    nrv::CAudioPreset preset;
    master->storeValues(preset, -1);
    preset.setEntry(CTextString("gains"), "\x01\x00\x00\x00x\x05\x00\x00\x00", 9); // a broken block
    nrv::CAudioParamPendingList drained;
    // Empties the queue while bypass is 1 on both sides. The list taken later then starts with the
    // edit to 0, so if the failing apply did not queue its change, the audio side would end at 0
    // instead of 1.
    t.collector->takePendingList(drained);
    nrv::CAudioParamCollector::applyPendingChanges(drained);
    t.set("plugin.modMain.bypass", {0});
    EXPECT_NE(audiotest::message(master->applyValues(preset, false, true, nullptr, -1, -1, false)), "");
    // "bypass" (before "gains" in name order) was applied; the audio side has it too.
    EXPECT_EQ(t.param("plugin.modMain.bypass")->getValue(0, 0, -1), 1.0);
    nrv::CAudioParamPendingList list;
    t.collector->takePendingList(list);
    nrv::CAudioParamCollector::applyPendingChanges(list);
    EXPECT_EQ(t.param("plugin.modMain.bypass")->audioValues().getValue(0, 0, -1), 1.0);
}

// The first edit switches the preset name from "Default" to "User"; repeating it must neither
// change the name nor notify the listener again.
TEST(CAudioParamRegistry, EditsMarkTheCurrentPresetUserOnce)
{
    RegistryTree t;
    std::string error;
    auto* io = t.addRegistry("io", {{"id", "NRIO"}, {"hierarchy", "plugin.modMain"}, {"def-name-remap", "plugin=audio"},
                                    {"preset-name-param", "plugin.modMain.preset-name"}},
                             &error);
    ASSERT_EQ(error, "");
    t.param("plugin.modMain.gains");
    t.collector->bindRegistries();
    nrv::CAudioPreset init;
    ASSERT_EQ(audiotest::message(io->applyValues(init, false, true, nullptr, -1, -1, false)), "");
    CAudioParam* name = t.param("plugin.modMain.preset-name");
    // The name parameter counts no registry below, although it lies under the same hierarchy as
    // gains, so its definition is bound by hand. The pairs form a flat array of alias, then
    // target, matching plugin=audio in the registry's attribute.
    ASSERT_TRUE(name->bindDefinition([] {
        CTextStringArray pairs;
        pairs.add(CTextString("plugin"));
        pairs.add(CTextString("audio"));
        return pairs;
    }(), nullptr, nullptr));
    EXPECT_EQ(S(name->getStringValue(0, 0)), "Default");
    CAudioParam* gains = t.param("plugin.modMain.gains");
    EXPECT_EQ(gains->registryCount(), 1u);
    EXPECT_EQ(name->registryCount(), 0u);
    struct Counter : nrv::CUpdateListener {
        void onUpdate(const nrv::CUpdateRecord&) override { ++count; }
        int count = 0;
    } counter;
    counter.listen(t.collector, std::uint64_t(reinterpret_cast<std::uintptr_t>(name)));
    gains->markUserPreset(nullptr, 0, nullptr);
    gains->markUserPreset(nullptr, 0, nullptr);
    EXPECT_EQ(S(name->getStringValue(0, 0)), "User");
    EXPECT_EQ(counter.count, 1);
    counter.listen(nullptr, 0);
}


namespace {


/// An "alst" item: u32 bank count, then one bank of routing presets whose
/// routing values are {10 i, 10 i + 1} (i = 1 … count).
std::vector<std::uint8_t> selectorItem(int presets)
{
    // Works in a tree of its own, so values set while the item is built do not show in the tree
    // under test. The bytes are returned for the caller to store or cut short.
    RegistryTree source;
    std::string error;
    CAudioParamRegistry* io = source.addRegistry(
        "io", {{"id", "NRIO"}, {"hierarchy", "plugin.modMain.io-params"}, {"def-name-remap", "plugin=audio"}}, &error);
    EXPECT_EQ(error, "");
    source.param("plugin.modMain.io-params.routing");
    source.collector->bindRegistries();
    io->resetValues(nullptr, -1, -1, false); // binds the definitions
    nrv::CAudioPresetBank bank;
    bank.name = "Routing";
    for (int i = 1; i <= presets; ++i) {
        source.set("plugin.modMain.io-params.routing", {10.0 * i, 10.0 * i + 1});
        nrv::CAudioPreset* p = bank.addPreset();
        io->storeValues(*p, -1);
    }
    audiotest::VectorWriter w;
    const std::uint32_t banks = 1;
    EXPECT_EQ(audiotest::message(w.write(&banks, 4)), "");
    EXPECT_EQ(audiotest::message(bank.save(w)), "");
    return w.bytes;
}

void writeLocalItem(const char* name, const std::vector<std::uint8_t>& bytes, const char (&id)[5])
{
    // The id array of 5 is a four-letter literal plus its terminator. The item must be written
    // before the tree that reads it is built, under a name no other test uses.
    nrv::CByteArray data;
    data.assign(bytes.data(), std::uint32_t(bytes.size()));
    nrv::appDataLocal().writeData(CTextString(name), data, nullptr, nrv::blockId(id));
}

// A registry tree with one enumerated selector registry and a parameter "select" that steers it.
// Construction reads the item called storeName, binds routing and then gives select its
// definition; later changes to select load presets into routing.
struct SelectorTree : RegistryTree {
    SelectorTree(bool elementEnum, const char* storeName)
    {
        std::string error;
        selector = addRegistry("sel",
                               {{"id", "NRIO"}, {"hierarchy", "plugin.modMain.io-params"}, {"def-name-remap", "plugin=audio"},
                                {"is-enumerated", "true"}, {"is-element-enum", elementEnum ? "true" : "false"},
                                {"store-name", storeName}},
                               &error);
        initError = error;
        param("plugin.modMain.io-params.routing");
        collector->bindRegistries();
        selector->resetValues(nullptr, -1, -1, false); // binds the definitions
        // param-registry links select to the selector registry. The default -1 names no preset, so
        // routing starts at its own defaults, and the range allows picks beyond both ends of the
        // lists used here.
        auto* def = tree.addDef("routing-select", {{"element-size", "1"}, {"converter", "real"}, {"min-values", "-10"},
                                                   {"max-values", "10"}, {"def-values", "-1"}, {"param-registry", "/sel"}},
                                &error);
        // After a bad item, error still holds the registry's message, so this check counts on
        // addDef clearing it. initError keeps that message for the tests.
        EXPECT_EQ(error, "");
        param("select")->setInfo(&def->getInfo(), nullptr, nullptr);
    }
    std::vector<double> routing()
    {
        CAudioParam* p = param("plugin.modMain.io-params.routing");
        return {p->getValue(0, 0, -1), p->getValue(0, 1, -1)};
    }
    void select(std::int32_t first, std::vector<double> values, bool truncate)
    {
        // The group is left at its default. c.values points into the by-value copy of the vector,
        // which lives until applyChange has returned.
        CAudioParamChange c;
        c.first = first;
        c.count = int(values.size());
        c.truncate = truncate;
        c.values = values.data();
        param("select")->applyChange(c, nullptr, nullptr);
    }
    CAudioParamRegistry* selector = nullptr;
    std::string initError;
};

} // namespace


// With is-element-enum false the first value of select picks a whole preset for the group. Picks
// count from zero, so 1.4 rounds to 1 and loads the second preset, {20, 21}.
TEST(CAudioParamRegistry, SelectorListPicksPresetsPerGroup)
{
    writeLocalItem("test-routing-list", selectorItem(4), "alst");
    SelectorTree t(false, "test-routing-list");
    ASSERT_EQ(t.initError, "");
    ASSERT_NE(t.selector->getSelectorList(), nullptr);
    EXPECT_EQ(t.selector->getSelectorList()->count(), 4);
    EXPECT_EQ(t.param("select")->getSelectorRegistry(), t.selector);
    EXPECT_EQ(t.routing(), (std::vector<double>{1, 2})); // -1 from the definition: the defaults
    struct Case {
        std::int32_t first;
        std::vector<double> values;
        std::vector<double> routing;
    };
    // The rows run in order on one tree. The fourth starts at element 1 and so still shows {20,
    // 21} from the row before; 4 is the first pick outside a list whose last index is 3.
    const Case cases[] = {
        {0, {2.5}, {40, 41}},  // halves away from zero: preset 3
        {0, {-0.5}, {1, 2}},   // -1: reset to the defaults
        {0, {1.4}, {20, 21}},
        {1, {0}, {20, 21}},    // a change beyond element 0 does nothing
        {0, {4}, {1, 2}},      // outside the list: reset
        {0, {0, 3}, {10, 11}}, // the first value picks
    };
    for (const Case& c : cases) {
        t.select(c.first, c.values, true);
        EXPECT_EQ(t.routing(), c.routing) << c.values[0];
    }
}

// With is-element-enum true each element of select picks for the same element of routing: {1, 2}
// gives 20 from pick 1 and 30 from pick 2, not 31, which is that preset's second value.
TEST(CAudioParamRegistry, ElementEnumeratedSelectorPicksPerElement)
{
    writeLocalItem("test-routing-list-e", selectorItem(3), "alst");
    SelectorTree t(true, "test-routing-list-e");
    ASSERT_EQ(t.initError, "");
    t.select(0, {1, 2}, false);
    EXPECT_EQ(t.routing(), (std::vector<double>{20, 30})); // each element takes its preset's first value
    t.select(1, {-1}, false);
    EXPECT_EQ(t.routing(), (std::vector<double>{20, 2})); // outside the list: that element's default
    t.select(0, {0}, false);
    EXPECT_EQ(t.routing(), (std::vector<double>{10, 2}));
}

// Whether a list exists and whether creation fails are separate results. An empty item and a bank
// count of 0 give neither list nor error, an item shorter than the four-byte count fails without a
// list, and one cut off further on fails but still leaves a list.
TEST(CAudioParamRegistry, SelectorListItems)
{
    const std::vector<std::uint8_t> good = selectorItem(2);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> item;
        bool hasList;
        bool fails;
    };
    const Case cases[] = {
        {"sel-good", good, true, false},
        {"sel-empty", {}, false, false},
        {"sel-zero", {0, 0, 0, 0}, false, false},
        {"sel-short", {1, 0}, false, true},
        {"sel-truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 5), true, true},
        {"sel-huge-count", {1, 0, 0, 0, 4, 0, 0, 0, 'B', 'a', 'n', 'k', 0xff, 0xff, 0xff, 0x7f}, true, true},
    };
    for (const Case& c : cases) {
        writeLocalItem(c.name, c.item, "alst");
        SelectorTree t(false, c.name);
        EXPECT_EQ(!t.initError.empty(), c.fails) << c.name << ": " << t.initError;
        // selector is used in failing rows too, so addRegistry has to return the object even when
        // it reports an error.
        EXPECT_EQ(t.selector->getSelectorList() != nullptr, c.hasList) << c.name;
        if (!c.fails && !c.hasList) {
            t.select(0, {1}, true); // no list: the selector changes nothing
            EXPECT_EQ(t.routing(), (std::vector<double>{1, 2})) << c.name;
        }
    }
}

TEST(CAudioParamRegistry, SelectorLoadThatDropsAGroupLeavesThatGroupsPresetValues)
{
    writeLocalItem("test-routing-list-drop", selectorItem(3), "alst");
    SelectorTree t(false, "test-routing-list-drop");
    ASSERT_EQ(t.initError, "");
    CAudioParam* select = t.param("select");
    CAudioParam* routing = t.param("plugin.modMain.io-params.routing");
    nrv::CByteArray groupZero;
    select->saveValues(groupZero, nullptr, 0);
    const double pick = 1;
    CAudioParamChange c;
    // Pick 1 in group 1 loads the second preset, {20, 21}, into the same group of routing. The
    // block saved above was taken before this and knows nothing of it.
    c.group = 1;
    c.count = 1;
    c.truncate = true;
    c.values = &pick;
    select->applyChange(c, nullptr, nullptr);
    ASSERT_EQ(routing->getValue(1, 0, -1), 20);
    // The block holds group 0 only: the load removes group 1 of the selector
    // and tells the audio side and the listeners, not the selector's registry.
    ASSERT_EQ(audiotest::message(select->loadValues(groupZero, nullptr, false, nullptr, -1, -1, true)), "");
    EXPECT_EQ(select->currentValues().getGroupCount(), 1);
    // The values of the second preset remain; they do not fall back to the defaults {1, 2}.
    EXPECT_EQ(routing->getValue(1, 0, -1), 20);
    EXPECT_EQ(routing->getValue(1, 1, -1), 21);
}
