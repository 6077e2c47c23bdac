#pragma once
// Strokes the outline of its own area, one pixel wide on the outermost
// rows and columns, in one colour: the rubber band of the zoom selector.

#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/DrawUtilities.h"

namespace Wicker::Graphics {

class C2DRectangleGraphics : public C2DGraphicsBase {
public:
  /// White until told otherwise.
  C2DRectangleGraphics() = default;

  /// A different colour repaints the whole area.
  void SetColor(CByteColor color);
  CByteColor GetColor() const { return mColor; }
  double GetOpacity() const { return mOpacity; }

  /// Nothing for an area without width or height.
  void Draw(IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return false; }
  /// Stored for the next drawing; repaints nothing itself.
  bool SetOpacity(double opacity) override {
    mOpacity = opacity;
    return true;
  }
  bool IsTransparent() override { return true; }

private:
  CByteColor mColor{255, 255, 255};
  double mOpacity = 1.0;
};

} // namespace Wicker::Graphics
