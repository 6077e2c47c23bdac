#pragma once
// Graphics that draw nothing: a placeholder with a size, hit inside its
// bounds or never.
#include "Wicker/Graphics/C2DGraphicsBase.h"

namespace Wicker::Graphics {

class C2DEmptyGraphics : public C2DGraphicsBase {
public:
  C2DEmptyGraphics(bool transparent, bool hitInsideBounds)
      : mTransparent(transparent), mHitInsideBounds(hitInsideBounds) {}

  void Draw(IDrawSurface&) override {}
  /// False unless hit inside the bounds; then true for 0 <= x < width and
  /// 0 <= y < height.
  bool HitTest(const Core::C2DPoint& point) override;
  /// Nothing drawn takes every opacity.
  bool SetOpacity(double) override { return true; }
  bool IsTransparent() override { return mTransparent; }

private:
  bool mTransparent;
  bool mHitInsideBounds;
};

} // namespace Wicker::Graphics
