#pragma once

#include "Wicker/Core/C2DPoint.h"
#include "Wicker/Core/C2DSize.h"

namespace Wicker::Core {

/// Pixels x..x+width-1 by y..y+height-1; a zero width or height is empty.
/// Plain value.
class C2DRectangle {
public:
  C2DRectangle() = default;
  C2DRectangle(int x, int y, int width, int height) : mX(x), mY(y), mWidth(width), mHeight(height) {}
  C2DRectangle(const C2DPoint& position, const C2DSize& size)
      : mX(position.GetX()), mY(position.GetY()), mWidth(size.GetWidth()), mHeight(size.GetHeight()) {}
  /// Both corners lie inside the rectangle.
  static C2DRectangle FromCorners(const C2DPoint& first, const C2DPoint& last) {
    return C2DRectangle(first.GetX(), first.GetY(), last.GetX() - first.GetX() + 1,
                        last.GetY() - first.GetY() + 1);
  }

  int GetX() const { return mX; }
  int GetY() const { return mY; }
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  int GetRight() const { return mX + mWidth; }
  int GetBottom() const { return mY + mHeight; }
  void SetX(int x) { mX = x; }
  void SetY(int y) { mY = y; }
  void SetWidth(int width) { mWidth = width; }
  void SetHeight(int height) { mHeight = height; }
  bool IsEmpty() const { return mWidth <= 0 || mHeight <= 0; }

  bool operator==(const C2DRectangle& o) const {
    return mX == o.mX && mY == o.mY && mWidth == o.mWidth && mHeight == o.mHeight;
  }
  bool operator!=(const C2DRectangle& o) const { return !(*this == o); }

  /// Negative extents become positive with the origin moved to the other edge.
  void Normalize();
  /// The common part; its origin is the larger origin even when empty.
  static C2DRectangle Intersection(const C2DRectangle& a, const C2DRectangle& b);
  /// Removes the part covered by other when the rest is still one rectangle.
  void Subtract(const C2DRectangle& other);

private:
  int mX = 0;
  int mY = 0;
  int mWidth = 0;
  int mHeight = 0;
};

} // namespace Wicker::Core
