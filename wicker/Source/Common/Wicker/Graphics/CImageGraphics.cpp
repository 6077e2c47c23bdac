/*
 * Shows the one image in slot 0 of a catalog, and picks the way to paint and hit-test it by mode.
 * Normal and tiled modes paint straight from the catalog, while stretched mode paints from a cache
 * scaled to the current size. Changing the image only marks that cache dirty; the next stretched
 * draw or hit test rebuilds it.
 */
#include "Wicker/Graphics/CImageGraphics.h"

#include "Wicker/Graphics/DrawUtilities.h"

#include <algorithm>
#include <memory>

namespace Wicker::Graphics {

CImageGraphics::CImageGraphics() {
  CSharedBitmap empty;
  // Slot 0 must never be empty, because RefreshCache calls GetBitmap, which does not check for it.
  // The element keeps its own share, so the local bitmap may go.
  mCatalog.SetAlphaImage(0, &empty, nullptr, 255);
}

void CImageGraphics::SetImage(ISharedBitmap* bitmap, ISharedBitmap* hitMask) {
  mCatalog.SetImage(0, bitmap, hitMask);
  mCacheDirty = true;
}

void CImageGraphics::SetAlphaImage(ISharedBitmap* bitmap, ISharedBitmap* hitMask, std::uint8_t alpha) {
  mCatalog.SetAlphaImage(0, bitmap, hitMask, alpha);
  mCacheDirty = true;
}

void CImageGraphics::SetMode(int mode) {
  if (mode == mMode)
    return;
  mMode = mode;
  Invalidate();
}

void CImageGraphics::RefreshCache() {
  // The cache starts at 0 by 0 with the flag clear, so the first other size is what triggers the
  // first drawing.
  if (mCache.GetSize() != GetSize()) {
    mCache.Resize(GetSize());
    mCacheDirty = true;
  }
  if (!mCacheDirty)
    return;
  std::unique_ptr<IDrawSurface> surface(mCache.CreateDrawSurface(nullptr));
  IBitmap* image = mCatalog.GetBitmap(0);
  if (surface != nullptr && image != nullptr) {
    const Core::C2DSize from = mCatalog.GetImageSize(0);
    const Core::C2DSize to = mCache.GetSize();
    DrawBitmapRect(*surface, image, Core::C2DRectangle(0, 0, from.GetWidth(), from.GetHeight()),
                   Core::C2DRectangle(0, 0, to.GetWidth(), to.GetHeight()), 4, 1.0);
  }
  mCacheDirty = false;
}

void CImageGraphics::Draw(IDrawSurface& surface) {
  const Core::C2DSize size = GetSize();
  if (mMode == kStretched) {
    RefreshCache();
    if (mCatalog.IsTransparent(0) || mOpacity < 1.0)
      DrawBitmapAlpha(surface, &mCache, {0, 0}, {0, 0}, size, int(mOpacity * 255.0 + 0.5) & 255);
    else
      DrawBitmap(surface, &mCache, {0, 0}, {0, 0}, size);
    return;
  }
  if (mMode == kTiled) {
    const Core::C2DSize tile = mCatalog.GetImageSize(0);
    // A zero tile size would keep the loops below from advancing. For an area 100 wide and tiles
    // 30 wide, columns start at 0, 30, 60 and 90, and the last is cut to 10.
    if (tile.GetWidth() == 0 || tile.GetHeight() == 0)
      return;
    // Row by row from the top-left corner; the last column and row are cut.
    for (int y = 0; y < size.GetHeight(); y += tile.GetHeight())
      for (int x = 0; x < size.GetWidth(); x += tile.GetWidth())
        mCatalog.DrawPart(0, surface,
                          Core::C2DRectangle(0, 0, std::min(tile.GetWidth(), size.GetWidth() - x),
                                             std::min(tile.GetHeight(), size.GetHeight() - y)),
                          {x, y}, mOpacity);
    return;
  }
  mCatalog.DrawPart(0, surface, Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()), {0, 0}, mOpacity);
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) {
  if (mMode == kStretched) {
    RefreshCache();
    return true;
  }
  if (mMode == kTiled) {
    const Core::C2DSize tile = mCatalog.GetImageSize(0);
    // Guards the remainders below against division by zero.
    if (tile.GetWidth() == 0 || tile.GetHeight() == 0)
      return false;
    // Folds the point back into the first tile: x = 70 with tiles 30 wide tests x = 10. A negative
    // coordinate never becomes positive, so -5 stays -5 and misses.
    return mCatalog.HitTest(0, {point.GetX() % tile.GetWidth(), point.GetY() % tile.GetHeight()}, 0.2f, {0, 0});
  }
  return mCatalog.HitTest(0, point, 0.2f, {0, 0});
}

} // namespace Wicker::Graphics
