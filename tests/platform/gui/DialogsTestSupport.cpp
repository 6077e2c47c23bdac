/*
 * Feeds made-up keyboard and pointer input to dialog roots, with all of it passing through send(),
 * which advances one clock and stamps the event. Input can close the dialog that receives it, so a
 * press is followed by a fresh look-up of the root by handle before the release is sent.
 */
#include "DialogsTestSupport.h"

#include <platform/gui/Keys.h>

#include <gtest/gtest.h>

namespace platform::gui::test {

DialogBench::DialogBench() {
  Scene::ensureClass("LmxDialogOwner", 0, 0xFF336699u);
  mOwner = mScene.make("owner", "LmxDialogOwner", nullptr, Rect::ofSize(0, 0, 400, 300));
  EXPECT_NE(mOwner, nullptr);
  // The back end's clock starts at the bench's first timestamp.
  send(*mOwner, pointer(InputKind::PointerMove, 1, 1), 0);
  mScene.logOnly({msg::kLButtonDown, msg::kKeyDown});
  mScene.ui().pumpUntilIdle();
}

void DialogBench::send(Window& root, InputEvent e, std::uint32_t step) {
  mTime += step;
  e.time = mTime;
  mScene.input(root, e, mTime);
}

void DialogBench::key(Window& root, std::uint32_t vk, char32_t character, std::uint32_t modifiers) {
  const WindowHandle h = root.handle();
  InputEvent e;
  e.kind = InputKind::KeyDown;
  e.vk = vk;
  e.character = character;
  e.modifiers = modifiers;
  send(root, e, 10);
  // The KeyDown may have destroyed the root, so the reference is not used again.
  if (Window* still = ui().tree().find(h); still && still->isAlive()) {
    e.kind = InputKind::KeyUp;
    e.character = 0;
    send(*still, e, 10);
  }
}

void DialogBench::type(Window& root, const std::string& text) {
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Letters use the upper-case code as key, so 'b' (98) becomes 66; no Shift is sent for
    // capitals.
    std::uint32_t v = u >= 'a' && u <= 'z' ? u - 'a' + 'A' : u;
    if (c == '.')
      v = 0xBE;
    else if (c == '/')
      v = 0xBF;
    key(root, v, static_cast<char32_t>(u));
  }
}

void DialogBench::clickAt(Window& window, std::int32_t x, std::int32_t y, std::uint32_t modifiers, bool doubleClick) {
  Window& root = window.root();
  const WindowHandle h = root.handle();
  InputEvent e = pointer(InputKind::ButtonDown, window.rootX() + x, window.rootY() + y, 1);
  e.modifiers = modifiers;
  // After an earlier click's 10 ms release, 50 puts the presses 60 ms apart, 600 puts them 610
  // apart.
  send(root, e, doubleClick ? 50 : 600);
  if (Window* still = ui().tree().find(h); still && still->isAlive()) {
    e.kind = InputKind::ButtonUp;
    // The release still reports the left button as held.
    e.modifiers = modifiers | mods::kLButton;
    send(*still, e, 10);
  }
}

void DialogBench::click(Window& window, std::uint32_t modifiers) {
  clickAt(window, window.clientRect().width() / 2, window.clientRect().height() / 2, modifiers);
}

void DialogBench::waitAndMove(Window& root, std::uint32_t ms) {
  send(root, pointer(InputKind::PointerMove, 1, 1), ms);
}

} // namespace platform::gui::test
