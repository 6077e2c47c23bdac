/*
 * Writes a PngSpec through libpng into a byte vector, with no file on disk, and can afterwards
 * overwrite the size in the result. libpng hands its output to Append piece by piece, and an error
 * inside libpng jumps back into EncodePng, which turns it into an exception. PatchPngSize leaves
 * the pixel data alone, so a header can claim a size that its data does not have.
 */
#include "PngTestFiles.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <stdexcept>

namespace Wicker::Graphics::Testing {

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

void Put32(std::uint8_t* p, std::uint32_t v) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

} // namespace

std::vector<std::uint8_t> EncodePng(const PngSpec& spec) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows(std::size_t(spec.height));
  // libpng reports an error by jumping back here, so this point is set before the first call that
  // writes.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the test picture");
  }
  png_set_write_fn(png, &out, &Append, &NoFlush);
  png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colourType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  // Testing i + 2 drops an unfinished last triple: 7 bytes give 2 colours.
  for (std::size_t i = 0; i + 2 < spec.palette.size(); i += 3)
    palette.push_back({spec.palette[i], spec.palette[i + 1], spec.palette[i + 2]});
  if (!palette.empty())
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
  png_color_16 colour{};
  colour.gray = spec.trnsValue[0];
  colour.red = spec.trnsValue[0];
  colour.green = spec.trnsValue[1];
  colour.blue = spec.trnsValue[2];
  // Palette alphas win over the single colour when a spec has both.
  if (!spec.trnsAlpha.empty())
    png_set_tRNS(png, info, spec.trnsAlpha.data(), int(spec.trnsAlpha.size()), nullptr);
  else if (spec.trnsColour)
    png_set_tRNS(png, info, nullptr, 0, &colour);
  png_write_info(png, info);
  // Rows are equally long and unpadded: 27 bytes over 3 rows give a stride of 9. They stay whole
  // for interlaced files too, since png_write_image makes the Adam7 passes itself.
  const std::size_t stride = spec.pixels.size() / std::size_t(spec.height);
  for (int y = 0; y < spec.height; ++y)
    rows[std::size_t(y)] = const_cast<png_bytep>(spec.pixels.data()) + std::size_t(y) * stride;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void PatchPngSize(std::vector<std::uint8_t>& png, std::uint32_t width, std::uint32_t height) {
  // Signature (8), IHDR length (4), "IHDR" (4), 13 data bytes, CRC.
  std::uint8_t* chunk = png.data() + 12;
  Put32(chunk + 4, width);
  Put32(chunk + 8, height);
  // A chunk's CRC covers its type and data but not its length, so it runs over 17 bytes from
  // offset 12 and is stored at offset 29. It must follow both size writes.
  Put32(chunk + 4 + 13, std::uint32_t(crc32(0, chunk, 4 + 13)));
}

} // namespace Wicker::Graphics::Testing
