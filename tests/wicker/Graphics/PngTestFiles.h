#pragma once
// PNG files made in memory with libpng's writer, in every colour type the
// loader must read, and a helper that edits a chunk and mends its CRC.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Wicker::Graphics::Testing {

struct PngSpec {
  PngSpec(int w, int h, int type, int depth, bool adam7, std::vector<std::uint8_t> rows,
          std::vector<std::uint8_t> rgbPalette = {}, std::vector<std::uint8_t> paletteAlpha = {})
      : width(w), height(h), colourType(type), bitDepth(depth), interlaced(adam7), pixels(std::move(rows)),
        palette(std::move(rgbPalette)), trnsAlpha(std::move(paletteAlpha)) {}

  int width = 0;
  int height = 0;
  int colourType = 0; ///< PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> pixels;    ///< rows as the file keeps them (16-bit samples big-endian)
  std::vector<std::uint8_t> palette;   ///< RGB triples
  std::vector<std::uint8_t> trnsAlpha; ///< palette alphas
  bool trnsColour = false;             ///< a tRNS colour (grey or RGB)
  std::uint16_t trnsValue[3] = {0, 0, 0};
};

std::vector<std::uint8_t> EncodePng(const PngSpec& spec);

/// Sets the IHDR width and height and recomputes its CRC.
void PatchPngSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height);

} // namespace Wicker::Graphics::Testing
