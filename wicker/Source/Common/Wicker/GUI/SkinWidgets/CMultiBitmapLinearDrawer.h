#pragma once
// A bar drawn from two images of the bar's whole size: the lit part (a
// fraction of the length, from the bottom or from the left) is copied from
// the selected image, the rest from the normal image at the same place, so
// any artwork becomes a meter. The margins at the two ends are lit all or
// nothing. One image of each list per widget state.

#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/CImageCatalog.h"

namespace Wicker::Graphics {

class CMultiBitmapLinearDrawer : public C2DGraphicsBase {
public:
  /// The owner fills both lists (count, plain or alpha images).
  CDynamicImageCatalog& GetNormalImages() { return mNormal; }
  CDynamicImageCatalog& GetSelectedImages() { return mSelected; }

  /// Each setter stores a different value and invalidates the whole drawer.
  /// The value is clamped into [0, 1] (NaN reads as 0); negative margins
  /// read as 0.
  void SetValue(float value);
  float GetValue() const { return mValue; }
  void SetImageIndex(int index);
  int GetImageIndex() const { return mImageIndex; }
  /// The two lists exchange their roles.
  void SetReverse(bool reverse);
  bool IsReverse() const { return mReverse; }
  /// Along x, filling from the left; otherwise along y from the bottom.
  void SetHorizontal(bool horizontal);
  bool IsHorizontal() const { return mHorizontal; }
  /// Pixels at the start of the fill (bottom or left).
  void SetMarginBefore(int pixels);
  int GetMarginBefore() const { return mMarginBefore; }
  /// Pixels at the end of the fill (top or right).
  void SetMarginAfter(int pixels);
  int GetMarginAfter() const { return mMarginAfter; }
  /// The largest width and the largest height over all images of both lists.
  void FitSizeToImages();

  void Draw(IDrawSurface& surface) override;
  /// Against the selected image over its lit part (measured on the normal
  /// image's length, margins and reverse aside), else the normal one;
  /// threshold 0.2.
  bool HitTest(const Core::C2DPoint& point) override;
  /// Stored for the next draw; no redraw of its own.
  bool SetOpacity(double opacity) override;
  /// The normal image's transparency when it is there, else the selected's.
  bool IsTransparent() override;

private:
  void Change(bool differs);

  CDynamicImageCatalog mNormal;
  CDynamicImageCatalog mSelected;
  float mValue = 0.0f;
  int mImageIndex = 0;
  bool mReverse = false;
  bool mHorizontal = false;
  int mMarginBefore = 0;
  int mMarginAfter = 0;
  double mOpacity = 1.0;
};

} // namespace Wicker::Graphics
