// Bitmap and cursor files written in the tests, from a small reference image,
// for the readers' tables. Straight (not premultiplied) ARGB words, top row
// first.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::gui::test {

struct RefImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint32_t> argb;
};

/// How a fixture file is laid out.
struct BmpLayout {
  int depth = 24;
  bool bitfields = false;                               ///< BI_BITFIELDS (16 and 32 only)
  bool topDown = false;                                 ///< negative height
  int infoSize = 40;                                    ///< 12 (core), 40, 56, 108 or 124
  std::uint32_t masks[4] = {0x7C00, 0x03E0, 0x001F, 0}; ///< red, green, blue, alpha for BI_BITFIELDS
};

/// A BMP file of the image. Palette depths (1, 4, 8) get a palette of the
/// image's distinct colours in the order they first appear (the image must
/// have few enough). Channels are cut to the file's bits, never rounded.
std::vector<std::uint8_t> writeBmp(const RefImage& image, const BmpLayout& layout);

/// A Windows cursor file of one 32-bit image with an AND mask from alpha 0,
/// or (depth 1) a monochrome image: white where the colour's green is 255,
/// black elsewhere, transparent where alpha is 0.
std::vector<std::uint8_t> writeCur(const RefImage& image, int depth, int hotX, int hotY);

void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v);
void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v);

} // namespace platform::gui::test
