/*
 * Checks the preset list against a real store in a temporary folder: its two layouts, the
 * activation of presets, the marks for presets the routing cannot take, and the reading of stored
 * bank lists. The Presets fixture captures audio states into banks, writes them to the store and
 * opens a list that reads them back. Banks have to be stored before the list is opened, except
 * where a test is about a later write. A preset is recognised by the gain it was captured with, so
 * the tests read the gain after activating a row.
 */
#include "ParamBindingFixture.h"

#include "AudioTestSupport.h"
#include "Audio/Params/CAudioParamRegistry.h"
#include "Audio/Params/CAudioParamStorage.h"
#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "NrvTagRegistration.h"
#include "UI/Params/CDynListPresets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <unistd.h>

using nrv::CDynListPresets;
using nrv::CTextString;
using uiparamtest::Editor;
using Texts = std::vector<std::string>;

namespace {

void registerTags()
{
    // Runs once per process however many Presets objects are built, because the initialiser of a
    // local static is executed a single time.
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"ui:dynlist-presets", &CDynListPresets::create, &CDynListPresets::registerClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

// Holds the store, its folder and the editor. The editor is declared last and so destroyed first,
// which means that lists in its tree go while the store object still exists.
struct Presets {
    Presets() : store(CTextString("preset-list-tests"))
    {
        registerTags();
        // The process id keeps parallel test programs apart and the counter keeps fixtures of one
        // process apart, so no test finds another's banks.
        folder = (std::filesystem::temp_directory_path() /
                  ("lmx-preset-list-" + std::to_string(::getpid()) + "-" + std::to_string(++count)))
                     .string();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        store.setRootFolders(CTextString((folder + "/").c_str()), CTextString(""));
        // The override is shared by the whole class, not set per list. It must be in place before
        // a list is opened and is taken back in the destructor before the store goes, so that it
        // does not point to a destroyed object.
        CDynListPresets::setStoreOverride(&store);
        t.poll();
    }
    ~Presets()
    {
        CDynListPresets::setStoreOverride(nullptr);
        std::filesystem::remove_all(folder);
    }
    /// The current state under a name, as a preset.
    void capture(nrv::CAudioPresetBank& bank, double gain, const char* name)
    {
        // The gain is left at the captured value, so a test that later checks an activation sets
        // the gains to 0 first. An ASSERT in this helper ends the helper, not the test that called
        // it.
        t.audio.set("plugin.modMain.gains", {gain, gain, gain});
        nrv::CWriteSeqBuffer out;
        ASSERT_EQ(audiotest::message(t.audio.master->acquirePreset(false, -1, -1, out)), "");
        nrv::CByteArray bytes;
        out.detachData(bytes);
        nrv::CMemoryReader in(bytes);
        nrv::CAudioPreset* preset = bank.addPreset();
        ASSERT_EQ(audiotest::message(preset->load(in)), "");
        preset->name = CTextString(name);
    }
    void storeBanks(const char* item, const std::vector<nrv::CAudioPresetBank*>& banks)
    {
        nrv::CWriteSeqBuffer out;
        // The layout is a 32-bit count followed by the banks one after another, which is what
        // readBankList() expects.
        ASSERT_EQ(out.writeUInt32(std::uint32_t(banks.size())), nullptr);
        for (const auto* bank : banks)
            ASSERT_EQ(audiotest::message(bank->save(out)), "");
        nrv::CByteArray bytes;
        out.detachData(bytes);
        ASSERT_TRUE(store.writeData(CTextString(item), bytes, nullptr, nrv::blockId("alst")));
    }
    CDynListPresets* open(const audiotest::Attrs& attrs)
    {
        audiotest::Attrs all = {{"interface-client", "ui.interface-client"}};
        all.insert(all.end(), attrs.begin(), attrs.end());
        // The list is added under the editor's root with the fixed name "presets", so a test that
        // needs a second one destroys the first. The cast gives null when it could not be created,
        // which the callers check.
        auto* list = dynamic_cast<CDynListPresets*>(t.add(t.ui.root, "ui:dynlist-presets", "presets", all));
        t.poll();
        return list;
    }
    Texts items(CDynListPresets& list, std::int32_t id)
    {
        nrv::CTextStringArray a;
        // Old item records are dropped first, so the marks read below come from this getItems()
        // call. The mark is kept in the item's record, not in its text, and is put in front here
        // as a consumer would show it.
        list.dropItemInfo(id);
        list.getItems(id, a);
        Texts out;
        for (std::uint32_t i = 0; i < a.count(); ++i)
            out.push_back(audiotest::S(
                nrv::CDynList::withNotAvailableMark(a[i], list.itemInfo(id, std::int32_t(i)).isNotAvailable)));
        return out;
    }
    void activate(CDynListPresets& list, std::int32_t id, std::int32_t index)
    {
        // Goes through the event by name, as the interface does, and polls so that gain() sees the
        // loaded preset.
        nrv::CAttrMap args;
        nrv::setMapInteger(args, "list-id", id);
        nrv::setMapInteger(args, "index", index);
        ASSERT_EQ(audiotest::message(list.runEvent(CTextString("activate-preset"), args)), "");
        t.poll();
    }
    double gain() { return t.audio.value("plugin.modMain.gains", 0, 0); }
    // Shared by all fixtures of the process and raised in the constructor, which gives each its
    // own folder name.
    static inline int count = 0;
    nrv::CAppDataLocal store;
    std::string folder;
    Editor t;
};

TEST(CDynListPresets, BanksLayoutListsTheRegistryAndTheStoredBanks)
{
    Presets p;
    nrv::CAudioPresetBank mine, other;
    mine.name = CTextString("Mine");
    other.name = CTextString("Other");
    // The part up to the colon is left out of the shown name: "168a:Warm" is listed as "Warm".
    p.capture(mine, 3, "168a:Warm");
    p.capture(mine, 4, "Bright");
    p.capture(mine, 8, "168a:Hot");
    p.capture(other, 5, "168a:Last");
    p.storeBanks("banks", {&mine, &other});
    CDynListPresets* list =
        p.open({{"param-registry", "param-registry"}, {"store-name", "banks"}, {"is-show-banks", "true"}});
    ASSERT_NE(list, nullptr);
    // List 0 holds the banks, and its row n opens list n + 1: row 0 the session bank, row 1 the
    // factory bank, rows 2 and 3 the stored ones. With two stored banks the last valid list is 4,
    // so list 5 gives an error item instead of failing.
    EXPECT_EQ(p.items(*list, 0), (Texts{"Session Bank", "Factory ROM", "Mine", "Other"}));
    EXPECT_EQ(p.items(*list, 3), (Texts{"Warm", "Bright", "Hot"})) << "a name without ':' is shown whole";
    EXPECT_EQ(p.items(*list, 4), Texts{"Last"});
    EXPECT_EQ(p.items(*list, 5), Texts{"[N/A]Invalid list identifier 5"});
    // Parent -1 stands for the start and leads to list 0. Rows of a bank list are presets and open
    // nothing, hence -1.
    EXPECT_EQ(list->getChildList(-1, 0), 0);
    EXPECT_EQ(list->getChildList(0, 0), 1);
    EXPECT_EQ(list->getChildList(0, 3), 4);
    EXPECT_EQ(list->getChildList(3, 0), -1);
    EXPECT_FALSE(p.items(*list, 1).empty()) << "the session names arrived with the registry update";
    EXPECT_EQ(p.items(*list, 2).size(), std::size_t(list->factoryNames.count()));
    EXPECT_EQ(list->getSelectedItem(1), list->currentProgram);
    EXPECT_EQ(list->getSelectedItem(2), -1);

    // The last capture left the gains at 5. Setting them to 0 makes sure that the values below
    // come from the activations.
    p.t.audio.set("plugin.modMain.gains", {0, 0, 0});
    p.activate(*list, 3, 2);
    EXPECT_EQ(p.gain(), 8.0) << "Hot";
    p.activate(*list, 4, 0);
    EXPECT_EQ(p.gain(), 5.0);
    // "Mine" has rows 0 to 2 and the lists end at 4, so the first call has a bad row and the
    // second a bad list. Both succeed as events and leave the gain alone.
    p.activate(*list, 3, 3);
    p.activate(*list, 6, 0);
    EXPECT_EQ(p.gain(), 5.0) << "out of range: nothing";
}

TEST(CDynListPresets, WithoutARegistryTheRegistryListsAreEmpty)
{
    Presets p;
    // No store name is given either, so the bank list shows its two fixed rows alone. They stay
    // even though the lists behind them are empty.
    CDynListPresets* list = p.open({{"is-show-banks", "true"}});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->registryListenerId, -1);
    EXPECT_EQ(p.items(*list, 0), (Texts{"Session Bank", "Factory ROM"}));
    EXPECT_TRUE(p.items(*list, 1).empty());
    EXPECT_TRUE(p.items(*list, 2).empty());
}

TEST(CDynListPresets, RoutingLayoutJoinsTheFirstBanksAroundASeparator)
{
    Presets p;
    nrv::CAudioPresetBank sys, user;
    p.capture(sys, 1, "168a:Stereo");
    p.capture(sys, 2, "168a:Wide");
    p.capture(user, 6, "168a:Custom");
    p.storeBanks("routing-sys", {&sys});
    p.storeBanks("routing-user", {&user});
    // Without "is-show-banks" there is a single list 0 with the presets of both stores, and no row
    // opens a further list.
    CDynListPresets* list = p.open({{"param-registry", "param-registry"},
                                    {"store-name", "routing-sys"},
                                    {"store-name-user", "routing-user"},
                                    {"is-check-routing-compatibility", "true"},
                                    {"is-mid-side", "true"}});
    ASSERT_NE(list, nullptr);
    p.t.audio.set("plugin.modMain.gains", {0, 0, 0});
    EXPECT_EQ(p.items(*list, 0), (Texts{"Stereo", "Wide", "[IMG=is.button#HR:Action]", "Custom"}));
    EXPECT_TRUE(p.items(*list, 1).empty());
    EXPECT_EQ(list->getChildList(0, 0), -1);
    // Two system presets take rows 0 and 1 and the separator row 2, so row 3 is the first user
    // preset: 3 - 2 - 1 = 0. An index that ignored the separator would miss it.
    p.activate(*list, 0, 3);
    EXPECT_EQ(p.gain(), 6.0) << "the user preset after the separator";
    p.activate(*list, 0, 2);
    EXPECT_EQ(p.gain(), 6.0) << "the separator row activates nothing";
    p.activate(*list, 0, 1);
    EXPECT_EQ(p.gain(), 2.0);
}

/// Gives the preset a stored routing parameter: the definition text, then
/// the values of group 0.
void setRoutingEntry(nrv::CAudioPreset& preset, const char* entry, const std::vector<double>& values)
{
    nrv::CAudioParamStorage storage;
    storage.setFormat(nrv::CAudioParamFormat());
    storage.setGroupCount(1);
    nrv::CAudioParamChange change;
    change.format = storage.getFormat();
    change.count = std::int32_t(values.size());
    // The change points at the caller's values and does not own them; they have to live until
    // apply() has returned. The format is taken from the storage, so both agree.
    change.values = values.data();
    ASSERT_TRUE(storage.apply(change));
    nrv::CWriteSeqBuffer out;
    // The definition text comes first and the stored values follow, so the two writes cannot
    // change places.
    ASSERT_EQ(out.writeString(CTextString("")), nullptr);
    ASSERT_EQ(audiotest::message(storage.save(out, -1)), "");
    nrv::CByteArray bytes;
    out.detachData(bytes);
    preset.setEntry(CTextString(entry), bytes.data(), std::int32_t(bytes.size()));
}

TEST(CDynListPresets, PresetsTheRoutingCannotTakeAreMarkedNotAvailable)
{
    struct Case {
        const char* entry;
        std::vector<double> values;
        const char* attr;
        /// As a consumer shows it: "[N/A]" in front of an item not available.
        const char* marked;
    };
    // Here mid-side pairs set to 1 need a mid-side set-up and pairs at 0 do not. For "sidechain"
    // {1, 0} needs a side chain and {0, 1} does not, while "sidechain-mute" with {0, 1} does.
    const Case cases[] = {
        {"ms-pairs", {1, 1}, "is-mid-side", "[N/A](n/a) Pair"},        {"ms-pairs", {0, 0}, "is-mid-side", "Pair"},
        {"sidechain", {1, 0}, "is-sidechain", "[N/A](n/a) Pair"},      {"sidechain", {0, 1}, "is-sidechain", "Pair"},
        {"sidechain-mute", {0, 1}, "is-sidechain", "[N/A](n/a) Pair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + c.marked);
        Presets p;
        nrv::CAudioPresetBank bank;
        p.capture(bank, 1, "168a:Plain");
        p.capture(bank, 2, "168a:Pair");
        // Index 1 is "Pair", the second preset captured. "Plain" has no such entry and must stay
        // unmarked in both lists.
        setRoutingEntry(*bank.preset(1), c.entry, c.values);
        p.storeBanks("routing-sys", {&bank});
        CDynListPresets* without = p.open({{"store-name", "routing-sys"}, {"is-check-routing-compatibility", "true"}});
        ASSERT_NE(without, nullptr) << p.t.error;
        EXPECT_EQ(p.items(*without, 0), (Texts{"Plain", c.marked}));
        // The next list is opened under the same name in the same parent, so this one is removed
        // first.
        nrv::CObject::destroyTree(without);
        CDynListPresets* with =
            p.open({{"store-name", "routing-sys"}, {"is-check-routing-compatibility", "true"}, {c.attr, "true"}});
        ASSERT_NE(with, nullptr);
        EXPECT_EQ(p.items(*with, 0), (Texts{"Plain", "Pair"})) << "the set-up has what the preset needs";
    }
}

TEST(CDynListPresets, StoredBankListsAreReadWithTheirCountsChecked)
{
    Presets p;
    nrv::CAudioPresetBank one;
    one.name = CTextString("One");
    p.capture(one, 1, "A");
    nrv::CWriteSeqBuffer out;
    ASSERT_EQ(out.writeUInt32(2), nullptr);
    // The same bank is written twice to match the count of 2, which makes the end of the data fall
    // inside the second bank's bytes.
    ASSERT_EQ(audiotest::message(one.save(out)), "");
    ASSERT_EQ(audiotest::message(one.save(out)), "");
    nrv::CByteArray good;
    out.detachData(good);

    CDynListPresets::Banks banks;
    ASSERT_EQ(audiotest::message(CDynListPresets::readBankList(good, banks)), "");
    EXPECT_EQ(banks.size(), 2u);
    nrv::CByteArray huge = good;
    const std::uint32_t many = 0x7FFFFFFF;
    // Overwrites just the leading count, so the banks behind it are intact and the count alone
    // causes the refusal.
    std::memcpy(huge.data(), &many, 4);
    EXPECT_NE(audiotest::message(CDynListPresets::readBankList(huge, banks)).find("Bad bank count 2147483647"),
              std::string::npos);
    // The two banks of the first read are gone: a failed read does not keep what the vector held
    // before.
    EXPECT_TRUE(banks.empty());
    CTextString where;
    ASSERT_TRUE(nrv::errorToText(CDynListPresets::readBankList(huge, banks), where, true));
    EXPECT_NE(where.toUtf8().find("\nlibnrv/Sources/UI/CDynListPresets( "), std::string::npos) << where.toUtf8();
    nrv::CByteArray cut;
    // Three bytes are missing at the end, so the first bank is complete and the second is not. The
    // call fails but leaves one bank in the vector, so a caller has to look at the error and not
    // just at the size.
    cut.assign(good.data(), good.size() - 3);
    EXPECT_NE(audiotest::message(CDynListPresets::readBankList(cut, banks)), "");
    EXPECT_EQ(banks.size(), 1u) << "the bank read before the damage stays";
}

} // namespace

TEST(CDynListPresets, AStoreWriteOnAnotherThreadReloadsThroughTheEventBridge)
{
    Presets p;
    // The queued bridge must be in use before the list is opened, so that its events wait for
    // deliver() and the test can look at the state in between.
    uiparamtest::QueuedEventBridge& bridge = p.t.useEventBridge();
    nrv::CAudioPresetBank first, second;
    first.name = CTextString("First");
    second.name = CTextString("Second");
    p.capture(first, 3, "One");
    p.capture(second, 4, "Two");
    p.storeBanks("banks", {&first});
    CDynListPresets* list =
        p.open({{"param-registry", "param-registry"}, {"store-name", "banks"}, {"is-show-banks", "true"}});
    ASSERT_NE(list, nullptr);
    // Empties the queue of what opening the list has put there, so that the event counted later
    // comes from the store write.
    ASSERT_EQ(bridge.deliver(), "");
    EXPECT_EQ(p.items(*list, 0), (Texts{"Session Bank", "Factory ROM", "First"}));
    // The thread is joined at once, so the banks and the store are not used by two threads
    // together. What matters is that the write happens on a thread other than the list's.
    std::thread writer([&] { p.storeBanks("banks", {&first, &second}); });
    writer.join();
    ASSERT_GE(bridge.pending(), 1u);
    EXPECT_EQ(p.items(*list, 0), (Texts{"Session Bank", "Factory ROM", "First"})) << "not reloaded off its thread";
    // Delivering on the test's own thread is what lets the list read the store again and show
    // "Second".
    ASSERT_EQ(bridge.deliver(), "");
    EXPECT_EQ(p.items(*list, 0), (Texts{"Session Bank", "Factory ROM", "First", "Second"}));
}
