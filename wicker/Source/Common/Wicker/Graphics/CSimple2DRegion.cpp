/*
 * Wraps the platform's region type behind the interface that painting code passes around.
 * Rectangles are converted on the way in, and results come back as bounding boxes.
 */
#include "Wicker/Graphics/CSimple2DRegion.h"

namespace Wicker::Graphics {

namespace {

platform::gui::Rect ToRect(const Core::C2DRectangle& r) {
  return platform::gui::Rect::ofSize(r.GetX(), r.GetY(), r.GetWidth(), r.GetHeight());
}

} // namespace

CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rect) : mRegion(ToRect(rect)) {}

Core::C2DRectangle CSimple2DRegion::GetBox() const {
  if (mRegion.isEmpty())
    return {};
  const platform::gui::Rect b = mRegion.bounds();
  return {b.left, b.top, b.width(), b.height()};
}

// Judged by the bounding box, so a region without width or height counts as empty too.
bool CSimple2DRegion::IsEmpty() const {
  const Core::C2DRectangle box = GetBox();
  return box.GetWidth() == 0 || box.GetHeight() == 0;
}

ISimple2DRegion* CSimple2DRegion::Clone() const {
  return new CSimple2DRegion(mRegion);
}

void CSimple2DRegion::IntersectRect(const Core::C2DRectangle& rect) {
  mRegion.intersect(ToRect(rect));
}

void CSimple2DRegion::Offset(const Core::C2DPoint& by) {
  mRegion.offset(by.GetX(), by.GetY());
}

Core::C2DRectangle CSimple2DRegion::GetIntersectionBox(const Core::C2DRectangle& rect) const {
  CSimple2DRegion temporary(rect);
  // The temporary built from rect is the one cut down, which leaves mRegion untouched.
  temporary.mRegion.intersect(mRegion);
  return temporary.GetBox();
}

} // namespace Wicker::Graphics
