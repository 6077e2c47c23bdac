/*
 * Holds images in numbered slots, paints them whole or in part, and decides whether a point falls
 * on one. The catalog checks the index and the slot, then hands painting to the element there,
 * whose type decides between plain copying and blending. Elements keep their own shares of bitmap
 * and mask, so callers keep and release theirs. Hit tests read the mask's brightness where there
 * is a mask, and otherwise use the bitmap's bounds.
 */
#include "Wicker/Graphics/CImageCatalog.h"

#include "Wicker/Graphics/DrawUtilities.h"

#include <algorithm>

namespace Wicker::Graphics {

namespace {

// Rounds to the nearest level: 0.5 gives 127.5 + 0.5 = 128. The result is not clamped.
int AlphaOf(double opacity) {
  return int(opacity * 255.0 + 0.5);
}

/// The source rectangle clipped to the bitmap.
Core::C2DRectangle Clipped(const Core::C2DRectangle& source, const Core::C2DSize& size) {
  return Core::C2DRectangle::Intersection(source, Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()));
}

void PaintPart(IDrawSurface& surface, IBitmap* bitmap, const Core::C2DRectangle& part, const Core::C2DPoint& position,
               int alpha) {
  if (bitmap == nullptr || part.IsEmpty())
    return;
  const Core::C2DPoint source(part.GetX(), part.GetY());
  const Core::C2DSize size(part.GetWidth(), part.GetHeight());
  // Opacities just below 1 also take the unblended path: 0.999 * 255 + 0.5 is 255.245, which is
  // cut to 255.
  if (alpha >= 255)
    DrawBitmap(surface, bitmap, source, position, size);
  else
    DrawBitmapAlpha(surface, bitmap, source, position, size, alpha);
}

} // namespace

RGBColor GetBitmapPixel(IBitmap& bitmap, const Core::C2DPoint& point) {
  std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
  // Without an accessor the pixel counts as black, which a hit test with a threshold of 0 or more
  // takes as a miss.
  if (access == nullptr)
    return {};
  RGBColor c = access->GetPixel(point);
  if (bitmap.GetBitsPerPixel() == 16) {
    // The 16-bit accessor gives 5-bit fields; lookups compare full bytes.
    auto widen = [](std::uint8_t v) { return std::uint8_t((v << 3) | (v >> 2)); };
    // Copying the top bits into the low ones keeps both ends of the range: 31 becomes 248 | 7 =
    // 255, 16 becomes 128 | 4 = 132, and 0 stays 0.
    c = {widen(c.red), widen(c.green), widen(c.blue)};
  }
  return c;
}

CImageElement::CImageElement(ISharedBitmap* bitmap, ISharedBitmap* hitMask)
    : mBitmap(bitmap != nullptr ? bitmap->Share() : nullptr),
      mHitMask(hitMask != nullptr ? hitMask->Share() : nullptr) {}

void CImageElement::Draw(IDrawSurface& surface, const DrawRect& rect, const DrawPoint& position, double opacity) {
  // The translation and the clip below last until RestoreState, so they don't leak into what the
  // caller draws next.
  surface.SaveState();
  // After this the origin is at position, which is why the path starts at (0, 0) and only the
  // bitmap's offset uses rect.x and rect.y.
  surface.GetTransform()->Translate(position.x, position.y);
  surface.GetSource()->SetBitmap(mBitmap.get(), rect.x, rect.y, 0, 4);
  surface.GetPath()->Clear();
  surface.GetPath()->Rectangle(0, 0, rect.width, rect.height);
  surface.ClipWithPath();
  surface.PaintWithAlpha(opacity);
  surface.RestoreState();
}

void CImageElement::DrawAt(IDrawSurface& surface, const Core::C2DPoint& position, double opacity) {
  // A missing bitmap gives an empty rectangle, and DrawPart is still called; both overrides here
  // return early in that case.
  const Core::C2DSize size = mBitmap != nullptr ? mBitmap->GetSize() : Core::C2DSize();
  DrawPart(surface, Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()), position, opacity);
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& position, double opacity) {
  if (GetBitmap() == nullptr)
    return;
  PaintPart(surface, GetBitmap(), Clipped(source, GetBitmap()->GetSize()), position,
            opacity >= 1 ? 255 : AlphaOf(opacity));
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& position, double opacity) {
  if (GetBitmap() == nullptr)
    return;
  // Always blended: the element's own alpha times the opacity.
  const int alpha = int(mAlpha * opacity + 0.5);
  const Core::C2DRectangle part = Clipped(source, GetBitmap()->GetSize());
  if (part.IsEmpty())
    return;
  // The clamp matters for opacities outside 0 to 1: an alpha of 200 at 1.5 gives 300 and is
  // painted as 255. Within the range, 200 at 0.5 gives 100.
  DrawBitmapAlpha(surface, GetBitmap(), {part.GetX(), part.GetY()}, position, {part.GetWidth(), part.GetHeight()},
                  std::clamp(alpha, 0, 255));
}

void CImageCatalog::SetCount(int count) {
  // Shrinking destroys the elements cut off, with their shares; growing adds empty slots, which
  // hold null until an image is set. A negative count empties the catalog.
  mElements.resize(std::size_t(std::max(0, count)));
}

void CImageCatalog::SetImage(int index, ISharedBitmap* bitmap, ISharedBitmap* hitMask) {
  if (index < 0 || index >= GetCount())
    return;
  // The new element takes its shares before the old one is destroyed, so the slot's current bitmap
  // or mask may be passed in again.
  mElements[std::size_t(index)] = std::make_unique<CNormalImageElement>(bitmap, hitMask);
}

void CImageCatalog::SetAlphaImage(int index, ISharedBitmap* bitmap, ISharedBitmap* hitMask, std::uint8_t alpha) {
  if (index < 0 || index >= GetCount())
    return;
  mElements[std::size_t(index)] = std::make_unique<CAlphaImageElement>(bitmap, hitMask, alpha);
}

// Null stands for both an index out of range and an empty slot, so callers need one test for the
// two.
const CImageElement* CImageCatalog::At(int index) const {
  return index >= 0 && index < GetCount() ? mElements[std::size_t(index)].get() : nullptr;
}

Core::C2DSize CImageCatalog::GetImageSize(int index) const {
  const CImageElement* e = At(index);
  return e != nullptr && e->GetBitmap() != nullptr ? e->GetBitmap()->GetSize() : Core::C2DSize();
}

bool CImageCatalog::IsTransparent(int index) const {
  const CImageElement* e = At(index);
  return e == nullptr || e->IsTransparent();
}

// Compares native handles, because each share is an object of its own and the pointers would
// differ for the same picture. Two slots without a bitmap do not count as the same.
bool CImageCatalog::HaveSameBitmap(int first, int second) const {
  const CImageElement* a = At(first);
  const CImageElement* b = At(second);
  return a != nullptr && b != nullptr && a->GetBitmap() != nullptr && b->GetBitmap() != nullptr &&
         a->GetBitmap()->GetHandle() == b->GetBitmap()->GetHandle();
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint& point, float threshold,
                            const Core::C2DPoint& origin) const {
  const CImageElement* e = At(index);
  if (e == nullptr)
    return false;
  // The test runs in the image's own coordinates: with origin (10, 10), point (12, 15) reads pixel
  // (2, 5).
  const Core::C2DPoint p(point.GetX() - origin.GetX(), point.GetY() - origin.GetY());
  auto inside = [&p](const Core::C2DSize& size) {
    return p.GetX() >= 0 && p.GetY() >= 0 && p.GetX() < size.GetWidth() && p.GetY() < size.GetHeight();
  };
  if (ISharedBitmap* mask = e->GetHitMask()) {
    if (!inside(mask->GetSize()))
      return false;
    const RGBColor c = GetBitmapPixel(*mask, p);
    // Green counts twice, so pure green gives 510 / 4 = 127 and pure red 63. At a threshold of 0.2
    // the limit is 51: brightness 51 misses and 52 hits.
    const int brightness = (c.red + 2 * c.green + c.blue) / 4;
    // In levels of 255, so a brightness of exactly the threshold is outside.
    return double(brightness) > double(threshold) * 255.0;
  }
  // Without a mask the whole bitmap rectangle hits, transparent pixels included.
  return e->GetBitmap() != nullptr && inside(e->GetBitmap()->GetSize());
}

void CImageCatalog::Draw(int index, IDrawSurface& surface, const DrawRect& rect, const DrawPoint& position,
                         double opacity) {
  if (index >= 0 && index < GetCount() && mElements[std::size_t(index)] != nullptr)
    mElements[std::size_t(index)]->Draw(surface, rect, position, opacity);
}

void CImageCatalog::DrawPart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                             const Core::C2DPoint& position, double opacity) {
  if (index >= 0 && index < GetCount() && mElements[std::size_t(index)] != nullptr)
    mElements[std::size_t(index)]->DrawPart(surface, source, position, opacity);
}

} // namespace Wicker::Graphics
