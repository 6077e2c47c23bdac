// An ARGB32 pixel block a back end can present: a root's back buffer, an nrv
// sector bitmap. Here in memory; the X11 back end places its pixels in MIT-SHM.
#pragma once

#include <cstdint>
#include <memory>

namespace platform::gui {

/// Premultiplied ARGB32 in native (little-endian BGRA) byte order, rows top
/// down, stride in bytes (a multiple of 4). Copies share the pixels. Empty
/// (no pixels) when made with a zero or negative size.
class SharedImage {
public:
  SharedImage() = default;

  /// Zeroed pixels on the heap; empty for non-positive sizes or above 32767 px a side.
  static SharedImage allocate(std::int32_t width, std::int32_t height);
  /// Pixels owned elsewhere (shared memory), kept alive by keeper.
  static SharedImage adopt(std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::int32_t strideBytes,
                           std::shared_ptr<void> keeper);

  bool isEmpty() const { return mPixels == nullptr; }
  std::int32_t width() const { return mWidth; }
  std::int32_t height() const { return mHeight; }
  std::int32_t strideBytes() const { return mStride; }
  std::uint32_t* row(std::int32_t y) const {
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(mPixels) + std::ptrdiff_t(y) * mStride);
  }
  std::uint32_t pixel(std::int32_t x, std::int32_t y) const { return row(y)[x]; }
  std::uint32_t* data() const { return mPixels; }
  std::size_t byteSize() const { return std::size_t(mStride) * std::size_t(mHeight); }
  /// True when no other image shares the pixels (nor did adopt's keeper's
  /// other owners): dropping this one frees them.
  bool isSoleOwner() const { return mKeeper != nullptr && mKeeper.use_count() == 1; }

private:
  std::uint32_t* mPixels = nullptr;
  std::int32_t mWidth = 0;
  std::int32_t mHeight = 0;
  std::int32_t mStride = 0;
  std::shared_ptr<void> mKeeper;
};

} // namespace platform::gui
