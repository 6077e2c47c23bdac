/*
 * Decodes icon and cursor files into one premultiplied ARGB image with a hotspot, and maps cursor
 * kinds to theme names. The directory is walked entry by entry; each plausible entry is decoded as
 * a DIB, and the result closest to 32 x 32 is kept. An entry that cannot be decoded is skipped
 * rather than failing the file, so the result stays empty only when none succeeds.
 */
#include <platform/gui/Cursor.h>

#include <cstdlib>
#include <cstring>

#include "ByteReader.h"

namespace platform::gui {

namespace {

constexpr std::size_t kDirHeader = 6;
constexpr std::size_t kDirEntry = 16;
// A cursor or icon image is never larger than a 256 x 256 32-bit DIB with
// its mask and palette; more in an entry's size field is a lie.
constexpr std::uint64_t kMaxImageBytes = 40 + 1024 + 256 * 256 * 4 + 256 * 32;

struct Entry {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::int32_t hotX = 0;
  std::int32_t hotY = 0;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
};

// Scales each colour by alpha, rounding down; alpha 255 leaves colours as they are and alpha 0
// gives a zero pixel.
std::uint32_t premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
}

// One DIB image (header, palette, XOR rows, AND rows; bottom up) into ARGB32.
PixelBuffer decodeDib(detail::ByteReader& in, const Entry& e) {
  const std::uint64_t at = e.offset;
  const std::uint32_t headerSize = in.u32(at);
  const std::int32_t width = in.i32(at + 4);
  const std::int32_t doubleHeight = in.i32(at + 8);
  const std::uint16_t planes = in.u16(at + 12);
  const std::uint16_t depth = in.u16(at + 14);
  const std::uint32_t compression = in.u32(at + 16);
  const std::uint32_t colours = in.u32(at + 32);
  // Tests all the reads above at once. The header length must fit within the entry because the
  // palette position is computed from it; a plane count of 0 is tolerated.
  if (in.failed() || headerSize < 40 || headerSize > e.size || planes > 1 || compression != 0)
    return {};
  // The height counts the image and its mask.
  if (doubleHeight < 2 || doubleHeight % 2 != 0)
    return {};
  // A stored height of 64 therefore describes a 32-row image followed by 32 mask rows.
  const std::int32_t height = doubleHeight / 2;
  if (width <= 0 || height <= 0 || width > kMaxCursorSide || height > kMaxCursorSide)
    return {};
  if (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32)
    return {};
  std::uint32_t palette[256] = {};
  std::uint64_t paletteSize = 0;
  const std::uint64_t paletteAt = at + headerSize;
  if (depth <= 8) {
    const std::uint32_t most = 1u << depth;
    // Zero or an excessive count means the full table for the depth. Slots beyond a shorter table
    // stay 0, which is black.
    paletteSize = colours == 0 || colours > most ? most : colours;
    if (!in.has(paletteAt, paletteSize * 4))
      return {};
    for (std::uint32_t i = 0; i < paletteSize; ++i) {
      const std::uint8_t* p = in.at(std::size_t(paletteAt + 4 * i));
      palette[i] = (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
  }
  // Both kinds of row are padded to 4 bytes: at width 32 and depth 4 a colour row takes 16 bytes
  // and a mask row 4.
  const std::uint64_t xorStride = (std::uint64_t(width) * depth + 31) / 32 * 4;
  const std::uint64_t andStride = (std::uint64_t(width) + 31) / 32 * 4;
  const std::uint64_t xorAt = paletteAt + paletteSize * 4;
  const std::uint64_t andAt = xorAt + xorStride * std::uint64_t(height);
  // Covers the colour rows and the mask rows directly after them, so the row pointers below need
  // no checks of their own. The mask must be present even when a 32-bit image uses its alpha
  // instead.
  if (!in.has(xorAt, (xorStride + andStride) * std::uint64_t(height)))
    return {};

  PixelBuffer out = PixelBuffer::allocate(width, height, 32);
  if (out.isEmpty())
    return {};
  // Decided for the whole image before converting: one nonzero alpha byte makes the alpha channel
  // count and the mask be ignored. If all are 0, the mask alone determines transparency.
  bool alphaUsed = false;
  if (depth == 32)
    for (std::int32_t y = 0; y < height && !alphaUsed; ++y)
      for (std::int32_t x = 0; x < width; ++x)
        if (in.at(std::size_t(xorAt + std::uint64_t(y) * xorStride))[4 * x + 3] != 0) {
          alphaUsed = true;
          break;
        }
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint64_t fileRow = std::uint64_t(height - 1 - y);
    const std::uint8_t* src = in.at(std::size_t(xorAt + fileRow * xorStride));
    const std::uint8_t* mask = in.at(std::size_t(andAt + fileRow * andStride));
    auto* dst = reinterpret_cast<std::uint32_t*>(out.row(y));
    for (std::int32_t x = 0; x < width; ++x) {
      std::uint32_t rgb = 0;
      std::uint32_t alpha = 255;
      switch (depth) {
      case 1:
        rgb = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4: {
        const unsigned index = (x & 1) ? (src[x >> 1] & 15) : (src[x >> 1] >> 4);
        rgb = index < paletteSize ? palette[index] : 0;
        break;
      }
      case 8:
        rgb = src[x] < paletteSize ? palette[src[x]] : 0;
        break;
      case 24:
        rgb = (std::uint32_t(src[3 * x + 2]) << 16) | (std::uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
        break;
      case 32:
        rgb = (std::uint32_t(src[4 * x + 2]) << 16) | (std::uint32_t(src[4 * x + 1]) << 8) | src[4 * x];
        if (alphaUsed)
          alpha = src[4 * x + 3];
        break;
      default:
        break;
      }
      const bool masked = (mask[x >> 3] >> (7 - (x & 7))) & 1;
      if (!alphaUsed && masked) {
        // AND 1 over XOR 0 is transparent; AND 1 over a colour inverts the
        // screen, which a cursor image cannot hold: black stands in for it.
        alpha = rgb == 0 ? 0 : 255;
        rgb = 0;
      }
      dst[x] = premultiplied(alpha, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
    }
  }
  return out;
}

// Clamps a hotspot coordinate to 0 .. size - 1, so 40 in a 32-pixel image becomes 31; size must be
// at least 1.
std::int32_t holdInside(std::int32_t v, std::int32_t size) {
  return v < 0 ? 0 : (v >= size ? size - 1 : v);
}

} // namespace

CursorImage decodeCursorFile(const void* bytes, std::size_t size) {
  if (bytes == nullptr)
    return {};
  detail::ByteReader in(bytes, size);
  const std::uint16_t reserved = in.u16(0);
  const std::uint16_t type = in.u16(2);
  const std::uint16_t count = in.u16(4);
  // Type 1 is an icon and type 2 a cursor. The full directory must be present, so the entry reads
  // in the loop cannot run past the end.
  if (in.failed() || reserved != 0 || (type != 1 && type != 2) || count == 0 ||
      !in.has(kDirHeader, std::uint64_t(count) * kDirEntry))
    return {};

  // Of the entries that decode, the one nearest 32 x 32 (the first of equals).
  CursorImage best;
  std::int64_t bestDistance = -1;
  for (std::uint16_t i = 0; i < count; ++i) {
    const std::uint64_t at = kDirHeader + std::uint64_t(i) * kDirEntry;
    Entry e;
    // A side of 256 does not fit in a byte and is stored as 0.
    e.width = in.u8(at) == 0 ? 256 : in.u8(at);
    e.height = in.u8(at + 1) == 0 ? 256 : in.u8(at + 1);
    e.hotX = in.u16(at + 4);
    e.hotY = in.u16(at + 6);
    e.size = in.u32(at + 8);
    e.offset = in.u32(at + 12);
    // The minimum of 40 bytes also guarantees the four that the PNG signature test compares.
    if (e.size < 40 || e.size > kMaxImageBytes || !in.has(e.offset, e.size))
      continue;
    static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    if (std::memcmp(in.at(std::size_t(e.offset)), kPng, 4) == 0)
      continue; // PNG images inside cursor files are not read
    // Only the entry's own bytes are the image's.
    detail::ByteReader image(in.at(0), std::size_t(e.offset + e.size));
    // The reader begins at the file's first byte and stops at the entry's last, so e.offset can be
    // used unchanged.
    PixelBuffer pixels = decodeDib(image, e);
    if (pixels.isEmpty())
      continue;
    // Sums the differences of both sides: 16 x 16 and 48 x 48 both score 32, so whichever comes
    // first wins. The initial -1 lets the first decoded image in.
    const std::int64_t distance = std::abs(pixels.width() - 32) + std::abs(pixels.height() - 32);
    if (bestDistance >= 0 && distance >= bestDistance)
      continue;
    bestDistance = distance;
    best.pixels = pixels;
    // Icons carry no hotspot, so their centre is used.
    if (type == 1) {
      best.hotX = pixels.width() / 2;
      best.hotY = pixels.height() / 2;
    } else {
      best.hotX = holdInside(e.hotX, pixels.width());
      best.hotY = holdInside(e.hotY, pixels.height());
    }
  }
  return best;
}

CursorImage loadCursorFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // Files above 64 MiB are refused; one that cannot be read gives the same empty result as one
  // that does not decode.
  if (!detail::readFileBytes(path, 64u << 20, bytes))
    return {};
  return decodeCursorFile(bytes.data(), bytes.size());
}

// Returns null for a kind outside the table, so callers must test the result.
const char* cursorThemeName(int kind) {
  // Names every Xcursor theme carries (the core font's names), in kind order.
  static constexpr const char* kNames[] = {
      "left_ptr",
      "hand2",
      "crosshair",
      "watch",
      "sb_up_arrow",
      "fleur",
      "sb_h_double_arrow",
      "sb_v_double_arrow",
      "top_left_corner",
      "top_right_corner",
      "crossed_circle",
      "left_ptr_watch",
      "xterm",
  };
  // Ties the literal bound below to the table: adding a name without changing both fails to
  // compile.
  static_assert(sizeof kNames / sizeof kNames[0] == 13);
  return kind >= 0 && kind < 13 ? kNames[kind] : nullptr;
}

} // namespace platform::gui
