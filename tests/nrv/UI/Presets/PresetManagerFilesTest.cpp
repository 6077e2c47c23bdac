// The preset manager's ".cpf" and ".cbf" files: the dialog requests, the
// registry-id check, where loaded items go, the saves and their errors.
#include "PresetManagerFixture.h"

#include "UI/Text/CTextView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using nrv::CPresetManager;
using nrv::CTextString;
using presettest::Fixture;
using presettest::Texts;

namespace {
// These two head the bank list in these tests, so the user bank at index 0 is paragraph 2.
const Texts kFixed = {"Session Bank", "Factory ROM"};

// Takes the first list by value, so the shared constant passed in is left as it is.
Texts with(Texts a, const Texts& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string S(const CTextString& t)
{
    return audiotest::S(t);
}
} // namespace

// No dialog opens: the fixture's opener records each request and returns, and the test reads the
// recorded copy. The results that a dialog would send are played by the other tests.
TEST(PresetManagerFiles, EachFileCommandAsksTheDialogForItsKind)
{
    struct Case {
        const char* command;
        std::int32_t mode;
        // The proposal for a save is the "filename-prefix" attribute and the selected item's name
        // without its registry id, so "168a:Warm" gives "Sorrel_Warm". Loads propose nothing.
        const char* fileName;
        const char* extension;
        const char* description;
        const char* resultEvent;
        const char* folderItem;
    };
    const Case cases[] = {
        {"bank-load", 0, "", "cbf", "Compressed bank files", "on-bank-load", "defpath-bank"},
        {"bank-save", 1, "Sorrel_Mine", "cbf", "Compressed bank files", "on-bank-save", "defpath-bank"},
        {"preset-load", 0, "", "cpf", "Compressed preset files", "on-preset-load", "defpath-preset"},
        {"preset-save", 1, "Sorrel_Warm", "cpf", "Compressed preset files", "on-preset-save", "defpath-preset"},
    };
    Fixture f;
    f.storeBanks({{"Mine", {"168a:Warm"}}});
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    f.selectBank(*m, 2);
    f.selectPreset(*m, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The list is static and keeps growing, so it is emptied before each command for the count
        // of one to mean this command's request.
        Fixture::requests.clear();
        ASSERT_EQ(f.run(*m, c.command), "");
        ASSERT_EQ(Fixture::requests.size(), 1u);
        const nrv::CFileDialogRequest& r = Fixture::requests[0];
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(S(r.fileName), c.fileName);
        ASSERT_EQ(r.filters.size(), 1u);
        EXPECT_EQ(S(r.filters[0].first), c.extension);
        EXPECT_EQ(S(r.filters[0].second), c.description);
        EXPECT_EQ(S(r.resultEvent), c.resultEvent);
        EXPECT_EQ(S(r.folderItem), c.folderItem);
    }
    // No valid selection: the proposal is the prefix alone.
    f.selectPreset(*m, -1);
    f.selectBank(*m, 0);
    // Clears the selection on the list itself, with no "preset-update" after it, so that the save
    // command is the first to meet it.
    m->presetList()->editor()->selectParagraph(-1);
    Fixture::requests.clear();
    ASSERT_EQ(audiotest::message(m->runEvent(CTextString("preset-save"))), "");
    ASSERT_EQ(Fixture::requests.size(), 1u);
    EXPECT_EQ(S(Fixture::requests[0].fileName), "Sorrel_");
}

// One file is written from "Two" and then loaded with different selections. User banks take it as
// a new preset, "Session Bank" as the current program, and "Factory ROM" not at all.
TEST(PresetManagerFiles, APresetSavedFromAUserBankLoadsBelowTheSelection)
{
    Fixture f;
    f.storeBanks({{"A", {"168a:One", "168a:Two"}}, {"B", {"168a:Three"}}});
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    const std::string folder = f.folder + "/";
    f.selectBank(*m, 2);
    f.selectPreset(*m, 1);
    // The arguments are the ones a dialog's result carries. The folder ends in a slash because
    // path and file name are simply joined.
    ASSERT_EQ(f.run(*m, "on-preset-save", {{"path", folder}, {"filename", "Sorrel_Two.cpf"}}), "");
    ASSERT_TRUE(std::filesystem::exists(folder + "Sorrel_Two.cpf"));

    struct Case {
        std::int32_t bank, preset;
        Texts presets;
        std::int32_t selected;
    };
    // The cases build on each other. The first leaves "Three", "Two" in bank "B", and the second
    // puts another "Two" in front of those. The third works on bank "A", which still has its two
    // stored presets.
    const Case cases[] = {
        {3, 0, {"Three", "Two"}, 1},
        {3, -1, {"Two", "Three", "Two"}, 0}, // none selected: first
        {2, 0, {"One", "Two", "Two"}, 1},
    };
    for (const Case& c : cases) {
        f.selectBank(*m, c.bank);
        f.selectPreset(*m, c.preset);
        // Repeats the clearing on the list after the "preset-update" that selectPreset runs, so
        // the load starts with no preset selected.
        if (c.preset < 0)
            m->presetList()->editor()->selectParagraph(-1);
        ASSERT_EQ(f.run(*m, "on-preset-load", {{"path", folder}, {"filename", "Sorrel_Two.cpf"}}), "");
        EXPECT_EQ(f.presets(*m), c.presets) << c.bank << " " << c.preset;
        EXPECT_EQ(m->presetParagraph(), c.selected);
    }
    EXPECT_EQ(f.lastError(*m), "");

    // Into "Session Bank" it becomes the current program; no list changes.
    const std::string stored = f.storedBytes();
    // Zeroed first, so a gain of 2 afterwards can only have come from the file.
    f.t.audio.set("plugin.modMain.gains", {0, 0, 0});
    f.selectBank(*m, 0);
    ASSERT_EQ(f.run(*m, "on-preset-load", {{"path", folder}, {"filename", "Sorrel_Two.cpf"}}), "");
    EXPECT_EQ(f.t.audio.value("plugin.modMain.gains", 0, 0), 2.0) << "Two was captured from gain 2";
    EXPECT_EQ(f.storedBytes(), stored);
    // "Factory ROM": nothing.
    f.selectBank(*m, 1);
    ASSERT_EQ(f.run(*m, "on-preset-load", {{"path", folder}, {"filename", "Sorrel_Two.cpf"}}), "");
    EXPECT_EQ(f.storedBytes(), stored);
}

// A refused file must leave everything alone: the bank list, the store and the live gains. The
// last part then loads the same foreign preset after its id has been declared compatible.
TEST(PresetManagerFiles, ForeignAndDamagedFilesAreRefusedWithTheirPopups)
{
    Fixture f;
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    const std::string folder = f.folder + "/";
    // Two presets carry this registry's id and only the third a different one, so the bank's
    // refusal shows that a single foreign preset is enough.
    nrv::CAudioPresetBank foreign;
    foreign.name = "Foreign";
    f.capture(*foreign.addPreset(), 1, "168a:First");
    f.capture(*foreign.addPreset(), 2, "168a:Second");
    f.capture(*foreign.addPreset(), 3, "99zz:Third");
    ASSERT_EQ(audiotest::message(foreign.saveFile(CTextString((folder + "foreign.cbf").c_str()))), "");
    ASSERT_EQ(audiotest::message(foreign.preset(2)->saveFile(CTextString((folder + "foreign.cpf").c_str()))), "");
    {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before anything loads it.
        std::ofstream(folder + "junk.cbf") << "junk";
    }

    struct Case {
        const char* event;
        const char* file;
        const char* error;
    };
    // Besides foreign and damaged content, the cases cover a missing file and files of the other
    // kind: a preset file given to the bank load and a bank file given to the preset load.
    const Case cases[] = {
        {"on-bank-load", "foreign.cbf", "error-bank-load"},     {"on-bank-load", "junk.cbf", "error-bank-load"},
        {"on-bank-load", "foreign.cpf", "error-bank-load"},     {"on-bank-load", "missing.cbf", "error-bank-load"},
        {"on-preset-load", "foreign.cpf", "error-preset-load"}, {"on-preset-load", "foreign.cbf", "error-preset-load"},
        {"on-preset-load", "junk.cbf", "error-preset-load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " " + c.file);
        // With "Session Bank" selected, an accepted preset would become the current program, and
        // the zeroed gains would show it.
        f.selectBank(*m, 0);
        // The attribute keeps the last error until it is overwritten, so without this a case could
        // pass on the error of the one before.
        m->setAttrText(CTextString("last-error"), CTextString(""), false);
        f.t.audio.set("plugin.modMain.gains", {0, 0, 0});
        ASSERT_EQ(f.run(*m, c.event, {{"path", folder}, {"filename", c.file}}), "");
        EXPECT_EQ(f.lastError(*m), c.error);
        EXPECT_EQ(f.banks(*m), kFixed) << "nothing added";
        // This test stores no banks, so the entry must still be empty.
        EXPECT_EQ(f.storedBytes(), "");
        EXPECT_EQ(f.t.audio.value("plugin.modMain.gains", 0, 0), 0.0);
    }
    // An older registry id taken over under this one.
    f.selectBank(*m, 1);
    ASSERT_EQ(f.run(*m, "bank-add"), "");
    ASSERT_EQ(f.run(*m, "preset-update"), "");
    // The file that was refused above is now accepted, and its preset is kept under the current
    // id: "99zz:Third" becomes "168a:Third".
    m->setAttrText(CTextString("preset-id-compat"), CTextString("99zz"), false);
    ASSERT_EQ(f.run(*m, "on-preset-load", {{"path", folder}, {"filename", "foreign.cpf"}}), "");
    ASSERT_EQ(m->userBanks().size(), 1u);
    ASSERT_EQ(m->userBanks()[0]->count(), 1);
    EXPECT_EQ(S(m->userBanks()[0]->preset(0)->name), "168a:Third");
}

TEST(PresetManagerFiles, ABankLoadsAfterTheSelectedUserBankOrFirst)
{
    struct Case {
        std::int32_t selected;
        Texts banks;
        std::int32_t newParagraph;
    };
    // User banks start at paragraph 2. With "A" selected there, the loaded bank lands at 3 and "B"
    // moves to 4; with either fixed bank selected it lands at 2.
    const Case cases[] = {
        {1, {"Loaded", "A", "B"}, 2}, // "Factory ROM": the first user bank
        {0, {"Loaded", "A", "B"}, 2},
        {2, {"A", "Loaded", "B"}, 3},
        {3, {"A", "B", "Loaded"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        Fixture f;
        // Both stored banks are empty, so seeing "Four" in the preset list at the end shows that
        // the loaded bank is also the selected one.
        f.storeBanks({{"A", {}}, {"B", {}}});
        const std::string folder = f.folder + "/";
        nrv::CAudioPresetBank bank;
        bank.name = "Loaded";
        f.capture(*bank.addPreset(), 4, "168a:Four");
        ASSERT_EQ(audiotest::message(bank.saveFile(CTextString((folder + "b.cbf").c_str()))), "");
        CPresetManager* m = f.open("pm");
        ASSERT_NE(m, nullptr);
        f.selectBank(*m, c.selected);
        ASSERT_EQ(f.run(*m, "on-bank-load", {{"path", folder}, {"filename", "b.cbf"}}), "");
        EXPECT_EQ(f.banks(*m), with(kFixed, c.banks));
        EXPECT_EQ(m->bankParagraph(), c.newParagraph);
        EXPECT_EQ(f.presets(*m), Texts{"Four"});
    }
}

TEST(PresetManagerFiles, SavesWriteWhatTheBankOrTheParameterSideHolds)
{
    Fixture f;
    f.storeBanks({{"A", {"168a:One"}}});
    CPresetManager* m = f.open("pm");
    ASSERT_NE(m, nullptr);
    const std::string folder = f.folder + "/";
    // Reads a saved file back with the bank's own loader, not through the manager, so the file's
    // content is checked apart from the load command.
    auto loadBank = [&](const char* file, nrv::CAudioPresetBank& into) {
        return audiotest::message(into.loadFile(CTextString((folder + file).c_str())));
    };
    // A user bank.
    f.selectBank(*m, 2);
    ASSERT_EQ(f.run(*m, "on-bank-save", {{"path", folder}, {"filename", "a.cbf"}}), "");
    nrv::CAudioPresetBank back;
    ASSERT_EQ(loadBank("a.cbf", back), "");
    EXPECT_EQ(S(back.name), "A");
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(S(back.preset(0)->name), "168a:One");

    // The session program as the parameter side holds it when it answers.
    f.selectBank(*m, 0);
    f.selectPreset(*m, 0);
    // Changed after the selection, so the saved file must hold the values of the moment of saving.
    f.t.audio.set("plugin.modMain.gains", {5, 5, 5});
    ASSERT_EQ(f.run(*m, "on-preset-save", {{"path", folder}, {"filename", "p.cpf"}}), "");
    // The program is requested from the parameter side and written when the answer comes. By now
    // run() has delivered the pending events, so no request may be left open.
    EXPECT_EQ(m->pendingRequestCount(), 0);
    nrv::CAudioPreset program;
    ASSERT_EQ(audiotest::message(program.loadFile(CTextString((folder + "p.cpf").c_str()))), "");
    EXPECT_TRUE(program.isCompatible(CTextString("168a")));
    // Loading it back into a user bank and activating gives the same values.
    f.t.audio.set("plugin.modMain.gains", {0, 0, 0});
    f.selectBank(*m, 2);
    ASSERT_EQ(f.run(*m, "on-preset-load", {{"path", folder}, {"filename", "p.cpf"}}), "");
    ASSERT_EQ(f.run(*m, "preset-activate"), "");
    EXPECT_EQ(f.t.audio.value("plugin.modMain.gains", 0, 0), 5.0);

    f.selectBank(*m, 0);
    ASSERT_EQ(f.run(*m, "on-bank-save", {{"path", folder}, {"filename", "session.cbf"}}), "");
    ASSERT_EQ(loadBank("session.cbf", back), "");
    EXPECT_GT(back.count(), 0);

    // A dialog left without a file does nothing; a folder that is not there
    // shows the save popup.
    ASSERT_EQ(f.run(*m, "on-bank-save", {{"path", folder}, {"filename", ""}}), "");
    EXPECT_EQ(f.lastError(*m), "");
    f.selectBank(*m, 2);
    f.selectPreset(*m, 0);
    // The command itself still returns no error. The failed write is reported through the
    // manager's error event, which the fixture turns into "last-error".
    ASSERT_EQ(f.run(*m, "on-preset-save", {{"path", folder + "missing/"}, {"filename", "x.cpf"}}), "");
    EXPECT_EQ(f.lastError(*m), "error-preset-save");
    ASSERT_EQ(f.run(*m, "on-bank-save", {{"path", folder + "missing/"}, {"filename", "x.cbf"}}), "");
    EXPECT_EQ(f.lastError(*m), "error-bank-save");
}
