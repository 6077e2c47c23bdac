/*
 * Draws a one-pixel outline just inside the area's edges; a colour change invalidates at once,
 * while opacity is only read at the next draw.
 */
#include "Wicker/GUI/SkinWidgets/C2DRectangleGraphics.h"

#include "Wicker/Graphics/IDrawSurface.h"

namespace Wicker::Graphics {

void C2DRectangleGraphics::SetColor(CByteColor color) {
  if (color.red == mColor.red && color.green == mColor.green && color.blue == mColor.blue)
    return;
  mColor = color;
  Invalidate();
}

void C2DRectangleGraphics::Draw(IDrawSurface& surface) {
  const Core::C2DSize size = GetSize();
  if (size.GetWidth() < 1 || size.GetHeight() < 1)
    return;
  const double r = mColor.red / 255.0, g = mColor.green / 255.0, b = mColor.blue / 255.0;
  if (mOpacity >= 1)
    surface.GetSource()->SetRGB(r, g, b);
  else
    surface.GetSource()->SetRGBA(r, g, b, mOpacity);
  surface.GetSettings()->SetLineWidth(1.0);
  // The half-pixel offset puts the line on the outermost pixels.
  surface.GetPath()->Clear();
  // For a 10 x 6 area the path runs from (0.5, 0.5) to (9.5, 5.5), so the stroke fills pixels 0 to
  // 9 and 0 to 5.
  surface.GetPath()->Rectangle(0.5, 0.5, size.GetWidth() - 1, size.GetHeight() - 1);
  surface.StrokePath();
}

} // namespace Wicker::Graphics
