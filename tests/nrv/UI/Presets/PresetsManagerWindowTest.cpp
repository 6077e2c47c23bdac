// Under a private Xvfb: a test editor's main window holds a button whose
// command asks the window opener for a popup window holding a preset
// manager, laid out as the plug-in's: a bank column and a preset column,
// each a list over a row of buttons, on the panel colour. An XTest click on
// the editor's button opens it; its lists show the shared store's banks
// and, after a click on a bank's row, its presets, read back from the text
// views; the selected rows are read back from the window's pixels; clicks
// on the buttons run their commands, Delete, Update and Default only after
// "Yes" in their confirmation window ("No" leaves everything), a right
// click on an Add button inserts; each error event of the manager opens
// the message window with its title and text. The windows are kept as
// build/<tree>/screenshots/nrv-presets-manager.png, nrv-presets-confirm.png
// and nrv-presets-message.png.
#include "PresetConfirmations.h"
#include "PresetManagerFixture.h"

#include "Core/CApplication.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Graphics/CColor.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowCreatorRows.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"
#include "UI/Text/CTextParagraph.h"
#include "UI/Text/CTextView.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <NrvX11Editor.h>
#include <platform/gui/Window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <thread>

namespace gui = platform::gui;
using nrv::CTextString;
using std::chrono::milliseconds;

namespace {

constexpr int kManagerWidth = 560;
constexpr int kManagerHeight = 240;
constexpr int kBankColumnWidth = 200;
constexpr int kListHeight = 200;
constexpr int kButtonRowY = kListHeight + 20; // the buttons' middle
constexpr int kBankButtonWidth = kBankColumnWidth / 4;
constexpr int kPresetButtonWidth = (kManagerWidth - kBankColumnWidth) / 7;

struct Rgb {
    int r, g, b;
};
constexpr Rgb kPanel = {43, 49, 58};
constexpr Rgb kSelection = {60, 110, 170};
constexpr Rgb kHover = {90, 90, 96};

/// The shared and window creator rows this program's application lacks
/// (it starts with the object tests' few; the fixtures add their own).
void registerEditorTags()
{
    static const bool done = [] {
        static std::deque<nrv::CClassRecord> records;
        std::uint32_t count = 0;
        const nrv::CCreatorTableEntry* window = nrv::windowCreatorRows(count);
        static nrv::CCreatorTable table(window, count);
        for (const nrv::CCreatorTableEntry* e = table.entries(); e && e->creator; ++e) {
            nrv::CCreatorFunction known = nullptr;
            const nrv::CClassRecord* record = nullptr;
            if (nrv::CApplication::findCreator(CTextString(e->tag), known, record))
                continue;
            nrv::CClassRecord& own = records.emplace_back();
            nrv::registerObjectClass(own);
            if (e->registration)
                e->registration(own);
            EXPECT_EQ(nrvtest::message(nrv::registerCreator(CTextString(e->tag), e->creator, &own)), "") << e->tag;
        }
        nrvgfx::registerGraphicsResources();
        return true;
    }();
    (void)done;
}

/// The palette "pal.manager" of the shared tree: white text on the panel,
/// the selected row white on blue, the row under the mouse a lighter grey.
void ensurePalette()
{
    nrv::CObject* shared = nrv::CApplication::sharedObject()->getRoot();
    if (shared->findObject(CTextString("pal.manager")))
        return;
    nrv::CObject* pal = shared->findChild(CTextString("pal"));
    if (!pal) {
        ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    }
    nrv::CObject* object = nullptr;
    ASSERT_EQ(nrvtest::message(pal->addChild(object, CTextString("palette"), CTextString("manager"), false)), "");
    auto* palette = new nrv::CPalette;
    nrv::buildLinearRamp(palette->defaultColor, 69, 69, 69);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Panel")), kPanel.r, kPanel.g, kPanel.b);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Text")), 255, 255, 255);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Selection")), kSelection.r, kSelection.g, kSelection.b);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Hover")), kHover.r, kHover.g, kHover.b);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Button")), 78, 88, 104);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Disabled")), 58, 64, 74);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("DisabledText")), 130, 130, 130);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("SelectedText")), 255, 255, 255);
    static_cast<nrv::CPaletteObject*>(object)->setPalette(palette);
}

/// A list of the manager window: selectable paragraphs, renamed in place,
/// the selected row filled (the fill is drawn only with a hover colour).
std::string listXml(const char* renameEvent)
{
    return std::string(R"(<ui:textview name="list" placement="top" width="full" height=")") +
           std::to_string(kListHeight) +
           R"(" font-name="ui.fonts.base" text-color="/Text" inner-border="LR8 TB6"
               text-alignment="left" paragraph-hover-color="/Hover" paragraph-select-color="/Selection"
               paragraph-select-text-color="/SelectedText" is-paragraph-selectable="true"
               editbox-can-rename-target="^^" allow-no-paragraphs="true" editbox-can-rename-event=")" +
           renameEvent + R"(" active-paragraph-prefix="&gt; "/>)";
}

/// One button of a row: its caption and the manager's command on release
/// (the button's parent is the row, the row's the column, then the manager);
/// extra children and attributes as given.
std::string buttonXml(const char* name, const char* title, const std::string& commands, int width,
                      const char* attrs = "")
{
    return std::string(R"(<ui:button-base name=")") + name + R"(" placement="left" width=")" + std::to_string(width) +
           R"(" height="full" image-set="ui.is.button" has-borders="true"
               has-center="true" color="Button" outer-border="LR2" )" +
           attrs + R"(>
             <ui:caption name="caption" placement="full" width="full" height="full" font-name="ui.fonts.base"
                 text-color="/Text" text-alignment="center" is-decorative="true" title=")" +
           title + R"("/>)" + commands + R"(</ui:button-base>)";
}

std::string commandXml(const char* name, const char* onEvent, const char* event, const char* target,
                       const char* params = "")
{
    return std::string(R"(<ui:view-command name=")") + name + R"(" on-event=")" + onEvent + R"(" run-event=")" + event +
           R"(" run-event-target=")" + target + (*params ? std::string(R"(" run-event-params=")") + params : "") +
           R"("/>)";
}

std::string buttonXml(const char* name, const char* title, const char* event, int width, const char* target = "^^^")
{
    return buttonXml(name, title, commandXml("cmd", "mouse-release", event, target), width);
}

/// A manager's button as the editor defines it: a confirmed command opens
/// the confirmation window first; "Add" also answers the right button,
/// inserting; the others run their command at once.
std::string managerButtonXml(const char* name, const char* title, const char* event, int width)
{
    const std::string e(event);
    for (const presettest::Confirmation& c : presettest::kConfirmations)
        if (e == c.event)
            return buttonXml(name, title,
                             std::string(R"(<core:object name="ask" popup-tag="test:win-confirm">
                                 <ui:param-data attr="title" value=")") +
                                 c.title + R"("/><ui:param-data attr="message" value=")" + c.question +
                                 R"("/><ui:param-data attr="confirm-event" value=")" + c.event +
                                 R"("/><ui:param-data attr="confirm-target" value="^^^"/>
                                 <ui:param-data attr="is-popup-toggle-always-create" value="true"/></core:object>)" +
                                 commandXml("cmd", "mouse-release", "popup-toggle", ".", "^ask"),
                             width);
    if (e == "bank-add" || e == "preset-add")
        return buttonXml(
            name, title,
            commandXml("cmd", "mouse-release", event, "^^^") +
                R"(<core:object name="insert"><ui:param-data attr="is-insert" value="true"/></core:object>)" +
                commandXml("cmd-r", "mouse-release-r", event, "^^^", "^insert"),
            width, R"(is-right-click-allowed="true")");
    return buttonXml(name, title, event, width);
}

/// How a test brings the manager to an error: the result of a file dialog
/// naming a file that cannot be read or written, or (for failures of the
/// parameter side and the store, which this editor cannot provoke) the
/// event run as the manager runs it.
enum class Trigger { kNotice, kCommand };

/// The manager's error events and the messages the window shows for them.
struct Message {
    const char* event;
    const char* title;
    const char* text;
    Trigger trigger;
    const char* notice; // with kNotice: the dialog's result event
    const char* file;
};
constexpr Message kMessages[] = {
    {"error-bank-load", "Bank file load", "Unsupported file or file read error.", Trigger::kNotice, "on-bank-load",
     "missing.cbf"},
    {"error-bank-save", "Bank file save", "File write error.", Trigger::kNotice, "on-bank-save", "Vocals.cbf"},
    {"error-preset-load", "Preset file load", "Unsupported file or file read error.", Trigger::kNotice,
     "on-preset-load", "missing.cpf"},
    {"error-preset-save", "Preset file save", "File write error.", Trigger::kNotice, "on-preset-save",
     "Warm Vocal.cpf"},
    {"error-preset-type", "Preset file load", "Unsupported preset type.", Trigger::kCommand, "", ""},
    {"error-store-save", "Preset banks save", "File write error.", Trigger::kCommand, "", ""},
};

/// Each error event opens "ui:win-message" owned by the manager's window,
/// even while an earlier message is still open.
std::string messageCommandsXml()
{
    std::string out;
    for (const Message& m : kMessages)
        out += std::string(R"(<core:object name="msg-)") + m.event + R"(" popup-tag="ui:win-message">
                 <ui:param-data attr="title" value=")" +
               m.title + R"("/><ui:param-data attr="message" value=")" + m.text + R"("/>
                 <ui:param-data attr="is-popup-toggle-always-create" value="true"/></core:object>
               <ui:view-command name="on-)" +
               m.event + R"(" on-event=")" + m.event + R"(" run-event="popup-toggle" run-event-target="."
                   run-event-params="^msg-)" +
               m.event + R"("/>)";
    return out;
}

/// The editor: an interface client on the test's audio side, a window
/// opener, a main window with the "Presets…" button, the template of the
/// manager's window and the message window's.
std::string editorXml()
{
    std::string bankButtons, presetButtons;
    const char* bank[][3] = {{"add", "Add", "bank-add"},
                             {"delete", "Delete", "bank-delete"},
                             {"load", "Load", "bank-load"},
                             {"save", "Save", "bank-save"}};
    for (const auto& b : bank)
        bankButtons += managerButtonXml(b[0], b[1], b[2], kBankButtonWidth - 4);
    const char* preset[][3] = {{"add", "Add", "preset-add"},
                               {"delete", "Delete", "preset-delete"},
                               {"replace", "Update", "preset-replace"},
                               {"load", "Load", "preset-load"},
                               {"save", "Save", "preset-save"},
                               {"activate", "Activate", "preset-activate"},
                               {"set-default", "Default", "preset-set-default"}};
    for (const auto& b : preset)
        presetButtons += managerButtonXml(b[0], b[1], b[2], kPresetButtonWidth - 4);
    const std::string renderer = R"(<ui:window-renderer name="window-renderer" is-popup-window="true" num-threads="0">
                  <ui:update-timer name="render-timer" fps="40"/>
                  <ui:interval-timer name="update-actual-pos-timer" interval="0.3" update-timer="^render-timer"/>
                </ui:window-renderer>)";
    return std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
           R"(<other:param-interface-client-connector-uni name="interface-client-connector"
                base-connector="/interface-base-connector" timer-tag="core:timer" fps="20"/>
              <audio:interface-client name="interface-client" client-connector="/ui.interface-client-connector"/>
              <core:object name="fonts"><font name="base">
                <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
              </font></core:object>
              <core:object name="is"><imageset name="popup" file="../../../Gfx/Imagesets/popup.is"/>
                <imageset name="button" file="../../../Gfx/Imagesets/button.is"/></core:object>
              <template name="ui:win-message" type="ui:window-drag" is-root-view="true" is-popup-window="true"
                  is-window-draggable="true" width="300" height="90" palette="manager" image-set="ui.is.popup"
                  title="Message">)" +
           renderer + R"(<ui:caption name="label" placement="top" width="full" height="20" font-name="ui.fonts.base"
                    text-color="/Text" title="{title}" outer-border="L10 T6"/>
                <ui:textview name="message" placement="top" width="full" height="40" font-name="ui.fonts.base"
                    text-color="/Text" title="{message}" is-read-only="true" text-alignment="left"
                    inner-border="LR10 TB4"/>)" +
           buttonXml("ok", "OK", "close-window", 60, "^") + R"(</template>
              <template name="test:win-confirm" type="ui:window-drag" is-root-view="true" is-popup-window="true"
                  is-window-draggable="true" width="300" height="90" palette="manager" image-set="ui.is.popup"
                  title="Confirm">)" +
           renderer + R"(<ui:caption name="label" placement="top" width="full" height="20" font-name="ui.fonts.base"
                    text-color="/Text" title="{title}" outer-border="L10 T6"/>
                <ui:textview name="message" placement="top" width="full" height="40" font-name="ui.fonts.base"
                    text-color="/Text" title="{message}" is-read-only="true" text-alignment="left"
                    inner-border="LR10 TB4"/>)" +
           buttonXml("yes", "Yes",
                     commandXml("cmd", "mouse-release", presettest::kYesEvent, presettest::kYesTarget) +
                         commandXml("close", "mouse-release", "close-window", "^"),
                     60) +
           buttonXml("no", "No", "close-window", 60, "^") + R"(</template>
              <template name="test:preset-manager-window" type="ui:preset-manager" is-root-view="true"
                  is-popup-window="true" width=")" +
           std::to_string(kManagerWidth) + R"(" height=")" + std::to_string(kManagerHeight) +
           R"(" palette="manager" image-set="ui.is.popup" title="Preset Manager"
                  interface-client="ui.interface-client" param-registry="param-registry" store-name="shared-banks"
                  defbankname="Bank" defpresetname="Preset" bank-list-path="bcol.list" preset-list-path="pcol.list"
                  bank-buttons-path="bcol.bb" preset-buttons-path="pcol.pb" filename-prefix="Sorrel_">)" +
           renderer + R"(<ui:view name="bcol" placement="left" width=")" + std::to_string(kBankColumnWidth) +
           R"(" height="full">)" + listXml("bank-can-rename") +
           R"(<ui:view name="bb" placement="top" width="full" height="40" inner-border="TB8">)" + bankButtons +
           R"(</ui:view></ui:view><ui:view name="pcol" placement="left" width=")" +
           std::to_string(kManagerWidth - kBankColumnWidth) + R"(" height="full">)" + listXml("preset-can-rename") +
           R"(<ui:view name="pb" placement="top" width="full" height="40" inner-border="TB8">)" + presetButtons +
           R"(</ui:view></ui:view>)" + messageCommandsXml() + R"(</template>
              <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group">
                <ui:window-closer name="window-closer"/>
                <ui:window-opener name="window-opener" interval-timer-tag="core:timer" update-interval="0.2"
                    wait-timeout="5"/></ui:window-shared-data>
              <ui:view name="main" is-root-view="true" width="200" height="60" palette="manager">
                <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0">
                  <ui:update-timer name="render-timer" fps="40"/>
                  <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                      update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
                <ui:button-base name="presets" placement="left" width="200" height="full" title="Presets">
                  <core:object name="open" popup-tag="test:preset-manager-window"/>
                  <ui:view-command name="cmd" on-event="mouse-release" run-event="popup-toggle"
                      run-event-target="^" run-event-params="^open"/></ui:button-base>
              </ui:view></ui:ui-event-bridge></user-interface>)";
}

/// The editor's tree on the UI thread, embedded in the host's window and
/// connected to the audio side.
struct EditorTree {
    EditorTree(const std::string& name, std::uint64_t parent, nrv::CObject** rootVariable)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Presets VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        nrv::CParamInterfaceClientConnectorUni::setBaseConnectorRootPtr(root, rootVariable);
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                     CTextString(std::to_string(parent).c_str()), true)),
                  "");
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
    }
    ~EditorTree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    nrv::CObject* root = nullptr;
    std::vector<std::string> errors;
};

bool waitUntil(const std::function<bool()>& pred, platform::vst2::host::EditorHostWindow& host)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        host.pump();
        if (pred())
            return true;
        std::this_thread::sleep_for(milliseconds(20));
    }
    return pred();
}

bool near(std::uint32_t pixel, Rgb want)
{
    const int r = int(pixel >> 16 & 0xff), g = int(pixel >> 8 & 0xff), b = int(pixel & 0xff);
    return std::abs(r - want.r) <= 3 && std::abs(g - want.g) <= 3 && std::abs(b - want.b) <= 3;
}

std::string hex(std::uint32_t pixel)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", unsigned(pixel & 0xffffff));
    return text;
}

/// The editor in the host's window with the store's banks, and the manager
/// window opened by an XTest click on the editor's button.
class ManagerWindow {
public:
    ManagerWindow()
    {
        std::string error;
        session = nrvtest::X11EditorHost::start({200, 60, "nrv preset manager", "nrv-preset-manager"}, error);
        if (!session) {
            ADD_FAILURE() << error << " (or no XTest)";
            return;
        }
        host = &session->host();
        ui = &session->ui();
        backend = session->backend();
        const std::string name = "PresetManagerEditor.xml";
        // The fixtures register their tags first; the editor takes the rest.
        if (!call([&] {
                side = std::make_unique<presettest::Fixture>();
                registerEditorTags();
                ensurePalette();
                side->storeBanks({{"Vocals", {"Warm Vocal", "Bright Vocal", "Whisper"}}, {"Drums", {"Tight Kick"}}});
                viewtest::registerDefinition(name, editorXml());
                tree = std::make_unique<EditorTree>(name, host->windowId(), &side->t.audio.rootVariable);
            }))
            return;
        if (!tree->errors.empty()) {
            ADD_FAILURE() << tree->errors[0];
            return;
        }
        unsigned long child = 0;
        platform::vst2::host::WindowGeometry g;
        if (!waitUntil(
                [&] {
                    const std::vector<unsigned long> children = host->children();
                    child = children.size() == 1 ? children[0] : 0;
                    return child && host->geometry(child, g) && g.mapped;
                },
                *host)) {
            ADD_FAILURE() << "the editor's window did not map";
            return;
        }
        editor = child;
        std::this_thread::sleep_for(milliseconds(300));
        host->moveTo(editor, 100, 30);
        host->click(1);
        // The opener makes the manager's window a moment later.
        if (!waitUntil(
                [&] {
                    call([&] {
                        if (nrv::CWindowRenderer* r = popupWith(
                                [](nrv::CView* root) { return dynamic_cast<nrv::CPresetManager*>(root) != nullptr; })) {
                            native = backend->nativeWindow(r->window()->handle());
                            manager = dynamic_cast<nrv::CPresetManager*>(r->rootView());
                        }
                    });
                    return native != 0;
                },
                *host)) {
            ADD_FAILURE() << "no manager window after the click";
            return;
        }
        // The lists once the client has the registry, and the registry's
        // first report (captures wait for its id).
        presettest::Texts banks;
        std::string registryId;
        if (!waitUntil(
                [&] {
                    call([&] {
                        banks = side->banks(*manager);
                        registryId = manager->registryId().toUtf8();
                    });
                    return std::find(banks.begin(), banks.end(), "Drums") != banks.end() && !registryId.empty();
                },
                *host))
            ADD_FAILURE() << ::testing::PrintToString(banks) << " registry '" << registryId << "'";
        else
            ready = true;
    }
    ~ManagerWindow()
    {
        if (ui) {
            call([&] {
                tree.reset();
                side.reset();
            });
            session->stop();
        }
    }

    bool call(const std::function<void()>& f) { return ui->callFromHost(f, milliseconds(10000)); }

    /// An open popup window whose root view passes the test (UI thread).
    nrv::CWindowRenderer* popupWith(const std::function<bool(nrv::CView*)>& test)
    {
        auto* shared =
            dynamic_cast<nrv::CWindowSharedData*>(tree->root->findObject(CTextString("ui.window-shared-data")));
        for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
            if (nrv::CWindowRenderer* r = shared->window(w); r && r->isPopupWindow() && r->window() &&
                                                             r->window()->isAlive() && r->rootView() &&
                                                             test(r->rootView()))
                return r;
        return nullptr;
    }

    presettest::Texts banks()
    {
        presettest::Texts out;
        call([&] { out = side->banks(*manager); });
        return out;
    }
    presettest::Texts presets()
    {
        presettest::Texts out;
        call([&] { out = side->presets(*manager); });
        return out;
    }
    /// The middle of a list's paragraph in the manager window.
    int rowY(bool bankList, std::int32_t paragraph)
    {
        double y = 0;
        call([&] {
            nrv::CTextView* list = bankList ? manager->bankList() : manager->presetList();
            const nrv::CTextParagraph& row = list->editor()->paragraph(paragraph);
            y = row.startY + row.height / 2;
        });
        return int(y);
    }
    /// An XTest click on a paragraph of a list; waits until it is selected.
    bool clickRow(bool bankList, std::int32_t paragraph)
    {
        host->moveTo(native, bankList ? 30 : kBankColumnWidth + 30, rowY(bankList, paragraph));
        host->click(1);
        return waitUntil(
            [&] {
                std::int32_t selected = -2;
                call([&] { selected = bankList ? manager->bankParagraph() : manager->presetParagraph(); });
                return selected == paragraph;
            },
            *host);
    }
    /// An XTest click on the n-th button of a row, once the button shows
    /// the mouse over it.
    void clickButton(bool bankRow, int index, unsigned mouseButton = 1)
    {
        const int x = bankRow ? kBankButtonWidth * index + kBankButtonWidth / 2
                              : kBankColumnWidth + kPresetButtonWidth * index + kPresetButtonWidth / 2;
        const auto which = nrv::CPresetManager::Button(
            (bankRow ? nrv::CPresetManager::kBankAdd : nrv::CPresetManager::kPresetAdd) + index);
        host->moveTo(native, x, kButtonRowY);
        EXPECT_TRUE(waitUntil(
            [&] {
                bool hover = false;
                call([&] {
                    nrv::CView* button = manager->button(which);
                    hover = button && button->isStateActive(CTextString("hover"));
                });
                return hover;
            },
            *host))
            << "no hover on button " << int(which);
        host->click(mouseButton);
    }
    /// The open confirmation window: waits for it, reads its title and
    /// question, keeps it as a screenshot when asked, clicks "Yes" or "No"
    /// and waits until it has closed.
    bool answer(bool yes, std::string& title, std::string& question, const char* screenshot = nullptr)
    {
        std::uint64_t window = 0;
        nrv::CView* root = nullptr;
        waitUntil(
            [&] {
                call([&] {
                    nrv::CWindowRenderer* r =
                        popupWith([](nrv::CView* v) { return !v->getAttrText(CTextString("confirm-event")).empty(); });
                    if (!r)
                        return;
                    root = r->rootView();
                    window = backend->nativeWindow(r->window()->handle());
                    title = root->getAttrText(CTextString("title")).toUtf8();
                    auto* view = dynamic_cast<nrv::CTextView*>(root->findObject(CTextString(".message")));
                    question = view && view->editor()->paragraphCount() > 0 ? view->editor()->paragraphText(0).toUtf8()
                                                                            : std::string();
                });
                return window != 0 && !question.empty();
            },
            *host);
        if (!window) {
            std::string open;
            call([&] {
                popupWith([&](nrv::CView* v) {
                    open += v->getFullName().toUtf8() + " ";
                    return false;
                });
            });
            ADD_FAILURE() << "no confirmation window; open: " << open;
            return false;
        }
        platform::vst2::host::Capture shot;
        if (!capture(window, shot) || shot.width == 0) {
            ADD_FAILURE() << "no capture";
            return false;
        }
        if (screenshot) {
            std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
            EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) + "/" +
                                                                                   screenshot));
        }
        host->moveTo(window, yes ? 30 : 90, shot.height - 14);
        host->click(1);
        return waitUntil(
            [&] {
                bool open = true;
                call([&] { open = popupWith([&](nrv::CView* v) { return v == root; }) != nullptr; });
                return !open;
            },
            *host);
    }
    /// Clicks a button that asks first and answers "Yes".
    bool clickConfirmed(bool bankRow, int index)
    {
        clickButton(bankRow, index);
        std::string title, question;
        return answer(true, title, question);
    }
    /// The window once drawn again after the last change.
    bool capture(unsigned long window, platform::vst2::host::Capture& shot)
    {
        std::this_thread::sleep_for(milliseconds(500));
        host->pump();
        return host->capture(window, shot);
    }

    std::unique_ptr<nrvtest::X11EditorHost> session;
    platform::vst2::host::EditorHostWindow* host = nullptr;
    gui::UiThread* ui = nullptr;
    gui::X11Backend* backend = nullptr;
    std::unique_ptr<presettest::Fixture> side;
    std::unique_ptr<EditorTree> tree;
    unsigned long editor = 0;
    std::uint64_t native = 0;
    nrv::CPresetManager* manager = nullptr;
    bool ready = false;
};

} // namespace

TEST(PresetsWindow, TheManagerOpensFromAButtonOfTheEditorAndListsTheStore)
{
    ManagerWindow w;
    ASSERT_TRUE(w.ready);
    const presettest::Texts banks = w.banks();
    const auto vocals = std::find(banks.begin(), banks.end(), "Vocals");
    ASSERT_NE(vocals, banks.end()) << ::testing::PrintToString(banks);
    EXPECT_EQ(std::next(vocals), std::find(banks.begin(), banks.end(), "Drums"));
    EXPECT_GE(vocals - banks.begin(), 1) << "the built-in banks come first";
    const auto vocalsRow = std::int32_t(vocals - banks.begin());

    // A click on the bank's row shows its presets; a click on a preset
    // selects it. The mouse then leaves the window, so no row is hovered.
    ASSERT_TRUE(w.clickRow(true, vocalsRow));
    const presettest::Texts vocalPresets = {"Warm Vocal", "Bright Vocal", "Whisper"};
    EXPECT_TRUE(waitUntil([&] { return w.presets() == vocalPresets; }, *w.host))
        << ::testing::PrintToString(w.presets());
    ASSERT_TRUE(w.clickRow(false, 1));
    w.host->moveTo(w.editor, 5, 5);

    platform::vst2::host::Capture shot;
    ASSERT_TRUE(waitUntil([&] { return w.host->capture(w.native, shot) && shot.width == kManagerWidth; }, *w.host));
    ASSERT_TRUE(w.capture(w.native, shot));
    ASSERT_EQ(shot.height, kManagerHeight);
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) +
                                                                           "/nrv-presets-manager.png"));

    // The rows' right ends hold no text: the selected row of each list is
    // filled with the selection colour, the other rows show the panel.
    struct Row {
        bool bankList;
        std::int32_t paragraph;
        Rgb background;
    };
    const Row rows[] = {
        {true, vocalsRow, kSelection},
        {true, vocalsRow + 1, kPanel},
        {true, 0, kPanel},
        {false, 1, kSelection},
        {false, 0, kPanel},
        {false, 2, kPanel},
    };
    for (const Row& r : rows) {
        const int x = r.bankList ? kBankColumnWidth - 12 : kManagerWidth - 12;
        const int y = w.rowY(r.bankList, r.paragraph);
        EXPECT_TRUE(near(shot.at(x, y), r.background))
            << (r.bankList ? "bank " : "preset ") << r.paragraph << ": " << hex(shot.at(x, y));
    }
    // The selected rows' text stays light on the fill: pixels much lighter
    // than it inside each row.
    for (const Row& r : rows) {
        if (r.background.r != kSelection.r)
            continue;
        const int y = w.rowY(r.bankList, r.paragraph);
        const int from = r.bankList ? 0 : kBankColumnWidth;
        int light = 0;
        for (int dy = -4; dy <= 4; ++dy)
            for (int x = from; x < from + 120; ++x)
                if ((shot.at(x, y + dy) & 0xff) > 230 && (shot.at(x, y + dy) >> 16 & 0xff) > 230)
                    ++light;
        EXPECT_GT(light, 20) << (r.bankList ? "bank row" : "preset row");
    }
    // Below the lists' rows and between the buttons: the panel colour.
    EXPECT_TRUE(near(shot.at(kBankColumnWidth / 2, kListHeight - 10), kPanel)) << hex(shot.at(100, kListHeight - 10));
    EXPECT_TRUE(near(shot.at(kManagerWidth - 4, kManagerHeight - 4), kPanel));
}

TEST(PresetsWindow, ClicksOnTheButtonsRunTheirCommands)
{
    ManagerWindow w;
    ASSERT_TRUE(w.ready);
    ASSERT_EQ(w.banks(), (presettest::Texts{"Session Bank", "Factory ROM", "Vocals", "Drums"}));

    // In "Vocals": preset "Add" captures the current state as a fourth
    // preset, preset "Delete" removes the second one.
    ASSERT_TRUE(w.clickRow(true, 2));
    ASSERT_TRUE(waitUntil([&] { return w.presets().size() == 3; }, *w.host));
    w.clickButton(false, 0);
    EXPECT_TRUE(waitUntil([&] { return w.presets().size() == 4; }, *w.host)) << ::testing::PrintToString(w.presets());
    ASSERT_TRUE(w.clickRow(false, 1));
    EXPECT_TRUE(w.clickConfirmed(false, 1));
    EXPECT_TRUE(waitUntil([&] { return w.presets().size() == 3 && w.presets()[1] == "Whisper"; }, *w.host))
        << ::testing::PrintToString(w.presets());
    // Bank "Delete" on "Drums", then bank "Add" appends a bank named after
    // defbankname.
    ASSERT_TRUE(w.clickRow(true, 3));
    EXPECT_TRUE(w.clickConfirmed(true, 1));
    EXPECT_TRUE(waitUntil([&] { return w.banks().size() == 3; }, *w.host)) << ::testing::PrintToString(w.banks());
    w.clickButton(true, 0);
    EXPECT_TRUE(waitUntil(
        [&] {
            return w.banks() == presettest::Texts{"Session Bank", "Factory ROM", "Vocals", "Bank"};
        },
        *w.host))
        << ::testing::PrintToString(w.banks());
}

TEST(PresetsWindow, EachErrorEventOpensItsMessage)
{
    ManagerWindow w;
    ASSERT_TRUE(w.ready);
    bool shotTaken = false;
    for (const Message& m : kMessages) {
        SCOPED_TRACE(m.event);
        std::string error = "not run";
        ASSERT_TRUE(w.call([&] {
            nrv::CPresetManager& pm = *w.manager;
            if (m.trigger == Trigger::kCommand) {
                error = nrvtest::message(pm.runCommand(CTextString(m.event)));
                return;
            }
            // "Vocals" and its first preset chosen; the folder does not exist.
            pm.bankList()->editor()->selectParagraph(2);
            if ((error = nrvtest::message(pm.onPresetUpdate())) != "")
                return;
            pm.presetList()->editor()->selectParagraph(0);
            nrv::CAttrMap args;
            nrv::setMapText(args, "path", CTextString("/nonexistent-lmx-folder/"));
            nrv::setMapText(args, "filename", CTextString(m.file));
            error = nrvtest::message(pm.notify(CTextString(m.notice), args));
        }));
        EXPECT_EQ(error, "");
        // The message window: its title, its text in the message view.
        std::uint64_t native = 0;
        std::string title, text;
        nrv::CView* root = nullptr;
        EXPECT_TRUE(waitUntil(
            [&] {
                w.call([&] {
                    nrv::CWindowRenderer* r = w.popupWith(
                        [](nrv::CView* v) { return v->getAttrText(CTextString("message")).toUtf8().size() > 0; });
                    if (!r)
                        return;
                    root = r->rootView();
                    native = w.backend->nativeWindow(r->window()->handle());
                    title = root->getAttrText(CTextString("title")).toUtf8();
                    auto* view = dynamic_cast<nrv::CTextView*>(root->findObject(CTextString(".message")));
                    text = view && view->editor()->paragraphCount() > 0 ? view->editor()->paragraphText(0).toUtf8()
                                                                        : std::string();
                });
                return native != 0 && !text.empty();
            },
            *w.host));
        EXPECT_EQ(title, m.title);
        EXPECT_EQ(text, m.text);
        if (!native)
            continue;
        if (!shotTaken) {
            platform::vst2::host::Capture shot;
            shotTaken = w.capture(native, shot) && shot.width > 0;
            std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
            EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) +
                                                                                   "/nrv-presets-message.png"));
        }
        // Closed by its "OK" button before the next event.
        platform::vst2::host::Capture shot;
        ASSERT_TRUE(w.host->capture(native, shot));
        w.host->moveTo(native, 30, shot.height - 14);
        w.host->click(1);
        EXPECT_TRUE(waitUntil(
            [&] {
                bool open = true;
                w.call([&] { open = w.popupWith([&](nrv::CView* v) { return v == root; }) != nullptr; });
                return !open;
            },
            *w.host))
            << "the OK button closes the message";
    }
}

TEST(PresetsWindow, ConfirmedButtonsAskFirstAndOnlyYesRunsThem)
{
    ManagerWindow w;
    ASSERT_TRUE(w.ready);
    // "Vocals" and its second preset; the current state differs from every
    // stored preset, so a replaced preset changes the store.
    ASSERT_TRUE(w.clickRow(true, 2));
    ASSERT_TRUE(waitUntil([&] { return w.presets().size() == 3; }, *w.host));
    ASSERT_TRUE(w.clickRow(false, 1));
    ASSERT_TRUE(w.call([&] { w.side->t.audio.set("plugin.modMain.gains", {7, 7, 7}); }));
    struct State {
        presettest::Texts banks, presets;
        std::string store, defaultPreset;
        bool operator==(const State&) const = default;
    };
    const auto state = [&] {
        State out;
        w.call([&] {
            out = {w.side->banks(*w.manager), w.side->presets(*w.manager), w.side->storedBytes(), {}};
            nrv::CByteArray bytes;
            w.side->store.readData(CTextString("default-preset"), bytes, nrv::blockId("aprs"), true);
            out.defaultPreset.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        });
        return out;
    };
    // The least destructive first; each is asked, refused, asked again and
    // confirmed.
    const presettest::Confirmation* order[] = {
        presettest::confirmationOf(nrv::CPresetManager::kPresetSetDefault),
        presettest::confirmationOf(nrv::CPresetManager::kPresetReplace),
        presettest::confirmationOf(nrv::CPresetManager::kPresetDelete),
        presettest::confirmationOf(nrv::CPresetManager::kBankDelete),
    };
    bool first = true;
    for (const presettest::Confirmation* c : order) {
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(c->event);
        const bool bankRow = c->button < nrv::CPresetManager::kPresetAdd;
        const int index = c->button - (bankRow ? nrv::CPresetManager::kBankAdd : nrv::CPresetManager::kPresetAdd);
        const State before = state();
        w.clickButton(bankRow, index);
        std::string title, question;
        ASSERT_TRUE(w.answer(false, title, question, first ? "nrv-presets-confirm.png" : nullptr));
        first = false;
        EXPECT_EQ(title, c->title);
        EXPECT_EQ(question, c->question);
        std::this_thread::sleep_for(milliseconds(200));
        EXPECT_EQ(state(), before) << "\"No\" leaves everything";

        w.clickButton(bankRow, index);
        ASSERT_TRUE(w.answer(true, title, question));
        State want = before;
        if (c->button == nrv::CPresetManager::kPresetDelete)
            want.presets = {"Warm Vocal", "Whisper"};
        if (c->button == nrv::CPresetManager::kBankDelete)
            want.banks = {"Session Bank", "Factory ROM", "Drums"}, want.presets = {"Tight Kick"};
        EXPECT_TRUE(waitUntil(
            [&] {
                const State now = state();
                const bool stored = c->button == nrv::CPresetManager::kPresetSetDefault
                                        ? !now.defaultPreset.empty() && now.store == before.store
                                        : now.store != before.store;
                return stored && now.banks == want.banks && now.presets == want.presets;
            },
            *w.host))
            << ::testing::PrintToString(state().banks) << ::testing::PrintToString(state().presets);
    }
}

TEST(PresetsWindow, ARightClickOnAddInserts)
{
    ManagerWindow w;
    ASSERT_TRUE(w.ready);
    ASSERT_TRUE(w.clickRow(true, 2));
    ASSERT_TRUE(waitUntil([&] { return w.presets().size() == 3; }, *w.host));
    ASSERT_TRUE(w.clickRow(false, 1));
    // A right click on preset "Add" captures the state right at the
    // selection; the selected preset moves down.
    w.clickButton(false, 0, 3);
    EXPECT_TRUE(waitUntil(
        [&] {
            const presettest::Texts p = w.presets();
            return p.size() == 4 && p[0] == "Warm Vocal" && p[2] == "Bright Vocal" && p[3] == "Whisper";
        },
        *w.host))
        << ::testing::PrintToString(w.presets());
    // On bank "Add" it inserts a bank before the selected user bank.
    ASSERT_TRUE(w.clickRow(true, 3));
    w.clickButton(true, 0, 3);
    EXPECT_TRUE(waitUntil(
        [&] {
            return w.banks() == presettest::Texts{"Session Bank", "Factory ROM", "Vocals", "Bank", "Drums"};
        },
        *w.host))
        << ::testing::PrintToString(w.banks());
}
