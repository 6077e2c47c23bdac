/*
 * Maps a bitmap depth to the iterator that knows its layout, and computes row sizes with the same
 * padding those iterators use; 1-bit masks are handled by neither function.
 */
#include "Wicker/Graphics/DIBPixelAccess.h"

namespace Wicker::Graphics {

IRGBPixelAccess* CreateDIBPixelAccess(std::uint8_t* pixels, int width, int height, int bitsPerPixel) {
  if (pixels == nullptr)
    return nullptr;
  switch (bitsPerPixel) {
  case 8:
    return new TDIBPixelAccess<CDIB8MonoIterator>(pixels, width, height);
  case 16:
    return new TDIBPixelAccess<CDIB16BGRIterator>(pixels, width, height);
  case 24:
    return new TDIBPixelAccess<CDIB24BGRIterator>(pixels, width, height);
  case 32:
    return new TDIBPixelAccess<CDIB32BGRIterator>(pixels, width, height);
  default:
    return nullptr;
  }
}

// Must agree with the iterators' strides: 5 pixels take 16 bytes at 24 bits and 12 at 16 bits.
int ClearRowBytes(int width, int bitsPerPixel) {
  switch (bitsPerPixel) {
  case 8:
    return ((8 * width + 31) >> 3) & ~3;
  case 16:
    return (width + (width & 1)) * 2;
  case 24:
    return ((24 * width + 31) >> 3) & ~3;
  case 32:
    return width * 4;
  default:
    return 0;
  }
}

} // namespace Wicker::Graphics
