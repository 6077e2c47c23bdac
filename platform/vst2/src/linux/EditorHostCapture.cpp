// Test hosts only (platform_vst2_host_testing): a window's pixels as the
// server holds them, and a PNG of them for review.
#include "EditorHostWindowImpl.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace platform::vst2::host {

namespace {

// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. A zero mask gives 0
// instead of looping forever.
int lowBit(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

std::uint32_t channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const unsigned long v = (pixel & mask) >> lowBit(mask);
  const unsigned long max = mask >> lowBit(mask);
  // Stretches narrower channels to 0..255 with rounding: for mask 0xF800 max is 31, and v = 16
  // gives (4080 + 15) / 31 = 132. The zero mask has returned earlier, so max is not 0 here.
  return static_cast<std::uint32_t>(max == 255 ? v : (v * 255 + max / 2) / max);
}

}  // namespace

bool EditorHostWindow::capture(unsigned long window, Capture& out) const {
  Display* d = mImpl->display;
  // Flushes earlier requests and waits for them, so drawing already asked for on this connection
  // is done before the pixels are read.
  XSync(d, False);
  trapErrors();
  XWindowAttributes a{};
  XImage* image = nullptr;
  // XGetImage fails with an X error on a window that is not viewable. The window may also vanish
  // between the two calls, which is why both run with errors trapped.
  if (XGetWindowAttributes(d, window, &a) && a.map_state == IsViewable)
    image = XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                      ZPixmap);
  const bool clean = untrapErrors(d);
  if (!image) return false;
  // An image that came with an error is discarded, but still has to be freed. out is not written
  // until both checks pass.
  if (!clean) {
    XDestroyImage(image);
    return false;
  }
  out.width = image->width;
  out.height = image->height;
  out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  // Only a 32-bit deep window is taken to carry alpha in its top byte; others are made opaque with
  // 0xFF.
  const bool alpha = a.depth == 32;
  const unsigned long rm = image->red_mask, gm = image->green_mask, bm = image->blue_mask;
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // XGetPixel handles the image's byte order and bits per pixel, so the masks apply directly.
      // Results are packed as 0xAARRGGBB, row by row.
      const unsigned long p = XGetPixel(image, x, y);
      const std::uint32_t av = alpha ? static_cast<std::uint32_t>((p >> 24) & 0xFF) : 0xFFu;
      out.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] =
          av << 24 | channel(p, rm) << 16 | channel(p, gm) << 8 | channel(p, bm);
    }
  }
  XDestroyImage(image);
  return true;
}

namespace {

// Table-driven CRC-32 as PNG uses it; the table is built on the first call. Inverting on entry and
// exit lets an earlier result be passed as crc to continue over more data.
std::uint32_t crc32(const unsigned char* data, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum need: 0x01020304 is stored as 1, 2, 3,
// 4.
void put32(std::vector<unsigned char>& v, std::uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

void chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& body) {
  // The length counts the body alone, while the CRC below covers the type and the body.
  put32(png, static_cast<std::uint32_t>(body.size()));
  std::vector<unsigned char> typed(type, type + 4);
  typed.insert(typed.end(), body.begin(), body.end());
  png.insert(png.end(), typed.begin(), typed.end());
  put32(png, crc32(typed.data(), typed.size()));
}

}  // namespace

bool EditorHostWindow::writePng(const Capture& capture, const std::string& path) {
  if (capture.width <= 0 || capture.height <= 0) return false;
  // Filter byte 0 and RGB per row, in stored (uncompressed) deflate blocks:
  // review pictures need no compression library.
  std::vector<unsigned char> raw;
  // Each row takes one filter byte plus three per pixel: a width of 10 makes 31 bytes.
  raw.reserve(static_cast<std::size_t>(capture.height) * (1 + 3 * static_cast<std::size_t>(capture.width)));
  for (int y = 0; y < capture.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < capture.width; ++x) {
      const std::uint32_t p = capture.at(x, y);
      raw.push_back(static_cast<unsigned char>(p >> 16));
      raw.push_back(static_cast<unsigned char>(p >> 8));
      raw.push_back(static_cast<unsigned char>(p));
    }
  }
  std::vector<unsigned char> z = {0x78, 0x01};
  // A stored block holds at most 65535 bytes, its length being 16 bits. 70000 raw bytes make
  // blocks of 65535 and 4465, and only the second gets the final flag 1. The length goes low byte
  // first, followed by its complement.
  for (std::size_t off = 0; off < raw.size() || off == 0; off += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - off);
    z.push_back(off + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<unsigned char>(n));
    z.push_back(static_cast<unsigned char>(n >> 8));
    z.push_back(static_cast<unsigned char>(~n));
    z.push_back(static_cast<unsigned char>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(off),
             raw.begin() + static_cast<std::ptrdiff_t>(off + n));
    if (n == 0) break;
  }
  // Adler-32 runs over the raw bytes, without the block headers, and closes the zlib stream.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, b << 16 | a);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  put32(header, static_cast<std::uint32_t>(capture.width));
  put32(header, static_cast<std::uint32_t>(capture.height));
  // Eight bits per sample, colour type 2 (RGB), standard compression and filtering, no
  // interlacing; alpha is dropped.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose stands first so that it runs even after a short write; it can also report a failure
  // when buffered bytes are flushed.
  return std::fclose(f) == 0 && ok;
}

}  // namespace platform::vst2::host
