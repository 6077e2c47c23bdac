#pragma once
// Pixel access for the depths the raw accessors do not cover (1-bit masks):
// each pixel read and written through the native bitmap, as the system's
// per-pixel calls on a memory device context with the bitmap selected do.
#include "Wicker/Graphics/IBitmap.h"
#include "Wicker/Graphics/NativeHandles.h"

namespace Wicker::Graphics {

/// Coordinates are checked, as the system's calls check them: a read
/// outside the bitmap gives the invalid colour's bytes (255, 255, 255), a
/// write outside does nothing. Writes to a 1-bit bitmap store white when
/// (red + 2 green + blue) / 4 is at least 128. Does not own the bitmap,
/// which must outlive the accessor.
class CSysBitmapPixelAccess final : public IRGBPixelAccess {
public:
  explicit CSysBitmapPixelAccess(HBITMAP bitmap) : mBitmap(bitmap) {}

  RGBColor GetPixel(const Core::C2DPoint& point) const override;
  void SetPixel(const Core::C2DPoint& point, RGBColor colour) override;

private:
  bool Inside(const Core::C2DPoint& point) const;
  HBITMAP mBitmap;
};

} // namespace Wicker::Graphics
