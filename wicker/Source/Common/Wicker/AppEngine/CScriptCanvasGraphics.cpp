#include "Wicker/AppEngine/CScriptCanvasGraphics.h"

#include "Wicker/Graphics/IDrawSurface.h"

namespace Wicker::AppEngine {

namespace {
// Drawing runs on the UI thread; a canvas drawn from inside another's
// command (a nested paint) puts the outer surface back when it ends.
thread_local Graphics::IDrawSurface* gCurrentSurface = nullptr;
} // namespace

Graphics::IDrawSurface* CScriptCanvasGraphics::GetCurrentSurface() {
  return gCurrentSurface;
}

void CScriptCanvasGraphics::Draw(Graphics::IDrawSurface& surface) {
  if (mDraw == nullptr)
    return;
  surface.SaveState();
  surface.GetTransform()->Scale(mScale, mScale);
  Graphics::IDrawSurface* previous = gCurrentSurface;
  gCurrentSurface = &surface;
  mDraw->Execute();
  gCurrentSurface = previous;
  surface.RestoreState();
}

bool CScriptCanvasGraphics::HitTest(const Core::C2DPoint& point) {
  if (!mHitInside)
    return false;
  const Core::C2DSize size = GetSize();
  return point.GetX() >= 0 && point.GetX() < size.GetWidth() && point.GetY() >= 0 && point.GetY() < size.GetHeight();
}

} // namespace Wicker::AppEngine
