/*
 * Shows one frame of the chosen strip by moving a frame-sized window along it. UpdateSize sets the
 * window's size, while Draw and HitTest derive its offset from the frame index and the current
 * strip's own length. Changing the frames count or the direction does not resize the drawer, so
 * UpdateSize belongs after those setters.
 */
#include "Wicker/GUI/SkinWidgets/CMultiFilmStripDrawer.h"

#include <algorithm>

namespace Wicker::Graphics {

void CMultiFilmStripDrawer::SetFramesCount(int count) {
  mFramesCount = std::max(1, count);
}

void CMultiFilmStripDrawer::SetImageIndex(int index) {
  if (index == mImageIndex)
    return;
  // Asked before the old index is overwritten; the new index is stored even when the bitmaps match
  // and no repaint is needed.
  const bool same = mImages.HaveSameBitmap(mImageIndex, index);
  mImageIndex = index;
  if (!same)
    Invalidate();
}

void CMultiFilmStripDrawer::SetFrameIndex(int frame) {
  if (frame == mFrameIndex)
    return;
  mFrameIndex = frame;
  Invalidate();
}

void CMultiFilmStripDrawer::UpdateSize() {
  int width = 0;
  int height = 0;
  for (int i = 0; i < mImages.GetCount(); ++i) {
    const Core::C2DSize s = mImages.GetImageSize(i);
    width = std::max(width, s.GetWidth());
    height = std::max(height, s.GetHeight());
  }
  // Only the stacking direction is divided, and the division truncates: a largest height of 100
  // with 3 frames gives 33.
  if (mVertical)
    height /= mFramesCount;
  else
    width /= mFramesCount;
  SetSize(Core::C2DSize(width, height));
}

int CMultiFilmStripDrawer::StripLength() const {
  const Core::C2DSize s = mImages.GetImageSize(mImageIndex);
  return mVertical ? s.GetHeight() : s.GetWidth();
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface) {
  if (mImageIndex < 0 || mImageIndex >= mImages.GetCount())
    return;
  // Computed in double, so an uneven strip keeps its fraction: frame 2 of 3 on a 100-pixel strip
  // starts at 66.67, where HitTest uses 66.
  const double offset = double(mFrameIndex) * StripLength() / mFramesCount;
  const Core::C2DSize size = GetSize();
  DrawRect source{0, 0, double(size.GetWidth()), double(size.GetHeight())};
  (mVertical ? source.y : source.x) = offset;
  mImages.Draw(mImageIndex, surface, source, DrawPoint{0, 0}, mOpacity);
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) {
  const Core::C2DSize size = GetSize();
  if (point.GetX() < 0 || point.GetY() < 0 || point.GetX() >= size.GetWidth() || point.GetY() >= size.GetHeight())
    return false;
  // Integers here, multiplication first: the pixel of the strip under the point.
  const int offset = mFrameIndex * StripLength() / mFramesCount;
  const Core::C2DPoint inStrip = mVertical ? Core::C2DPoint(point.GetX(), point.GetY() + offset)
                                           : Core::C2DPoint(point.GetX() + offset, point.GetY());
  return mImages.HitTest(mImageIndex, inStrip, 0.2f, Core::C2DPoint(0, 0));
}

bool CMultiFilmStripDrawer::SetOpacity(double opacity) {
  mOpacity = opacity;
  return true;
}

} // namespace Wicker::Graphics
