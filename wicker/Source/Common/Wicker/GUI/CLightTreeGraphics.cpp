/*
 * Shifts by the root's position both when painting a light-widget tree and when hit-testing it, so
 * that the mouse finds widgets where they are drawn; without a root, nothing is drawn or hit.
 */
#include "Wicker/GUI/CLightTreeGraphics.h"

#include "Wicker/Graphics/IDrawSurface.h"

namespace Wicker::GUI {

void CLightTreeGraphics::Draw(Graphics::IDrawSurface& surface) {
  if (mRoot == nullptr)
    return;
  Core::C2DPoint p = mRoot->GetPosition();
  surface.SaveState();
  surface.GetTransform()->Translate(p.GetX(), p.GetY());
  mRoot->DrawRecursive(surface);
  surface.RestoreState();
}

bool CLightTreeGraphics::HitTest(const Core::C2DPoint& point) {
  if (mRoot == nullptr)
    return false;
  Core::C2DPoint p = mRoot->GetPosition();
  return mRoot->FindMouseWidgetAt(Core::C2DPoint(point.GetX() - p.GetX(), point.GetY() - p.GetY())) != nullptr;
}

} // namespace Wicker::GUI
