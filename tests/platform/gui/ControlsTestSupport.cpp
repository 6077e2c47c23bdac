/*
 * Drives controls inside a dialog window with synthetic input and records what they report. The
 * constructor makes the dialog, whose handler turns command, notify and scroll messages into lines
 * of mLog and then lets onNotification answer. The input helpers build an InputEvent and end in
 * send or inputTo, which both move the shared clock mTime on by mStep before delivery. mButtons
 * carries the held buttons from press through move to release.
 */
#include "ControlsTestSupport.h"

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

namespace platform::gui::test {

std::string commandLine(std::uint32_t id, std::uint32_t code) {
  return "Command " + std::to_string(id) + " " + std::to_string(code);
}

std::string notifyLine(std::uint32_t id, std::int32_t code) {
  return "Notify " + std::to_string(id) + " " + std::to_string(code);
}

ControlBench::ControlBench(std::int32_t width, std::int32_t height) {
  Scene::ensureClass("LmxControlDialog", 0, 0xFFF0F0F0u);
  // The handler captures this, so the bench must stay at one address while the dialog can still
  // receive messages.
  mDialog = mScene.make("dialog", "LmxControlDialog", nullptr, Rect::ofSize(0, 0, width, height), ws::kVisible,
                        [this](Window&, const Msg& m) -> std::optional<std::int64_t> {
                          switch (m.id) {
                          case msg::kCommand:
                            mLog.push_back(commandLine(controls::commandId(m.wParam), controls::commandCode(m.wParam)));
                            break;
                          case msg::kNotify: {
                            const auto* h = reinterpret_cast<const controls::NotifyHeader*>(m.lParam);
                            mLog.push_back(notifyLine(static_cast<std::uint32_t>(h->id), h->code));
                            break;
                          }
                          case msg::kHScroll:
                          case msg::kVScroll:
                            // The low 16 bits of wParam are the code and the next 16 the position:
                            // 0x001E0005 in a vertical scroll logs "VScroll 5 30".
                            mLog.push_back(std::string(m.id == msg::kHScroll ? "HScroll " : "VScroll ") +
                                           std::to_string(m.wParam & 0xFFFF) + " " +
                                           std::to_string((m.wParam >> 16) & 0xFFFF));
                            break;
                          default:
                            // Leaves before the hook below, so onNotification sees the four logged
                            // message kinds and nothing else.
                            return std::nullopt;
                          }
                          if (onNotification)
                            return onNotification(m);
                          return std::int64_t(0);
                        });
  EXPECT_NE(mDialog, nullptr);
  mScene.logOnly({0xFFFF}); // the scene's own log stays quiet
  mScene.ui().pumpUntilIdle();
}

void ControlBench::send(InputEvent e) {
  mTime += mStep;
  e.time = mTime;
  mScene.input(*mDialog, e, mTime);
}

// Uses the same clock as send, so events for a popup and for the dialog share one timeline.
void ControlBench::inputTo(Window& root, InputEvent e) {
  mTime += mStep;
  e.time = mTime;
  mScene.input(root, e, mTime);
}

void ControlBench::keyTo(Window& root, std::uint32_t vk, char32_t character) {
  InputEvent e;
  e.kind = InputKind::KeyDown;
  e.vk = vk;
  e.character = character;
  // Read before the key is sent, because root may be a dangling reference afterwards.
  const WindowHandle h = root.handle();
  inputTo(root, e);
  // The key may have closed the root (a menu level): it is gone then.
  if (Window* still = mScene.ui().tree().find(h)) {
    e.kind = InputKind::KeyUp;
    e.character = 0;
    inputTo(*still, e);
  }
}

void ControlBench::move(std::int32_t x, std::int32_t y) {
  InputEvent e = pointer(InputKind::PointerMove, x, y);
  e.modifiers = mButtons;
  send(e);
}

// The event carries the buttons held before it; the new one is added after sending, so the next
// move reports it. Button 1 is left, 3 is right and any other number counts as middle.
void ControlBench::press(std::int32_t x, std::int32_t y, std::uint32_t button) {
  InputEvent e = pointer(InputKind::ButtonDown, x, y, button);
  e.modifiers = mButtons;
  send(e);
  mButtons |= button == 1 ? mods::kLButton : button == 3 ? mods::kRButton : mods::kMButton;
}

// The button is still in the modifiers of its own up event and is cleared only afterwards.
void ControlBench::release(std::int32_t x, std::int32_t y, std::uint32_t button) {
  InputEvent e = pointer(InputKind::ButtonUp, x, y, button);
  e.modifiers = mButtons;
  send(e);
  mButtons &= ~(button == 1 ? mods::kLButton : button == 3 ? mods::kRButton : mods::kMButton);
}

// Takes two clock steps. From a fresh bench the press comes at 1600 and the release at 2200, and a
// second click presses at 2800.
void ControlBench::click(std::int32_t x, std::int32_t y, std::uint32_t button) {
  press(x, y, button);
  release(x, y, button);
}

void ControlBench::wheel(std::int32_t x, std::int32_t y, std::int32_t delta) {
  InputEvent e = pointer(InputKind::Wheel, x, y);
  e.delta = delta;
  send(e);
}

void ControlBench::keyDown(std::uint32_t vk, char32_t character, std::uint32_t modifiers) {
  InputEvent e;
  e.kind = InputKind::KeyDown;
  e.vk = vk;
  e.character = character;
  e.modifiers = modifiers;
  send(e);
}

void ControlBench::keyUp(std::uint32_t vk, std::uint32_t modifiers) {
  InputEvent e;
  e.kind = InputKind::KeyUp;
  e.vk = vk;
  e.modifiers = modifiers;
  send(e);
}

void ControlBench::key(std::uint32_t vk, char32_t character, std::uint32_t modifiers) {
  keyDown(vk, character, modifiers);
  keyUp(vk, modifiers);
}

// Pumps first so that queued work reaches the frame. Only the dialog's root is read back; a popup
// with its own root is not in the picture.
SharedImage ControlBench::pixels() {
  mScene.ui().pumpUntilIdle();
  mScene.ui().tree().paintAll();
  return mScene.backend().readback(mDialog->handle());
}

} // namespace platform::gui::test
