// A text view in an editor window embedded in a host's window on a private
// Xvfb: text typed through XTest (with a composed accented letter) reaches
// the edit box and is committed by Enter; Ctrl+A Ctrl+C puts it on the
// CLIPBOARD, where a second X client reads it as UTF-8; what that client
// then owns pastes in with Ctrl+V; the window repaints the typed text by
// itself (kept as build/<tree>/screenshots/nrv-text-editbox-x11.png). A
// double click on a read-only value opens the standard edit box with the
// standard on-screen keyboard in a window of its own below it (the host's
// window away from the screen's origin); XTest clicks
// on its keys type into the box and its Enter commits the value (both
// windows kept as build/<tree>/screenshots/nrv-text-editbox-keyboard.png).
#include "Core/CApplication.h"
#include "Graphics/NrvGraphicsResources.h"
#include "Graphics/CColor.h"
#include "Graphics/CPalette.h"
#include "Graphics/CPaletteObject.h"
#include "UI/Views/CViewColorTable.h"
#include "UI/Window/CWindowClass.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"
#include "UI/Text/CTextView.h"
#include "ViewTreeSupport.h"
#include "WindowTestSupport.h"

#include <platform/gui/Window.h>

#include <SelectionPeer.h>
#include <NrvX11Editor.h>

// After gtest: Xlib's macros would break its templates.
#include <X11/Xlib.h>

#include <chrono>
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>

namespace gui = platform::gui;
using nrv::CTextString;

namespace {

constexpr std::int32_t kWidth = 240;
constexpr std::int32_t kHeight = 40;

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

/// "shared::pal.text": white text over the panel's grey.
void ensureTextPalette()
{
    nrv::CObject* shared = nrv::CApplication::sharedObject()->getRoot();
    if (shared->findObject(CTextString("pal.text")))
        return;
    nrv::CObject* pal = shared->findChild(CTextString("pal"));
    if (!pal) {
        ASSERT_EQ(nrvtest::message(shared->addChild(pal, CTextString("core:object"), CTextString("pal"), false)), "");
    }
    nrv::CObject* object = nullptr;
    ASSERT_EQ(nrvtest::message(pal->addChild(object, CTextString("palette"), CTextString("text"), false)), "");
    auto* palette = new nrv::CPalette;
    nrv::buildLinearRamp(palette->defaultColor, 69, 69, 69);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Text")), 255, 255, 255);
    static_cast<nrv::CPaletteObject*>(object)->setPalette(palette);
}

void registerEditBox(const std::string& name)
{
    ensureTextPalette();
    viewtest::registerDefinition(name, std::string("<user-interface><ui:ui-event-bridge name=\"ui\">") +
                                           windowtest::kTimerTemplates +
                                           R"(<core:object name="fonts"><font name="base">
                <core:object name="regular" is-font-style="true" file="../../../Gfx/Fonts/base.fnt"/>
              </font></core:object>
            <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group"/>
            <ui:view name="main" is-root-view="true" width="240" height="40" palette="text">
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <test:fill-view name="panel" placement="full" width="full" height="full" level="50">
                <ui:textview name="edit" placement="full" width="full" height="full" font-name="ui.fonts.base"
                    is-focusable="true" is-accept-enter="true" text-alignment="left" text-alignment-v="center"
                    inner-border="LR8" text-color="/Text"/></test:fill-view>
            </ui:view></ui:ui-event-bridge></user-interface>)");
}

struct EditorTree {
    EditorTree(const std::string& name, std::uint64_t parent)
    {
        EXPECT_EQ(nrvtest::message(nrv::CWindowClass::instance().init(CTextString("Test Text VST2 "))), "");
        errors = nrvtest::entries(nrv::CApplication::initRootObject(root, CTextString()));
        if (!root)
            return;
        EXPECT_EQ(nrvtest::message(root->setAttrDouble(CTextString("VisualScale"), 1.0)), "");
        EXPECT_EQ(nrvtest::message(root->setAttrText(CTextString("ParentWindow"),
                                                     CTextString(std::to_string(parent).c_str()), true)),
                  "");
        errors = nrvtest::entries(root->loadXMLData(CTextString(name.c_str()), true));
        view = dynamic_cast<nrv::CTextView*>(root->findObject(CTextString("ui.main.panel.edit")));
    }
    ~EditorTree()
    {
        if (root)
            nrv::CObject::destroyTree(root);
    }
    nrv::CObject* root = nullptr;
    nrv::CTextView* view = nullptr;
    std::vector<std::string> errors;
};

bool waitUntil(const std::function<bool()>& pred, platform::vst2::host::EditorHostWindow& host, int seconds = 10)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        host.pump();
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string bytesText(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

// The second client's connection: to the same private server.
namespace platform::gui::test {
_XDisplay* openTestDisplay()
{
    static const auto previous = XSetErrorHandler(&ignoreErrors);
    (void)previous;
    lmx::peers::XvfbFixture* server = lmx::test::privateServer();
    return server ? XOpenDisplay(server->display().c_str()) : nullptr;
}
} // namespace platform::gui::test

TEST(TextWindowX11, TypedTextIsCommittedAndTheClipboardCrossesClients)
{
    // The local input method composes by the locale's table.
    const std::string oldLocale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    std::string error;
    nrvtest::X11EditorStart how{kWidth, kHeight, "nrv text", "nrv-text"};
    // Xvfb's keymap has no Multi_key: bind it now, before the editor's own
    // connection reads the keymap, so the compose below never races a
    // keymap change.
    how.beforeUi = [](platform::vst2::host::EditorHostWindow& window) { return window.bindKey("Multi_key"); };
    auto session = nrvtest::X11EditorHost::start(how, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    nrvgfx::registerGraphicsResources(); // the fonts' files
    const std::string name = "TextEditX11.xml";
    registerEditBox(name);
    std::unique_ptr<EditorTree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EditorTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    ASSERT_NE(tree->view, nullptr);
    auto onUi = [&](const std::function<void()>& body) {
        return ui->callFromHost(body, std::chrono::milliseconds(10000));
    };
    auto text = [&] {
        std::string t;
        onUi([&] { t = tree->view->editor()->paragraphText(0).toUtf8(); });
        return t;
    };
    auto editing = [&] {
        bool e = false;
        onUi([&] { e = tree->view->isEditing; });
        return e;
    };
    ASSERT_TRUE(waitUntil([&] { return host->children().size() == 1; }, *host));
    const unsigned long child = host->children()[0];

    // Click to focus, type, compose é, Enter commits.
    host->moveTo(child, 20, 20);
    host->click(1);
    ASSERT_TRUE(waitUntil(editing, *host));
    for (const char* key : {"h", "i", "Multi_key", "apostrophe", "e", "space"})
        host->key(key);
    host->keyDown("Shift_L");
    host->key("x");
    host->keyUp("Shift_L");
    EXPECT_TRUE(waitUntil([&] { return text() == "hi\xC3\xA9 X"; }, *host)) << text();
    // The window repaints on its own after the keys: the white text shows.
    platform::vst2::host::Capture c;
    EXPECT_TRUE(waitUntil(
        [&] {
            if (!host->capture(child, c))
                return false;
            int light = 0;
            for (std::int32_t y = 0; y < c.height; ++y)
                for (std::int32_t x = 0; x < c.width; ++x) {
                    const std::uint32_t p = c.at(x, y);
                    light += (p & 0xff) > 0xc0 && ((p >> 8) & 0xff) > 0xc0 && ((p >> 16) & 0xff) > 0xc0;
                }
            return light > 20;
        },
        *host));
    EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(c, std::string(LMX_SCREENSHOT_DIR) +
                                                                        "/nrv-text-editbox-x11.png"));
    host->key("Return");
    EXPECT_TRUE(waitUntil([&] { return !editing(); }, *host));
    EXPECT_EQ(text(), "hi\xC3\xA9 X");

    // Copy: the second client reads the text as UTF-8.
    gui::test::SelectionPeer peer;
    ASSERT_TRUE(peer.ok());
    host->moveTo(child, 20, 20);
    host->click(1);
    ASSERT_TRUE(waitUntil(editing, *host));
    auto chord = [&](const char* key) {
        host->keyDown("Control_L");
        host->key(key);
        host->keyUp("Control_L");
    };
    chord("a");
    chord("c");
    std::pair<bool, std::vector<std::uint8_t>> copied;
    EXPECT_TRUE(waitUntil(
        [&] {
            auto answer = peer.fetch("UTF8_STRING");
            while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
                host->pump();
            copied = answer.get();
            return copied.first && bytesText(copied.second) == "hi\xC3\xA9 X";
        },
        *host))
        << bytesText(copied.second);

    // Paste what the second client owns over the selected text.
    const std::string offered = "Gr\xC3\xBC\xC3\x9F"
                                "e \xE2\x9C\x93";
    peer.own({{"UTF8_STRING", std::vector<std::uint8_t>(offered.begin(), offered.end())}});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    chord("a");
    chord("v");
    EXPECT_TRUE(waitUntil([&] { return text() == offered; }, *host)) << text();
    host->key("Return");
    EXPECT_TRUE(waitUntil([&] { return !editing(); }, *host));

    EXPECT_TRUE(onUi([&] { tree.reset(); }));
    session->stop();
    std::setlocale(LC_CTYPE, oldLocale.c_str());
}

namespace {

/// The standard windows' palette "editor" (panel grey, light text, raised
/// buttons) in the shared palettes.
void ensureEditorPalette()
{
    nrv::CObject* shared = nrv::CApplication::sharedObject()->getRoot();
    if (shared->findObject(CTextString("pal.editor")))
        return;
    nrv::CObject* pal = shared->findChild(CTextString("pal"));
    ASSERT_NE(pal, nullptr);
    nrv::CObject* object = nullptr;
    ASSERT_EQ(nrvtest::message(pal->addChild(object, CTextString("palette"), CTextString("editor"), false)), "");
    auto* palette = new nrv::CPalette;
    nrv::buildLinearRamp(palette->defaultColor, 69, 69, 69);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Panel")), 58, 62, 70);
    // The windows' text views take "Text" under the colour they sit on.
    nrv::buildLinearRamp(palette->obtainColor(CTextString("PanelText")), 240, 240, 240);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("Button")), 96, 104, 120);
    nrv::buildLinearRamp(palette->obtainColor(CTextString("ButtonText")), 255, 255, 255);
    static_cast<nrv::CPaletteObject*>(object)->setPalette(palette);
}

/// A read-only value in a main window whose double click edits it in the
/// standard edit box with the digital keyboard; the standard windows and
/// their graphics in the tree.
void registerKeyboardEditor(const std::string& name)
{
    ensureTextPalette();
    ensureEditorPalette();
    // The standard windows' fonts and image sets sit at the tree's root,
    // where an editor's include of the standard windows puts them.
    viewtest::registerDefinition(name, std::string("<user-interface><include file=\"") + LMX_SOURCE_DIR +
                                           "/libnrv/Definitions/StandardWindowGraphics.xml\"/>" +
                                           "<ui:ui-event-bridge name=\"ui\"><include file=\"" + LMX_SOURCE_DIR +
                                           "/libnrv/Definitions/StandardWindows.xml\"/>" +
                                           R"(<ui:global-settings name="global-settings" show-virtual-keyboard="true"/>
            <ui:window-shared-data name="window-shared-data" update-timer-group-tag="ui:update-timer-group">
              <ui:window-closer name="window-closer"/>
              <ui:window-opener name="window-opener" interval-timer-tag="core:timer" update-interval="0.2"
                                wait-timeout="5"/></ui:window-shared-data>
            <ui:view name="main" is-root-view="true" width="240" height="40" palette="editor">
              <ui:window-renderer name="window-renderer" is-main-window="true" num-threads="0.5">
                <ui:update-timer name="render-timer" fps="40"/>
                <ui:interval-timer name="update-actual-pos-timer" interval="0.3"
                                   update-timer="ui.main.window-renderer.render-timer"/></ui:window-renderer>
              <test:fill-view name="panel" placement="full" width="full" height="full" level="50">
                <ui:textview name="value" placement="full" width="full" height="full"
                    font-name="standard-gfx.font.base" is-read-only="true" text-alignment="center"
                    text-alignment-v="center" text-color="/Text" accept-chars="0123456789.-"
                    is-editbox-on-dblclick="true" editbox-popup-tag="ui:editbox-popup" is-editbox-full="true"
                    editbox-placement="overlay" editbox-text-alignment="inherit"
                    editbox-text-alignment-v="inherit" virtual-keyboard-tag="ui:virtual-keyboard-digital">
                  <ui:textview-p content="1.5"/></ui:textview></test:fill-view>
            </ui:view></ui:ui-event-bridge></user-interface>)");
}

} // namespace

TEST(TextWindowX11, TheOnScreenKeyboardTypesIntoTheEditBox)
{
    std::string error;
    // The host's window away from the screen's origin, as a host puts it:
    // the editor's places are that window's, the keyboard's the screen's.
    nrvtest::X11EditorStart how{kWidth, kHeight, "nrv keyboard", "nrv-keyboard"};
    how.beforeUi = [](platform::vst2::host::EditorHostWindow& host) {
        Display* peer = XOpenDisplay(nullptr);
        if (peer == nullptr)
            return false;
        XMoveWindow(peer, host.windowId(), 310, 240);
        XSync(peer, False);
        XCloseDisplay(peer);
        platform::vst2::host::WindowGeometry at;
        for (int i = 0; i < 200 && !(host.geometry(host.windowId(), at) && at.x == 310 && at.y == 240); ++i) {
            host.pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return at.x == 310 && at.y == 240;
    };
    auto session = nrvtest::X11EditorHost::start(how, error);
    ASSERT_TRUE(session) << error;
    platform::vst2::host::EditorHostWindow* const host = &session->host();
    gui::UiThread* const ui = &session->ui();
    gui::X11Backend* const backend = session->backend();
    nrvgfx::registerGraphicsResources();
    const std::string name = "TextKeyboardX11.xml";
    registerKeyboardEditor(name);
    std::unique_ptr<EditorTree> tree;
    ASSERT_TRUE(ui->callFromHost([&] { tree = std::make_unique<EditorTree>(name, host->windowId()); },
                                 std::chrono::milliseconds(10000)));
    ASSERT_TRUE(tree->errors.empty()) << tree->errors[0];
    auto onUi = [&](const std::function<void()>& body) {
        return ui->callFromHost(body, std::chrono::milliseconds(10000));
    };
    nrv::CTextView* value = nullptr;
    onUi([&] { value = dynamic_cast<nrv::CTextView*>(tree->root->findObject(CTextString("ui.main.panel.value"))); });
    ASSERT_NE(value, nullptr);
    ASSERT_TRUE(waitUntil([&] { return host->children().size() == 1; }, *host));
    const unsigned long child = host->children()[0];

    // The keyboard's window, its keys' centres and the edit box's text.
    struct Keyboard {
        unsigned long native = 0;
        std::map<std::string, std::pair<int, int>> keys;
    };
    auto keyboard = [&] {
        Keyboard k;
        onUi([&] {
            auto* shared =
                dynamic_cast<nrv::CWindowSharedData*>(tree->root->findObject(CTextString("ui.window-shared-data")));
            for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w) {
                nrv::CWindowRenderer* r = shared->window(w);
                if (!r || !r->isPopupWindow() || !r->rootView() || !r->window() || !r->window()->isAlive())
                    continue;
                const nrv::CObject* source = r->rootView()->getTemplateSource();
                if (!source || !(source->getShortName() == "ui:virtual-keyboard-digital"))
                    continue;
                k.native = backend->nativeWindow(r->window()->handle());
                for (const char* key : {"row0.key0", "row1.key1", "row2.key1", "row3.key1", "enter", "backspace"})
                    if (auto* b = dynamic_cast<nrv::CView*>(
                            r->rootView()->findObject(CTextString((std::string(".") + key).c_str())))) {
                        const nrv::CRealRect& rect = b->area()->totalRect();
                        k.keys[key] = {int(rect.x + rect.width / 2), int(rect.y + rect.height / 2)};
                    }
            }
        });
        return k;
    };
    auto boxText = [&] {
        std::string t = "<no box>";
        onUi([&] {
            if (auto* readout = dynamic_cast<nrv::CTextView*>(
                    tree->root->findObject(CTextString("ui.main.panel.value.temp-editbox.readout"))))
                t = readout->editor()->paragraphText(0).toUtf8();
        });
        return t;
    };

    Display* display = gui::test::openTestDisplay();
    ASSERT_NE(display, nullptr);
    const unsigned long rootWindow = DefaultRootWindow(display);

    // A double click opens the box over the value and the keyboard below;
    // the pointer then leaves both windows.
    host->moveTo(child, kWidth / 2, kHeight / 2);
    host->doubleClick(1);
    host->moveTo(rootWindow, 700, 700);
    Keyboard k;
    ASSERT_TRUE(waitUntil(
        [&] {
            k = keyboard();
            return k.native != 0 && k.keys.size() == 6;
        },
        *host))
        << "no keyboard window after the double click; box: " << boxText();
    EXPECT_EQ(boxText(), "1.5");
    platform::vst2::host::WindowGeometry editorAt, keyboardAt;
    ASSERT_TRUE(host->geometry(host->windowId(), editorAt));
    ASSERT_TRUE(waitUntil([&] { return host->geometry(k.native, keyboardAt) && keyboardAt.mapped; }, *host));
    nrv::CRealRect readoutAt;
    onUi([&] {
        if (auto* readout = dynamic_cast<nrv::CView*>(
                tree->root->findObject(CTextString("ui.main.panel.value.temp-editbox.readout"))))
            readoutAt = readout->area()->totalRect();
    });
    // Under the box's read-out, centred on it.
    EXPECT_NEAR(keyboardAt.y, editorAt.y + readoutAt.y + readoutAt.height, 1.0);
    EXPECT_NEAR(keyboardAt.x + keyboardAt.width / 2.0, editorAt.x + readoutAt.x + readoutAt.width / 2.0, 1.0);
    // The box is still open once the keyboard's window has appeared.
    waitUntil([] { return false; }, *host, 1);
    EXPECT_EQ(boxText(), "1.5");

    // Back clears the selected text; 2 . 7 (the 7 via row0.key0) and 5.
    auto press = [&](const char* key) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(host->moveTo(k.native, k.keys[key].first, k.keys[key].second));
        host->click(1);
    };
    // The white text pixels the screen shows in the box's read-out (the
    // caret is yellow).
    platform::vst2::host::Capture screen;
    auto whiteInBox = [&] {
        if (!host->capture(rootWindow, screen))
            return -1;
        int white = 0;
        for (int y = editorAt.y + int(readoutAt.y); y < editorAt.y + int(readoutAt.y + readoutAt.height); ++y)
            for (int x = editorAt.x + int(readoutAt.x); x < editorAt.x + int(readoutAt.x + readoutAt.width); ++x) {
                const std::uint32_t p = screen.at(x, y);
                white += (p & 0xff) > 0xc0 && ((p >> 8) & 0xff) > 0xc0 && ((p >> 16) & 0xff) > 0xc0;
            }
        return white;
    };
    press("backspace");
    EXPECT_TRUE(waitUntil([&] { return boxText().empty(); }, *host)) << boxText();
    // The window shows the emptied box by itself.
    EXPECT_TRUE(waitUntil([&] { return whiteInBox() == 0; }, *host));
    for (const char* key : {"row2.key1", "row3.key1", "row0.key0", "row1.key1"})
        press(key);
    EXPECT_TRUE(waitUntil([&] { return boxText() == "2.75"; }, *host)) << boxText();

    // Both windows as the screen shows them, after the box has repainted.
    const int left = std::min(editorAt.x, keyboardAt.x), top = std::min(editorAt.y, keyboardAt.y);
    const int right = std::max(editorAt.x + kWidth, keyboardAt.x + keyboardAt.width);
    const int bottom = std::max(editorAt.y + kHeight, keyboardAt.y + keyboardAt.height);
    EXPECT_TRUE(waitUntil([&] { return whiteInBox() > 20; }, *host));
    XCloseDisplay(display);
    platform::vst2::host::Capture both;
    both.width = right - left;
    both.height = bottom - top;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            both.pixels.push_back(x < screen.width && y < screen.height ? screen.at(x, y) : 0);
    std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
    EXPECT_TRUE(platform::vst2::host::EditorHostWindow::writePng(both, std::string(LMX_SCREENSHOT_DIR) +
                                                                           "/nrv-text-editbox-keyboard.png"));

    // Enter commits the value, closes the box and the keyboard's window.
    press("enter");
    EXPECT_TRUE(waitUntil([&] { return boxText() == "<no box>"; }, *host)) << boxText();
    std::string shown;
    onUi([&] { shown = value->editor()->paragraphText(0).toUtf8(); });
    EXPECT_EQ(shown, "2.75");
    EXPECT_TRUE(waitUntil([&] { return keyboard().native == 0; }, *host));

    EXPECT_TRUE(onUi([&] { tree.reset(); }));
    session->stop();
}
