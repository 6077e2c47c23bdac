/*
 * Builds BMP and cursor files byte by byte in memory, giving readers input whose right pixels are
 * known. Each writer first works out the offsets and total size, allocates a zeroed buffer, then
 * stores header fields and pixels by position. Fields never written therefore read as 0, and the
 * packed pixels and mask bits can simply be ORed in. The store helpers do not check bounds, so the
 * size sums must agree with the loops that follow.
 */
#include "ImageFixtures.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace platform::gui::test {

// Low byte first, as both file formats require: 0x1234 is stored as 34 12, and bits above 16 are
// dropped.
void put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  out[at] = std::uint8_t(v);
  out[at + 1] = std::uint8_t(v >> 8);
}

void put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out[at + i] = std::uint8_t(v >> (8 * i));
}

namespace {

// Places an 8-bit channel in the bits of its mask. With 0x7C00 the shift is 10 and the width 5, so
// 0xFF becomes 0x1F and lands as 0x7C00. The mask must be one unbroken run of bits; an empty one
// contributes nothing.
std::uint32_t cutTo(std::uint32_t mask, std::uint32_t c8) {
  if (mask == 0)
    return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  // Narrow fields lose the low bits, without rounding; wide ones get zeros below, so 0xFF in ten
  // bits is 0x3FC.
  const std::uint32_t field = bits <= 8 ? c8 >> (8 - bits) : c8 << (bits - 8);
  return (field << shift) & mask;
}

std::size_t strideOf(std::int32_t width, int depth) {
  // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 is 3
  // words, so 12 bytes.
  return std::size_t((width * depth + 31) / 32 * 4);
}

} // namespace

std::vector<std::uint8_t> writeBmp(const RefImage& image, const BmpLayout& layout) {
  const int depth = layout.depth;
  std::vector<std::uint32_t> palette;
  if (depth <= 8) {
    // Alpha is stripped, so colours differing only in alpha share one entry. The pixel loop must
    // strip it the same way to find them again.
    for (std::uint32_t c : image.argb)
      if (std::find(palette.begin(), palette.end(), c & 0xFFFFFFu) == palette.end())
        palette.push_back(c & 0xFFFFFFu);
    if (palette.size() > (1u << depth))
      throw std::logic_error("too many colours for the depth");
  }
  const bool core = layout.infoSize == 12;
  // Only the 40-byte header is followed by separate masks, three of four bytes each. Longer
  // headers contain them, yet at the same file offset, 14 + 40 = 54, so one loop below serves
  // both.
  const std::size_t maskBytes = layout.bitfields && layout.infoSize == 40 ? 12 : 0;
  const std::size_t entry = core ? 3 : 4;
  const std::size_t paletteOffset = 14 + std::size_t(layout.infoSize) + maskBytes;
  const std::size_t pixelOffset = paletteOffset + palette.size() * entry;
  const std::size_t stride = strideOf(image.width, depth);
  std::vector<std::uint8_t> out(pixelOffset + stride * std::size_t(image.height), 0);
  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, std::uint32_t(out.size()));
  put32(out, 10, std::uint32_t(pixelOffset));
  put32(out, 14, std::uint32_t(layout.infoSize));
  if (core) {
    put16(out, 18, std::uint32_t(image.width));
    put16(out, 20, std::uint32_t(image.height));
    put16(out, 22, 1);
    put16(out, 24, std::uint32_t(depth));
  } else {
    put32(out, 18, std::uint32_t(image.width));
    put32(out, 22, std::uint32_t(layout.topDown ? -image.height : image.height));
    put16(out, 26, 1);
    put16(out, 28, std::uint32_t(depth));
    put32(out, 30, layout.bitfields ? 3u : 0u);
    // The colour count matters when the palette is shorter than the depth allows; with 0 a reader
    // would expect the full 2^depth entries.
    put32(out, 46, std::uint32_t(palette.size()));
    if (layout.bitfields) {
      for (int i = 0; i < 3; ++i)
        put32(out, 54 + 4 * std::size_t(i), layout.masks[i]);
      // The alpha mask lies at 14 + 52 = 66, a place that belongs to the header only from 56 bytes
      // on. In a 40-byte layout it is already past the masks.
      if (layout.infoSize >= 56)
        put32(out, 66, layout.masks[3]);
    }
  }
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::uint32_t c = palette[i];
    out[paletteOffset + i * entry] = std::uint8_t(c);
    out[paletteOffset + i * entry + 1] = std::uint8_t(c >> 8);
    out[paletteOffset + i * entry + 2] = std::uint8_t(c >> 16);
  }
  for (std::int32_t y = 0; y < image.height; ++y) {
    // Files are bottom-up unless the height is negative: in an image 4 high, the top row y = 0
    // goes to file row 3.
    const std::int32_t fileRow = layout.topDown ? y : image.height - 1 - y;
    std::uint8_t* row = out.data() + pixelOffset + stride * std::size_t(fileRow);
    for (std::int32_t x = 0; x < image.width; ++x) {
      const std::uint32_t c = image.argb[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
      const std::uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
      if (depth <= 8) {
        const auto index = std::uint32_t(std::find(palette.begin(), palette.end(), c & 0xFFFFFFu) - palette.begin());
        // The leftmost pixel takes the highest bits. At 4 bits an even x fills the high half of
        // the byte; at 1 bit x = 10 sets 0x20 in byte 1.
        if (depth == 8)
          row[x] = std::uint8_t(index);
        else if (depth == 4)
          row[x >> 1] |= std::uint8_t((x & 1) ? index : index << 4);
        else if (index != 0)
          row[x >> 3] |= std::uint8_t(0x80u >> (x & 7));
        continue;
      }
      std::uint32_t w = 0;
      if (layout.bitfields)
        w = cutTo(layout.masks[0], r) | cutTo(layout.masks[1], g) | cutTo(layout.masks[2], b) |
            cutTo(layout.masks[3], a);
      else if (depth == 16)
        w = cutTo(0x7C00, r) | cutTo(0x03E0, g) | cutTo(0x1F, b);
      else
        w = c;
      // Low byte first gives blue, green, red; at 24 bits the loop stops after three bytes and
      // alpha is left out.
      for (int i = 0; i < depth / 8; ++i)
        row[std::size_t(x) * std::size_t(depth / 8) + std::size_t(i)] = std::uint8_t(w >> (8 * i));
    }
  }
  return out;
}

std::vector<std::uint8_t> writeCur(const RefImage& image, int depth, int hotX, int hotY) {
  const std::size_t paletteBytes = depth == 1 ? 8 : 0;
  const std::size_t xorStride = strideOf(image.width, depth);
  const std::size_t andStride = strideOf(image.width, 1);
  // The colour rows and the AND rows have separate strides, since each is padded on its own. The
  // 22 bytes in front are the 6-byte directory and one 16-byte entry.
  const std::size_t dib = 40 + paletteBytes + (xorStride + andStride) * std::size_t(image.height);
  std::vector<std::uint8_t> out(22 + dib, 0);
  put16(out, 2, 2); // cursor
  put16(out, 4, 1);
  // The size fields are one byte each; 256 wraps to 0, which the format defines as 256.
  out[6] = std::uint8_t(image.width);
  out[7] = std::uint8_t(image.height);
  out[8] = depth == 1 ? 2 : 0;
  put16(out, 10, std::uint32_t(hotX));
  put16(out, 12, std::uint32_t(hotY));
  put32(out, 14, std::uint32_t(dib));
  put32(out, 18, 22);
  const std::size_t h = 22;
  put32(out, h, 40);
  put32(out, h + 4, std::uint32_t(image.width));
  // The header's height counts the colour rows and the mask rows together, so a 32-pixel cursor
  // states 64.
  put32(out, h + 8, std::uint32_t(image.height * 2));
  put16(out, h + 12, 1);
  put16(out, h + 14, std::uint32_t(depth));
  if (depth == 1)
    put32(out, h + 44, 0xFFFFFF); // entry 0 black, entry 1 white
  const std::size_t xorAt = h + 40 + paletteBytes;
  const std::size_t andAt = xorAt + xorStride * std::size_t(image.height);
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::size_t fileRow = std::size_t(image.height - 1 - y);
    for (std::int32_t x = 0; x < image.width; ++x) {
      const std::uint32_t c = image.argb[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
      const bool transparent = (c >> 24) == 0;
      if (transparent)
        out[andAt + fileRow * andStride + std::size_t(x >> 3)] |= std::uint8_t(0x80u >> (x & 7));
      if (depth == 1) {
        // A transparent pixel must keep colour bit 0: with its mask bit set, a colour bit of 1
        // would invert the screen instead of leaving it alone.
        if (!transparent && ((c >> 8) & 255) == 255)
          out[xorAt + fileRow * xorStride + std::size_t(x >> 3)] |= std::uint8_t(0x80u >> (x & 7));
      } else {
        put32(out, xorAt + fileRow * xorStride + 4 * std::size_t(x), c);
      }
    }
  }
  return out;
}

} // namespace platform::gui::test
