#include "UI/Window/CKeyboardHook.h"

#include "UI/Window/CWindowProc.h"

#include <platform/gui/Keys.h>
#include <platform/gui/UiThread.h>
#include <platform/gui/Window.h>

#include <mutex>

namespace nrv {
namespace {

struct HookRecord {
    std::mutex lock;
    std::uint32_t keyWindow = 0;
    std::uint32_t modifiers = 0;
};

HookRecord& record()
{
    static HookRecord* r = new HookRecord(); // outlives every static window
    return *r;
}

bool isKeyMessage(std::uint32_t id)
{
    namespace msg = platform::gui::msg;
    return id == msg::kKeyDown || id == msg::kKeyUp || id == msg::kSysKeyDown || id == msg::kSysKeyUp;
}

void trackModifier(std::uint32_t virtualKey, bool down)
{
    namespace gui = platform::gui;
    std::uint32_t bit = 0;
    if (virtualKey == gui::vk::kShift)
        bit = gui::mods::kShift;
    else if (virtualKey == gui::vk::kControl)
        bit = gui::mods::kControl;
    else if (virtualKey == gui::vk::kMenu)
        bit = gui::mods::kAlt;
    if (bit == 0)
        return;
    HookRecord& r = record();
    std::lock_guard<std::mutex> hold(r.lock);
    r.modifiers = down ? (r.modifiers | bit) : (r.modifiers & ~bit);
}

} // namespace

std::uint32_t CKeyboardHook::keyModifiers()
{
    HookRecord& r = record();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.modifiers;
}

void CKeyboardHook::capture(std::uint32_t windowHandle)
{
    HookRecord& r = record();
    std::lock_guard<std::mutex> hold(r.lock);
    r.keyWindow = windowHandle;
}

void CKeyboardHook::release(std::uint32_t windowHandle)
{
    HookRecord& r = record();
    std::lock_guard<std::mutex> hold(r.lock);
    if (r.keyWindow == windowHandle)
        r.keyWindow = 0;
}

std::uint32_t CKeyboardHook::keyWindow()
{
    HookRecord& r = record();
    std::lock_guard<std::mutex> hold(r.lock);
    return r.keyWindow;
}

bool CKeyboardHook::hookKey(platform::gui::Window& receiver, const platform::gui::Msg& msg)
{
    const bool character = msg.id == platform::gui::msg::kChar;
    if (!isKeyMessage(msg.id) && !character)
        return false;
    const bool down = msg.id == platform::gui::msg::kKeyDown || msg.id == platform::gui::msg::kSysKeyDown;
    if (!character)
        trackModifier(std::uint32_t(msg.wParam), down);
    const std::uint32_t handle = keyWindow();
    if (handle == 0)
        return false;
    // The handle may name a window of another editor's thread, or one that
    // is gone: only a live window of this tree takes the key.
    platform::gui::Window* target = receiver.thread().tree().find(handle);
    if (!target || !target->isAlive())
        return false;
    // The lock is not held while the key runs: the key window's handlers may
    // move the focus, which captures and releases again.
    target->send(character ? wm::kKeyChar : down ? wm::kKeyPress : wm::kKeyRelease, msg.wParam, msg.lParam);
    return true;
}

} // namespace nrv
