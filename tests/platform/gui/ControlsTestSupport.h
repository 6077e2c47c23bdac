// Shared set-up of the control tests: a dialog-like root on the memory back
// end whose handler logs the notifications its controls send, and short
// forms of injected mouse and key input.
#pragma once

#include "GuiTestScene.h"

#include <platform/gui/controls/Control.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::gui::test {

/// "Command <id> <code>", "Notify <id> <code>", "HScroll <code> <pos>" ...:
/// the lines the dialog logs.
std::string commandLine(std::uint32_t id, std::uint32_t code);
std::string notifyLine(std::uint32_t id, std::int32_t code);

class ControlBench {
public:
  explicit ControlBench(std::int32_t width = 320, std::int32_t height = 200);

  Scene& scene() { return mScene; }
  Window& dialog() { return *mDialog; }
  std::vector<std::string>& log() { return mLog; }
  /// Runs inside the dialog's handler for every Command/Notify, after logging;
  /// a value is the handler's answer (a Notify veto).
  std::function<std::optional<std::int64_t>(const Msg&)> onNotification;

  controls::ControlPlace place(const Rect& bounds, std::uint32_t id, std::string text = {}) {
    return {mDialog, bounds, id, ws::kVisible, std::move(text)};
  }

  /// Input in dialog coordinates, with the timestamp moving on by step ms
  /// each event (well apart from double clicks unless asked otherwise).
  void move(std::int32_t x, std::int32_t y);
  void press(std::int32_t x, std::int32_t y, std::uint32_t button = 1);
  void release(std::int32_t x, std::int32_t y, std::uint32_t button = 1);
  void click(std::int32_t x, std::int32_t y, std::uint32_t button = 1);
  void wheel(std::int32_t x, std::int32_t y, std::int32_t delta);
  void keyDown(std::uint32_t vk, char32_t character = 0, std::uint32_t modifiers = 0);
  void keyUp(std::uint32_t vk, std::uint32_t modifiers = 0);
  /// KeyDown (with its character) then KeyUp.
  void key(std::uint32_t vk, char32_t character = 0, std::uint32_t modifiers = 0);
  /// An event for another root (a popup), timestamped like the others.
  void inputTo(Window& root, InputEvent e);
  void keyTo(Window& root, std::uint32_t vk, char32_t character = 0);
  /// Moves the clock by ms without an event.
  void wait(std::uint32_t ms) { mTime += ms; }
  std::uint32_t time() const { return mTime; }
  /// The next events come this close together (default 600 ms: no double clicks).
  void setStep(std::uint32_t ms) { mStep = ms; }
  /// Paints what is due and gives the dialog's presented pixels.
  SharedImage pixels();

private:
  void send(InputEvent e);

  Scene mScene;
  Window* mDialog = nullptr;
  std::vector<std::string> mLog;
  std::uint32_t mTime = 1000;
  std::uint32_t mStep = 600;
  std::uint32_t mButtons = 0;
};

} // namespace platform::gui::test
