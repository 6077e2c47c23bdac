/*
 * Holds pixel rows of 1, 8, 16, 24 or 32 bits, in memory of its own or someone else's, and
 * converts them to and from 32-bit ARGB words. allocate and view are the two ways in: both check
 * depth, size and stride first and hand back a default-constructed buffer on refusal, so later
 * code tests mPixels for null or switches on mDepth. Whole-image conversion walks row by row, with
 * 24-bit reads going through the kernel table and the 16, 8 and 1-bit writes through setPixel.
 * Pixel access does no range check of its own here.
 */
#include <platform/gui/PixelBuffer.h>

#include <platform/os/SimdLevel.h>

#include "PixelKernels.h"

#include <cstring>
#include <new>

namespace platform::gui {

namespace {

bool depthKnown(int depth) {
  return depth == 1 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

// The brightness rule shared by the 8-bit and 1-bit writers.
unsigned brightness(unsigned r, unsigned g, unsigned b) {
  // Green counts twice and the weights add up to 4, so the result stays within 0..255. Pure green
  // gives 510 >> 2 = 127, just under the 1-bit writer's threshold of 128.
  return (r + 2 * g + b) >> 2;
}

// Each argument must fit in 8 bits, since a larger one would spill into the channel above it.
std::uint32_t opaque(unsigned r, unsigned g, unsigned b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

unsigned widen5(unsigned v) {
  // Repeating the top bits at the bottom stretches 0..31 over the full 0..255: 31 gives 248 | 7 =
  // 255 and 16 gives 128 | 4 = 132. A plain shift would leave white at 248.
  return (v << 3) | (v >> 2);
}

// The cairo bridge's 24-bit shadow, the hot conversion, generic form: four
// pixels from three little-endian words (B0 G0 R0 B1 | G1 R1 B2 G2 | R2 B3 G3 R3).
void rgb24ToArgb32Generic(const std::uint8_t* __restrict in, std::uint32_t* __restrict out, std::int32_t width) {
  std::int32_t x = 0;
  // Only whole groups of four go through here, so nothing past 3 * width bytes is read. A width of
  // 7 takes one group and leaves three pixels to the loop below.
  for (; x + 4 <= width; x += 4, in += 12) {
    std::uint32_t w[3];
    // memcpy because a 24-bit row need not start on a 4-byte boundary.
    std::memcpy(w, in, 12);
    out[x] = 0xFF000000u | (w[0] & 0xFFFFFFu);
    // Pixel 1 straddles two words: its blue is the top byte of w[0], its green and red the low
    // half of w[1].
    out[x + 1] = 0xFF000000u | (w[0] >> 24) | ((w[1] & 0xFFFFu) << 8);
    out[x + 2] = 0xFF000000u | (w[1] >> 16) | ((w[2] & 0xFFu) << 16);
    out[x + 3] = 0xFF000000u | (w[2] >> 8);
  }
  for (; x < width; ++x, in += 3)
    out[x] = opaque(in[2], in[1], in[0]);
}

} // namespace

namespace generic {
// The extern declaration in the header gives this const external linkage; without it the table
// would be private to one translation unit.
const PixelKernels kPixelKernels = {&rgb24ToArgb32Generic};
} // namespace generic

const PixelKernels& pixelKernels() {
  return platform::os::levelTable(generic::kPixelKernels, &avx2::kPixelKernels);
}

std::int32_t PixelBuffer::strideFor(std::int32_t width, int bitsPerPixel) {
  if (width <= 0 || !depthKnown(bitsPerPixel))
    return 0;
  // Rows are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3
  // units, 12 bytes. The product is taken in 64 bits, but the result is narrowed, so allocate and
  // view check sizeAllowed first.
  return std::int32_t(((std::int64_t(width) * bitsPerPixel + 31) / 32) * 4);
}

bool PixelBuffer::sizeAllowed(std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
    return false;
  // Counts 4 bytes a pixel whatever the depth, which covers the padded stride of each known depth.
  // With both sides at most 0x7FFFFFFF the product still fits in 64 unsigned bits.
  return std::uint64_t(width) * std::uint64_t(height) * 4 <= kMaxBytes;
}

PixelBuffer PixelBuffer::allocate(std::int32_t width, std::int32_t height, int bitsPerPixel, RowOrder order) {
  PixelBuffer buffer;
  if (!depthKnown(bitsPerPixel) || !sizeAllowed(width, height))
    return buffer;
  const std::int32_t stride = strideFor(width, bitsPerPixel);
  const std::size_t bytes = std::size_t(stride) * std::size_t(height);
  // The trailing parentheses zero the block, row padding included; nothrow turns a failed
  // allocation into the null tested next.
  auto* pixels = new (std::nothrow) std::uint8_t[bytes]();
  if (pixels == nullptr)
    return buffer;
  // The block came from new[], so the keeper needs the array deleter.
  buffer.mKeeper = std::shared_ptr<std::uint8_t>(pixels, std::default_delete<std::uint8_t[]>());
  buffer.mPixels = pixels;
  buffer.mWidth = width;
  buffer.mHeight = height;
  buffer.mStride = stride;
  buffer.mDepth = bitsPerPixel;
  buffer.mOrder = order;
  return buffer;
}

PixelBuffer PixelBuffer::view(void* pixels, std::int32_t width, std::int32_t height, int bitsPerPixel,
                              std::int32_t strideBytes, RowOrder order, std::shared_ptr<void> keeper) {
  PixelBuffer buffer;
  // The order matters: strideFor is reached only with a known depth and an allowed size. Its
  // result is then positive, so a negative or zero stride is refused too.
  if (pixels == nullptr || !depthKnown(bitsPerPixel) || !sizeAllowed(width, height) ||
      strideBytes < strideFor(width, bitsPerPixel))
    return buffer;
  // An empty keeper is accepted; the pixels must then be kept alive by other means for as long as
  // the view is used.
  buffer.mKeeper = std::move(keeper);
  buffer.mPixels = static_cast<std::uint8_t*>(pixels);
  buffer.mWidth = width;
  buffer.mHeight = height;
  buffer.mStride = strideBytes;
  buffer.mDepth = bitsPerPixel;
  buffer.mOrder = order;
  return buffer;
}

Rgb PixelBuffer::getPixel(std::int32_t x, std::int32_t y) const {
  const std::uint8_t* line = row(y);
  switch (mDepth) {
  case 32: {
    std::uint32_t w;
    std::memcpy(&w, line + 4 * std::ptrdiff_t(x), 4);
    return {std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)};
  }
  case 24: {
    const std::uint8_t* p = line + 3 * std::ptrdiff_t(x);
    return {p[2], p[1], p[0]};
  }
  case 16: {
    std::uint16_t w;
    std::memcpy(&w, line + 2 * std::ptrdiff_t(x), 2);
    return {std::uint8_t((w >> 10) & 31), std::uint8_t((w >> 5) & 31), std::uint8_t(w & 31)};
  }
  case 8: {
    const std::uint8_t g = line[x];
    return {g, g, g};
  }
  case 1: {
    // The leftmost pixel is the highest bit: x = 10 reads byte 1, bit 7 - 2 = 5. setPixel's mask
    // follows the same order.
    const bool set = (line[x >> 3] >> (7 - (x & 7))) & 1;
    const std::uint8_t v = set ? 255 : 0;
    return {v, v, v};
  }
  default:
    return {};
  }
}

void PixelBuffer::setPixel(std::int32_t x, std::int32_t y, Rgb c) {
  std::uint8_t* line = row(y);
  switch (mDepth) {
  case 32: {
    const std::uint32_t w = opaque(c.r, c.g, c.b);
    std::memcpy(line + 4 * std::ptrdiff_t(x), &w, 4);
    break;
  }
  case 24: {
    std::uint8_t* p = line + 3 * std::ptrdiff_t(x);
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
    break;
  }
  case 16: {
    // Keeps the top five bits of each channel, red in bits 10-14, green in 5-9, blue in 0-4; bit
    // 15 stays 0. Red 255 becomes 0xF8 << 7 = 0x7C00.
    const std::uint16_t w = std::uint16_t(((c.r & 0xF8u) << 7) | ((c.g & 0xF8u) << 2) | (c.b >> 3));
    std::memcpy(line + 2 * std::ptrdiff_t(x), &w, 2);
    break;
  }
  case 8:
    line[x] = std::uint8_t(brightness(c.r, c.g, c.b));
    break;
  case 1: {
    const std::uint8_t bit = std::uint8_t(0x80u >> (x & 7));
    if (brightness(c.r, c.g, c.b) >= 128)
      line[x >> 3] |= bit;
    else
      line[x >> 3] &= std::uint8_t(~bit);
    break;
  }
  default:
    break;
  }
}

void PixelBuffer::clear() {
  if (mPixels == nullptr)
    return;
  // Clears the row's own bytes, not mStride: in a view with a wider stride, the bytes between rows
  // may belong to someone else.
  const std::size_t rowBytes = std::size_t(strideFor(mWidth, mDepth));
  for (std::int32_t y = 0; y < mHeight; ++y)
    std::memset(mPixels + std::ptrdiff_t(y) * mStride, 0, rowBytes);
}

// dstStride is in bytes, and each destination row needs room for mWidth words.
void PixelBuffer::toArgb32(std::uint32_t* dst, std::int32_t dstStride) const {
  if (mPixels == nullptr || dst == nullptr)
    return;
  for (std::int32_t y = 0; y < mHeight; ++y) {
    const std::uint8_t* line = row(y);
    auto* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(dst) + std::ptrdiff_t(y) * dstStride);
    switch (mDepth) {
    case 32:
      // Copied as it stands, top byte included; the other depths come out with alpha 0xFF.
      std::memcpy(out, line, std::size_t(mWidth) * 4);
      break;
    case 24:
      pixelKernels().rgb24ToArgb32(line, out, mWidth);
      break;
    case 16:
      for (std::int32_t x = 0; x < mWidth; ++x) {
        std::uint16_t w;
        std::memcpy(&w, line + 2 * std::ptrdiff_t(x), 2);
        out[x] = opaque(widen5((w >> 10) & 31), widen5((w >> 5) & 31), widen5(w & 31));
      }
      break;
    case 8:
      for (std::int32_t x = 0; x < mWidth; ++x)
        out[x] = opaque(line[x], line[x], line[x]);
      break;
    case 1:
      for (std::int32_t x = 0; x < mWidth; ++x)
        out[x] = ((line[x >> 3] >> (7 - (x & 7))) & 1) ? 0xFFFFFFFFu : 0xFF000000u;
      break;
    default:
      break;
    }
  }
}

// srcStride is in bytes. Below 32 bits the alpha byte is dropped without blending.
void PixelBuffer::fromArgb32(const std::uint32_t* src, std::int32_t srcStride) {
  if (mPixels == nullptr || src == nullptr)
    return;
  for (std::int32_t y = 0; y < mHeight; ++y) {
    std::uint8_t* line = row(y);
    const auto* in = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(src) +
                                                            std::ptrdiff_t(y) * srcStride);
    if (mDepth == 32) {
      std::memcpy(line, in, std::size_t(mWidth) * 4);
      continue;
    }
    if (mDepth == 24) {
      for (std::int32_t x = 0; x < mWidth; ++x, line += 3) {
        const std::uint32_t w = in[x];
        line[0] = std::uint8_t(w);
        line[1] = std::uint8_t(w >> 8);
        line[2] = std::uint8_t(w >> 16);
      }
      continue;
    }
    if (mDepth == 1)
      std::memset(line, 0, std::size_t(strideFor(mWidth, 1)));
    for (std::int32_t x = 0; x < mWidth; ++x) {
      const std::uint32_t w = in[x];
      const Rgb c{std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)};
      setPixel(x, y, c);
    }
  }
}

} // namespace platform::gui
