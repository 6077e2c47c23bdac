/*
 * Makes reference-counted 32-bit images, either in a fresh zeroed block or over pixels supplied by
 * the caller. allocate ends in adopt, so both share one set of final checks, and the keeper holds
 * the memory for the image.
 */
#include "platform/gui/SharedImage.h"

#include <cstdlib>
#include <cstring>

namespace platform::gui {

namespace {
constexpr std::int32_t kMaxSide = 32767; // the signed 16-bit coordinates of events and X requests
}

SharedImage SharedImage::allocate(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    return {};
  }
  // 64-byte rows and block: whole cache lines for the present copies.
  const std::int32_t stride = ((width * 4 + 63) / 64) * 64;
  // A width of 100 needs 400 bytes and gets a 448-byte stride. The total is thus a multiple of 64,
  // as aligned_alloc requires.
  const std::size_t total = std::size_t(stride) * std::size_t(height);
  void* block = std::aligned_alloc(64, total);
  if (!block) {
    return {};
  }
  std::memset(block, 0, total);
  return adopt(static_cast<std::uint32_t*>(block), width, height, stride,
               std::shared_ptr<void>(block, [](void* p) { std::free(p); }));
}

SharedImage SharedImage::adopt(std::uint32_t* pixels, std::int32_t width, std::int32_t height, std::int32_t strideBytes,
                               std::shared_ptr<void> keeper) {
  SharedImage image;
  // A refused call drops its keeper on return, which may free the pixels.
  if (!pixels || width <= 0 || height <= 0 || strideBytes < width * 4) {
    return image;
  }
  image.mPixels = pixels;
  image.mWidth = width;
  image.mHeight = height;
  image.mStride = strideBytes;
  image.mKeeper = std::move(keeper);
  return image;
}

} // namespace platform::gui
