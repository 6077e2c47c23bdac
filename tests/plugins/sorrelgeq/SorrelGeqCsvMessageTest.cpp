// The equalizer's whole editor on an X11 UI thread, a child root of a host's
// window that openbox manages away from the screen's origin: with its
// band surface switched to the frequency/value table, a CSV load of a file
// that is not there and a CSV save into a folder that is not there each
// open the modal message window over the editor, transient for the host's
// window, with its title and its one-line message left-aligned and not
// wrapped; the main window is blocked while it is open. The windows are
// kept as build/<tree>/screenshots/sorrelgeq-csv-load-message.png and
// sorrelgeq-csv-save-message.png (the screen with the first one,
// sorrelgeq-csv-load-screen.png).
#include "SorrelGeqEditorTree.h"
#include "WindowManager.h"

#include "Core/CAttrValue.h"
#include "UI/Text/CTextEditor.h"
#include "UI/Text/CTextView.h"
#include "UI/Text/CTextWrapper.h"
#include "UI/Views/CView.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/Window.h>

#include "EditorTestHost.h"
#include <platform/vst2/host/EditorHostWindow.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Last: its macros (None, Status, ...) would reach the headers above.
#include <X11/Xlib.h>

namespace {

using lmx::test::ManagedWindow;
using lmx::test::waitFor;
using nrv::CTextString;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using sorrelgeqtest::EditorPlacement;
using sorrelgeqtest::EqualizerEditor;
using namespace std::chrono_literals;

constexpr int kWidth = 640, kHeight = 378;
constexpr int kHostX = 300, kHostY = 200;
constexpr const char* kSurface = "ui.main-window.c.sliders.control-surface";

/// What the open message window shows, read on the UI thread.
struct Shown {
    std::string title, text;
    bool modal = false, leftAligned = false, wrapped = true, mainBlocked = false;
};

/// The open popup window whose root view is titled title (UI thread).
nrv::CWindowRenderer* popupTitled(EqualizerEditor& editor, const std::string& title)
{
    auto* shared = dynamic_cast<nrv::CWindowSharedData*>(editor.find("ui.window-shared-data"));
    for (std::uint32_t w = 0; shared && w < shared->windows().count(); ++w)
        if (nrv::CWindowRenderer* r = shared->window(w);
            r && r->isPopupWindow() && r->window() && r->window()->isAlive() && r->rootView() &&
            r->rootView()->getAttrText(CTextString("title")).toUtf8() == title)
            return r;
    return nullptr;
}

struct Command {
    const char* event;
    const char* folder;
    const char* title;
    const char* message;
    const char* shot;
    const char* screenShot = nullptr;
};

TEST(SorrelGeqCsvMessage, AFileThatCannotBeOpenedShowsItsMessageOverTheEditor)
{
    ASSERT_NE(lmx::test::privateServer(), nullptr);
    lmx::test::WindowManager wm;
    ASSERT_TRUE(wm.running()) << "openbox did not start on the private server";
    std::string error;
    auto host = EditorHostWindow::create(kWidth, kHeight, "sorrelgeq csv", error);
    ASSERT_TRUE(host) << error;
    unsigned long screenRoot = 0;
    {
        Display* peer = XOpenDisplay(nullptr);
        ASSERT_NE(peer, nullptr);
        screenRoot = DefaultRootWindow(peer);
        XMoveWindow(peer, host->windowId(), kHostX, kHostY);
        XCloseDisplay(peer);
    }
    ManagedWindow placed;
    ASSERT_TRUE(waitFor(
        [&] {
            host->pump();
            return lmx::test::describe(host->windowId(), placed) && std::abs(placed.x - kHostX) <= 8;
        },
        5s))
        << "the host window did not move";
    EqualizerEditor editor(EditorPlacement{host->windowId()});
    ASSERT_TRUE(editor.errors.empty()) << ::testing::PrintToString(editor.errors);
    ASSERT_TRUE(waitFor(
        [&] {
            host->pump();
            return host->children().size() == 1;
        },
        10s))
        << "the editor's window did not come";

    // The frequency/value table on the surface, and a frequency range for
    // its bands (the definition gives them none): a save then gets as far
    // as the file.
    std::string setUp = "not run";
    ASSERT_TRUE(editor.onUiThread([&] {
        nrv::CObject* surface = editor.find(kSurface);
        nrv::CObject* layer = editor.find((std::string(kSurface) + ".sliders").c_str());
        if (!surface || !layer) {
            setUp = "no band surface";
            return;
        }
        setUp = sorrelgeqtest::message(surface->setAttrText(CTextString("csv-table-format"), CTextString("1"), true));
        if (setUp.empty())
            setUp = sorrelgeqtest::message(layer->setAttrText(
                CTextString("min-max-x"), CTextString("ui.main-window.c.sliders.min-max-freq"), true));
    }));
    ASSERT_EQ(setUp, "");

    const Command commands[] = {
        {"perform-csv-load", "/nonexistent-lmx-csv/", "Loading CSV file", "File open error.",
         "sorrelgeq-csv-load-message.png", "sorrelgeq-csv-load-screen.png"},
        {"perform-csv-save", "/nonexistent-lmx-csv/", "Saving CSV file", "File write error.",
         "sorrelgeq-csv-save-message.png"},
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.event);
        const std::vector<unsigned long> before = lmx::test::managedClients();
        std::string ran = "not run";
        ASSERT_TRUE(editor.onUiThread([&] {
            nrv::CAttrMap args;
            args.obtain(CTextString("path"))->value.setText(CTextString(c.folder));
            args.obtain(CTextString("filename"))->value.setText(CTextString("bands.csv"));
            ran = sorrelgeqtest::message(editor.find(kSurface)->runEvent(CTextString(c.event), args));
        }));
        EXPECT_EQ(ran, "");
        Shown shown;
        const bool opened = editor.runUntil(
            [&] {
                bool found = false;
                editor.onUiThread([&] {
                    nrv::CWindowRenderer* r = popupTitled(editor, c.title);
                    auto* view =
                        r ? dynamic_cast<nrv::CTextView*>(r->rootView()->findObject(CTextString(".content.message")))
                          : nullptr;
                    if (!view || view->editor()->paragraphCount() == 0)
                        return;
                    found = true;
                    shown.title = r->rootView()->getAttrText(CTextString("title")).toUtf8();
                    shown.text = view->editor()->paragraphText(0).toUtf8();
                    shown.modal = r->rootView()->getAttrBool(CTextString("is-modal-window"));
                    shown.leftAligned = view->editor()->alignment() == nrv::CTextWrapper::kLeft;
                    shown.wrapped = view->editor()->isWrapped();
                    auto* main = dynamic_cast<nrv::CView*>(editor.find("ui.main-window"));
                    shown.mainBlocked = main && main->getAttrInt(CTextString("is-blocked")) == 1;
                });
                return found;
            },
            10s);
        ASSERT_TRUE(opened) << "no message window titled '" << c.title << "'";
        EXPECT_EQ(shown.title, c.title);
        EXPECT_EQ(shown.text, c.message);
        EXPECT_TRUE(shown.modal);
        EXPECT_TRUE(shown.mainBlocked) << "the editor is not blocked while the message is open";
        EXPECT_TRUE(shown.leftAligned) << "the message is not left-aligned";
        EXPECT_FALSE(shown.wrapped) << "the message is wrapped";

        // A managed dialog of the host's window, titled, on the screen.
        ManagedWindow dialog;
        const bool managed = waitFor(
            [&] {
                host->pump();
                for (unsigned long w : lmx::test::managedClients())
                    if (std::find(before.begin(), before.end(), w) == before.end() && lmx::test::describe(w, dialog) &&
                        dialog.viewable && dialog.title == c.title)
                        return true;
                return false;
            },
            10s);
        ASSERT_TRUE(managed) << "the window manager shows no window titled '" << c.title << "'";
        EXPECT_EQ(dialog.transientFor, host->windowId());
        EXPECT_EQ(dialog.type, "_NET_WM_WINDOW_TYPE_DIALOG");
        // Give it a frame to draw its texts, then keep it.
        editor.runUntil([] { return false; }, 300ms);
        Capture shot;
        ASSERT_TRUE(host->capture(dialog.window, shot));
        std::filesystem::create_directories(SORRELGEQ_SCREENSHOT_DIR);
        EXPECT_TRUE(EditorHostWindow::writePng(shot, std::string(SORRELGEQ_SCREENSHOT_DIR) + "/" + c.shot));
        // And the screen with the editor under it.
        Capture screen;
        if (c.screenShot && host->capture(screenRoot, screen))
            EXPECT_TRUE(EditorHostWindow::writePng(screen, std::string(SORRELGEQ_SCREENSHOT_DIR) + "/" + c.screenShot));

        // Closed before the next command.
        ASSERT_TRUE(editor.onUiThread([&] {
            if (nrv::CWindowRenderer* r = popupTitled(editor, c.title))
                sorrelgeqtest::message(r->rootView()->runEvent(CTextString("close-window")));
        }));
        EXPECT_TRUE(editor.runUntil(
            [&] {
                bool open = true;
                editor.onUiThread([&] { open = popupTitled(editor, c.title) != nullptr; });
                return !open;
            },
            10s))
            << "the message window did not close";
    }
}

} // namespace
