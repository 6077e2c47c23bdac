/*
 * Composites, masks, scales and blits bitmaps, either by drawing through a surface that the target
 * bitmap creates or by walking 32-bit pixels where a formula per pixel is needed. Images of other
 * depths reach the compositing loop through a 32-bit copy. The Create functions hold their result
 * in a unique_ptr and release it only on success, so an early return frees the unfinished bitmap.
 * Surfaces are temporary and owned here, and drawing is complete only once they are gone.
 */
#include "Wicker/Graphics/BitmapHelpers.h"

#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/DrawUtilities.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Wicker::Graphics {

namespace {

// The cast truncates towards zero, so half is added outwards first: 2.5 gives int(3.0) = 3 and
// -2.5 gives -3.
int RoundHalfAway(double v) {
  return int(v < 0 ? v - 0.5 : v + 0.5);
}

/// image itself when it is 32-bit with pixels, else a 32-bit copy kept in
/// holder; null when neither is possible.
IBitmap* As32Bit(IBitmap& image, std::unique_ptr<CDIBBitmap>& holder) {
  // The result points either to the caller's image or into holder, so holder has to live as long
  // as the pointer is used.
  if (image.GetBitsPerPixel() == 32 && image.GetData() != nullptr)
    return &image;
  holder = std::make_unique<CDIBBitmap>(image.GetSize(), 32);
  if (holder->GetData() == nullptr)
    return nullptr;
  DrawBitmapIntoBitmap(image, *holder, {0, 0});
  return holder.get();
}

/// source cut to the image's bounds.
Core::C2DRectangle Within(const IBitmap& image, const Core::C2DRectangle& source) {
  const Core::C2DSize size = image.GetSize();
  const int x0 = std::max(source.GetX(), 0), y0 = std::max(source.GetY(), 0);
  const int x1 = std::min(source.GetX() + source.GetWidth(), size.GetWidth());
  const int y1 = std::min(source.GetY() + source.GetHeight(), size.GetHeight());
  // A source at x -10 and 50 wide on an image 100 wide gives x0 = 0, x1 = 40 and width 40. One
  // wholly outside would give a negative extent, which becomes 0.
  return Core::C2DRectangle(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

} // namespace

ISharedBitmap* CreateMaskedBitmap(IBitmap& colour, IBitmap& mask) {
  const Core::C2DSize size = colour.GetSize();
  std::unique_ptr<CDIBBitmap> colourCopy, maskCopy;
  IBitmap* c = As32Bit(colour, colourCopy);
  IBitmap* m = As32Bit(mask, maskCopy);
  auto out = std::make_unique<CDIBBitmap>(size, 32);
  if (c == nullptr || m == nullptr || out->GetData() == nullptr)
    return nullptr;
  const Core::C2DSize maskSize = m->GetSize();
  const std::uint8_t* from = c->GetData();
  const std::uint8_t* levels = m->GetData();
  std::uint8_t* to = out->GetData();
  for (int y = 0; y < size.GetHeight(); ++y)
    for (int x = 0; x < size.GetWidth(); ++x) {
      unsigned d = 0;
      if (x < maskSize.GetWidth() && y < maskSize.GetHeight()) {
        // Rows of 32-bit pixels follow each other without padding, so the offset needs only the
        // width. The mask has its own width, which may differ from the image's.
        const std::uint8_t* l = levels + (std::ptrdiff_t(y) * maskSize.GetWidth() + x) * 4;
        // The weights add up to 4, hence the shift by 2: white gives 1020 >> 2 = 255, pure green
        // 510 >> 2 = 127.
        d = (unsigned(l[0]) + 2u * l[1] + l[2]) >> 2;
      }
      const std::ptrdiff_t i = (std::ptrdiff_t(y) * size.GetWidth() + x) * 4;
      // An image with alpha of its own has premultiplied colours: they are
      // taken back to full strength first, so that the mask's level alone
      // decides the result (an opaque image's colours stay as they are).
      const unsigned own = from[i + 3];
      for (int k = 0; k < 3; ++k) {
        // A stored 64 at alpha 128 is 64 * 255 / 128 = 127 at full strength; a mask level of 128
        // then makes it 127 * 128 / 255 = 63. The min keeps a colour byte above its alpha from
        // overflowing the result, and alpha 0 is taken as black to avoid dividing by zero.
        const unsigned full = own == 255 ? from[i + k] : (own != 0 ? std::min(255u, from[i + k] * 255u / own) : 0u);
        to[i + k] = std::uint8_t(full * d / 255u);
      }
      to[i + 3] = std::uint8_t(d);
    }
  return out.release();
}

ISharedBitmap* CreateAlphaMaskBitmap(IBitmap& image) {
  const Core::C2DSize size = image.GetSize();
  CDIBBitmap grey(size, 32);
  if (grey.GetData() == nullptr)
    return nullptr;
  // The alpha read back below must come from the image alone, so the bitmap starts out fully
  // transparent.
  grey.Clear();
  DrawBitmapIntoBitmap(image, grey, {0, 0});
  std::uint8_t* p = grey.GetData();
  for (std::ptrdiff_t i = 0, n = std::ptrdiff_t(size.GetWidth()) * size.GetHeight(); i < n; ++i, p += 4) {
    // Spreads the alpha over the three colour bytes and makes the pixel opaque: alpha 0x80 becomes
    // 0xFF808080.
    const std::uint32_t word = 0xFF000000u | std::uint32_t(p[3]) * 0x010101u;
    std::memcpy(p, &word, 4);
  }
  auto mask = std::make_unique<CDIBBitmap>(size, 1);
  std::unique_ptr<IDrawSurface> surface(mask->CreateDrawSurface(nullptr));
  if (surface == nullptr)
    return nullptr;
  // The opaque grey copy is drawn into the 1-bit bitmap, which leaves the reduction to black and
  // white to the surface.
  Graphics::DrawBitmap(*surface, &grey, {0, 0}, {0, 0}, size);
  surface.reset(); // the 1-bit pixels come from the surface's shadow when it goes
  return mask.release();
}

ISharedBitmap* CreateScaledBitmap(IBitmap& image, double scale) {
  const Core::C2DSize from = image.GetSize();
  // A 5 x 3 image at scale 0.5 becomes 3 x 2. A scale that rounds either side to 0 ends in null
  // below.
  const int w = RoundHalfAway(from.GetWidth() * scale), h = RoundHalfAway(from.GetHeight() * scale);
  auto copy = std::make_unique<CDIBBitmap>(Core::C2DSize(w, h), image.GetBitsPerPixel());
  if (w <= 0 || h <= 0 || copy->GetData() == nullptr)
    return nullptr;
  copy->Clear();
  std::unique_ptr<IDrawSurface> surface(copy->CreateDrawSurface(nullptr));
  if (surface == nullptr)
    return nullptr;
  Graphics::DrawBitmapRect(*surface, &image, Core::C2DRectangle(0, 0, from.GetWidth(), from.GetHeight()),
                           Core::C2DRectangle(0, 0, w, h), 4, 1.0);
  surface.reset();
  return copy.release();
}

void DrawBitmapRectWithAlpha(IBitmap& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                             const Core::C2DPoint& at, int alpha) {
  const Core::C2DRectangle r = Within(image, source);
  DrawBitmapAlpha(surface, &image, {r.GetX(), r.GetY()}, at, Core::C2DSize(r.GetWidth(), r.GetHeight()), alpha);
}

void DrawBitmapWithAlpha(IBitmap& image, IDrawSurface& surface, const Core::C2DPoint& at, int alpha) {
  DrawBitmapAlpha(surface, &image, {0, 0}, at, image.GetSize(), alpha);
}

void DrawBitmapRect(IBitmap& image, IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& at,
                    double opacity) {
  // Only the source is cut; the part that remains is drawn with its top-left at the given point.
  const Core::C2DRectangle r = Within(image, source);
  // Opacity 0.5 gives int(127.5 + 0.5) = 128. From 1 upwards the plain draw is used and no alpha
  // is computed.
  if (opacity < 1)
    DrawBitmapAlpha(surface, &image, {r.GetX(), r.GetY()}, at, Core::C2DSize(r.GetWidth(), r.GetHeight()),
                    int(opacity * 255 + 0.5));
  else
    Graphics::DrawBitmap(surface, &image, {r.GetX(), r.GetY()}, at, Core::C2DSize(r.GetWidth(), r.GetHeight()));
}

void DrawBitmap(IBitmap& image, IDrawSurface& surface, const Core::C2DPoint& at, double opacity) {
  DrawBitmapRect(image, surface, Core::C2DRectangle(0, 0, image.GetSize().GetWidth(), image.GetSize().GetHeight()), at,
                 opacity);
}

void DrawBitmapIntoBitmap(IBitmap& image, IBitmap& target, const Core::C2DPoint& at) {
  // A target that gives no surface is left as it was, and the caller is not told.
  std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface(nullptr));
  if (surface != nullptr)
    DrawBitmap(image, *surface, at, 1.0);
}

RGBColor ReadPixel(const IBitmap& bitmap, const Core::C2DPoint& point) {
  const Core::C2DSize size = bitmap.GetSize();
  if (point.GetX() < 0 || point.GetY() < 0 || point.GetX() >= size.GetWidth() || point.GetY() >= size.GetHeight())
    return {};
  // A new access object is made and deleted for every pixel read, which suits single hit tests
  // rather than loops over an image.
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  return access != nullptr ? access->GetPixel(point) : RGBColor{};
}

} // namespace Wicker::Graphics
