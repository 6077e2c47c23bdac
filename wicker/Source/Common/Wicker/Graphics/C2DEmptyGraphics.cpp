/*
 * Answers hit tests from the stored size alone; right and bottom edges lie outside, so an empty
 * size is never hit.
 */
#include "Wicker/Graphics/C2DEmptyGraphics.h"

namespace Wicker::Graphics {

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point) {
  if (!mHitInsideBounds)
    return false;
  const Core::C2DSize size = GetSize();
  return point.GetX() >= 0 && point.GetY() >= 0 && point.GetX() < size.GetWidth() && point.GetY() < size.GetHeight();
}

} // namespace Wicker::Graphics
