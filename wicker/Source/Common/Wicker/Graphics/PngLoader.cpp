#include "Wicker/Graphics/PngLoader.h"

#include "Wicker/Graphics/CairoBridge.h"
#include "Wicker/Graphics/SharedHandleRecord.h"

#include "platform/gui/PixelBuffer.h"
#include "platform/os/File.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Wicker::Graphics {

namespace {

/// Everything the reading allocates, in plain pointers: libpng's errors
/// return by longjmp, which must not skip destructors.
struct PngRead {
  png_structp png = nullptr;
  png_infop info = nullptr;
  HBITMAP bitmap = nullptr;
  png_bytep* rows = nullptr;
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  std::size_t offset = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
  if (length > read->size - read->offset)
    png_error(png, "truncated");
  std::memcpy(out, read->bytes + read->offset, length);
  read->offset += length;
}

constexpr std::uint32_t kMaxChunk = 8u << 20;

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

/// Whether each chunk up to the end of the pixel data (the last IDAT) lies
/// inside the bytes. libpng 1.6.39 takes a chunk's claimed length as given
/// in some readers (sPLT) and allocates it before reading a byte, whatever
/// the chunk limit: a 129-byte file claiming a 1.9 GB palette would take
/// that much memory. Chunks after the pixels are never read, so they are
/// not looked at.
bool ChunksFit(const std::uint8_t* bytes, std::size_t size) {
  if (size < 8)
    return false;
  bool inPixels = false;
  for (std::size_t offset = 8; size - offset >= 8;) {
    const std::uint32_t length = BigEndian32(bytes + offset);
    const bool idat = std::memcmp(bytes + offset + 4, "IDAT", 4) == 0;
    if (inPixels && !idat)
      return true;
    // The data and its CRC.
    if (length > size - offset - 8 || size - offset - 8 - length < 4)
      return false;
    inPixels = idat;
    offset += std::size_t(length) + 12;
  }
  return true;
}

void IgnoreWarning(png_structp, png_const_charp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

/// Header, transformations and pixels; false when the picture is refused.
/// Runs under the caller's setjmp: no objects with destructors here.
bool ReadImage(PngRead& read) {
  png_read_info(read.png, read.info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int interlace = 0;
  png_get_IHDR(read.png, read.info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
  if (width == 0 || height == 0 || width > png_uint_32(kMaxPngSide) || height > png_uint_32(kMaxPngSide) ||
      !platform::gui::PixelBuffer::sizeAllowed(width, height))
    return false;

  // Every image to four 8-bit channels A, R, G, B in memory order.
  const bool hasTrns = png_get_valid(read.png, read.info, PNG_INFO_tRNS) != 0;
  if (colourType == PNG_COLOR_TYPE_PALETTE)
    png_set_palette_to_rgb(read.png);
  if (hasTrns)
    png_set_tRNS_to_alpha(read.png);
  if (bitDepth == 16)
    png_set_strip_16(read.png);
  if (bitDepth < 8)
    png_set_expand(read.png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(read.png);
  if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns)
    png_set_filler(read.png, 0xFF, PNG_FILLER_BEFORE);
  else
    png_set_swap_alpha(read.png);
  png_set_interlace_handling(read.png);
  png_read_update_info(read.png, read.info);
  if (png_get_rowbytes(read.png, read.info) != png_size_t(width) * 4)
    return false;

  read.bitmap = CreateDIBSectionBitmap(Core::C2DSize(int(width), int(height)), 32);
  if (read.bitmap == nullptr)
    return false;
  read.rows = new png_bytep[height];
  for (png_uint_32 y = 0; y < height; ++y)
    read.rows[y] = read.bitmap->row(std::int32_t(y));
  png_read_image(read.png, read.rows);
  return true;
}

/// A R G B bytes to premultiplied words; true when any alpha is below 255.
bool Premultiply(platform::gui::PixelBuffer& pixels) {
  bool transparent = false;
  for (std::int32_t y = 0; y < pixels.height(); ++y) {
    std::uint8_t* p = pixels.row(y);
    for (std::int32_t x = 0; x < pixels.width(); ++x, p += 4) {
      const std::uint32_t a = p[0];
      const std::uint32_t r = (p[1] * a + 127) / 255;
      const std::uint32_t g = (p[2] * a + 127) / 255;
      const std::uint32_t b = (p[3] * a + 127) / 255;
      const std::uint32_t word = (a << 24) | (r << 16) | (g << 8) | b;
      std::memcpy(p, &word, 4);
      transparent |= a < 255;
    }
  }
  return transparent;
}

HBITMAP Decode(PngRead& read, bool* hasTransparency) {
  if (!ChunksFit(read.bytes, read.size))
    return nullptr;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &Fail, &IgnoreWarning);
  if (read.png == nullptr)
    return nullptr;
  read.info = png_create_info_struct(read.png);
  if (read.info == nullptr) {
    png_destroy_read_struct(&read.png, nullptr, nullptr);
    return nullptr;
  }
  // Bounds on what a hostile file can make libpng allocate: the sides, and
  // any one chunk (text, profiles, unknown chunks) at 8 MiB.
  png_set_user_limits(read.png, kMaxPngSide, kMaxPngSide);
  png_set_chunk_malloc_max(read.png, kMaxChunk);
  png_set_read_fn(read.png, &read, &ReadFromMemory);

  bool accepted = false;
  if (setjmp(png_jmpbuf(read.png)) == 0)
    accepted = ReadImage(read);
  png_destroy_read_struct(&read.png, &read.info, nullptr);
  delete[] read.rows;
  if (!accepted) {
    DeleteBitmapHandle(read.bitmap);
    return nullptr;
  }
  const bool transparent = Premultiply(*read.bitmap);
  if (hasTransparency != nullptr)
    *hasTransparency = transparent;
  return read.bitmap;
}

} // namespace

HBITMAP LoadPngFile(const char* path, bool* hasTransparency) {
  if (path == nullptr || *path == '\0')
    return nullptr;
  // Read whole, so its chunks can be checked before libpng sees them; no
  // accepted picture's file comes near the bound.
  // A pipe or device is refused without waiting on it.
  constexpr std::uint64_t kMaxFile = 1ull << 30;
  std::string bytes;
  if (platform::os::readRegularFile(path, kMaxFile, bytes) != 0 || bytes.empty())
    return nullptr;
  return DecodePng(bytes.data(), bytes.size(), hasTransparency);
}

HBITMAP DecodePng(const void* bytes, std::size_t size, bool* hasTransparency) {
  if (bytes == nullptr || size == 0)
    return nullptr;
  PngRead read;
  read.bytes = static_cast<const std::uint8_t*>(bytes);
  read.size = size;
  return Decode(read, hasTransparency);
}

} // namespace Wicker::Graphics
