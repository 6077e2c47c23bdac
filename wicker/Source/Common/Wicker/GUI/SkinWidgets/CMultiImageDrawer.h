#pragma once
// A numbered set of images of which exactly one, the current one, is drawn
// at the drawer's own size; hit tests and transparency follow it.

#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CImageCatalog.h"

namespace Wicker::Graphics {

class CMultiImageDrawer : public C2DGraphicsBase {
public:
  /// The owner fills it (count, plain or alpha images).
  CDynamicImageCatalog& GetImages() { return mImages; }

  /// A different index is stored and the whole drawer invalidated; no range
  /// check (outside the catalog nothing draws).
  void SetImageIndex(int index);
  int GetImageIndex() const { return mIndex; }
  /// The largest width and the largest height, taken separately (0 x 0 when
  /// empty).
  Core::C2DSize GetImagesMaxSize() const;
  void FitSizeToImages() { SetSize(GetImagesMaxSize()); }

  void Draw(IDrawSurface& surface) override;
  /// The current image's hit test, threshold 0.2.
  bool HitTest(const Core::C2DPoint& point) override { return mImages.HitTest(mIndex, point, 0.2f, {0, 0}); }
  /// Stored for the next draw; no redraw of its own.
  bool SetOpacity(double opacity) override;
  double GetOpacity() const { return mOpacity; }
  bool IsTransparent() override { return mImages.IsTransparent(mIndex); }

private:
  CDynamicImageCatalog mImages;
  int mIndex = 0;
  double mOpacity = 1.0;
};

} // namespace Wicker::Graphics
