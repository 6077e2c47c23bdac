// Bitmap files come from skins and other programs: any bytes must give an
// image within the size cap or nothing, never a crash or a read outside them.
#include <platform/gui/BmpFile.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const platform::gui::BmpImage image = platform::gui::decodeBmp(data, size);
  if (image.pixels.isEmpty()) {
    if (image.hasAlpha)
      std::abort();
    return 0;
  }
  const auto& p = image.pixels;
  if (p.bitsPerPixel() != 32 || !platform::gui::PixelBuffer::sizeAllowed(p.width(), p.height()))
    std::abort();
  // Touch every pixel, so a short buffer shows under the sanitizers; opaque
  // images have alpha 255 everywhere, premultiplied ones no channel above alpha.
  for (std::int32_t y = 0; y < p.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(p.row(y));
    for (std::int32_t x = 0; x < p.width(); ++x) {
      const std::uint32_t a = row[x] >> 24;
      if (!image.hasAlpha && a != 255)
        std::abort();
      if (((row[x] >> 16) & 255) > a || ((row[x] >> 8) & 255) > a || (row[x] & 255) > a)
        std::abort();
    }
  }
  return 0;
}
