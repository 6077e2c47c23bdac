/*
 * Shows one image of a set, stretched to the drawer's current size; index and opacity are plain
 * state read at the next Draw, and only an index change asks for a redraw.
 */
#include "Wicker/GUI/SkinWidgets/CMultiImageDrawer.h"

#include <algorithm>

namespace Wicker::Graphics {

void CMultiImageDrawer::SetImageIndex(int index) {
  if (index == mIndex)
    return;
  mIndex = index;
  Invalidate();
}

Core::C2DSize CMultiImageDrawer::GetImagesMaxSize() const {
  int width = 0;
  int height = 0;
  for (int i = 0; i < mImages.GetCount(); ++i) {
    // Width and height can come from different images: 10 x 40 and 30 x 20 give 30 x 40.
    const Core::C2DSize s = mImages.GetImageSize(i);
    width = std::max(width, s.GetWidth());
    height = std::max(height, s.GetHeight());
  }
  return {width, height};
}

void CMultiImageDrawer::Draw(IDrawSurface& surface) {
  const Core::C2DSize size = GetSize();
  mImages.Draw(mIndex, surface, DrawRect{0, 0, double(size.GetWidth()), double(size.GetHeight())}, DrawPoint{0, 0},
               mOpacity);
}

bool CMultiImageDrawer::SetOpacity(double opacity) {
  mOpacity = opacity;
  return true;
}

} // namespace Wicker::Graphics
