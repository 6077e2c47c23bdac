#pragma once
// Pixel access over raw pixels in the four addressable layouts. Each iterator
// knows where a pixel lies and how its bytes map to a colour; the template
// binds one to IRGBPixelAccess.
#include "Wicker/Graphics/IBitmap.h"

#include <cstdint>
#include <cstring>

namespace Wicker::Graphics {

class CDIB32BGRIterator {
public:
  CDIB32BGRIterator(std::uint8_t* pixels, int width, int height) : mPixels(pixels), mStrideBytes(width * 4) {
    (void)height;
  }
  RGBColor Get(int x, int y) const {
    const std::uint32_t w = Load(x, y);
    return {std::uint8_t(w >> 16), std::uint8_t(w >> 8), std::uint8_t(w)};
  }
  void Set(int x, int y, RGBColor c) {
    const std::uint32_t w = 0xFF000000u | (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
    std::memcpy(At(x, y), &w, 4);
  }

private:
  std::uint8_t* At(int x, int y) const { return mPixels + std::ptrdiff_t(y) * mStrideBytes + x * 4; }
  std::uint32_t Load(int x, int y) const {
    std::uint32_t w;
    std::memcpy(&w, At(x, y), 4);
    return w;
  }
  std::uint8_t* mPixels;
  int mStrideBytes;
};

class CDIB24BGRIterator {
public:
  CDIB24BGRIterator(std::uint8_t* pixels, int width, int height) : mPixels(pixels), mStrideBytes((3 * width + 3) & ~3) {
    (void)height;
  }
  RGBColor Get(int x, int y) const {
    const std::uint8_t* p = At(x, y);
    return {p[2], p[1], p[0]};
  }
  void Set(int x, int y, RGBColor c) {
    std::uint8_t* p = At(x, y);
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
  }

private:
  std::uint8_t* At(int x, int y) const { return mPixels + std::ptrdiff_t(y) * mStrideBytes + 3 * x; }
  std::uint8_t* mPixels;
  int mStrideBytes;
};

/// Rows lie bottom up, as bitmap files keep them. Reads give the 5-bit fields
/// as they are (0-31); only the bitmap-pixel lookups of images widen them.
class CDIB16BGRIterator {
public:
  CDIB16BGRIterator(std::uint8_t* pixels, int width, int height)
      : mPixels(pixels), mStridePixels(width + (width & 1)), mHeight(height) {}
  RGBColor Get(int x, int y) const {
    std::uint16_t w;
    std::memcpy(&w, At(x, y), 2);
    return {std::uint8_t((w >> 10) & 31), std::uint8_t((w >> 5) & 31), std::uint8_t(w & 31)};
  }
  void Set(int x, int y, RGBColor c) {
    const std::uint16_t w = std::uint16_t(((c.red & 0xF8) << 7) | ((c.green & 0xF8) << 2) | (c.blue >> 3));
    std::memcpy(At(x, y), &w, 2);
  }

private:
  std::uint8_t* At(int x, int y) const { return mPixels + (std::ptrdiff_t(mHeight - 1 - y) * mStridePixels + x) * 2; }
  std::uint8_t* mPixels;
  int mStridePixels;
  int mHeight;
};

class CDIB8MonoIterator {
public:
  CDIB8MonoIterator(std::uint8_t* pixels, int width, int height) : mPixels(pixels), mStrideBytes((width + 3) & ~3) {
    (void)height;
  }
  RGBColor Get(int x, int y) const {
    const std::uint8_t g = *At(x, y);
    return {g, g, g};
  }
  void Set(int x, int y, RGBColor c) { *At(x, y) = std::uint8_t((c.red + 2 * c.green + c.blue) >> 2); }

private:
  std::uint8_t* At(int x, int y) const { return mPixels + std::ptrdiff_t(y) * mStrideBytes + x; }
  std::uint8_t* mPixels;
  int mStrideBytes;
};

/// Does not own the pixels.
template <class TIterator> class TDIBPixelAccess final : public IRGBPixelAccess {
public:
  TDIBPixelAccess(std::uint8_t* pixels, int width, int height) : mIterator(pixels, width, height) {}
  RGBColor GetPixel(const Core::C2DPoint& p) const override { return mIterator.Get(p.GetX(), p.GetY()); }
  void SetPixel(const Core::C2DPoint& p, RGBColor colour) override { mIterator.Set(p.GetX(), p.GetY(), colour); }

private:
  TIterator mIterator;
};

/// The accessor for a depth (8, 16, 24, 32) over raw pixels; null for other
/// depths or null pixels. Owned by the caller.
IRGBPixelAccess* CreateDIBPixelAccess(std::uint8_t* pixels, int width, int height, int bitsPerPixel);

/// The byte size of one row for Clear (8, 16, 24, 32 bits); 0 for other depths.
int ClearRowBytes(int width, int bitsPerPixel);

} // namespace Wicker::Graphics
