// PNG files and byte streams from premultiplied ARGB32 pixels (back buffers,
// captures, golden-crop artefacts). Colours are un-premultiplied on the way
// out; a fully transparent pixel is written as 0,0,0,0.
#pragma once

#include "platform/gui/SharedImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform::gui {

/// Pixels owned elsewhere: native-order premultiplied ARGB32, rows top down.
struct PixelView {
  const std::uint32_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t strideBytes = 0; ///< at least width * 4, a multiple of 4

  static PixelView of(const SharedImage& image) {
    return {image.data(), image.width(), image.height(), image.strideBytes()};
  }
  /// A sane block: pixels, positive sides up to 32767 and a whole-pixel stride.
  bool isValid() const;
};

/// The whole PNG file; false (nothing or a partial file left) when the view is
/// not valid or the file cannot be written.
bool writePngFile(const PixelView& view, const std::string& path);
/// The PNG bytes; empty when the view is not valid.
std::vector<std::uint8_t> encodePng(const PixelView& view);

} // namespace platform::gui
