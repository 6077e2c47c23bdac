#pragma once
// The window procedures of the editor: uiWindowProc turns the messages of an
// editor window into events raised on its renderer (CWindowRenderer), row for
// row of the Win32 table (the platform's Msg keeps the ids and packing);
// bridgeWindowProc hands message 0x1400 to an event bridge.
//
// | message | event on the renderer | result |
// |---|---|---|
// | Activate | "deactivate-window" (WA_INACTIVE) / "activate-window" | 0 |
// | KillFocus | "focus-lost" unless the focus stays with a helper window | 0 |
// | Paint | "paint" x, y, width, height of the update rectangle; none when empty | 0 |
// | Close | "close-app" | 0 |
// | ActivateApp | false with a popup open: "close-window" on the popup | 0 |
// | MouseActivate | - | 3 (no activation) except for the main window: 0 |
// | KeyDown/Up, SysKeyDown/Up | - (the platform hands them on; embedded: to the host) | default |
// | MouseMove | "mouse-move" (starts one MouseLeave) | 0 |
// | L/R/M button down/up/double | "mouse-button" | 0 |
// | X button down/up/double | "mouse-xbutton" | 0 |
// | MouseWheel | "mouse-wheel" delta ±1 (0 gives −1) | 0 |
// | MouseLeave | "mouse-exit" after clearing the tracking flag | 0 |
// | 0x1401 / 0x1402 | "key-press" / "key-release" once per character | 0 |
// | EraseBkgnd | - | 0 at once |
// | others | - | default |
//
// Mouse positions are screen positions (client plus the root's place); the
// modifier state ("is-alt" and the keys' "is-ctrl", "is-shift") comes from the
// event, never from a global key state. Event errors are logged and freed.
// Source position: libnrv/Sources/UI/CWindowProc. UI thread only.
#include "Core/CError.h"

#include <platform/gui/Msg.h>

#include <cstdint>

namespace platform::gui {
class Window;
}

namespace nrv {

class CUIEventBridge;
class CWindowRenderer;

/// Private messages of the editor's windows.
namespace wm {
inline constexpr std::uint32_t kBridgeEvent = 0x1400;
inline constexpr std::uint32_t kKeyPress = 0x1401;
inline constexpr std::uint32_t kKeyRelease = 0x1402;
inline constexpr std::uint32_t kFileDialogResult = 0x1403;
/// The character the platform made of a key (its Char message, input
/// methods and dead keys included), re-sent by the keyboard hook.
inline constexpr std::uint32_t kKeyChar = 0x1404;
} // namespace wm

/// Framework key codes of keys without a character of their own.
namespace keycode {
inline constexpr std::int32_t kEscape = 0x7F01;
inline constexpr std::int32_t kInsert = 0x7F02;
inline constexpr std::int32_t kDelete = 0x7F03;
inline constexpr std::int32_t kBackspace = 0x7F04;
inline constexpr std::int32_t kTab = 0x7F05;
inline constexpr std::int32_t kEnter = 0x7F06;
inline constexpr std::int32_t kHome = 0x7F07;
inline constexpr std::int32_t kEnd = 0x7F08;
inline constexpr std::int32_t kPageUp = 0x7F09;
inline constexpr std::int32_t kPageDown = 0x7F0A;
inline constexpr std::int32_t kLeft = 0x7F0B;
inline constexpr std::int32_t kRight = 0x7F0C;
inline constexpr std::int32_t kUp = 0x7F0D;
inline constexpr std::int32_t kDown = 0x7F0E;
inline constexpr std::int32_t kAlt = 0x7F11;
inline constexpr std::int32_t kCtrl = 0x7F12;
inline constexpr std::int32_t kShift = 0x7F13;
} // namespace keycode

/// What ToUnicode makes of a key: count < 0 for a dead key, 0 for none,
/// else that many characters.
struct CKeyCharacters {
    std::int32_t count = 0;
    char16_t chars[8] = {};
};

/// The state a message is translated with: the event's modifiers (mods::
/// bits of the platform) and, for 0x1401/0x1402, the key's characters.
struct CMessageInput {
    std::uint32_t modifiers = 0;
    CKeyCharacters characters;
};

/// The characters a virtual key gives with modifiers (letters, digits,
/// space and the control characters of Backspace, Tab, Enter and Escape; Ctrl
/// with a letter its control character). Keys without one give count 0.
CKeyCharacters translateVirtualKey(std::uint32_t virtualKey, std::uint32_t modifiers);

/// The characters of a key message: on a press the platform's character
/// (the layout's or the input method's, an XIM-composed one too) when it is
/// printable and Ctrl is not held, as one or two UTF-16 units; a release
/// repeats its key's last press; else translateVirtualKey. UI thread only.
CKeyCharacters keyCharacters(std::uint32_t virtualKey, std::uint32_t modifiers, char32_t platformCharacter, bool press);

class CWindowProc {
public:
    /// The editor windows' procedure: reads the renderer from the window's
    /// slot (none yet: default handling).
    static std::int64_t uiWindowProc(platform::gui::Window& window, const platform::gui::Msg& msg);
    /// The bridge target's procedure: 0x1400 runs the queued event of number lParam.
    static std::int64_t bridgeWindowProc(CUIEventBridge* bridge, const platform::gui::Msg& msg);
    /// One message to one event; result keeps what the translation wrote
    /// (handled is false for messages that go to default handling).
    static CError* processMessage(platform::gui::Window& window, const platform::gui::Msg& msg,
                                  const CMessageInput& input, CWindowRenderer& renderer, std::int64_t& result,
                                  bool& handled);
    /// The framework code of a virtual key without a character, 0 when none.
    static std::int32_t keyCodeOf(std::uint32_t virtualKey);

    /// The slot key under which an editor window holds its renderer.
    static const void* rendererSlot();
};

/// Keyboard focus on a mouse press in windows embedded in a host's window.
/// (The VST adapter sets it from the host.)
extern bool gFocusOnMouseDown;

} // namespace nrv
