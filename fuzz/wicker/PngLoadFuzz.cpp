// Skins bring their own PNG pictures. Input: the bytes of one PNG file; the
// loader gives a premultiplied bitmap or nothing, within its size limits.

#include "Wicker/Graphics/PngLoader.h"
#include "Wicker/Graphics/SharedHandleRecord.h"

#include "platform/gui/PixelBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Wicker::Graphics;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  bool transparent = false;
  HBITMAP bitmap = DecodePng(data, size, &transparent);
  if (bitmap == nullptr)
    return 0;
  if (bitmap->bitsPerPixel() != 32 || bitmap->width() > kMaxPngSide || bitmap->height() > kMaxPngSide)
    std::abort();
  // Premultiplied: no colour byte above its alpha; the flag matches the pixels.
  bool anyClear = false;
  for (std::int32_t y = 0; y < bitmap->height(); ++y) {
    const std::uint8_t* p = bitmap->row(y);
    for (std::int32_t x = 0; x < bitmap->width(); ++x, p += 4) {
      if (p[0] > p[3] || p[1] > p[3] || p[2] > p[3])
        std::abort();
      anyClear |= p[3] < 255;
    }
  }
  if (anyClear != transparent)
    std::abort();
  DeleteBitmapHandle(bitmap);
  return 0;
}
