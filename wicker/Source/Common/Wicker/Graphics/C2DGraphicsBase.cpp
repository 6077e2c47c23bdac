/*
 * Keeps a graphics object's size and tells listeners about size changes and areas to repaint.
 */
#include "Wicker/Graphics/C2DGraphicsBase.h"

#include <algorithm>

namespace Wicker::Graphics {

void C2DGraphicsBase::SetSize(Core::C2DSize size) {
  const Core::C2DSize clamped(std::max(0, size.GetWidth()), std::max(0, size.GetHeight()));
  if (clamped == mSize)
    return;
  // Stored before the event fires, so listeners that call GetSize read the new size.
  mSize = clamped;
  mSizeChanged.Notify();
}

void C2DGraphicsBase::Invalidate(const Core::C2DRectangle& area) {
  mInvalidated.Notify(area);
}

void C2DGraphicsBase::Invalidate() {
  Invalidate(Core::C2DRectangle(0, 0, mSize.GetWidth(), mSize.GetHeight()));
}

} // namespace Wicker::Graphics
