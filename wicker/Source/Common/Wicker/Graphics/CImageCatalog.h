#pragma once
// Indexed sets of image elements (an image and an optional hit mask) that
// image-based widgets and the image graphics draw from and hit-test against.
#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DRectangle.h"
#include "Wicker/Graphics/IBitmap.h"
#include "Wicker/Graphics/IDrawSurface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Wicker::Graphics {

/// A pixel's colour with 16-bit fields widened to 8 bits ((v << 3) | (v >> 2));
/// black when the pixel cannot be read. The hit tests read masks with it.
RGBColor GetBitmapPixel(IBitmap& bitmap, const Core::C2DPoint& point);

class CImageElement {
public:
  /// Keeps shares of bitmap and hitMask (null allowed).
  CImageElement(ISharedBitmap* bitmap, ISharedBitmap* hitMask);
  virtual ~CImageElement() = default;
  /// The part of the bitmap inside rect drawn at position.
  virtual void Draw(IDrawSurface& surface, const DrawRect& rect, const DrawPoint& position, double opacity);
  virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& position,
                        double opacity) = 0;
  virtual void DrawAt(IDrawSurface& surface, const Core::C2DPoint& position, double opacity);
  virtual bool IsTransparent() const = 0;

  ISharedBitmap* GetBitmap() const { return mBitmap.get(); }
  ISharedBitmap* GetHitMask() const { return mHitMask.get(); }

private:
  std::unique_ptr<ISharedBitmap> mBitmap;
  std::unique_ptr<ISharedBitmap> mHitMask;
};

/// An opaque image, painted at the opacity given.
class CNormalImageElement final : public CImageElement {
public:
  using CImageElement::CImageElement;
  void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& position,
                double opacity) override;
  bool IsTransparent() const override { return false; }
};

/// An image with alpha and an opacity of its own (255 full).
class CAlphaImageElement final : public CImageElement {
public:
  CAlphaImageElement(ISharedBitmap* bitmap, ISharedBitmap* hitMask, std::uint8_t alpha)
      : CImageElement(bitmap, hitMask), mAlpha(alpha) {}
  void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& position,
                double opacity) override;
  bool IsTransparent() const override { return true; }

private:
  std::uint8_t mAlpha;
};

class CImageCatalog {
public:
  explicit CImageCatalog(int count = 0) { SetCount(count); }
  virtual ~CImageCatalog() = default;

  int GetCount() const { return int(mElements.size()); }
  void SetCount(int count);
  void SetImage(int index, ISharedBitmap* bitmap, ISharedBitmap* hitMask);
  void SetAlphaImage(int index, ISharedBitmap* bitmap, ISharedBitmap* hitMask, std::uint8_t alpha);
  /// (0, 0) out of range or for an empty slot.
  Core::C2DSize GetImageSize(int index) const;
  /// The element's bitmap; the index is the caller's to keep valid.
  ISharedBitmap* GetBitmap(int index) const { return mElements[std::size_t(index)]->GetBitmap(); }
  /// True out of range or for an empty slot.
  bool IsTransparent(int index) const;
  bool HaveSameBitmap(int first, int second) const;
  /// The mask pixel's brightness above threshold, else inside the bitmap.
  bool HitTest(int index, const Core::C2DPoint& point, float threshold, const Core::C2DPoint& origin) const;
  void Draw(int index, IDrawSurface& surface, const DrawRect& rect, const DrawPoint& position, double opacity);
  void DrawPart(int index, IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& position,
                double opacity);

private:
  const CImageElement* At(int index) const;
  std::vector<std::unique_ptr<CImageElement>> mElements;
};

/// The catalogs skin widgets make for themselves.
class CDynamicImageCatalog final : public CImageCatalog {
public:
  using CImageCatalog::CImageCatalog;
};

} // namespace Wicker::Graphics
