#include "Wicker/AppEngine/CScriptCanvasGraphics.h"

#include "Wicker/Graphics/CDrawPass.h"
#include "Wicker/Graphics/IDrawSurface.h"

namespace Wicker::AppEngine {

Graphics::IDrawSurface* CScriptCanvasGraphics::GetCurrentSurface() {
  return Graphics::CDrawPass::GetCurrentSurface();
}

void CScriptCanvasGraphics::Draw(Graphics::IDrawSurface& surface) {
  if (mDraw == nullptr)
    return;
  surface.SaveState();
  surface.GetTransform()->Scale(mScale, mScale);
  // The script's path starts empty: the path the widget clipped with is
  // not part of the saved state and would be filled with the script's.
  surface.GetPath()->Clear();
  {
    // A canvas drawn from inside another's command (a nested paint) puts
    // the outer surface back when it ends; script handles to this pass's
    // surface expire with the pass.
    Graphics::CDrawPass pass(surface);
    mDraw->Execute();
  }
  surface.RestoreState();
}

bool CScriptCanvasGraphics::HitTest(const Core::C2DPoint& point) {
  if (!mHitInside)
    return false;
  const Core::C2DSize size = GetSize();
  return point.GetX() >= 0 && point.GetX() < size.GetWidth() && point.GetY() >= 0 && point.GetY() < size.GetHeight();
}

} // namespace Wicker::AppEngine
