#include "Wicker/AppEngine/CRecursiveWidgetGraphics.h"

#include <memory>

#include "Wicker/GUI/IWidget.h"

namespace Wicker::AppEngine {

bool CRecursiveWidgetGraphics::IsTransparent() {
  return mWidget.IsTransparent();
}

void CRecursiveWidgetGraphics::Draw(Graphics::IDrawSurface& surface) {
  if (Graphics::I2DDrawer* drawer = mWidget.GetDrawer())
    drawer->Draw(surface);
}

bool CRecursiveWidgetGraphics::HitTest(const Core::C2DPoint& point) {
  Graphics::I2DDrawer* drawer = mWidget.GetDrawer();
  return drawer != nullptr && drawer->HitTest(point);
}

bool CRecursiveWidgetGraphics::SetOpacity(double opacity) {
  Graphics::I2DDrawer* drawer = mWidget.GetDrawer();
  std::unique_ptr<Containers::IIterator<GUI::IWidget>> children(mWidget.CreateChildIterator(false));
  bool hasChild = false;
  if (children) {
    children->First();
    hasChild = !children->IsEnd();
  }
  // Child windows draw themselves: the widget cannot fade them, so it is
  // drawn as it is and the drawer says whether it took the opacity.
  if (hasChild)
    return drawer != nullptr && drawer->SetOpacity(1.0);
  if (drawer != nullptr)
    drawer->SetOpacity(opacity * mWidget.GetOpacity());
  return false;
}

Core::C2DSize CRecursiveWidgetGraphics::GetSize() {
  return mWidget.GetSize();
}

Core::IEventProvider* CRecursiveWidgetGraphics::GetSizeChangedEvent() {
  return mWidget.GetSizeChangedEvent();
}

void CRecursiveWidgetGraphics::SetSize(Core::C2DSize size) {
  mWidget.SetSize(size);
}

} // namespace Wicker::AppEngine
