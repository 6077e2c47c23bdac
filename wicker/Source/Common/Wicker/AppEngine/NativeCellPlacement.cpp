#include "Wicker/AppEngine/NativeCellPlacement.h"

#include <cmath>

#include "Wicker/Layout/ILayoutCell.h"

namespace Wicker::AppEngine {

namespace {
int Round(double value) {
  return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5);
}
} // namespace

Core::C2DPoint CellPixelPosition(const Layout::ILayoutCell& cell) {
  // Children are placed in their parents' content areas (inside their
  // margins), at the parent's scaling: the window's content cell is the
  // outermost, its own position already in pixels.
  double x = 0.0, y = 0.0;
  const Layout::ILayoutCell* child = &cell;
  for (const Layout::IGroupLayoutCell* parent = cell.GetParent(); parent != nullptr; parent = parent->GetParent()) {
    const double e = parent->GetEffectiveScaling();
    x += e * (double(child->GetPosition().GetX()) + parent->GetHMargin());
    y += e * (double(child->GetPosition().GetY()) + parent->GetVMargin());
    child = parent;
  }
  x += child->GetPosition().GetX();
  y += child->GetPosition().GetY();
  return Core::C2DPoint(Round(x), Round(y));
}

Core::C2DSize CellPixelSize(Layout::ILayoutCell& cell) {
  const double e = cell.GetEffectiveScaling();
  const Core::C2DSize size = cell.GetSize();
  if (!(e > 0.0) || !std::isfinite(e))
    return Core::C2DSize(0, 0);
  return Core::C2DSize(Round(size.GetWidth() * e), Round(size.GetHeight() * e));
}

} // namespace Wicker::AppEngine
