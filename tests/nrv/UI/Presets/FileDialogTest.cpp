// The editor's file dialog: the request-to-result argument table, the
// adjusted request (forbidden characters, default extension, sorted
// filters), the platform request, the folder memory, and whole roads over
// the scripted dialog service on a memory-backed UI thread: a preset saved
// and its folder remembered, a cancel, a requester gone meanwhile, the bound
// on waiting requests and an invalid mode.
#include "PresetManagerFixture.h"

#include "Core/CSharedAttribute.h"
#include "UI/Window/CFileDialog.h"
#include "UI/Text/CTextView.h"

#include <platform/gui/UiThread.h>
#include <platform/gui/memory/MemoryBackend.h>

#include <gtest/gtest.h>

#include <filesystem>

using nrv::CFileDialog;
using nrv::CFileDialogRequest;
using nrv::CTextString;
namespace dialogs = platform::gui::dialogs;

namespace {

// The pairs are written in the order the map hands them out. The expected texts below list the
// keys alphabetically and depend on that order.
std::string argsText(nrv::CAttrMap& args)
{
    std::string out;
    for (auto* e = args.first(); e; e = args.next(e)) {
        CTextString value;
        e->value.toText(value);
        out += (out.empty() ? "" : " ") + e->key.toUtf8() + "=" + value.toUtf8();
    }
    return out;
}

nrv::CTextStringArray texts(std::initializer_list<const char*> items)
{
    nrv::CTextStringArray out;
    for (const char* i : items)
        out.add(CTextString(i));
    return out;
}

} // namespace

// Each row gives the request's mode, the paths the platform returned and the arguments the
// requester receives.
TEST(CFileDialog, ResultArgumentsFollowTheModeAndThePaths)
{
    struct Case {
        std::int32_t mode;
        bool multi;
        const char* defaultExtension;
        nrv::CTextStringArray paths;
        const char* args;
    };
    // With multiple selection, several paths mean the folder first and bare file names after it; a
    // single path is split like an ordinary one. Empty names are skipped before counting, so "a",
    // "" and "b.x" give filecount 2. The default extension is added only to a name without one:
    // "mine" becomes "mine.cbf", "mine.txt" stays. Mode 2 returns the folder as it is, without a
    // closing slash. Backslashes come back as "/".
    const Case cases[] = {
        {0, false, "", texts({"/d/p.cpf"}), "extension=cpf filename=p.cpf path=/d/"},
        {0, false, "", texts({"C:\\d\\p.cpf"}), "extension=cpf filename=p.cpf path=C:/d/"},
        {1, false, "cbf", texts({"/d/mine"}), "extension=cbf filename=mine.cbf path=/d/"},
        {1, false, "cbf", texts({"/d/mine.txt"}), "extension=txt filename=mine.txt path=/d/"},
        {0, false, "", texts({"p.cpf"}), "extension=cpf filename=p.cpf path="},
        {0, true, "", texts({"/d/a.cpf"}), "extension1=cpf filecount=1 filename1=a.cpf path=/d/"},
        {0, true, "", texts({"/d", "a.cpf", "b"}),
         "extension1=cpf extension2= filecount=2 filename1=a.cpf filename2=b path=/d/"},
        {0, true, "cpf", texts({"/d", "a", "", "b.x"}),
         "extension1=cpf extension2=x filecount=2 filename1=a.cpf filename2=b.x path=/d/"},
        {2, false, "cpf", texts({"/d"}), "extension= filename= path=/d"},
        {2, false, "", texts({"C:\\d"}), "extension= filename= path=C:/d"},
    };
    for (const Case& c : cases) {
        CFileDialogRequest r;
        r.mode = c.mode;
        r.multiSelect = c.multi;
        r.defaultExtension = CTextString(c.defaultExtension);
        // The requester's own arguments travel with the result. Where both have a key the result
        // wins, so "overwritten" never appears while the tag does.
        r.eventArgs = {{CTextString("tag"), CTextString("7")}, {CTextString("path"), CTextString("overwritten")}};
        nrv::CAttrMap args;
        CFileDialog::resultArgs(r, c.paths, args);
        EXPECT_EQ(argsText(args), std::string(c.args) + " tag=7") << c.args;
    }
}

// Adjusting and building the platform request are checked in sequence, the second working on the
// output of the first.
TEST(CFileDialog, TheRequestIsAdjustedBeforeItWaits)
{
    struct Case {
        std::int32_t mode;
        const char* name;
        std::vector<std::pair<const char*, const char*>> filters;
        const char* defaultExtension;
        const char* adjustedName;
        const char* adjustedExtension;
        std::vector<std::string> labels;
    };
    // Only mode 1 cleans the name, one space per forbidden character, so eight of them before "x"
    // give eight spaces. An empty default extension is taken from the first filter after sorting:
    // "zip" and "abc" give "abc". A given one stays even if no filter has it, as "ccf" does. Two
    // filters get a common entry in front, one filter does not.
    const Case cases[] = {
        {1, "a/b?c", {{"cpf", "P"}}, "", "a b c", "cpf", {"P (*.cpf)"}},
        {1, "|\\/*\"><?x", {}, "", "        x", "", {}},
        {0, "a/b?c", {{"cpf", "P"}}, "", "a/b?c", "cpf", {"P (*.cpf)"}},
        {0, "", {{"zip", "Z"}, {"abc", "A"}}, "", "", "abc", {"All supported files", "A (*.abc)", "Z (*.zip)"}},
        {1,
         "Sorrel_Warm",
         {{"cpf", "P"}, {"cbf", "B"}},
         "ccf",
         "Sorrel_Warm",
         "ccf",
         {"All supported files", "B (*.cbf)", "P (*.cpf)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFileDialogRequest r;
        r.mode = c.mode;
        r.fileName = CTextString(c.name);
        r.defaultExtension = CTextString(c.defaultExtension);
        for (const auto& [ext, description] : c.filters)
            r.filters.emplace_back(CTextString(ext), CTextString(description));
        const CFileDialogRequest a = CFileDialog::adjusted(r);
        EXPECT_EQ(a.fileName.toUtf8(), c.adjustedName);
        EXPECT_EQ(a.defaultExtension.toUtf8(), c.adjustedExtension);
        const dialogs::FileRequest p = CFileDialog::platformRequest(a);
        std::vector<std::string> labels;
        for (const auto& f : p.filters)
            labels.push_back(f.label);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(p.defaultExtension, c.adjustedExtension);
        EXPECT_EQ(p.kind, c.mode == 1 ? dialogs::FileDialogKind::Save : dialogs::FileDialogKind::Open);
        // Both rows with two filters list them in reverse order, so the sorted common entry has to
        // start with the second: "zip" and "abc" give "*.abc;*.zip".
        if (c.filters.size() == 2) {
            EXPECT_EQ(p.filters[0].patterns.size(), 2u);
            EXPECT_EQ(p.filters[0].patterns[0] + ";" + p.filters[0].patterns[1],
                      "*." + std::string(c.filters[1].first) + ";*." + std::string(c.filters[0].first));
        }
    }
    // "." is no folder; backslashes read as "/".
    CFileDialogRequest r;
    EXPECT_EQ(CFileDialog::platformRequest(r).initialFolder, "");
    r.folder = CTextString("C:\\x");
    EXPECT_EQ(CFileDialog::platformRequest(r).initialFolder, "C:/x");
}

// A leading slash picks the global store and is cut from the item's name; a key without it goes to
// the local store. A key with no name left gives no store, so nothing is remembered for it.
TEST(CFileDialog, FolderMemoryKeysPickTheMachineOrTheUserStore)
{
    struct Case {
        const char* key;
        const char* item;
        nrv::CAppData* store;
    };
    const Case cases[] = {
        {"/defpath-colors", "defpath-colors", &nrv::appDataGlobal()},
        {"defpath-preset", "defpath-preset", &nrv::appDataLocal()},
        {"", "", nullptr},
        {"/", "", nullptr},
    };
    for (const Case& c : cases) {
        CTextString item;
        EXPECT_EQ(CFileDialog::folderStore(CTextString(c.key), item), c.store) << c.key;
        // Without a store the item's name has no use and is not compared.
        if (c.store) {
            EXPECT_EQ(item.toUtf8(), c.item);
        }
    }
}

namespace {

/// A memory-backed UI thread and the scripted dialog service.
struct DialogScene {
    DialogScene()
    {
        // The test's own thread becomes the UI thread, so a dialog waits until the test pumps the
        // loop and the moments before and after it can be checked.
        ui = platform::gui::UiThread::adoptCurrent(std::make_unique<platform::gui::MemoryBackend>());
        previous = dialogs::setDialogService(&script);
        // With no opener set, the manager's requests go to CFileDialog itself, where they are
        // counted as pending.
        nrv::CPresetManager::setFileDialogOpener(nullptr);
        // The folder memory is redirected to the fixture's store, so the tests leave the user's
        // real settings alone and start with no remembered folder.
        CFileDialog::setStoreOverride(&f.store);
    }
    // The destructor body runs before the members are destroyed, so the override and the scripted
    // service are withdrawn while the objects they point to still exist.
    ~DialogScene()
    {
        CFileDialog::setStoreOverride(nullptr);
        dialogs::setDialogService(previous);
    }
    void pump()
    {
        // The loop goes first because it shows the dialog and delivers the answer; settling then
        // completes the work that the answer started.
        ui->pumpUntilIdle();
        f.settle();
    }
    // The fixture is declared first and so destroyed last, after the UI thread and the script.
    presettest::Fixture f;
    std::unique_ptr<platform::gui::UiThread> ui;
    dialogs::ScriptedDialogService script;
    dialogs::DialogService* previous = nullptr;
};

} // namespace

// Three requests follow one another, a save, a cancelled load and a load, and each relies on what
// the one before left in the folder memory or on disk.
TEST(CFileDialog, APresetIsSavedThroughTheDialogAndItsFolderRemembered)
{
    DialogScene s;
    ASSERT_NE(s.ui, nullptr);
    s.f.storeBanks({{"Mine", {"168a:Warm"}}});
    nrv::CPresetManager* m = s.f.open("pm");
    ASSERT_NE(m, nullptr);
    s.f.selectBank(*m, 2);
    s.f.selectPreset(*m, 0);
    const std::string folder = s.f.folder + "/chosen/";
    // The folder has to exist, because the preset is really written there.
    std::filesystem::create_directories(folder);
    // The answer is queued before the request is made. It has no extension, so the file on disk
    // shows whether "cpf" was added.
    s.script.answerFile(dialogs::FileChoice{{folder + "mine"}, 0});
    ASSERT_EQ(s.f.run(*m, "preset-save"), "");
    EXPECT_EQ(CFileDialog::pendingCount(), 1) << "the dialog waits for the loop";
    EXPECT_TRUE(s.script.records().empty());
    s.pump();
    EXPECT_EQ(CFileDialog::pendingCount(), 0);
    ASSERT_EQ(s.script.records().size(), 1u);
    const dialogs::FileRequest shown = s.script.records()[0].file;
    EXPECT_EQ(shown.kind, dialogs::FileDialogKind::Save);
    EXPECT_EQ(shown.initialFile, "Sorrel_Warm");
    EXPECT_EQ(shown.defaultExtension, "cpf");
    EXPECT_EQ(shown.initialFolder, "");
    EXPECT_TRUE(std::filesystem::exists(folder + "mine.cpf")) << "the default extension was added";

    // The next request starts in the remembered folder; a cancel raises nothing.
    s.script.answerFile(std::nullopt);
    ASSERT_EQ(s.f.run(*m, "preset-load"), "");
    s.pump();
    ASSERT_EQ(s.script.records().size(), 2u);
    // The save and the load use the same folder memory, so the folder chosen for one is offered by
    // the other.
    EXPECT_EQ(s.script.records()[1].file.initialFolder, folder);
    EXPECT_EQ(s.script.records()[1].file.kind, dialogs::FileDialogKind::Open);
    EXPECT_EQ(m->userBanks()[0]->count(), 1);
    EXPECT_EQ(CFileDialog::pendingCount(), 0);

    // Loading the saved file inserts it below the selection.
    s.script.answerFile(dialogs::FileChoice{{folder + "mine.cpf"}, 0});
    ASSERT_EQ(s.f.run(*m, "preset-load"), "");
    s.pump();
    // The new entry reads "Warm" although the file is called "mine.cpf", so the preset's name
    // comes from the file's content.
    EXPECT_EQ(s.f.presets(*m), (presettest::Texts{"Warm", "Warm"}));
}

TEST(CFileDialog, WaitingRequestsAreBoundedAndClosedWhateverHappens)
{
    DialogScene s;
    ASSERT_NE(s.ui, nullptr);
    nrv::CPresetManager* m = s.f.open("pm");
    ASSERT_NE(m, nullptr);
    CFileDialogRequest r;
    r.mode = CFileDialogRequest::kOpen;
    r.resultEvent = CTextString("on-preset-load");
    // Nothing is pumped in between, so the requests stay waiting until the limit is reached. The
    // next one is refused with an error instead of pushing out an older one.
    for (int i = 0; i < CFileDialog::kMaxPending; ++i)
        ASSERT_EQ(audiotest::message(CFileDialog::createDialog(*m, r)), "");
    EXPECT_NE(audiotest::message(CFileDialog::createDialog(*m, r)), "");
    // The requester's tree goes before the loop shows anything: answers are dropped.
    s.script.answerFile(dialogs::FileChoice{{s.f.folder + "/x.cpf"}, 0});
    // The manager is gone after this and must not be used again. Its waiting requests still have
    // to be closed, or they would go on counting against the limit.
    nrv::CObject::destroyTree(m);
    s.pump();
    EXPECT_EQ(CFileDialog::pendingCount(), 0);

    // Mode 5 is none of the modes 0, 1 and 2 used above. createDialog still accepts the request,
    // which is closed only when the loop runs.
    r.mode = 5;
    nrv::CPresetManager* again = s.f.open("again");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(audiotest::message(CFileDialog::createDialog(*again, r)), "");
    s.pump();
    EXPECT_EQ(CFileDialog::pendingCount(), 0) << "an invalid mode is closed too";
}
