// guiprobe.so: a VST2 test module whose editor draws the fixed probe scene on
// the module's UI thread (named "guiprobe-ui") and echoes every input event
// to its host as an automate call.
#pragma once

#include <cstddef>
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
  Copied,  ///< Ctrl+C put kCopiedText on the clipboard (payload 1; 0: refused)
  Dropped, ///< a file drop onto child B: the block's dropHash
  DropAt,  ///< where that drop was, as a position
};
inline constexpr int kEchoBase = 1000;
inline constexpr float kEchoScale = 16777216.0f;
/// Positions: x | y << 12 (window coordinates, 0..4095); keys: the virtual
/// key; characters: the code point. The editor takes every key but the
/// function keys F1..F24, which it echoes and leaves to the host.
/// What Ctrl+C in the editor copies (as UTF8_STRING).
inline constexpr const char* kCopiedText = "guiprobe copied \xC3\xA9";

/// Child B takes file drops (the dropped-files block) and shows the hand
/// cursor; the rest of the editor takes none and shows the arrow.
/// The echo of a drop: FNV-1a of the block's bytes, folded to 24 bits.
inline std::uint32_t dropHash(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i)
    h = (h ^ bytes[i]) * 16777619u;
  return (h ^ (h >> 24)) & 0xFFFFFF;
}

inline constexpr std::uint32_t packPosition(int x, int y) {
  return (static_cast<std::uint32_t>(x) & 0xFFF) | (static_cast<std::uint32_t>(y) & 0xFFF) << 12;
}

} // namespace platform::gui::probe
