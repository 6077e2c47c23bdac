// Pixel blocks in the Windows bitmap layouts the frameworks address directly:
// 1, 8, 16, 24 and 32 bits per pixel, rows padded to 4 bytes, stored top down
// or bottom up. The frameworks' bitmaps, their pixel access and the BMP
// reader's results are these; cairo and the back ends see them through the
// premultiplied ARGB32 conversions at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::gui {

/// How rows lie in memory: TopDown has display row 0 first, BottomUp last
/// (a BMP file's own order).
enum class RowOrder { TopDown, BottomUp };

/// A colour as the frameworks' pixel access passes it: red, green, blue.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
};

/// Formats by depth:
/// - 32: one little-endian word per pixel, blue bits 0-7, green 8-15, red
///   16-23, alpha 24-31 (premultiplied wherever cairo draws);
/// - 24: bytes blue, green, red;
/// - 16: one word x1R5G5B5 (red bits 10-14, green 5-9, blue 0-4);
/// - 8: one grey byte (the palette entry i is (i, i, i));
/// - 1: bits MSB first, 1 is white, 0 black.
/// Every stride is ((width x depth + 31) / 32) x 4 bytes. Copies share the
/// pixels. A buffer is empty (no pixels) when made with a depth not listed,
/// a non-positive size, or width x height x 4 above kMaxBytes.
class PixelBuffer {
public:
  /// The cap on width x height x 4 for every buffer and every reader of
  /// outside images (256 MiB), checked before anything is allocated.
  static constexpr std::uint64_t kMaxBytes = 256ull << 20;

  PixelBuffer() = default;

  /// Zeroed pixels on the heap.
  static PixelBuffer allocate(std::int32_t width, std::int32_t height, int bitsPerPixel,
                              RowOrder order = RowOrder::TopDown);
  /// A view of pixels owned elsewhere (a DIB section, a cairo surface), kept
  /// alive by keeper; strideBytes must be at least strideFor(width, depth).
  static PixelBuffer view(void* pixels, std::int32_t width, std::int32_t height, int bitsPerPixel,
                          std::int32_t strideBytes, RowOrder order, std::shared_ptr<void> keeper = {});

  /// The 4-byte aligned row size of a depth; 0 for a depth not listed or a
  /// non-positive width.
  static std::int32_t strideFor(std::int32_t width, int bitsPerPixel);
  /// True when (width, height) is positive and within kMaxBytes.
  static bool sizeAllowed(std::int64_t width, std::int64_t height);

  bool isEmpty() const { return mPixels == nullptr; }
  std::int32_t width() const { return mWidth; }
  std::int32_t height() const { return mHeight; }
  int bitsPerPixel() const { return mDepth; }
  std::int32_t strideBytes() const { return mStride; }
  RowOrder rowOrder() const { return mOrder; }
  std::uint8_t* data() const { return mPixels; }
  std::size_t byteSize() const { return std::size_t(mStride) * std::size_t(mHeight); }

  /// The memory of display row y (0 is the top row whatever the order).
  std::uint8_t* row(std::int32_t y) const {
    const std::int32_t memoryRow = mOrder == RowOrder::TopDown ? y : mHeight - 1 - y;
    return mPixels + std::ptrdiff_t(memoryRow) * mStride;
  }

  /// The frameworks' pixel access, coordinates unchecked (the caller keeps
  /// them inside). 32: alpha is not read and SetPixel writes 255; 16: reads
  /// give the 5-bit fields as they are (0-31), writes keep the top 5 bits;
  /// 8: writes store (r + 2g + b) >> 2; 1: writes store 1 when
  /// (r + 2g + b) / 4 >= 128, reads give black or white.
  Rgb getPixel(std::int32_t x, std::int32_t y) const;
  void setPixel(std::int32_t x, std::int32_t y, Rgb colour);

  /// Every byte of every row set to 0.
  void clear();

  /// The pixels as premultiplied ARGB32 words into dst (rows top down, dstStride
  /// bytes apart, at least width words each). 32-bit pixels are copied as they
  /// are; the other depths are opaque, 16-bit fields widened to 8 bits
  /// ((v << 3) | (v >> 2)).
  void toArgb32(std::uint32_t* dst, std::int32_t dstStride) const;
  /// The reverse, from premultiplied ARGB32 (top down): 32 copied; 24, 16 and
  /// 8 take the colour bytes of the word as they are (opaque targets); 1 takes
  /// the brightness rule of setPixel, MSB first.
  void fromArgb32(const std::uint32_t* src, std::int32_t srcStride);

private:
  std::uint8_t* mPixels = nullptr;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::int32_t mStride = 0;
  int mDepth = 0;
  RowOrder mOrder = RowOrder::TopDown;
  std::shared_ptr<void> mKeeper;
};

} // namespace platform::gui
