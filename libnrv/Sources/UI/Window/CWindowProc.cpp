#include "UI/Window/CWindowProc.h"

#include "Core/CDebugLog.h"
#include "Core/CIdleWatch.h"
#include "Core/CStdEventBridge.h"
#include "UI/Window/CKeyboardHook.h"
#include "UI/Window/CWindowRenderer.h"
#include "UI/Window/CWindowSharedData.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <climits>
#include <cmath>

namespace nrv {

namespace {
constexpr const char* kSourcePath = "libnrv/Sources/UI/CWindowProc";
namespace gui = platform::gui;

/// The virtual keys without a character, in table order, ended by a zero key.
constexpr std::uint32_t kKeyTable[][2] = {
    {gui::vk::kInsert, keycode::kInsert}, {gui::vk::kDelete, keycode::kDelete},
    {gui::vk::kHome, keycode::kHome},     {gui::vk::kEnd, keycode::kEnd},
    {gui::vk::kPrior, keycode::kPageUp},  {gui::vk::kNext, keycode::kPageDown},
    {gui::vk::kLeft, keycode::kLeft},     {gui::vk::kRight, keycode::kRight},
    {gui::vk::kUp, keycode::kUp},         {gui::vk::kDown, keycode::kDown},
    {gui::vk::kMenu, keycode::kAlt},      {gui::vk::kControl, keycode::kCtrl},
    {gui::vk::kShift, keycode::kShift},   {0, 0},
};

const char gRendererSlot = 0;

CError* raise(CWindowRenderer& renderer, const char* event, CAttrMap& args)
{
    if (CError* error = renderer.runEvent(CTextString(event), args))
        return NRV_PASS_ERROR(error);
    return nullptr;
}

CError* raise(CWindowRenderer& renderer, const char* event)
{
    CAttrMap args;
    return raise(renderer, event, args);
}

/// Client coordinates plus the root's place when the event happened: the
/// pointer's screen position (the editor windows have no frame). A window a
/// drag moves is somewhere else by now; its newest place would make the
/// queued moves overshoot.
void putScreenPosition(CAttrMap& args, gui::Window& window, std::int64_t lParam)
{
    gui::Window& root = window.root();
    std::int32_t left = 0, top = 0;
    window.thread().tree().eventOrigin(root, left, top);
    setMapInteger(args, "x", gui::lParamX(lParam) + window.rootX() + left);
    setMapInteger(args, "y", gui::lParamY(lParam) + window.rootY() + top);
}

bool focusStaysWithHelper(CWindowRenderer& renderer, std::uint64_t gaining)
{
    CWindowSharedData* shared = renderer.sharedData();
    if (!shared)
        return false;
    if (CWindowRenderer* active = shared->getActiveWindow(); active && active->isHelperWindow())
        return true;
    for (std::uint32_t i = 0; i < shared->windows().count(); ++i) {
        CWindowRenderer* w = shared->window(i);
        if (w && w->ownerWindow() == gaining)
            return w->isHelperWindow();
    }
    return false;
}
} // namespace

CKeyCharacters translateVirtualKey(std::uint32_t virtualKey, std::uint32_t modifiers)
{
    CKeyCharacters out;
    const bool shift = (modifiers & gui::mods::kShift) != 0;
    const bool ctrl = (modifiers & gui::mods::kControl) != 0;
    char16_t c = 0;
    if (virtualKey >= gui::vk::kA && virtualKey <= gui::vk::kA + 25) {
        const std::uint32_t i = virtualKey - gui::vk::kA;
        c = ctrl ? char16_t(1 + i) : char16_t((shift ? 'A' : 'a') + i);
    } else if (virtualKey >= gui::vk::k0 && virtualKey <= gui::vk::k0 + 9 && !ctrl) {
        c = char16_t(virtualKey);
    } else if (virtualKey == gui::vk::kSpace) {
        c = u' ';
    } else if (virtualKey == gui::vk::kBack || virtualKey == gui::vk::kTab || virtualKey == gui::vk::kReturn ||
               virtualKey == gui::vk::kEscape) {
        c = char16_t(virtualKey);
    }
    if (c) {
        out.count = 1;
        out.chars[0] = c;
    }
    return out;
}

CKeyCharacters keyCharacters(std::uint32_t virtualKey, std::uint32_t modifiers, char32_t platformCharacter, bool press)
{
    // The character of each key's last press, for its release: a composed
    // or layout character is released as it was pressed. UI thread only.
    static char32_t pressed[256] = {};
    char32_t* slot = virtualKey < 256 ? &pressed[virtualKey] : nullptr;
    char32_t c = 0;
    if (press) {
        const bool ctrl = (modifiers & gui::mods::kControl) != 0;
        // Printable characters of the layout and input method win; Ctrl
        // chords and the control keys keep the virtual key's translation.
        const bool printable = platformCharacter >= 0x20 && platformCharacter != 0x7F &&
                               !(platformCharacter >= 0xD800 && platformCharacter <= 0xDFFF) &&
                               platformCharacter <= 0x10FFFF;
        c = printable && !ctrl ? platformCharacter : 0;
        if (slot)
            *slot = c;
    } else if (slot) {
        c = *slot;
        *slot = 0;
    }
    if (c == 0)
        return translateVirtualKey(virtualKey, modifiers);
    CKeyCharacters out;
    if (c >= 0x10000) {
        const std::uint32_t v = std::uint32_t(c) - 0x10000;
        out.count = 2;
        out.chars[0] = char16_t(0xD800 + (v >> 10));
        out.chars[1] = char16_t(0xDC00 + (v & 0x3FF));
    } else {
        out.count = 1;
        out.chars[0] = char16_t(c);
    }
    return out;
}

std::int32_t CWindowProc::keyCodeOf(std::uint32_t virtualKey)
{
    for (const auto& row : kKeyTable) {
        if (row[0] == 0)
            break;
        if (row[0] == virtualKey)
            return std::int32_t(row[1]);
    }
    return 0;
}

const void* CWindowProc::rendererSlot()
{
    return &gRendererSlot;
}

namespace {

/// A key press whose character the platform's Char message may still give
/// (an input method composes, a dead key combines): held until that message,
/// the key's release or the next key, on the UI thread of its window.
struct PendingKey {
    bool held = false;
    gui::WindowHandle window = 0;
    gui::Msg msg;
    std::uint32_t modifiers = 0;
};

thread_local PendingKey gPendingKey;

CError* deliverKey(gui::Window& window, const gui::Msg& msg, const CMessageInput& input)
{
    auto* renderer = static_cast<CWindowRenderer*>(window.slot(CWindowProc::rendererSlot()));
    if (!renderer)
        return nullptr;
    std::int64_t result = 0;
    bool handled = true;
    return CWindowProc::processMessage(window, msg, input, *renderer, result, handled);
}

/// The held press with the character of its key alone.
void flushPendingKey(gui::Window& any)
{
    if (!gPendingKey.held)
        return;
    gPendingKey.held = false;
    gui::Window* window = any.thread().tree().find(gPendingKey.window);
    if (!window || !window->isAlive())
        return;
    CMessageInput input;
    input.modifiers = gPendingKey.modifiers;
    input.characters = translateVirtualKey(std::uint32_t(gPendingKey.msg.wParam), input.modifiers);
    if (CError* error = deliverKey(*window, gPendingKey.msg, input)) {
        logError(error);
        discardError(error);
    }
}

} // namespace

std::int64_t CWindowProc::uiWindowProc(gui::Window& window, const gui::Msg& msg)
{
    if (msg.id == gui::msg::kEraseBkgnd)
        return 0;
    // Input and window messages wake the thread's parked timers; a window
    // timer's tick is no news from outside.
    if (msg.id != gui::msg::kTimer)
        CIdleWatch::noteActivity();
    auto* renderer = static_cast<CWindowRenderer*>(window.slot(rendererSlot()));
    if (!renderer)
        return window.defaultProc(msg);
    // While a view holds the key focus, keys reaching any of our windows go
    // to its window first.
    if (CKeyboardHook::hookKey(window, msg))
        return 0;
    CMessageInput input;
    input.modifiers = window.thread().tree().modifiers();
    if (msg.id == wm::kKeyPress || msg.id == wm::kKeyRelease || msg.id == wm::kKeyChar) {
        // The keys' own modifier state; the pointer's buttons stay.
        const std::uint32_t keys = gui::mods::kShift | gui::mods::kControl | gui::mods::kAlt;
        input.modifiers = (input.modifiers & ~keys) | CKeyboardHook::keyModifiers();
        input.characters =
            keyCharacters(std::uint32_t(msg.wParam), input.modifiers,
                          msg.id == wm::kKeyPress ? window.thread().tree().keyCharacter() : 0, msg.id == wm::kKeyPress);
    }
    if (msg.id == wm::kKeyChar) {
        // A printable character replaces the held press's own; control
        // characters came with their keys already.
        const std::uint32_t code = std::uint32_t(msg.wParam);
        // Surrogate halves come after a press that already carried its
        // character in two units (or none, for a lone half): nothing to add.
        if (code < 32 || code == 127 || code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            flushPendingKey(window);
            return 0;
        }
        gui::Msg press = gPendingKey.held ? gPendingKey.msg : gui::Msg{wm::kKeyPress, 0, msg.lParam, msg.time};
        if (gPendingKey.held)
            input.modifiers = gPendingKey.modifiers;
        gPendingKey.held = false;
        input.characters = CKeyCharacters{};
        input.characters.count = 1;
        input.characters.chars[0] = char16_t(code);
        if (CError* error = deliverKey(window, press, input)) {
            logError(error);
            discardError(error);
        }
        return 0;
    }
    if (msg.id == wm::kKeyPress || msg.id == wm::kKeyRelease)
        flushPendingKey(window);
    if (msg.id == wm::kKeyPress) {
        const bool chord = (input.modifiers & (gui::mods::kControl | gui::mods::kAlt)) != 0;
        if (!chord && input.characters.count == 1 && input.characters.chars[0] >= 32) {
            gPendingKey.held = true;
            gPendingKey.window = window.handle();
            gPendingKey.msg = msg;
            gPendingKey.modifiers = input.modifiers;
            return 0;
        }
    }
    std::int64_t result = 0;
    bool handled = true;
    if (CError* error = processMessage(window, msg, input, *renderer, result, handled)) {
        logError(error);
        discardError(error);
    }
    return handled ? result : window.defaultProc(msg);
}

std::int64_t CWindowProc::bridgeWindowProc(CUIEventBridge* bridge, const gui::Msg& msg)
{
    if (!bridge || msg.id != wm::kBridgeEvent)
        return 0;
    if (CError* error = bridge->deliverEvent(std::int32_t(msg.lParam))) {
        logError(error);
        discardError(error);
    }
    return 0;
}

CError* CWindowProc::processMessage(gui::Window& window, const gui::Msg& msg, const CMessageInput& input,
                                    CWindowRenderer& renderer, std::int64_t& result, bool& handled)
{
    handled = true;
    result = 0;
    const bool alt = (input.modifiers & gui::mods::kAlt) != 0;
    switch (msg.id) {
    case gui::msg::kActivate:
        return raise(renderer, (msg.wParam & 0xFFFF) == gui::wa::kInactive ? "deactivate-window" : "activate-window");
    case gui::msg::kKillFocus:
        if (focusStaysWithHelper(renderer, msg.wParam))
            return nullptr;
        return raise(renderer, "focus-lost");
    case gui::msg::kPaint: {
        gui::PaintContext* context = window.paintContext();
        // The update region was validated for the paint: its part left to
        // paint is the context's clip (GetUpdateRect).
        const gui::Rect update = context ? context->localClip().bounds() : gui::Rect{};
        if (!context || update.width() <= 0 || update.height() <= 0)
            return nullptr;
        const auto clampInt = [](double v) {
            return v > double(INT_MAX) || v < double(INT_MIN) ? INT_MIN : std::int32_t(std::ceil(v));
        };
        context->save();
        context->clipTo({0, 0, clampInt(renderer.windowWidth()), clampInt(renderer.windowHeight())});
        renderer.paintContext = context;
        CAttrMap args;
        setMapInteger(args, "x", update.left);
        setMapInteger(args, "y", update.top);
        setMapInteger(args, "width", update.width());
        setMapInteger(args, "height", update.height());
        CError* error = raise(renderer, "paint", args);
        renderer.paintContext = nullptr;
        context->restore();
        return error;
    }
    case gui::msg::kClose:
        return raise(renderer, "close-app");
    case gui::msg::kActivateApp:
        if (msg.wParam == 0)
            if (CWindowSharedData* shared = renderer.sharedData())
                if (CWindowRenderer* popup = shared->getPopupWindow(); popup && !popup->isDialogWindow())
                    return raise(*popup, "close-window");
        return nullptr;
    case gui::msg::kMouseActivate:
        result = renderer.isMainWindow() ? 0 : 3;
        return nullptr;
    case gui::msg::kKeyDown:
    case gui::msg::kKeyUp:
    case gui::msg::kSysKeyDown:
    case gui::msg::kSysKeyUp:
        // Embedded or not, the platform's default hands keys nobody takes on
        // (an embedded editor's go to the host).
        handled = false;
        return nullptr;
    case gui::msg::kMouseMove: {
        if (!renderer.mouseTracking) {
            renderer.mouseTracking = true;
            window.trackMouse(gui::tme::kLeave, 0);
        }
        CAttrMap args;
        putScreenPosition(args, window, msg.lParam);
        setMapBoolean(args, "is-button-l", msg.wParam & gui::mk::kLButton);
        setMapBoolean(args, "is-button-r", msg.wParam & gui::mk::kRButton);
        setMapBoolean(args, "is-alt", alt);
        setMapBoolean(args, "is-ctrl", msg.wParam & gui::mk::kControl);
        setMapBoolean(args, "is-shift", msg.wParam & gui::mk::kShift);
        return raise(renderer, "mouse-move", args);
    }
    case gui::msg::kLButtonDown:
    case gui::msg::kLButtonUp:
    case gui::msg::kLButtonDblClk:
    case gui::msg::kRButtonDown:
    case gui::msg::kRButtonUp:
    case gui::msg::kRButtonDblClk:
    case gui::msg::kMButtonDown:
    case gui::msg::kMButtonUp:
    case gui::msg::kMButtonDblClk: {
        const std::uint32_t index = (msg.id - gui::msg::kLButtonDown) / 3;
        const std::uint32_t kind = (msg.id - gui::msg::kLButtonDown) % 3; // down, up, double
        const char button = index == 0 ? 'L' : index == 1 ? 'R' : 'M';
        if (gFocusOnMouseDown && kind != 1 && renderer.isChildWindow())
            window.setFocus();
        CAttrMap args;
        putScreenPosition(args, window, msg.lParam);
        setMapBoolean(args, "is-button-l", msg.wParam & gui::mk::kLButton);
        setMapBoolean(args, "is-button-r", msg.wParam & gui::mk::kRButton);
        setMapBoolean(args, "is-alt", alt);
        setMapBoolean(args, "is-ctrl", msg.wParam & gui::mk::kControl);
        setMapBoolean(args, "is-shift", msg.wParam & gui::mk::kShift);
        setMapInteger(args, "button", button);
        setMapBoolean(args, "is-button-down", kind != 1);
        setMapBoolean(args, "is-double-click", kind == 2);
        return raise(renderer, "mouse-button", args);
    }
    case gui::msg::kXButtonDown:
    case gui::msg::kXButtonUp:
    case gui::msg::kXButtonDblClk: {
        CAttrMap args;
        putScreenPosition(args, window, msg.lParam);
        setMapBoolean(args, "is-button-down", msg.id != gui::msg::kXButtonUp);
        setMapBoolean(args, "is-ctrl", msg.wParam & gui::mk::kControl);
        setMapBoolean(args, "is-shift", msg.wParam & gui::mk::kShift);
        // The two bits and the numbers cross over, as the framework has them.
        setMapBoolean(args, "is-xbutton1", msg.wParam & gui::mk::kXButton2);
        setMapBoolean(args, "is-xbutton2", msg.wParam & gui::mk::kXButton1);
        const std::uint32_t which = std::uint32_t(msg.wParam >> 16) & 0xFFFF;
        if (which == 1)
            setMapInteger(args, "xbutton", 2);
        else if (which == 2)
            setMapInteger(args, "xbutton", 1);
        setMapInteger(args, "button", 'X');
        setMapBoolean(args, "is-double-click", msg.id == gui::msg::kXButtonDblClk);
        return raise(renderer, "mouse-xbutton", args);
    }
    case gui::msg::kMouseWheel: {
        CAttrMap args;
        setMapInteger(args, "delta", gui::wheelDelta(msg.wParam) > 0 ? 1 : -1);
        // Wheel positions arrive in screen coordinates already.
        setMapInteger(args, "x", gui::lParamX(msg.lParam));
        setMapInteger(args, "y", gui::lParamY(msg.lParam));
        setMapBoolean(args, "is-button-l", msg.wParam & gui::mk::kLButton);
        setMapBoolean(args, "is-button-r", msg.wParam & gui::mk::kRButton);
        setMapBoolean(args, "is-alt", alt);
        setMapBoolean(args, "is-ctrl", msg.wParam & gui::mk::kControl);
        setMapBoolean(args, "is-shift", msg.wParam & gui::mk::kShift);
        return raise(renderer, "mouse-wheel", args);
    }
    case gui::msg::kMouseLeave:
        renderer.mouseTracking = false;
        return raise(renderer, "mouse-exit");
    case wm::kKeyPress:
    case wm::kKeyRelease: {
        CKeyCharacters chars = input.characters;
        if (chars.count < 0)
            return nullptr; // a dead key waits for its partner
        if (chars.count == 0) {
            const std::int32_t code = keyCodeOf(std::uint32_t(msg.wParam));
            if (code == 0)
                return nullptr;
            chars.count = 1;
            chars.chars[0] = char16_t(code);
        }
        const bool ctrl = (input.modifiers & gui::mods::kControl) != 0;
        const bool shift = (input.modifiers & gui::mods::kShift) != 0;
        const char* event = msg.id == wm::kKeyPress ? "key-press" : "key-release";
        for (std::int32_t i = 0; i < chars.count && i < 8; ++i) {
            std::int32_t v = chars.chars[i];
            switch (v) {
            case 8:
                v = keycode::kBackspace;
                break;
            case 9:
                v = keycode::kTab;
                break;
            case 13:
                v = keycode::kEnter;
                break;
            case 27:
                v = keycode::kEscape;
                break;
            default:
                break;
            }
            if (ctrl && v >= 1 && v <= 26)
                v += 64;
            CAttrMap args;
            setMapBoolean(args, "is-alt", alt);
            setMapBoolean(args, "is-ctrl", ctrl);
            setMapBoolean(args, "is-shift", shift);
            setMapInteger(args, "keycode", v);
            if (CError* error = raise(renderer, event, args))
                return error;
        }
        return nullptr;
    }
    default:
        handled = false;
        return nullptr;
    }
}

} // namespace nrv
