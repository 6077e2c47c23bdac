#pragma once
// The editor's keyboard hook: while a view of an editor window holds the key
// focus, that window is the key window, and every key that reaches any of
// our roots on its UI thread is re-sent to it as 0x1401 (press) or 0x1402
// (release) with the key's wParam and lParam, before anything else sees the
// key. Without a key window keys take their usual way (an embedded editor's
// go on to the host, best effort).
//
// The window shared data captures the hook for the window whose view gets
// the key focus and releases it for the one whose view loses it. One record
// for the process, guarded by its lock; the window procedure of the editor's
// windows consults it on the UI thread.
#include <platform/gui/Msg.h>

#include <cstdint>

namespace platform::gui {
class Window;
}

namespace nrv {

class CKeyboardHook {
public:
    /// Makes the window the key window (a previous one is released first).
    static void capture(std::uint32_t windowHandle);
    /// Only for the key window: there is none afterwards.
    static void release(std::uint32_t windowHandle);
    /// The key window's handle, 0 when none.
    static std::uint32_t keyWindow();
    /// A key message (KeyDown/Up and their Sys forms) that reached one of
    /// our windows: re-sent to the key window of this UI thread, true then
    /// (the key goes no further); false when there is no key window or it
    /// is gone, or for any other message.
    /// The character messages (Char) follow as 0x1404 with the character.
    static bool hookKey(platform::gui::Window& receiver, const platform::gui::Msg& msg);
    /// The Shift, Ctrl and Alt keys held (mods:: bits) as the key messages
    /// through hookKey told: what GetKeyState says at a key message (the
    /// window tree keeps modifiers for pointer events only).
    static std::uint32_t keyModifiers();
};

} // namespace nrv
