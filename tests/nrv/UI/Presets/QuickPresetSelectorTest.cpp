// The quick preset selector over the real registry: the popup's rows with
// and without user presets, the row results, stepping with wrap-around in
// both directions and from a title in neither list, the forced title, and
// the ".ccf" round trip (a saved current preset loads back to the same
// values; an empty file name does nothing).
#include "PresetManagerFixture.h"

#include "Core/CWriteSeqBuffer.h"
#include "NrvTagRegistration.h"
#include "UI/Controls/CQuickPresetSelector.h"

#include <gtest/gtest.h>

#include <filesystem>

using nrv::CQuickPresetSelector;
using nrv::CTextString;
using presettest::Texts;

namespace {

// Registers the tag that open() builds the selector from; it must have run before the first
// open(), which Quick's constructor sees to.
void registerTags()
{
    // The initialiser of a function-local static runs once per process, so only the first Quick
    // registers the tag, and a failed registration shows up in that one test.
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({{"test:quick-preset-selector", &CQuickPresetSelector::create,
                                          &CQuickPresetSelector::registerHandlers}}),
                  "");
        return true;
    }();
    (void)done;
}

// One selector on top of a preset fixture. The constructor prepares what open() reads, storeList()
// fills the two lists under the names "stored" and "user", and the remaining helpers read back
// rows, results, title and gain. Keep one Quick alive at a time, because the store override is
// static and the last one built or destroyed decides it for all.
struct Quick {
    Quick()
    {
        registerTags();
        CQuickPresetSelector::setStoreOverride(&f.store);
        // Has to exist before open(), which passes the bridge's full name to the title parameter.
        bridge = f.t.addBridge("gains-bridge", "plugin.modMain.gains");
    }
    // The destructor body runs before the members are destroyed, so the static pointer is cleared
    // while f.store still exists.
    ~Quick() { CQuickPresetSelector::setStoreOverride(nullptr); }
    // Returns null when the created object is not a CQuickPresetSelector, so callers assert on the
    // result before using it.
    CQuickPresetSelector* open(const audiotest::Attrs& extra = {})
    {
        audiotest::Attrs attrs = {{"is-root-view", "true"},
                                  {"interface-client", "ui.interface-client"},
                                  {"param-registry", "param-registry"},
                                  {"store-name", "stored"},
                                  {"store-name-user", "user"}};
        // The extra attributes go after the fixed ones; nothing here removes a name given twice.
        attrs.insert(attrs.end(), extra.begin(), extra.end());
        auto* q = dynamic_cast<CQuickPresetSelector*>(
            f.t.addParent("test:quick-preset-selector", "selector", attrs,
                          {{"ui:ui-param", "ui-param-title", {{"bridge", audiotest::S(bridge->getFullName())}}}}));
        f.settle();
        return q;
    }
    std::string title(CQuickPresetSelector& q) const { return audiotest::S(q.getAttrText(CTextString("title"))); }
    /// The text the title shows for a gain.
    std::string textFor(CQuickPresetSelector& q, double gain)
    {
        // This overwrites all three live gains, so a test can call it just to place the title on a
        // chosen preset.
        f.t.audio.set("plugin.modMain.gains", {gain, gain, gain});
        f.settle();
        return title(q);
    }
    // Replaces the list kept under the given item name with a single bank, one preset per pair. It
    // works before open() and also while a selector is open. An ASSERT that fails in here leaves
    // only this helper, and the calling test carries on.
    void storeList(const char* item, const std::vector<std::pair<double, std::string>>& presets)
    {
        nrv::CAudioPresetBank bank;
        bank.name = "Bank";
        // The stored name carries a prefix that the rows do not show: "168a:A" is listed as "A".
        for (const auto& [gain, name] : presets)
            f.capture(*bank.addPreset(), gain, ("168a:" + name).c_str());
        nrv::CWriteSeqBuffer out;
        // The block is a leading 1 followed by the bank, in that order.
        ASSERT_EQ(out.writeUInt32(1), nullptr);
        ASSERT_EQ(audiotest::message(bank.save(out)), "");
        nrv::CByteArray bytes;
        out.detachData(bytes);
        ASSERT_TRUE(f.store.writeData(CTextString(item), bytes, nullptr, nrv::blockId("alst")));
        f.settle();
    }
    Texts rows(CQuickPresetSelector& q)
    {
        nrv::CTextStringArray items;
        q.getItems(0, items);
        Texts out;
        for (std::uint32_t i = 0; i < items.count(); ++i)
            out.push_back(audiotest::S(items[i]));
        return out;
    }
    // Joins the list name and the index within that list, so user row 3 after two stored presets
    // and the rule reads "preset-list-user 0".
    std::string result(CQuickPresetSelector& q, std::int32_t row)
    {
        nrv::CAttrMap args;
        EXPECT_EQ(audiotest::message(q.getItemParams(0, row, args)), "");
        return audiotest::S(nrv::getMapText(args, "selected-list")) + " " +
               audiotest::S(nrv::getMapText(args, "selected-index"));
    }
    double gain() { return f.t.audio.value("plugin.modMain.gains", 0, 0); }
    presettest::Fixture f;
    nrv::CParamBridge* bridge = nullptr;
};

} // namespace

TEST(CQuickPresetSelector, RowsJoinTheStoredAndTheUserPresetsAroundARule)
{
    Quick k;
    k.storeList("stored", {{1, "A"}, {2, "B"}});
    CQuickPresetSelector* q = k.open();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(k.rows(*q), (Texts{"A", "B"})) << "no user presets: no rule";
    EXPECT_EQ(k.result(*q, 1), "preset-list 1");
    k.storeList("user", {{3, "C"}, {4, "D"}});
    EXPECT_EQ(k.rows(*q), (Texts{"A", "B", "[IMG=is.button#HR:Action]", "C", "D"})) << "the store's notice reloads";
    struct Case {
        std::int32_t row;
        const char* result;
        double gain;
    };
    // Row 2 is the rule and is left out. User rows count from the one after it: 3 - 3 = 0 and 4 -
    // 3 = 1.
    const Case cases[] = {
        {0, "preset-list 0", 1}, {1, "preset-list 1", 2}, {3, "preset-list-user 0", 3}, {4, "preset-list-user 1", 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(k.result(*q, c.row), c.result);
        nrv::CAttrMap args;
        k.result(*q, c.row);
        ASSERT_EQ(audiotest::message(q->getItemParams(0, c.row, args)), "");
        // "index" is the row in the joined popup, whereas "selected-index", already in the map,
        // counts within one list.
        nrv::setMapInteger(args, "index", c.row);
        ASSERT_EQ(audiotest::message(q->runEvent(CTextString("popup-result"), args)), "");
        k.f.settle();
        // Each preset has a gain of its own, so the value tells which one was activated.
        EXPECT_EQ(k.gain(), c.gain) << c.result;
    }
}

TEST(CQuickPresetSelector, AChoiceActivatesThePresetInTheTitleParametersGroup)
{
    Quick k;
    k.f.useGroups(2);
    k.storeList("stored", {{5, "A"}});
    CQuickPresetSelector* q = k.open();
    ASSERT_NE(q, nullptr);
    auto* title = dynamic_cast<nrv::CUIParam*>(q->findChild(CTextString("ui-param-title")));
    ASSERT_NE(title, nullptr);
    nrv::CAttrMap group;
    // Groups count from zero, so 1 is the second.
    nrv::setMapInteger(group, "index", 1);
    ASSERT_EQ(audiotest::message(title->runEvent(CTextString("group-change"), group)), "");
    // Both groups start at 0, so a 5 can only come from the preset, and a 0 in the first group
    // shows it was left alone.
    k.f.t.audio.set("plugin.modMain.gains", {0, 0, 0}, 0);
    k.f.t.audio.set("plugin.modMain.gains", {0, 0, 0}, 1);
    k.f.settle();
    nrv::CAttrMap args;
    ASSERT_EQ(audiotest::message(q->getItemParams(0, 0, args)), "");
    nrv::setMapInteger(args, "index", 0);
    ASSERT_EQ(audiotest::message(q->runEvent(CTextString("popup-result"), args)), "");
    k.f.settle();
    // Only the second group takes the preset, in one undo step named so.
    EXPECT_EQ(k.f.t.audio.value("plugin.modMain.gains", 1, 0), 5);
    EXPECT_EQ(k.f.t.audio.value("plugin.modMain.gains", 0, 0), 0);
    EXPECT_NE(k.f.t.lastUndoName().find("activate ("), std::string::npos) << k.f.t.lastUndoName();
}

TEST(CQuickPresetSelector, StepsWrapThroughBothListsByTheTitle)
{
    Quick k;
    // The probe supplies the exact texts the title shows for gains 1 to 4. The presets are then
    // stored under those texts, since stepping finds its position by title.
    CQuickPresetSelector* probe = k.open();
    ASSERT_NE(probe, nullptr);
    std::vector<std::string> names;
    for (double g : {1.0, 2.0, 3.0, 4.0})
        names.push_back(k.textFor(*probe, g));
    // Equal neighbours would make the position found by title ambiguous.
    ASSERT_NE(names[0], names[1]);
    ASSERT_NE(names[2], names[3]);
    ASSERT_FALSE(names[0].empty());
    nrv::CObject::destroyTree(probe);
    k.storeList("stored", {{1, names[0]}, {2, names[1]}});
    k.storeList("user", {{3, names[2]}, {4, names[3]}});
    CQuickPresetSelector* q = k.open();
    ASSERT_NE(q, nullptr);
    struct Case {
        double from;
        std::int32_t step;
        double to;
    };
    // The joined positions 0 to 3 hold gains 1 to 4. From gain 4, position 3 + 1 wraps to 0, gain
    // 1; from gain 9, which matches nothing, 0 + 1 gives position 1, gain 2.
    const Case cases[] = {
        {4, 1, 1},             // the last user preset wraps to the first stored one
        {1, -1, 4},            // and back
        {2, 1, 3},             // over the rule
        {3, -1, 2}, {9, 1, 2}, // a title in neither list: from position 0
    };
    for (const Case& c : cases) {
        // Called for its effect on the title; the returned text is not needed.
        k.textFor(*q, c.from);
        ASSERT_EQ(audiotest::message(q->selectAdjacentItem(c.step, false)), "") << c.from;
        k.f.settle();
        EXPECT_EQ(k.gain(), c.to) << c.from << " " << c.step;
    }
}

TEST(CQuickPresetSelector, TheForcedTitleReplacesAMatchingText)
{
    struct Case {
        const char* forced;
        const char* filter;
        bool replaced;
    };
    // An empty forced title leaves the text alone even though "*" matches, and "?*" needs at least
    // one character.
    const Case cases[] = {{"Custom", "*", true}, {"Custom", "zz*", false}, {"", "*", false}, {"Custom", "?*", true}};
    for (const Case& c : cases) {
        // Built afresh for each case and destroyed at the end of the pass, which clears the store
        // override before the next Quick sets it.
        Quick k;
        CQuickPresetSelector* q = k.open({{"forced-title", c.forced}, {"forced-title-filter", c.filter}});
        ASSERT_NE(q, nullptr);
        const std::string text = k.textFor(*q, 2);
        EXPECT_EQ(k.title(*q) == "Custom", c.replaced) << c.filter << " on " << text;
    }
    // Setting its own title (the last step of its start-up) succeeds
    // without an error.
    Quick k;
    CQuickPresetSelector* q = k.open();
    ASSERT_NE(q, nullptr);
    nrv::CError* error = q->updateTitle();
    EXPECT_EQ(error, nullptr);
    // The caller owns a returned error; deleting null does nothing.
    delete error;
    EXPECT_TRUE(CQuickPresetSelector::matchesWildcard(CTextString("Off (A)"), CTextString("Off*")));
    EXPECT_FALSE(CQuickPresetSelector::matchesWildcard(CTextString("On"), CTextString("Off*")));
    EXPECT_TRUE(CQuickPresetSelector::matchesWildcard(CTextString("abc"), CTextString("a?c")));
    // The pattern must cover the whole text: "a?c" uses up "abc" and leaves the "d" over.
    EXPECT_FALSE(CQuickPresetSelector::matchesWildcard(CTextString("abcd"), CTextString("a?c")));
}

TEST(CQuickPresetSelector, AColorFileSavesTheCurrentPresetAndLoadsItBack)
{
    Quick k;
    CQuickPresetSelector* q = k.open();
    ASSERT_NE(q, nullptr);
    const std::string folder = k.f.folder + "/";
    k.f.t.audio.set("plugin.modMain.gains", {6, 6, 6});
    nrv::CAttrMap save;
    nrv::setMapText(save, "path", CTextString(folder.c_str()));
    nrv::setMapText(save, "filename", CTextString("scheme.ccf"));
    ASSERT_EQ(audiotest::message(q->notify(CTextString("on-save-preset"), save)), "");
    k.f.settle();
    // Checked after settling, once the save begun by the notification has had its turn.
    EXPECT_EQ(q->pendingSaveCount(), 0);
    ASSERT_TRUE(std::filesystem::exists(folder + "scheme.ccf"));
    nrv::CAudioPreset onDisk;
    ASSERT_EQ(audiotest::message(onDisk.loadFile(CTextString((folder + "scheme.ccf").c_str()))), "");

    // Clears the live values, so the 6 read afterwards must come from the file.
    k.f.t.audio.set("plugin.modMain.gains", {0, 0, 0});
    nrv::CAttrMap load;
    nrv::setMapText(load, "path", CTextString(folder.c_str()));
    nrv::setMapText(load, "filename", CTextString("scheme.ccf"));
    ASSERT_EQ(audiotest::message(q->notify(CTextString("on-load-preset"), load)), "");
    k.f.settle();
    EXPECT_EQ(k.gain(), 6.0);

    // No file name: nothing; a file that is not a preset: an error.
    nrv::CAttrMap none;
    nrv::setMapText(none, "path", CTextString(folder.c_str()));
    ASSERT_EQ(audiotest::message(q->runEvent(CTextString("perform-save-preset"), none)), "");
    ASSERT_EQ(audiotest::message(q->runEvent(CTextString("perform-load-preset"), none)), "");
    EXPECT_EQ(q->pendingSaveCount(), 0);
    // The path stays in the map and only the name changes, to a file this test never wrote.
    nrv::setMapText(load, "filename", CTextString("missing.ccf"));
    EXPECT_NE(audiotest::message(q->runEvent(CTextString("perform-load-preset"), load)), "");
}
