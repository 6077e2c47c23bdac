/*
 * Carries a width and a height that start at 0 and are compared field by field; negative values
 * are stored as given, so code using a size has to allow for them.
 */
#pragma once

namespace Wicker::Core {

/// A pixel size. Plain value.
class C2DSize {
public:
  C2DSize() = default;
  C2DSize(int width, int height) : mWidth(width), mHeight(height) {}
  int GetWidth() const { return mWidth; }
  int GetHeight() const { return mHeight; }
  void SetWidth(int width) { mWidth = width; }
  void SetHeight(int height) { mHeight = height; }
  bool operator==(const C2DSize& o) const { return mWidth == o.mWidth && mHeight == o.mHeight; }
  bool operator!=(const C2DSize& o) const { return !(*this == o); }

private:
  int mWidth = 0;
  int mHeight = 0;
};

} // namespace Wicker::Core
