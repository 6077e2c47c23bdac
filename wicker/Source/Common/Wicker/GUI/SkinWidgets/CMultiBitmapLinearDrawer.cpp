/*
 * Draws a bar by splitting its length into a start margin, a lit part, an unlit part and an end
 * margin, each copied from one of two image lists. The setters normalise their input, store it and
 * let Change request a repaint only on a real difference. Draw recomputes the split from the
 * stored state each time, so nothing derived has to be kept in step. The size is separate:
 * FitSizeToImages has to be called again after the lists change.
 */
#include "Wicker/GUI/SkinWidgets/CMultiBitmapLinearDrawer.h"

#include <algorithm>
#include <cmath>

namespace Wicker::Graphics {

void CMultiBitmapLinearDrawer::Change(bool differs) {
  if (differs)
    Invalidate();
}

// NaN is caught first because std::clamp would let it through, and as NaN differs from itself,
// each later call would then repaint.
void CMultiBitmapLinearDrawer::SetValue(float value) {
  value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  const bool differs = value != mValue;
  mValue = value;
  Change(differs);
}

void CMultiBitmapLinearDrawer::SetImageIndex(int index) {
  const bool differs = index != mImageIndex;
  mImageIndex = index;
  Change(differs);
}

void CMultiBitmapLinearDrawer::SetReverse(bool reverse) {
  const bool differs = reverse != mReverse;
  mReverse = reverse;
  Change(differs);
}

void CMultiBitmapLinearDrawer::SetHorizontal(bool horizontal) {
  const bool differs = horizontal != mHorizontal;
  mHorizontal = horizontal;
  Change(differs);
}

// Clamped before the comparison, so setting -3 over a stored 0 does not repaint.
void CMultiBitmapLinearDrawer::SetMarginBefore(int pixels) {
  pixels = std::max(0, pixels);
  const bool differs = pixels != mMarginBefore;
  mMarginBefore = pixels;
  Change(differs);
}

void CMultiBitmapLinearDrawer::SetMarginAfter(int pixels) {
  pixels = std::max(0, pixels);
  const bool differs = pixels != mMarginAfter;
  mMarginAfter = pixels;
  Change(differs);
}

void CMultiBitmapLinearDrawer::FitSizeToImages() {
  int width = 0;
  int height = 0;
  for (const CImageCatalog* list : {&mNormal, &mSelected})
    for (int i = 0; i < list->GetCount(); ++i) {
      const Core::C2DSize s = list->GetImageSize(i);
      width = std::max(width, s.GetWidth());
      height = std::max(height, s.GetHeight());
    }
  SetSize(Core::C2DSize(width, height));
}

void CMultiBitmapLinearDrawer::Draw(IDrawSurface& surface) {
  CDynamicImageCatalog& sel = mReverse ? mNormal : mSelected;
  CDynamicImageCatalog& norm = mReverse ? mSelected : mNormal;
  const int w = GetSize().GetWidth();
  const int h = GetSize().GetHeight();
  const int before = mMarginBefore;
  const int after = mMarginAfter;
  // Margins longer than the bar leave nothing to fill, never a negative length.
  const int length = std::max(0, (mHorizontal ? w : h) - before - after);
  // Rounded to the nearest pixel. A vertical bar 100 high with both margins 10 and value 0.25 has
  // length 80, lit 20 and unlit 60: end margin at y 0, unlit part at 10, lit part at 70, start
  // margin at 90.
  const int lit = int(float(length) * mValue + 0.5f);
  const int unlit = length - lit;
  auto part = [&](CDynamicImageCatalog& list, int x, int y, int width, int height, int sourceX) {
    if (width > 0 && height > 0)
      list.DrawPart(mImageIndex, surface, Core::C2DRectangle(sourceX, y, width, height), {x, y}, mOpacity);
  };
  // The end margin lights only at exactly 1, the start margin at anything above 0; clamping in
  // SetValue makes both limits exact.
  CDynamicImageCatalog& end = mValue == 1.0f ? sel : norm;
  CDynamicImageCatalog& start = mValue != 0.0f ? sel : norm;
  if (mHorizontal) {
    part(start, 0, 0, before, h, 0);
    // An image wider than the bar is read right-aligned.
    const int shift = sel.GetImageSize(mImageIndex).GetWidth() - w;
    part(sel, before, 0, lit, h, before + shift);
    part(norm, before + lit, 0, unlit, h, before + lit);
    part(end, w - after, 0, after, h, w - after);
  } else {
    part(end, 0, 0, w, after, 0);
    part(norm, 0, after, w, unlit, 0);
    part(sel, 0, after + unlit, w, lit, 0);
    part(start, 0, h - before, w, before, 0);
  }
}

// Picks the list by the lit length of the normal image: 50 pixels wide at value 0.5, x 0 to 24
// tests the selected image and x 25 onwards the normal one.
bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point) {
  const Core::C2DSize s = mNormal.GetImageSize(mImageIndex);
  bool lit = false;
  if (mHorizontal)
    lit = point.GetX() < int(float(s.GetWidth()) * mValue + 0.5f);
  else
    lit = point.GetY() >= s.GetHeight() - int(float(s.GetHeight()) * mValue + 0.5f);
  return (lit ? mSelected : mNormal).HitTest(mImageIndex, point, 0.2f, {0, 0});
}

bool CMultiBitmapLinearDrawer::SetOpacity(double opacity) {
  mOpacity = opacity;
  return true;
}

// True when either image is transparent, as a partly filled bar shows both.
bool CMultiBitmapLinearDrawer::IsTransparent() {
  if (mNormal.IsTransparent(mImageIndex))
    return true;
  return mSelected.IsTransparent(mImageIndex);
}

} // namespace Wicker::Graphics
