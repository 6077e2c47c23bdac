// Under a private Xvfb: a test editor's main window holds a button whose
// command asks the window opener for a popup window holding a preset
// manager. An XTest click on the button opens it; its bank and preset lists
// show the shared store's banks and, after a click on a bank's row, its
// presets, read back from the text views. The window is kept as
// build/<tree>/screenshots/nrv-presets-manager.png.
#include "PresetManagerFixture.h"

#include "Core/CApplication.h"
#include "NrvGraphicsResources.h"
#include "Other/CColor.h"
#include "Other/CPalette.h"
#include "Other/CPaletteObject.h"
#include "Audio/Interface/CParamInterfaceClientConnectorUni.h"
#include "UI/CWindowClass.h"
#include "UI/CWindowCreatorRows.h"
#include "UI/CWindowRenderer.h"
#include "UI/CWindowSharedData.h"
#include "UI/Text/CTextParagraph.h"
#include "UI/Text/CTextView.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <XvfbFixture.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>
#include <platform/gui/x11/X11Backend.h>
#include <platform/vst2/host/EditorHostWindow.h>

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

constexpr int kManagerWidth = 360;
constexpr int kManagerHeight = 220;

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

/// The palette "pal.manager" of the shared tree: white text, the selected
/// row white on blue.
void ensurePalette()
{
    nrv::CObject* shared = nrv::CApplication::sharedObject()->getRoot();
    if (shared->findObject(CTextString("pal.manager")))
        return;
    nrv::CObject* pal = shared->findChild(CTextString("pal"));
    if (!pal)
        ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    nrv::CObject* object = nullptr;
    ASSERT_EQ(nrvtest::message(pal->addChild(object, CTextString("palette"), CTextString("manager"), false)), "");
    auto* palette = new nrv::CPalette;
    nrv::buildLinearRamp(palette->defaultColor, 69, 69, 69);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Text")), 255, 255, 255);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Selection")), 60, 110, 170);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("SelectedText")), 255, 255, 255);
    static_cast<nrv::CPaletteObject*>(object)->setPalette(palette);
}

/// A list of the manager window: selectable paragraphs, renamed in place.
std::string listXml(const char* name, const char* placement, const char* renameEvent)
{
    return std::string(R"(<ui:textview name=")") + name + R"(" placement=")" + placement +
           R"(" width="50%" height="full" font-name="ui.fonts.base" text-color="/Text" inner-border="LR8 TB6"
               text-alignment="left" paragraph-select-color="/Selection" paragraph-select-text-color="/SelectedText"
               is-paragraph-selectable="true" editbox-can-rename-target="^" allow-no-paragraphs="true"
               editbox-can-rename-event=")" +
           renameEvent + R"(" active-paragraph-prefix="&gt; "/>)";
}

/// The editor: an interface client on the test's audio side, a window
/// opener, a main window with the "Presets…" button and the template of
/// the manager's window.
std::string editorXml()
{
    std::string bankButtons, presetButtons;
    for (const char* n : {"add", "delete", "load", "save"})
        bankButtons += std::string(R"(<ui:view name=")") + n + R"("/>)";
    for (const char* n : {"add", "delete", "replace", "load", "save", "activate", "set-default"})
        presetButtons += std::string(R"(<ui:view name=")") + n + R"("/>)";
    return std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") + windowtest::kTimerTemplates +
           R"(<other:param-interface-client-connector-uni name="interface-client-connector"
                base-connector="/interface-base-connector" timer-tag="core:timer" fps="20"/>
              <audio:interface-client name="interface-client" client-connector="/ui.interface-client-connector"/>
              <core:object name="fonts"><font name="base">
                <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
              </font></core:object>
              <template name="test:preset-manager-window" type="ui:preset-manager" is-root-view="true"
                  is-popup-window="true" width=")" +
           std::to_string(kManagerWidth) + R"(" height=")" + std::to_string(kManagerHeight) +
           R"(" palette="manager"
                  interface-client="ui.interface-client" param-registry="param-registry" store-name="shared-banks"
                  defbankname="Bank" defpresetname="Preset" bank-list-path="banks" preset-list-path="presets"
                  bank-buttons-path="bb" preset-buttons-path="pb" filename-prefix="Sorrel_">
                <ui:window-renderer name="window-renderer" is-popup-window="true" num-threads="0">
                  <ui:update-timer name="render-timer" fps="40"/>
                  <ui:interval-timer name="update-actual-pos-timer" interval="0.3" update-timer="^render-timer"/>
                </ui:window-renderer>)" +
           listXml("banks", "left", "bank-can-rename") + listXml("presets", "left", "preset-can-rename") +
           R"(<ui:view name="bb" placement="overlay" width="0" height="0">)" + bankButtons +
           R"(</ui:view><ui:view name="pb" placement="overlay" width="0" height="0">)" + presetButtons +
           R"(</ui:view></template>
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

} // namespace

TEST(PresetsWindow, TheManagerOpensFromAButtonOfTheEditorAndListsTheStore)
{
    static lmx::peers::XvfbFixture server;
    std::string error;
    ASSERT_TRUE(server.running() || server.start(error)) << error;
    auto host = platform::vst2::host::EditorHostWindow::create(200, 60, "nrv preset manager", error);
    ASSERT_TRUE(host) << error;
    ASSERT_TRUE(host->hasXTest());
    host->pump();
    gui::X11Backend* backend = nullptr;
    auto ui = gui::UiThread::start("nrv-preset-manager", [&backend]() -> std::unique_ptr<gui::Backend> {
        std::string why;
        auto made = gui::X11Backend::open({}, why);
        if (!made)
            ADD_FAILURE() << why;
        backend = made.get();
        return made;
    });
    ASSERT_TRUE(ui);
    const milliseconds limit(10000);

    // The store every manager shares: two user banks after the built-in ones.
    std::unique_ptr<presettest::Fixture> side;
    std::unique_ptr<EditorTree> tree;
    const std::string name = "PresetManagerEditor.xml";
    ASSERT_TRUE(ui->callFromHost(
        [&] {
            // The fixtures register their tags first; the editor takes the rest.
            side = std::make_unique<presettest::Fixture>();
            registerEditorTags();
            ensurePalette();
            side->storeBanks({{"Vocals", {"Warm Vocal", "Bright Vocal", "Whisper"}}, {"Drums", {"Tight Kick"}}});
            viewtest::registerDefinition(name, editorXml());
            tree = std::make_unique<EditorTree>(name, host->windowId(), &side->t.audio.rootVariable);
        },
        limit));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];

    unsigned long child = 0;
    platform::vst2::host::WindowGeometry g;
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<unsigned long> children = host->children();
            child = children.size() == 1 ? children[0] : 0;
            return child && host->geometry(child, g) && g.mapped;
        },
        *host));
    std::this_thread::sleep_for(milliseconds(300));
    host->moveTo(child, 100, 30);
    host->click(1);

    // The opener makes the manager's window a moment later.
    std::uint64_t native = 0;
    nrv::CPresetManager* manager = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            ui->callFromHost(
                [&] {
                    auto* shared = dynamic_cast<nrv::CWindowSharedData*>(
                        tree->root->findObject(CTextString("ui.window-shared-data")));
                    for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
                        if (nrv::CWindowRenderer* r = shared->window(w);
                            r && r->isPopupWindow() && r->window() && r->window()->isAlive()) {
                            native = backend->nativeWindow(r->window()->handle());
                            manager = dynamic_cast<nrv::CPresetManager*>(r->rootView());
                        }
                },
                limit);
            return native != 0;
        },
        *host))
        << "no manager window after the click";
    ASSERT_NE(manager, nullptr);

    // The lists once the client has the registry: the built-in banks and
    // the store's, then the presets of the chosen user bank.
    presettest::Texts banks, presets;
    EXPECT_TRUE(waitUntil(
        [&] {
            ui->callFromHost([&] { banks = side->banks(*manager); }, limit);
            return std::find(banks.begin(), banks.end(), "Drums") != banks.end();
        },
        *host))
        << ::testing::PrintToString(banks);
    const auto vocals = std::find(banks.begin(), banks.end(), "Vocals");
    ASSERT_NE(vocals, banks.end()) << ::testing::PrintToString(banks);
    EXPECT_EQ(std::next(vocals), std::find(banks.begin(), banks.end(), "Drums"));
    EXPECT_GE(vocals - banks.begin(), 1) << "the built-in banks come first";
    // A click on the bank's row (the list sits at the window's left edge)
    // shows its presets.
    double rowY = 0;
    ASSERT_TRUE(ui->callFromHost(
        [&] {
            const nrv::CTextParagraph& row =
                manager->bankList()->editor()->paragraph(std::int32_t(vocals - banks.begin()));
            rowY = row.startY + row.height / 2;
        },
        limit));
    host->moveTo(native, 30, int(rowY));
    host->click(1);
    const presettest::Texts vocalPresets = {"Warm Vocal", "Bright Vocal", "Whisper"};
    EXPECT_TRUE(waitUntil(
        [&] {
            ui->callFromHost([&] { presets = side->presets(*manager); }, limit);
            return presets == vocalPresets;
        },
        *host))
        << ::testing::PrintToString(presets);

    platform::vst2::host::Capture shot;
    ASSERT_TRUE(waitUntil([&] { return host->capture(native, shot) && shot.width == kManagerWidth; }, *host));
    std::this_thread::sleep_for(milliseconds(500));
    host->pump();
    ASSERT_TRUE(host->capture(native, shot));
    EXPECT_EQ(shot.height, kManagerHeight);
    // Text is drawn in both halves: pixels much lighter than the grey.
    int left = 0, right = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if ((shot.at(x, y) & 0xff) > 160)
                ++(x < shot.width / 2 ? left : right);
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(shot, std::string(LMX_SCREENSHOT_DIR) +
                                                                           "/nrv-presets-manager.png"));
    ASSERT_TRUE(ui->callFromHost(
        [&] {
            tree.reset();
            side.reset();
        },
        limit));
    ui->stop();
}
