/*
 * Sets up a preset manager in a small test interface, with its store in a temporary folder, and
 * drives it by commands. The constructor hands the store and a recording dialog opener to the
 * manager's class, and the destructor takes them back, so two fixtures must not overlap. Banks are
 * written to the store first, open() then builds the manager with its lists, buttons and error
 * commands, and the select and run helpers act on it. Those helpers end in settle(), which
 * delivers queued bridge events so that a test sees the finished state.
 */
#include "PresetManagerFixture.h"

#include "Core/CMemoryReader.h"
#include "Core/CWriteSeqBuffer.h"
#include "NrvTagRegistration.h"
#include "UI/Views/CViewCommand.h"
#include "UI/Views/CViewWindowClock.h"
#include "UI/Text/CTextView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using nrv::CTextString;

namespace presettest {

namespace {

/// The window's clock as far as a view needs it.
class Clock : public nrv::CObject, public nrv::CViewWindowClock {
public:
    static nrv::CObject* create() { return new Clock; }
    // Time stands still at zero, so nothing in these tests can depend on the clock moving.
    double windowTime() const override { return 0.0; }
};

// Called by each fixture, but the static lets the registration run only once per process.
void registerTags()
{
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({
                      {"test:preset-manager", &nrv::CPresetManager::create, &nrv::CPresetManager::registerHandlers},
                      {"test:textview", &nrv::CTextView::create, &nrv::CTextView::registerHandlers},
                      {"test:view", &nrv::CView::create, &nrv::CView::registerHandlers},
                      {"test:view-command", &nrv::CViewCommand::create, &nrv::registerObjectClass},
                      {"test:preset-clock", &Clock::create, &nrv::registerObjectClass},
                  }),
                  "");
        return true;
    }();
    (void)done;
}

// Keeps a copy of the request and reports success at once. The dialog's answer never comes by
// itself; a test sends it through run() with an "on-" event.
nrv::CError* recordDialog(nrv::CObject&, const nrv::CFileDialogRequest& request)
{
    Fixture::requests.push_back(request);
    return nullptr;
}

// Together with the process id this gives each fixture its own folder, so the second one in
// process 4321 gets a name ending in "4321-2".
int gCount = 0;

const char* const kErrorEvents[] = {"error-bank-load",   "error-bank-save",   "error-preset-load",
                                    "error-preset-save", "error-preset-type", "error-store-save"};
} // namespace

Fixture::Fixture() : store(CTextString("preset-manager-tests"))
{
    registerTags();
    folder = (std::filesystem::temp_directory_path() /
              ("lmx-preset-manager-" + std::to_string(::getpid()) + "-" + std::to_string(++gCount)))
                 .string();
    // A folder left by an earlier process with the same id would bring old banks into the test.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    store.setRootFolders(CTextString((folder + "/").c_str()), CTextString(""));
    nrv::CPresetManager::setStoreOverride(&store);
    nrv::CPresetManager::setFileDialogOpener(&recordDialog);
    // The list is static and outlives the fixture, so requests of an earlier test are dropped
    // here.
    requests.clear();
    bridge = &t.useEventBridge();
    t.add(t.ui.bridge, "test:preset-clock", "window-shared-data", {});
    t.poll();
}

Fixture::~Fixture()
{
    // The override points to this fixture's store member, so it has to be taken back before that
    // member is destroyed.
    nrv::CPresetManager::setStoreOverride(nullptr);
    nrv::CPresetManager::setFileDialogOpener(nullptr);
    std::filesystem::remove_all(folder);
}

nrv::CPresetManager* Fixture::open(const char* name, const audiotest::Attrs& extra, bool withBankList)
{
    audiotest::Attrs attrs = {{"is-root-view", "true"},
                              {"interface-client", "ui.interface-client"},
                              {"param-registry", "param-registry"},
                              {"store-name", "shared-banks"},
                              {"defbankname", "Bank"},
                              {"defpresetname", "Preset"},
                              {"bank-list-path", "banks"},
                              {"preset-list-path", "presets"},
                              {"bank-buttons-path", "bb"},
                              {"preset-buttons-path", "pb"},
                              {"filename-prefix", "Sorrel_"}};
    // A test's own attributes come after the defaults in the list.
    attrs.insert(attrs.end(), extra.begin(), extra.end());
    auto* m = dynamic_cast<nrv::CPresetManager*>(t.add(t.ui.root, "test:preset-manager", name, attrs, false));
    if (!m)
        return nullptr;
    auto list = [&](const char* listName, const char* renameEvent) {
        t.add(m, "test:textview", listName,
              {{"is-paragraph-selectable", "true"},
               {"editbox-can-rename-target", "^"},
               {"allow-no-paragraphs", "true"},
               {"editbox-can-rename-event", renameEvent},
               {"active-paragraph-prefix", "> "}});
    };
    // A test can leave the bank list out; paragraphs() returns an empty list when it is given
    // null.
    if (withBankList)
        list("banks", "bank-can-rename");
    list("presets", "preset-can-rename");
    auto buttons = [&](const char* parentName, std::initializer_list<const char*> names) {
        nrv::CObject* parent = t.add(m, "test:view", parentName, {}, false);
        for (const char* n : names)
            t.add(parent, "test:view", n, {});
        EXPECT_EQ(audiotest::message(parent->initChilds()), "");
    };
    buttons("bb", {"add", "delete", "load", "save"});
    buttons("pb", {"add", "delete", "replace", "load", "save", "activate", "set-default"});
    // Each error event writes its own name to the manager's "last-error", which lets a test read
    // which popup would have been shown.
    for (const char* event : kErrorEvents)
        t.add(m, "test:view-command", event,
              {{"on-event", event}, {"set-attr", "last-error"}, {"set-attr-value", event}});
    // The lists, buttons and error commands are all in place before the manager's children are
    // initialised. After an error the caller gets null and not a half-built manager.
    const std::string error = audiotest::message(m->initChilds());
    EXPECT_EQ(error, "");
    settle();
    return error.empty() ? m : nullptr;
}

void Fixture::settle()
{
    // Delivering an event can queue further ones, so polling and delivery repeat until nothing is
    // pending. The limit of eight rounds ends the loop even if events keep causing new ones.
    for (int i = 0; i < 8; ++i) {
        t.poll();
        if (bridge->pending() == 0)
            break;
        EXPECT_EQ(bridge->deliver(), "");
    }
}

Texts Fixture::paragraphs(nrv::CTextView* list) const
{
    Texts out;
    if (!list)
        return out;
    for (std::int32_t i = 0; i < list->editor()->paragraphCount(); ++i) {
        std::string text = audiotest::S(list->editor()->paragraphText(i));
        // Disabled entries get a marker in front, so a test can tell them apart by comparing plain
        // texts.
        if (list->editor()->paragraph(i).isDisabled)
            text = "[N/A]" + text;
        out.push_back(text);
    }
    return out;
}

void Fixture::selectBank(nrv::CPresetManager& m, std::int32_t paragraph)
{
    // Selecting in the editor is followed by "preset-update", the command that has the manager
    // take up the new selection.
    m.bankList()->editor()->selectParagraph(paragraph);
    EXPECT_EQ(run(m, "preset-update"), "");
}

void Fixture::selectPreset(nrv::CPresetManager& m, std::int32_t paragraph)
{
    m.presetList()->editor()->selectParagraph(paragraph);
    EXPECT_EQ(run(m, "preset-update"), "");
}

std::string Fixture::run(nrv::CPresetManager& m, const char* event, const audiotest::Attrs& args)
{
    nrv::CAttrMap map;
    for (const auto& [key, value] : args)
        nrv::setMapText(map, key, CTextString(value.c_str()));
    // The dialog's results are the manager's own notices.
    const bool notice = std::string(event).rfind("on-", 0) == 0;
    const std::string error =
        audiotest::message(notice ? m.notify(CTextString(event), map) : m.runEvent(CTextString(event), map));
    settle();
    return error;
}

void Fixture::useGroups(std::int32_t n)
{
    for (std::int32_t g = 0; g < n; ++g)
        t.audio.set("plugin.modMain.gains", {0, 0, 0}, g);
    settle();
}

// Makes a preset from the live parameters, by writing the current state to a buffer and loading
// the preset from it. The live gains keep the given value afterwards. The name is set last, after
// the load, so it is the one that stands.
void Fixture::capture(nrv::CAudioPreset& preset, double gain, const char* name)
{
    t.audio.set("plugin.modMain.gains", {gain, gain, gain});
    nrv::CWriteSeqBuffer out;
    ASSERT_EQ(audiotest::message(t.audio.master->acquirePreset(false, -1, -1, out)), "");
    nrv::CByteArray bytes;
    out.detachData(bytes);
    nrv::CMemoryReader in(bytes);
    ASSERT_EQ(audiotest::message(preset.load(in)), "");
    preset.name = CTextString(name);
}

void Fixture::storeBanks(const std::vector<std::pair<std::string, Texts>>& banks)
{
    nrv::CWriteSeqBuffer out;
    ASSERT_EQ(out.writeUInt32(std::uint32_t(banks.size())), nullptr);
    // The gain counts on across banks, so each preset can be recognised by its value: "One" and
    // "Two" in the first bank get 1 and 2, "Three" in the second gets 3.
    double gain = 1;
    for (const auto& [bankName, presetNames] : banks) {
        nrv::CAudioPresetBank bank;
        bank.name = CTextString(bankName.c_str());
        for (const std::string& p : presetNames)
            capture(*bank.addPreset(), gain++, p.c_str());
        ASSERT_EQ(audiotest::message(bank.save(out)), "");
    }
    nrv::CByteArray bytes;
    out.detachData(bytes);
    ASSERT_TRUE(store.writeData(CTextString("shared-banks"), bytes, nullptr, nrv::blockId("alst")));
    settle();
}

// The raw bytes of the banks' entry, for comparing before and after a command. They are empty as
// long as nothing has been stored.
std::string Fixture::storedBytes()
{
    nrv::CByteArray bytes;
    store.readData(CTextString("shared-banks"), bytes, nrv::blockId("alst"), true);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string Fixture::lastError(nrv::CPresetManager& m) const
{
    return audiotest::S(m.getAttrText(CTextString("last-error")));
}

} // namespace presettest
