// The build's sorrelgeq.so on a 1 366 × 768 screen under openbox, the host
// window away from the screen's origin: a click on the preset's name opens
// its edit box and, the global settings showing the on-screen keyboard (as
// they do unless turned off), the keyboard's window by the field, below it
// and across its centre as far as the screen lets it, not at the screen's
// corner. Screenshot: sorrelgeq-keyboard-placed.png.
#include "EditorInHost.h"
#include "EditorTestHost.h"
#include "ManagedEditor.h"
#include "WindowManager.h"

#include <platform/vst2/host/EditorHostWindow.h>
#include <platform/vst2/host/Plugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

namespace {

using lmx::test::ManagedWindow;
using lmx::test::waitFor;
using platform::vst2::host::Capture;
using platform::vst2::host::EditorHostWindow;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1366, kScreenHeight = 768;
constexpr int kHostX = 520, kHostY = 260;
// The preset name's field between the selector's arrows and its row, in
// the editor.
constexpr int kNameLeft = 130 + 12, kNameRight = 328 - 12, kNameY = 15;
constexpr int kRowTop = 6, kRowBottom = 25;

/// The mapped children of the root (the frames, the override-redirect
/// popups) that were not there before, with their places on the screen.
struct SShown {
    unsigned long id;
    int x, y, width, height;
};

std::vector<SShown> newShown(Display* peer, const std::vector<unsigned long>& before)
{
    std::vector<SShown> out;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &count))
        return out;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes a{};
        if (std::find(before.begin(), before.end(), children[i]) == before.end() &&
            XGetWindowAttributes(peer, children[i], &a) && a.map_state == IsViewable && a.override_redirect)
            out.push_back({children[i], a.x, a.y, a.width, a.height});
    }
    if (children != nullptr)
        XFree(children);
    return out;
}

std::vector<unsigned long> allShown(Display* peer)
{
    std::vector<unsigned long> out;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(peer, DefaultRootWindow(peer), &root, &parent, &children, &count))
        out.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return out;
}

TEST(SorrelGeqKeyboardPlacement, ThePresetNamesKeyboardOpensByTheField)
{
    ASSERT_NE(lmx::test::privateServer(kScreenWidth, kScreenHeight), nullptr);
    lmx::test::WindowManager wm;
    ASSERT_TRUE(wm.running()) << "openbox did not start on the private server";
    Display* peer = XOpenDisplay(nullptr);
    ASSERT_NE(peer, nullptr);
    lmx::test::EditorInHost e;
    const auto moveHost = [&] {
        XMoveWindow(peer, e.host->windowId(), kHostX, kHostY);
        XSync(peer, False);
        return true;
    };
    ASSERT_TRUE(lmx::test::openManaged(e, {.module = SORRELGEQ_MODULE, .title = "sorrelgeq keyboard", .xtest = true},
                                       moveHost));
    moveHost();
    ManagedWindow editor;
    ASSERT_TRUE(waitFor(
        [&] {
            e.host->pump();
            return lmx::test::describe(e.host->windowId(), editor) && std::abs(editor.x - kHostX) <= 8 &&
                   std::abs(editor.y - editor.frameTop - kHostY) <= 8;
        },
        5s))
        << "the host window did not move";
    const std::vector<unsigned long> before = allShown(peer);
    ASSERT_TRUE(e.host->moveTo(e.child, (kNameLeft + kNameRight) / 2, kNameY));
    std::this_thread::sleep_for(100ms);
    e.host->click(1);
    std::vector<SShown> shown;
    const bool opened = waitFor(
        [&] {
            e.host->pump();
            shown = newShown(peer, before);
            return !shown.empty();
        },
        5s);
    Capture screen;
    if (e.host->capture(DefaultRootWindow(peer), screen)) {
        std::filesystem::create_directories(LMX_SCREENSHOT_DIR);
        EXPECT_TRUE(
            EditorHostWindow::writePng(screen, std::string(LMX_SCREENSHOT_DIR) + "/sorrelgeq-keyboard-placed.png"));
    }
    ASSERT_TRUE(opened) << "no keyboard window opened with the preset name's edit box";
    for (const SShown& s : shown)
        std::printf("new window at (%d, %d) %d x %d, the editor at (%d, %d)\n", s.x, s.y, s.width, s.height, editor.x,
                    editor.y);
    const SShown& k = shown.back();
    // On the screen, right below the name's edit box (the name's row ends
    // 25 px down the editor), across the name's field.
    EXPECT_GE(k.x, 0);
    EXPECT_LE(k.x + k.width, kScreenWidth);
    EXPECT_LE(k.y + k.height, kScreenHeight);
    EXPECT_GE(k.y, editor.y + kRowTop) << "not below the field";
    EXPECT_LE(k.y, editor.y + kRowBottom + 8) << "not by the field";
    EXPECT_GE(k.x + k.width / 2, editor.x + kNameLeft) << "left of the field";
    EXPECT_LE(k.x + k.width / 2, editor.x + kNameRight) << "right of the field";
    e.plugin->closeEditor();
    XCloseDisplay(peer);
}

} // namespace
