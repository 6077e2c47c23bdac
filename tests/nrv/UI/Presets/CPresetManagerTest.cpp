// The preset manager over the real registry of the interface fixture: the
// bank and preset roads (add, insert, delete, rename, capture, replace) with
// the protected "Session Bank" and "Factory ROM", two managers on one store,
// the button states, the selection memory, bounded requests and a failed
// store write.
#include "PresetManagerFixture.h"

#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "UI/Text/CTextView.h"

#include <gtest/gtest.h>

using nrv::CPresetManager;
using nrv::CTextString;
using presettest::Fixture;
using presettest::Texts;

namespace {
// These two names open the bank list in front of the user banks, so user bank i sits at paragraph
// i + 2. The first bank a user adds is therefore paragraph 2.
const Texts kFixed = {"Session Bank", "Factory ROM"};

// The first list is taken by value, so appending to it leaves kFixed unchanged for the next
// comparison.
Texts with(Texts a, const Texts& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
} // namespace

// The steps build on each other and keep their order: the added bank becomes the selected one,
// preset-add captures into it, the rename needs that preset at paragraph 0, and the activation
// needs its stored values.
TEST(CPresetManager, ANewManagerAddsABankAndAPresetAndOpensTheirRenameBoxes)
{
    Fixture f;
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(f.banks(*m), kFixed);
    EXPECT_EQ(m->registryId(), CTextString("168a"));
    EXPECT_FALSE(f.presets(*m).empty()) << "the session programs";
    EXPECT_EQ(m->presetList()->editor()->activeParagraph(), 0) << "the current program is marked";

    ASSERT_EQ(f.run(*m, "bank-add"), "");
    EXPECT_EQ(f.banks(*m), with(kFixed, {"Bank"}));
    EXPECT_EQ(m->bankParagraph(), 2);
    EXPECT_TRUE(m->bankList()->editRequested()) << "the rename box opens once the store's notice returned";
    EXPECT_TRUE(f.presets(*m).empty());

    // The gains get a value that can be recognised before preset-add captures them. They are set
    // to 0 later, so a 7 read after the activation can only come from the stored preset.
    f.t.audio.set("plugin.modMain.gains", {7, 7, 7});
    ASSERT_EQ(f.run(*m, "preset-add"), "");
    ASSERT_EQ(m->userBanks().size(), 1u);
    ASSERT_EQ(m->userBanks()[0]->count(), 1);
    const std::string stored = audiotest::S(m->userBanks()[0]->preset(0)->name);
    EXPECT_EQ(stored.substr(0, 5), "168a:");
    // The list shows the stored name without its registry id. "168a:" is five characters long, so
    // "168a:Warm" is shown as "Warm"; when nothing follows the colon, "Preset" is shown instead.
    EXPECT_EQ(f.presets(*m), Texts{stored.size() > 5 ? stored.substr(5) : "Preset"});
    EXPECT_EQ(m->presetParagraph(), 0);
    EXPECT_TRUE(m->presetList()->editRequested());

    // The edit box's result renames the preset under its registry id.
    m->presetList()->editor()->setParagraphTextIfChanged(0, CTextString("Warm"));
    // The arguments name only the paragraph and carry no text, so the new name comes from the
    // list's own paragraph, which has to be set before the command runs. The stored name keeps its
    // "168a:" prefix while the list shows "Warm" alone.
    ASSERT_EQ(f.run(*m, "preset-rename", {{"paragraph-index", "0"}}), "");
    EXPECT_EQ(audiotest::S(m->userBanks()[0]->preset(0)->name), "168a:Warm");
    EXPECT_EQ(f.presets(*m), Texts{"Warm"});

    // Activating the stored preset brings its values back.
    f.t.audio.set("plugin.modMain.gains", {0, 0, 0});
    ASSERT_EQ(f.run(*m, "preset-activate"), "");
    EXPECT_EQ(f.t.audio.value("plugin.modMain.gains", 0, 0), 7.0);
    EXPECT_EQ(m->pendingRequestCount(), 0);
}

// The new bank takes the paragraph of the selected user bank and pushes that one down. With C
// selected at paragraph 4, an insert puts "Bank" at 4 and C at 5. A selected fixed bank, 0 or 1,
// has no user paragraph to give, so the insert goes to the first user place, 2. Without insert the
// selection does not matter: after two fixed and three user banks the new one is paragraph 5.
TEST(CPresetManager, BanksAreInsertedBeforeTheSelectedUserBank)
{
    struct Case {
        std::int32_t selected;
        bool insert;
        Texts banks;
        std::int32_t newParagraph;
    };
    const Case cases[] = {
        {0, true, {"Bank", "A", "B", "C"}, 2},  {1, true, {"Bank", "A", "B", "C"}, 2},
        {2, true, {"Bank", "A", "B", "C"}, 2},  {3, true, {"A", "Bank", "B", "C"}, 3},
        {4, true, {"A", "B", "Bank", "C"}, 4},  {4, false, {"A", "B", "C", "Bank"}, 5},
        {0, false, {"A", "B", "C", "Bank"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selected) + (c.insert ? " insert" : " append"));
        // Each case changes the stored banks, so each starts from a fixture of its own.
        Fixture f;
        f.storeBanks({{"A", {}}, {"B", {}}, {"C", {}}});
        CPresetManager* m = f.open("pm");
        ASSERT_NE(m, nullptr);
        f.selectBank(*m, c.selected);
        ASSERT_EQ(f.run(*m, "bank-add", {{"is-insert", c.insert ? "true" : "false"}}), "");
        EXPECT_EQ(f.banks(*m), with(kFixed, c.banks));
        EXPECT_EQ(m->bankParagraph(), c.newParagraph);
    }
}

// Both fixed banks are tried with each command. A refusal is silent: the command returns no error,
// the store keeps its bytes, and neither a rename box nor a waiting request is left behind.
TEST(CPresetManager, SessionBankAndFactoryRomKeepTheirNamesAndPresets)
{
    const char* const commands[] = {"bank-delete", "bank-rename",    "preset-delete",
                                    "preset-add",  "preset-replace", "bank-can-rename"};
    for (std::int32_t fixed : {0, 1})
        for (const char* command : commands) {
            SCOPED_TRACE(std::to_string(fixed) + " " + command);
            Fixture f;
            f.storeBanks({{"A", {"168a:One"}}});
            CPresetManager* m = f.open("pm");
            ASSERT_NE(m, nullptr);
            f.selectBank(*m, fixed);
            f.selectPreset(*m, 0);
            // The whole stored content is compared, not just the names, so a change to a preset's
            // values would be noticed too.
            const std::string before = f.storedBytes();
            // A rename takes its text from the list, so the list is edited first. Without this the
            // command would have no new name to refuse, and the check that the old name is shown
            // back would prove nothing.
            if (std::string(command) == "bank-rename")
                m->bankList()->editor()->setParagraphTextIfChanged(fixed, CTextString("Renamed"));
            ASSERT_EQ(f.run(*m, command), "");
            EXPECT_EQ(f.storedBytes(), before);
            EXPECT_EQ(f.banks(*m), with(kFixed, {"A"})) << "an edited fixed name is shown back";
            EXPECT_FALSE(m->bankList()->editRequested());
            EXPECT_EQ(m->pendingRequestCount(), 0);
        }
}

TEST(CPresetManager, DeletingAndReplacingWorkOnTheSelectedUserPreset)
{
    Fixture f;
    f.storeBanks({{"A", {"168a:One", "168a:Two", "168a:Three"}}, {"B", {"168a:Four"}}});
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    f.selectBank(*m, 2);
    EXPECT_EQ(f.presets(*m), (Texts{"One", "Two", "Three"}));
    f.selectPreset(*m, 1);
    ASSERT_EQ(f.run(*m, "preset-delete"), "");
    EXPECT_EQ(f.presets(*m), (Texts{"One", "Three"}));

    // Replace keeps the name, takes the current values, opens no rename box.
    f.selectPreset(*m, 0);
    f.t.audio.set("plugin.modMain.gains", {9, 9, 9});
    ASSERT_EQ(f.run(*m, "preset-replace"), "");
    EXPECT_EQ(f.presets(*m), (Texts{"One", "Three"}));
    EXPECT_FALSE(m->presetList()->editRequested());
    // Zeroing the gains after the replace makes the 9 read below come from the preset and not from
    // the values still in place.
    f.t.audio.set("plugin.modMain.gains", {0, 0, 0});
    ASSERT_EQ(f.run(*m, "preset-activate"), "");
    EXPECT_EQ(f.t.audio.value("plugin.modMain.gains", 0, 0), 9.0);

    // Insert captures right at the selection, the selected preset moves down.
    ASSERT_EQ(f.run(*m, "preset-add", {{"is-insert", "true"}}), "");
    // The selection is paragraph 0, so the captured preset lands there, "One" moves to 1 and
    // "Three" to 2. The selection stays at 0 and so designates the new preset.
    EXPECT_EQ(f.presets(*m).size(), 3u);
    EXPECT_EQ(f.presets(*m)[1], "One");
    EXPECT_EQ(m->presetParagraph(), 0);

    ASSERT_EQ(f.run(*m, "bank-delete"), "");
    EXPECT_EQ(f.banks(*m), with(kFixed, {"B"}));
    EXPECT_EQ(f.presets(*m), Texts{"Four"}) << "the paragraph now designates the next bank";
}

// Both managers are open on the fixture's one store, and each change is made through one and read
// through the other, once in each direction.
TEST(CPresetManager, TwoManagersOnOneStoreStayInStep)
{
    Fixture f;
    f.storeBanks({{"A", {"168a:One"}}, {"B", {}}});
    CPresetManager* first = f.open("first");
    CPresetManager* second = f.open("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    f.selectBank(*first, 2);
    ASSERT_EQ(f.run(*first, "bank-delete"), "");
    EXPECT_EQ(f.banks(*second), with(kFixed, {"B"}));
    ASSERT_EQ(f.run(*second, "bank-add"), "");
    EXPECT_EQ(f.banks(*first), with(kFixed, {"B", "Bank"}));
    EXPECT_FALSE(first->bankList()->editRequested()) << "only the adding manager opens its rename box";
    EXPECT_TRUE(second->bankList()->editRequested());
}

// In a fixed bank, bank delete and preset add, delete and replace are disabled, and preset load is
// enabled only for bank 0 with preset 0. A user preset enables everything. An empty user bank
// still allows add and load, but disables what needs a selected preset: delete, replace, save,
// activate and set-default.
TEST(CPresetManager, ButtonStatesFollowTheSelection)
{
    // Columns: bank add, delete, load, save; preset add, delete, replace,
    // load, save, activate, set-default; 1 = disabled.
    struct Case {
        std::int32_t bank, preset;
        std::string disabled;
    };
    const Case cases[] = {
        {0, 0, "01001110000"}, // the current program: load allowed
        {0, 1, "01001111000"}, {1, 0, "01001111000"}, {2, 0, "00000000000"}, {3, -1, "00000110111"}, // an empty bank
    };
    // The order has to match the columns of the expected strings, because position i of a string
    // is compared with button i of this list.
    const CPresetManager::Button order[] = {
        CPresetManager::kBankAdd,        CPresetManager::kBankDelete,      CPresetManager::kBankLoad,
        CPresetManager::kBankSave,       CPresetManager::kPresetAdd,       CPresetManager::kPresetDelete,
        CPresetManager::kPresetReplace,  CPresetManager::kPresetLoad,      CPresetManager::kPresetSave,
        CPresetManager::kPresetActivate, CPresetManager::kPresetSetDefault};
    Fixture f;
    f.storeBanks({{"A", {"168a:One"}}, {"B", {}}});
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bank) + " " + std::to_string(c.preset));
        f.selectBank(*m, c.bank);
        // A preset of -1 stands for no selection, the only choice in an empty bank.
        f.selectPreset(*m, c.preset);
        std::string disabled;
        for (auto b : order) {
            ASSERT_NE(m->button(b), nullptr);
            disabled += m->button(b)->isDisabled() ? '1' : '0';
        }
        EXPECT_EQ(disabled, c.disabled);
    }
}

// The memory is one text, the bank paragraph and the preset paragraph with a space between. The
// first half writes that text by hand and opens a manager on it, the second lets one manager write
// it and another read it.
TEST(CPresetManager, TheSelectionIsRememberedAcrossWindows)
{
    struct Case {
        const char* stored;
        std::int32_t bank, preset;
    };
    // A text that is ignored leaves bank 0 and preset 0. "2 x" differs from "2 -4": the first
    // keeps bank 2 and falls back to its first preset, the second is dropped as a whole.
    const Case cases[] = {
        {"2 1", 2, 1},   {"3 0", 3, 0}, {"9 0", 0, 0}, // beyond the banks: ignored
        {"2 x", 2, 0},                                 // not a number: the first preset
        {"2 -4", 0, 0},                                // negative: ignored
        {"2", 0, 0},                                   // one piece: ignored
        {"2 1 0", 0, 0},                               // three pieces: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Fixture f;
        f.storeBanks({{"A", {"168a:One", "168a:Two"}}, {"B", {"168a:Three"}}});
        nrv::CWriteSeqBuffer out;
        ASSERT_EQ(out.writeString(CTextString(c.stored)), nullptr);
        nrv::CByteArray bytes;
        out.detachData(bytes);
        // The text has to be in the store before the manager opens, since the selection is checked
        // right after opening with no further command.
        f.store.writeData(CTextString("preset-manager-selection"), bytes, nullptr, nrv::blockId("dstr"));
        CPresetManager* m = f.open("pm");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->bankParagraph(), c.bank);
        EXPECT_EQ(m->presetParagraph(), c.preset);
    }
    Fixture f;
    f.storeBanks({{"A", {"168a:One", "168a:Two"}}});
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    f.selectBank(*m, 2);
    f.selectPreset(*m, 1);
    // The first manager stops listening before the second opens. Bank 2 and preset 1 differ from
    // the 0 and 0 of an ignored memory, so finding them shows that the stored selection was read.
    m->unlistenAll();
    CPresetManager* again = f.open("again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bankParagraph(), 2);
    EXPECT_EQ(again->presetParagraph(), 1);
}

// The events are run directly and nothing is settled between them, so the requests pile up
// unanswered. Six more than the limit are sent; each call still returns no error, yet only as many
// presets as the limit allows are stored in the end.
TEST(CPresetManager, UnansweredRequestsAreBounded)
{
    Fixture f;
    f.storeBanks({{"A", {}}});
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    f.selectBank(*m, 2);
    nrv::CAttrMap none;
    for (int i = 0; i < CPresetManager::kMaxPendingRequests + 6; ++i)
        ASSERT_EQ(audiotest::message(m->runEvent(CTextString("preset-add"), none)), "");
    EXPECT_EQ(m->pendingRequestCount(), CPresetManager::kMaxPendingRequests);
    f.settle();
    EXPECT_EQ(m->pendingRequestCount(), 0);
    EXPECT_EQ(m->userBanks()[0]->count(), CPresetManager::kMaxPendingRequests)
        << "the answers of dropped requests are ignored";
}

TEST(CPresetManager, AFailedStoreWriteShowsItsPopupAndReadsTheStoreBack)
{
    Fixture f;
    f.storeBanks({{"A", {"168a:One"}}});
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    const std::string before = f.storedBytes();
    // With the hook returning false the commit fails. The command itself still returns no error:
    // the failure arrives as the manager's popup, and the list is read back from the store without
    // the new bank.
    nrv::CAppData::setCommitHook([](const CTextString&) { return false; });
    ASSERT_EQ(f.run(*m, "bank-add"), "");
    // The hook is set through a static call and does not belong to the fixture, so it has to be
    // taken out or later tests would fail to write.
    nrv::CAppData::setCommitHook(nullptr);
    EXPECT_EQ(f.lastError(*m), "error-store-save");
    EXPECT_EQ(f.storedBytes(), before);
    EXPECT_EQ(f.banks(*m), with(kFixed, {"A"})) << "never shown as done";
    EXPECT_FALSE(m->bankList()->editRequested());
}

// The path names a view that does not exist. The manager then cannot be set up, so no object comes
// back and the fixture keeps the reason in its error text.
TEST(CPresetManager, WithoutAPresetListTheWindowIsRefused)
{
    Fixture f;
    auto* m = dynamic_cast<CPresetManager*>(f.t.add(
        f.t.ui.root, "test:preset-manager", "pm",
        {{"is-root-view", "true"}, {"interface-client", "ui.interface-client"}, {"preset-list-path", "missing"}}));
    EXPECT_EQ(m, nullptr);
    EXPECT_NE(f.t.error.find("No preset list view found."), std::string::npos) << f.t.error;
}

// This uses the same missing list as the test above, but the last argument false lets the object
// come back, so that initChilds can be called here and its error turned into text.
TEST(CPresetManager, ItsErrorsCarryTheManagersLocation)
{
    Fixture f;
    nrv::CObject* m = f.t.add(
        f.t.ui.root, "test:preset-manager", "pm",
        {{"is-root-view", "true"}, {"interface-client", "ui.interface-client"}, {"preset-list-path", "missing"}},
        false);
    ASSERT_NE(m, nullptr) << f.t.error;
    CTextString text;
    ASSERT_TRUE(nrv::errorToText(m->initChilds(), text, true));
    EXPECT_NE(text.toUtf8().find("\nlibnrv/Sources/UI/CPresetManager( "), std::string::npos) << text.toUtf8();
}
