/*
 * Turns BMP bytes into a 32-bit premultiplied ARGB buffer and a flag telling whether the file
 * carried real alpha. The header is parsed and checked first, then the format, the palette and the
 * extent of the pixel rows, and only then is the output allocated. One pass converts file pixels
 * to ARGB words; formats with alpha get a second pass that premultiplies them or makes them
 * opaque. Each check that fails returns the image before its pixels are set.
 */
#include <platform/gui/BmpFile.h>

#include <array>
#include <cstring>

#include "ByteReader.h"

namespace platform::gui {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::size_t kFileHeaderSize = 14;

// One channel of a BI_BITFIELDS mask, scaled to 8 bits. An empty mask reads 0.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;

  // Shifts the mask down to bit 0 to find the largest field value: 0x03E0 gives shift 5 and max
  // 31. A zero mask skips the loop, which would otherwise never find a set bit, and leaves max at
  // 0, the mark of an absent channel.
  explicit Channel(std::uint32_t m = 0) : mask(m) {
    if (mask != 0) {
      // A plain loop: the baseline build carries no tzcnt.
      while (((mask >> shift) & 1u) == 0)
        ++shift;
      max = mask >> shift;
    }
  }
  std::uint32_t read(std::uint32_t v) const {
    if (max == 0)
      return 0;
    // 64 bits, because a wide mask times 255 would overflow 32. Adding half of max rounds to
    // nearest: 16 in a five-bit field gives (4080 + 15) / 31 = 132.
    const std::uint64_t field = (v & mask) >> shift;
    return std::uint32_t((field * 255 + max / 2) / max);
  }
};

std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

struct Header {
  std::int32_t width = 0;
  std::int32_t height = 0; // absolute
  bool topDown = false;
  int depth = 0;
  std::uint32_t compression = 0;
  std::uint32_t colours = 0; // palette entries in the file
  std::size_t paletteOffset = 0;
  std::size_t paletteEntrySize = 4;
  std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
  std::uint64_t pixelOffset = 0;
};

// Fills h from the file and info headers; h is meaningful only when this returns true. Reads past
// the end yield 0 and are caught by one failed() check after the fields are in.
bool readHeader(detail::ByteReader& in, Header& h) {
  if (in.u8(0) != 'B' || in.u8(1) != 'M')
    return false;
  h.pixelOffset = in.u32(10);
  const std::uint32_t infoSize = in.u32(14);
  const std::size_t info = kFileHeaderSize;
  // Held in 64 bits so that negating the lowest 32-bit height cannot overflow.
  std::int64_t height = 0;
  if (infoSize == 12) {
    // The OS/2 core header: 16-bit sizes, 3-byte palette entries, no compression.
    h.width = in.u16(info + 4);
    height = std::int16_t(in.u16(info + 6));
    h.depth = in.u16(info + 10);
    h.paletteEntrySize = 3;
    h.paletteOffset = info + 12;
  } else if (infoSize >= 40 && infoSize <= 4096) {
    h.width = in.i32(info + 4);
    height = in.i32(info + 8);
    h.depth = in.u16(info + 14);
    h.compression = in.u32(info + 16);
    h.colours = in.u32(info + 32);
    h.paletteOffset = info + infoSize;
    if (h.compression == kBiBitfields) {
      // The masks sit in the larger headers, else right after the 40 bytes.
      for (int i = 0; i < 3; ++i)
        h.masks[i] = in.u32(info + 40 + 4 * i);
      // An alpha mask exists only when the header is long enough to hold bytes 52 to 55. With a
      // 40-byte header the three colour masks follow it, so the palette starts 12 bytes later.
      if (infoSize >= 56)
        h.masks[3] = in.u32(info + 52);
      if (infoSize == 40)
        h.paletteOffset += 12;
    }
  } else {
    return false;
  }
  // The plane count must be 1; it sits at byte 8 of the core header and byte 12 of the others.
  // Fields beyond it have been read by now, so this read stays in range once failed() is false.
  if (in.failed() || in.u16(info + (infoSize == 12 ? 8 : 12)) != 1)
    return false;
  h.topDown = height < 0;
  const std::int64_t rows = height < 0 ? -height : height;
  if (!PixelBuffer::sizeAllowed(h.width, rows))
    return false;
  h.height = std::int32_t(rows);
  return true;
}

// The pixel loop relies on this list: a depth not named here never reaches its switch, and masks
// are accepted only for 16 and 32 bits.
bool formatSupported(const Header& h) {
  if (h.compression == kBiRgb)
    return h.depth == 1 || h.depth == 4 || h.depth == 8 || h.depth == 16 || h.depth == 24 || h.depth == 32;
  if (h.compression == kBiBitfields)
    return h.depth == 16 || h.depth == 32;
  return false;
}

} // namespace

BmpImage decodeBmp(const void* bytes, std::size_t size) {
  BmpImage image;
  if (bytes == nullptr)
    return image;
  detail::ByteReader in(bytes, size);
  Header h;
  if (!readHeader(in, h) || !formatSupported(h))
    return image;

  // The palette: file entries (at most 1 << depth), unused ones black.
  std::array<std::uint32_t, 256> palette{};
  std::uint32_t paletteSize = 0;
  if (h.depth <= 8) {
    const std::uint32_t most = 1u << h.depth;
    // A count of 0 means a full table, and a larger count is cut down: 200 colours at depth 4
    // become 16.
    paletteSize = h.colours == 0 || h.colours > most ? most : h.colours;
    if (!in.has(h.paletteOffset, std::uint64_t(paletteSize) * h.paletteEntrySize))
      return image;
    for (std::uint32_t i = 0; i < paletteSize; ++i) {
      const std::uint8_t* e = in.at(h.paletteOffset + i * h.paletteEntrySize);
      palette[i] = argb(255, e[2], e[1], e[0]);
    }
    // Filling all 256 slots lets the pixel loop index with any byte value without a check.
    for (std::uint32_t i = paletteSize; i < palette.size(); ++i)
      palette[i] = argb(255, 0, 0, 0);
  }

  // Rows are padded to whole 32-bit units: 5 pixels at 24 bits are 120 bits, which take 16 bytes.
  const std::uint64_t fileStride = (std::uint64_t(h.width) * h.depth + 31) / 32 * 4;
  // This one range check covers every row, and the unchecked pointers taken from at() in the loop
  // depend on it.
  if (h.pixelOffset < kFileHeaderSize || !in.has(h.pixelOffset, fileStride * std::uint64_t(h.height)))
    return image;

  PixelBuffer out = PixelBuffer::allocate(h.width, h.height, 32);
  if (out.isEmpty())
    return image;

  Channel red, green, blue, alpha;
  if (h.compression == kBiBitfields) {
    red = Channel(h.masks[0]);
    green = Channel(h.masks[1]);
    blue = Channel(h.masks[2]);
    alpha = Channel(h.masks[3]);
  } else if (h.depth == 16) {
    // 16-bit pixels without masks are 5-5-5; the top bit is ignored and alpha stays absent, so
    // they come out opaque.
    red = Channel(0x7C00);
    green = Channel(0x03E0);
    blue = Channel(0x001F);
  }

  bool anyAlpha = false;
  for (std::int32_t y = 0; y < h.height; ++y) {
    // Rows are stored bottom up unless the height was negative, so output row 0 normally comes
    // from the last file row.
    const std::int32_t fileRow = h.topDown ? y : h.height - 1 - y;
    const std::uint8_t* src = in.at(std::size_t(h.pixelOffset + std::uint64_t(fileRow) * fileStride));
    auto* dst = reinterpret_cast<std::uint32_t*>(out.row(y));
    for (std::int32_t x = 0; x < h.width; ++x) {
      std::uint32_t pixel = 0;
      switch (h.depth) {
      case 1:
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        pixel = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        pixel = palette[(x & 1) ? (src[x >> 1] & 15) : (src[x >> 1] >> 4)];
        break;
      case 8:
        pixel = palette[src[x]];
        break;
      case 16: {
        const std::uint32_t w = std::uint32_t(src[2 * x] | (src[2 * x + 1] << 8));
        pixel = argb(alpha.max != 0 ? alpha.read(w) : 255, red.read(w), green.read(w), blue.read(w));
        break;
      }
      case 24:
        pixel = argb(255, src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
      case 32: {
        std::uint32_t w;
        // Copied rather than dereferenced, since the pixel offset comes from the file and need not
        // be aligned to 4.
        std::memcpy(&w, src + 4 * x, 4);
        if (h.compression == kBiBitfields)
          pixel = argb(alpha.max != 0 ? alpha.read(w) : 255, red.read(w), green.read(w), blue.read(w));
        else
          pixel = w; // BI_RGB: the top byte is alpha or unused, decided below
        break;
      }
      default:
        break;
      }
      dst[x] = pixel;
    }
  }

  // 32-bit BI_RGB and 16/32-bit masks with alpha: straight alpha in the file.
  const bool alphaInFile = (h.depth == 32 && h.compression == kBiRgb) || alpha.max != 0;
  if (alphaInFile) {
    // The whole image has to be scanned before any pixel is changed, because a single nonzero
    // alpha decides how all of them are treated. The outer condition ends the scan, as the break
    // leaves only the inner loop.
    for (std::int32_t y = 0; y < h.height && !anyAlpha; ++y) {
      const auto* line = reinterpret_cast<const std::uint32_t*>(out.row(y));
      for (std::int32_t x = 0; x < h.width; ++x)
        if ((line[x] >> 24) != 0) {
          anyAlpha = true;
          break;
        }
    }
    for (std::int32_t y = 0; y < h.height; ++y) {
      auto* line = reinterpret_cast<std::uint32_t*>(out.row(y));
      for (std::int32_t x = 0; x < h.width; ++x) {
        const std::uint32_t w = line[x];
        if (!anyAlpha) {
          // Every alpha byte 0: the writer left them unused, so the image is opaque.
          line[x] = w | 0xFF000000u;
          continue;
        }
        const std::uint32_t a = w >> 24;
        // Premultiplies, rounding down: colour 200 at alpha 128 becomes 100.
        line[x] = argb(a, ((w >> 16) & 255) * a / 255, ((w >> 8) & 255) * a / 255, (w & 255) * a / 255);
      }
    }
  }
  image.pixels = out;
  image.hasAlpha = anyAlpha;
  return image;
}

BmpImage loadBmpFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  // The largest file a readable bitmap can need: the pixel cap plus headers.
  if (!detail::readFileBytes(path, PixelBuffer::kMaxBytes + (1u << 16), bytes))
    return {};
  return decodeBmp(bytes.data(), bytes.size());
}

} // namespace platform::gui
