#include "Wicker/Graphics/CColorDrawer.h"

#include <algorithm>
#include <cmath>

namespace Wicker::Graphics {

void CColorDrawer::Draw(IDrawSurface& surface) {
  Core::C2DSize size = GetSize();
  SetSourceColor(surface, mColour, mOpacity);
  FillRect(surface, Core::C2DRectangle(0, 0, size.GetWidth(), size.GetHeight()));
}

bool CColorDrawer::SetOpacity(double opacity) {
  // Opacities come from skins and scripts: NaN keeps the value, the rest is
  // clamped into 0..1.
  if (!std::isnan(opacity))
    mOpacity = std::clamp(opacity, 0.0, 1.0);
  return true;
}

void CColorDrawer::SetColor(CByteColor colour) {
  if (colour.red == mColour.red && colour.green == mColour.green && colour.blue == mColour.blue)
    return;
  mColour = colour;
  Invalidate();
}

} // namespace Wicker::Graphics
