#pragma once

#include "Wicker/Graphics/C2DGraphicsBase.h"
#include "Wicker/Graphics/DrawUtilities.h"

namespace Wicker::Graphics {

/// Fills its whole area with one colour at an opacity (backgrounds of skins,
/// panes and dialogs). Its hit test answers the flag it was built with, at
/// every point, so a background can let clicks through.
class CColorDrawer : public C2DGraphicsBase {
public:
  CColorDrawer(CByteColor colour, bool mouseSensitive) : mColour(colour), mMouseSensitive(mouseSensitive) {}

  void Draw(IDrawSurface& surface) override;
  bool HitTest(const Core::C2DPoint&) override { return mMouseSensitive; }
  /// Applied to the colour at the next draw; always accepted.
  bool SetOpacity(double opacity) override;
  bool IsTransparent() override { return mOpacity < 1.0; }

  /// Invalidates the whole area when the colour changes.
  void SetColor(CByteColor colour);
  CByteColor GetColor() const { return mColour; }
  double GetOpacity() const { return mOpacity; }

private:
  CByteColor mColour;
  bool mMouseSensitive;
  double mOpacity = 1.0;
};

} // namespace Wicker::Graphics
