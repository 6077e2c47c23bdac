// Shared set-up of the dialog tests: a UI thread adopted by the test over the
// memory back end, an owner root, and input sent to whatever root the
// dialog under test has, timestamped by one clock of its own.
#pragma once

#include "GuiTestScene.h"

#include <cstdint>
#include <string>

namespace platform::gui::test {

class DialogBench {
public:
  DialogBench();
  Scene& scene() { return mScene; }
  UiThread& ui() { return mScene.ui(); }
  /// An embedded root standing for the editor the dialogs are modal over.
  Window& owner() { return *mOwner; }

  /// KeyDown (with its character) then KeyUp to the root (the focused
  /// window of it takes them); the KeyUp is left out when the root is gone.
  void key(Window& root, std::uint32_t vk, char32_t character = 0, std::uint32_t modifiers = 0);
  /// Types text into the root, a KeyDown/Char/KeyUp per character (ASCII).
  void type(Window& root, const std::string& text);
  /// A left click at the centre of a window (any depth), sent to its root.
  void click(Window& window, std::uint32_t modifiers = 0);
  /// A left click at a point of the window's client area.
  void clickAt(Window& window, std::int32_t x, std::int32_t y, std::uint32_t modifiers = 0, bool doubleClick = false);
  /// A pointer move to the root at time now() + ms (the event clock moves).
  void waitAndMove(Window& root, std::uint32_t ms);
  std::uint32_t now() const { return mTime; }

private:
  void send(Window& root, InputEvent e, std::uint32_t step = 600);

  Scene mScene;
  Window* mOwner = nullptr;
  std::uint32_t mTime = 1000;
};

} // namespace platform::gui::test
