// The preset manager's buttons as the editor defines them, pressed through
// real buttons: the confirmed commands run only on the confirmation's "Yes"
// and leave banks, presets, the store and the default preset alone on "No";
// the "Add" buttons insert on a right click, append on a left one, and a
// button without is-right-click-allowed ignores the right button.
#include "PresetConfirmations.h"
#include "PresetManagerFixture.h"

#include "Core/CApplication.h"
#include "NrvTagRegistration.h"
#include "UI/Views/CView.h"
#include "UI/Controls/CButton.h"
#include "UI/Text/CTextView.h"

#include <gtest/gtest.h>

using nrv::CPresetManager;
using nrv::CTextString;
using presettest::Fixture;
using presettest::Texts;

namespace {

// Adds the tags that these tests need on top of the ones the fixture registers. Both tests call it
// first, so the button's tag is known before a window or an "Add" button is built.
void registerButton()
{
    // The static's initialiser runs once per process, so the second test's call does not register
    // the tags again.
    static const bool done = [] {
        EXPECT_EQ(nrvtest::registerTags({{"test:button", &nrv::CButton::create, &nrv::CButton::registerHandlers}}), "");
        // The command arguments' tag, as the editor's definitions spell it.
        nrv::CCreatorFunction known = nullptr;
        // The tag may already have a creator in the application. It is registered here, as a plain
        // object without handlers, only when the lookup finds none.
        const nrv::CClassRecord* record = nullptr;
        if (!nrv::CApplication::findCreator(CTextString("ui:param-data"), known, record)) {
            EXPECT_EQ(
                nrvtest::registerTags({{"ui:param-data", []() -> nrv::CObject* { return new nrv::CObject; }, nullptr}}),
                "");
        }
        return true;
    }();
    (void)done;
}

/// What a confirmation can touch.
struct Snapshot {
    // The names shown in the two lists. The presets are those of the bank selected at that moment,
    // so deleting a bank changes both fields.
    Texts banks, presets;
    std::string store, defaultPreset;
    bool operator==(const Snapshot&) const = default;
};

// Reads the store itself and not the manager's memory, so a command that changes a bank without
// writing it shows up in the lists but not in the bytes. The default preset has its own entry and
// block id beside the banks. Its text stays empty while nothing has been written there.
Snapshot snapshot(Fixture& f, CPresetManager& m)
{
    nrv::CByteArray bytes;
    f.store.readData(CTextString("default-preset"), bytes, nrv::blockId("aprs"), true);
    return {f.banks(m), f.presets(m), f.storedBytes(),
            std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())};
}

/// Presses and releases a button with the left or the right mouse button.
std::string click(Fixture& f, nrv::CObject* button, bool right)
{
    // The commands in these tests are bound to the release events, so the press alone runs none of
    // them. If the press fails, the release is skipped and the press error is returned.
    nrv::CAttrMap none;
    std::string error =
        audiotest::message(button->runEvent(CTextString(right ? "mouse-press-r" : "mouse-press"), none));
    if (error.empty())
        error = audiotest::message(button->runEvent(CTextString(right ? "mouse-release-r" : "mouse-release"), none));
    // Delivers what the click has queued before the caller looks at the lists or the store. This
    // happens after an error too.
    f.settle();
    return error;
}

/// The confirmation window's content as the opening button hands it over:
/// a root with the opener's arguments and its "Yes" and "No" buttons.
nrv::CObject* openConfirmation(Fixture& f, CPresetManager& m, const presettest::Confirmation& c)
{
    nrv::CView* opener = m.button(c.button);
    if (!opener)
        return nullptr;
    // The "Yes" command fills its event and target from these attributes. The opener sits in the
    // manager's "bb" or "pb" view, so the target becomes the opener's full name followed by ".^^":
    // one caret up to that view, the second up to the manager.
    nrv::CObject* root = f.t.add(f.t.ui.root, "test:view", "confirm",
                                 {{"is-root-view", "true"},
                                  {"opener", audiotest::S(opener->getFullName())},
                                  {"confirm-event", c.event},
                                  {"confirm-target", "^^"},
                                  {"title", c.title},
                                  {"message", c.question}},
                                 false);
    if (!root)
        return nullptr;
    nrv::CObject* yes = f.t.add(root, "test:button", "yes", {{"title", "Yes"}}, false);
    if (!yes)
        return nullptr;
    // Only "Yes" gets a command. "No" is a bare button here, so releasing it must leave the
    // manager alone.
    f.t.add(yes, "test:view-command", "cmd",
            {{"on-event", "mouse-release"},
             {"run-event", presettest::kYesEvent},
             {"run-event-target", presettest::kYesTarget}});
    f.t.add(root, "test:button", "no", {{"title", "No"}}, false);
    // The command is already below "Yes" when its children are initialised, and both buttons are
    // below the root when the root follows.
    EXPECT_EQ(audiotest::message(yes->initChilds()), "");
    EXPECT_EQ(audiotest::message(root->initChilds()), "");
    return root;
}

} // namespace

// Each row opens one question, answers it and compares the state before and after. A "Yes" row
// describes the wanted state as edits to the state before, so a field it doesn't edit must have
// stayed the same.
TEST(CPresetManagerConfirm, OnlyYesRunsTheConfirmedCommand)
{
    registerButton();
    struct Row {
        const char* event;
        bool yes;
        // What "Yes" changes, from the state before.
        std::function<void(Snapshot&)> expect;
    };
    // "Vocals" and its second preset are selected; the state then differs
    // from the stored presets' gains, so a replaced preset changes the store.
    const auto replaced = [](Snapshot& s) { s.store = "changed"; };
    // The "No" rows carry no function, because the loop compares them with the state before and
    // moves on before it would call one.
    const Row rows[] = {
        {"bank-delete", true,
         [](Snapshot& s) {
             // With "Vocals" gone, the preset list is expected to show "Drums", which means that
             // the selection moved to the bank that followed.
             s.banks = {"Session Bank", "Factory ROM", "Drums"}, s.presets = {"Tight Kick"}, s.store = "changed";
         }},
        {"preset-delete", true,
         [](Snapshot& s) {
             s.presets = {"Warm Vocal", "Whisper"}, s.store = "changed";
         }},
        {"preset-replace", true, replaced},
        {"preset-set-default", true, [](Snapshot& s) { s.defaultPreset = "written"; }},
        {"bank-delete", false, nullptr},
        {"preset-delete", false, nullptr},
        {"preset-replace", false, nullptr},
        {"preset-set-default", false, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.event) + (row.yes ? " yes" : " no"));
        // The row is matched to the shared table by its event, so the window is opened with the
        // table's button and texts. The assertion stops a row whose event the table doesn't have.
        const presettest::Confirmation* c = nullptr;
        for (const presettest::Confirmation& each : presettest::kConfirmations)
            if (std::string(each.event) == row.event)
                c = &each;
        ASSERT_NE(c, nullptr);
        // A new fixture for each row, with its own folder and store, keeps one row's deletion out
        // of the next.
        Fixture f;
        f.storeBanks({{"Vocals", {"Warm Vocal", "Bright Vocal", "Whisper"}}, {"Drums", {"Tight Kick"}}});
        CPresetManager* m = f.open("pm");
        ASSERT_NE(m, nullptr);
        // Paragraphs 0 and 1 are "Session Bank" and "Factory ROM", so the first stored bank is
        // paragraph 2. Preset paragraph 1 is then "Bright Vocal".
        f.selectBank(*m, 2);
        f.selectPreset(*m, 1);
        // The four stored presets were captured at gains 1 to 4, "Bright Vocal" at 2, so 7 matches
        // none of them.
        f.t.audio.set("plugin.modMain.gains", {7, 7, 7});
        const Snapshot before = snapshot(f, *m);
        // The entry has to be absent at first; otherwise finding it afterwards would not show that
        // the command wrote it.
        ASSERT_EQ(before.defaultPreset, "");

        nrv::CObject* confirm = openConfirmation(f, *m, *c);
        ASSERT_NE(confirm, nullptr) << f.t.error;
        EXPECT_EQ(snapshot(f, *m), before) << "opening the question changes nothing";
        ASSERT_EQ(click(f, confirm->findObject(CTextString(row.yes ? ".yes" : ".no")), false), "");

        Snapshot after = snapshot(f, *m);
        if (!row.yes) {
            EXPECT_EQ(after, before);
            continue;
        }
        Snapshot want = before;
        row.expect(want);
        // Changed bytes are compared as "changed" or "written", not byte by byte.
        if (want.store == "changed") {
            // Once the bytes are known to differ, the marker word replaces them and the comparison
            // below holds. Rows without the marker still compare the bytes exactly, as with
            // "preset-set-default", which must leave the banks' entry alone.
            EXPECT_NE(after.store, before.store);
            after.store = "changed";
        }
        if (want.defaultPreset == "written") {
            EXPECT_FALSE(after.defaultPreset.empty());
            after.defaultPreset = "written";
        }
        EXPECT_EQ(after.banks, want.banks);
        EXPECT_EQ(after.presets, want.presets);
        EXPECT_EQ(after.store, want.store);
        EXPECT_EQ(after.defaultPreset, want.defaultPreset);
    }
}

// Each row builds its own "Add" button with one command for each mouse button. Both commands run
// the same event, and only the right one adds "is-insert".
TEST(CPresetManagerConfirm, TheAddButtonsInsertOnARightClick)
{
    registerButton();
    struct Row {
        bool bank;
        bool right;
        bool rightAllowed;
        Texts banks;   // after the click
        Texts presets; // after the click, the new preset as "*" (none: not looked at)
    };
    // With paragraph 2 selected, an inserted bank takes index 2 and pushes "Vocals" to 3, while an
    // appended one follows "Drums" at index 4.
    const Texts vocals = {"Warm Vocal", "Bright Vocal", "Whisper"};
    // "Vocals" and its second preset are selected.
    const Row rows[] = {
        {true, false, true, {"Session Bank", "Factory ROM", "Vocals", "Drums", "Bank"}, {}},
        {true, true, true, {"Session Bank", "Factory ROM", "Bank", "Vocals", "Drums"}, {}},
        {true, true, false, {"Session Bank", "Factory ROM", "Vocals", "Drums"}, vocals},
        {false,
         false,
         true,
         {"Session Bank", "Factory ROM", "Vocals", "Drums"},
         {"Warm Vocal", "Bright Vocal", "Whisper", "*"}},
        {false,
         true,
         true,
         {"Session Bank", "Factory ROM", "Vocals", "Drums"},
         {"Warm Vocal", "*", "Bright Vocal", "Whisper"}},
        {false, true, false, {"Session Bank", "Factory ROM", "Vocals", "Drums"}, vocals},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.bank ? "bank" : "preset") + (row.right ? " right" : " left") +
                     (row.rightAllowed ? "" : " (right click not allowed)"));
        Fixture f;
        f.storeBanks({{"Vocals", vocals}, {"Drums", {"Tight Kick"}}});
        CPresetManager* m = f.open("pm");
        ASSERT_NE(m, nullptr);
        f.selectBank(*m, 2);
        f.selectPreset(*m, 1);
        const char* event = row.bank ? "bank-add" : "preset-add";
        // The fixture's own "add" entries are plain views, so a real button is put under the
        // manager to get the handling of presses and of "is-right-click-allowed".
        nrv::CObject* add =
            f.t.add(m, "test:button", "probe",
                    {{"title", "Add"}, {"is-right-click-allowed", row.rightAllowed ? "true" : "false"}}, false);
        ASSERT_NE(add, nullptr) << f.t.error;
        nrv::CObject* insert = f.t.add(add, "test:view", "insert", {}, false);
        ASSERT_NE(insert, nullptr) << f.t.error;
        // The argument lies in a child view of the button. The right command's "^insert" goes one
        // step up to the button and then down to this view.
        f.t.add(insert, "ui:param-data", "is-insert", {{"attr", "is-insert"}, {"value", "true"}});
        const std::string target = audiotest::S(m->getFullName());
        f.t.add(add, "test:view-command", "left",
                {{"on-event", "mouse-release"}, {"run-event", event}, {"run-event-target", target.c_str()}});
        f.t.add(add, "test:view-command", "right",
                {{"on-event", "mouse-release-r"},
                 {"run-event", event},
                 {"run-event-target", target.c_str()},
                 {"run-event-params", "^insert"}});
        ASSERT_EQ(audiotest::message(add->initChilds()), "");
        ASSERT_EQ(click(f, add, row.right), "");

        EXPECT_EQ(f.banks(*m), row.banks);
        if (!row.presets.empty()) {
            Texts presets = f.presets(*m);
            // The new preset's name is replaced only at the index where the row has "*", so its
            // position still counts. Had a right click appended, index 1 would hide "Bright Vocal"
            // and the list would read "Warm Vocal", "*", "Whisper" and the new name, which fails.
            for (std::size_t i = 0; i < presets.size() && i < row.presets.size(); ++i)
                if (row.presets[i] == std::string("*"))
                    presets[i] = "*";
            EXPECT_EQ(presets, row.presets);
        }
    }
}
