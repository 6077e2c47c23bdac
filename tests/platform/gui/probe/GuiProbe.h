// guiprobe.so: a VST2 test module whose editor draws the fixed probe scene on
// the module's UI thread (named "guiprobe-ui") and echoes every input event
// to its host as an automate call.
#pragma once

#include <cstdint>

namespace platform::gui::probe {

/// Parameters: the pixel factor of the next open (>= 0.5: 2) and the modal
/// loop (>= 0.5 opens one on the UI thread, < 0.5 ends it).
inline constexpr int kParamPixelFactor = 0;
inline constexpr int kParamModal = 1;

/// The echo: audioMasterAutomate with index = kEchoBase + the message's kind
/// and opt = payload / kEchoScale (exact in a float).
enum class Echo : int {
  LButtonDown,
  LButtonUp,
  LButtonDblClk,
  MButtonDown,
  MButtonUp,
  RButtonDown,
  RButtonUp,
  WheelUp,
  WheelDown,
  KeyDown,
  Char,
  ModalStarted,
  ModalEnded,
  KeyUp,
};
inline constexpr int kEchoBase = 1000;
inline constexpr float kEchoScale = 16777216.0f;
/// Positions: x | y << 12 (window coordinates, 0..4095); keys: the virtual
/// key; characters: the code point. The editor takes every key but the
/// function keys F1..F24, which it echoes and leaves to the host.
inline constexpr std::uint32_t packPosition(int x, int y) {
  return (static_cast<std::uint32_t>(x) & 0xFFF) | (static_cast<std::uint32_t>(y) & 0xFFF) << 12;
}

} // namespace platform::gui::probe
