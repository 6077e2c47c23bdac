// Mouse cursors: the frameworks' cursor kinds, our reader of Windows cursor
// files and the built-in open hand. A back end turns these into native
// cursors (the X11 one through Xcursor: x11/X11Cursors.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <platform/gui/PixelBuffer.h>

namespace platform::gui {

/// The system cursor kinds, numbered as the frameworks number them.
enum class CursorKind : int {
  Arrow = 0,
  Hand = 1,
  Cross = 2,
  Wait = 3,
  UpArrow = 4,
  SizeAll = 5,
  SizeWE = 6,
  SizeNS = 7,
  SizeNWSE = 8,
  SizeNESW = 9,
  No = 10,
  AppStarting = 11,
  IBeam = 12,
  OpenHand = 13, ///< ours, from openHandCursorFile()
};
inline constexpr int kCursorKindCount = 14;

/// True for 0-13.
constexpr bool isCursorKind(int kind) {
  return kind >= 0 && kind < kCursorKindCount;
}

/// The Xcursor theme name of kinds 0-12 (left_ptr, hand2, ...); null for the
/// open hand and for anything that is not a kind.
const char* cursorThemeName(int kind);

/// A cursor image: premultiplied ARGB32, rows top down, the hot spot inside.
struct CursorImage {
  PixelBuffer pixels;
  std::int32_t hotX = 0;
  std::int32_t hotY = 0;
  bool isEmpty() const { return pixels.isEmpty(); }
};

/// The largest side a cursor image may have.
inline constexpr std::int32_t kMaxCursorSide = 256;

/// Reads a Windows cursor (.cur) or icon (.ico, hot spot at the centre) file:
/// of its images the one nearest 32 x 32 (the first of equals) that is a DIB
/// of 1, 4, 8, 24 or 32 bits with its AND mask. The AND mask makes pixels
/// transparent; a 32-bit image with any alpha byte set uses its alpha
/// instead. Pixels the AND mask leaves showing as screen inversions come out
/// black. A hot spot outside the image is held to its edge. Empty for
/// anything else: PNG images, sizes of 0 or above kMaxCursorSide, data past
/// the end.
CursorImage decodeCursorFile(const void* bytes, std::size_t size);
/// decodeCursorFile of a file's bytes; empty when it cannot be read.
CursorImage loadCursorFile(const std::string& path);

/// The built-in open hand (kind 13) as the bytes of a cursor file: 328
/// bytes, one 32 x 32 image at 1 bit per pixel, hot spot (15, 15). Back ends
/// decode it in memory; it never goes through a file.
std::span<const std::uint8_t> openHandCursorFile();

} // namespace platform::gui
