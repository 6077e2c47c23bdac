/*
 * Does the edge arithmetic of rectangles whose right and bottom edges, x + width and y + height,
 * are exclusive.
 */
#include "Wicker/Core/C2DRectangle.h"

#include <algorithm>

namespace Wicker::Core {

void C2DRectangle::Normalize() {
  if (mWidth < 0) {
    // The origin must move while the width is still negative: x 10 with width -4 becomes x 6 with
    // width 4.
    mX += mWidth;
    mWidth = -mWidth;
  }
  if (mHeight < 0) {
    mY += mHeight;
    mHeight = -mHeight;
  }
}

C2DRectangle C2DRectangle::Intersection(const C2DRectangle& a, const C2DRectangle& b) {
  const int x = std::max(a.mX, b.mX);
  const int y = std::max(a.mY, b.mY);
  const int right = std::min(a.GetRight(), b.GetRight());
  const int bottom = std::min(a.GetBottom(), b.GetBottom());
  // Disjoint spans 0..9 and 20..29 give right 10 and x 20, so the width of -10 is clamped to 0.
  return C2DRectangle(x, y, std::max(right - x, 0), std::max(bottom - y, 0));
}

void C2DRectangle::Subtract(const C2DRectangle& other) {
  if (other.mX <= mX && other.GetRight() >= GetRight()) {
    if (other.mY <= mY) {
      const int c = other.GetBottom() - mY;
      if (c > 0) {
        mHeight -= c;
        mY += c;
      }
    } else if (other.GetBottom() >= GetBottom()) {
      const int c = GetBottom() - other.mY;
      if (c > 0)
        mHeight -= c;
    }
  } else if (other.mY <= mY && other.GetBottom() >= GetBottom()) {
    if (other.mX <= mX) {
      const int c = other.GetRight() - mX;
      if (c > 0) {
        mWidth -= c;
        mX += c;
      }
    } else if (other.GetRight() >= GetRight()) {
      const int c = GetRight() - other.mX;
      if (c > 0)
        mWidth -= c;
    }
  }
  // When other reaches past the far edge the cut exceeds the extent: height 10 less 15 is -5,
  // taken as 0.
  mWidth = std::max(mWidth, 0);
  mHeight = std::max(mHeight, 0);
}

} // namespace Wicker::Core
