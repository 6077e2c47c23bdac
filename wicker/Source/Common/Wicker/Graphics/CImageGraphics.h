#pragma once
// An image shown in a widget: normal (its top-left part), tiled over the
// area, or stretched to it through a cache redrawn only after changes.
#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CBitmap.h"
#include "Wicker/Graphics/CImageCatalog.h"

namespace Wicker::Graphics {

class CImageGraphics : public C2DGraphicsBase {
public:
  enum Mode { kNormal = 0, kTiled = 1, kStretched = 2 };

  CImageGraphics();

  void SetImage(ISharedBitmap* bitmap, ISharedBitmap* hitMask);
  void SetAlphaImage(ISharedBitmap* bitmap, ISharedBitmap* hitMask, std::uint8_t alpha);
  /// A different mode invalidates the whole area.
  void SetMode(int mode);
  int GetMode() const { return mMode; }
  Core::C2DSize GetImageSize() const { return mCatalog.GetImageSize(0); }
  void FitSizeToImage() { SetSize(GetImageSize()); }

  void Draw(IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint& point) override;
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return mCatalog.IsTransparent(0); }

private:
  void RefreshCache();

  CImageCatalog mCatalog{1};
  int mMode = kNormal;
  CDIBBitmap mCache{Core::C2DSize(0, 0), 32};
  bool mCacheDirty = false;
  double mOpacity = 1.0;
};

} // namespace Wicker::Graphics
