/*
 * Reads and writes single pixels through the native bitmap, with one bounds check in front of both
 * directions.
 */
#include "Wicker/Graphics/CSysBitmapPixelAccess.h"

#include <platform/gui/PixelBuffer.h>

namespace Wicker::Graphics {

bool CSysBitmapPixelAccess::Inside(const Core::C2DPoint& point) const {
  // The order matters: the null test must come before the calls through the pointer, and
  // short-circuiting keeps it so.
  return mBitmap != nullptr && !mBitmap->isEmpty() && point.GetX() >= 0 && point.GetY() >= 0 &&
         point.GetX() < mBitmap->width() && point.GetY() < mBitmap->height();
}

RGBColor CSysBitmapPixelAccess::GetPixel(const Core::C2DPoint& point) const {
  if (!Inside(point))
    return {255, 255, 255}; // the bytes of the system's invalid colour
  const platform::gui::Rgb c = mBitmap->getPixel(point.GetX(), point.GetY());
  return {c.r, c.g, c.b};
}

void CSysBitmapPixelAccess::SetPixel(const Core::C2DPoint& point, RGBColor colour) {
  if (Inside(point))
    mBitmap->setPixel(point.GetX(), point.GetY(), {colour.red, colour.green, colour.blue});
}

} // namespace Wicker::Graphics
