#include "Wicker/AppEngine/CCustomWidgetWrapper.h"

namespace Wicker::AppEngine {

void CCustomWidgetGraphics::Draw(Graphics::IDrawSurface& surface) {
  ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr;
  if (graphics == nullptr)
    return;
  surface.SaveState();
  graphics->Draw(surface);
  surface.RestoreState();
}

bool CCustomWidgetGraphics::HitTest(const Core::C2DPoint& point) {
  ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr;
  return graphics != nullptr && graphics->HitTest(point.GetX(), point.GetY());
}

bool CCustomWidgetGraphics::IsTransparent() {
  ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr;
  return graphics == nullptr || graphics->IsTransparent();
}

void CCustomWidgetGraphics::SetSize(Core::C2DSize size) {
  const int width = size.GetWidth() > 0 ? size.GetWidth() : 0;
  const int height = size.GetHeight() > 0 ? size.GetHeight() : 0;
  if (ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr) {
    graphics->SetWidth(width);
    graphics->SetHeight(height);
  }
  if (Core::C2DSize(width, height) != GetSize())
    C2DGraphicsBase::SetSize(Core::C2DSize(width, height));
}

CCustomWidgetWrapper::CCustomWidgetWrapper(ICustomWidget* widget)
    : mWidget(widget), mGraphics(widget), mLink(std::make_shared<CCustomWidgetWrapper*>(this)) {
  ConnectGraphics();
}

CCustomWidgetWrapper::~CCustomWidgetWrapper() {
  *mLink = nullptr;
  DisconnectGraphics();
  // The object goes first; the graphics that ask it go after it with the
  // members, and ask nothing more.
  mWidget.reset();
}

GUI::IMouseTarget* CCustomWidgetWrapper::GetMouseEventsTarget() {
  GUI::IMouseTarget* target = mWidget != nullptr ? mWidget->GetMouseTarget() : nullptr;
  return target != nullptr ? target : CLightWidget::GetMouseEventsTarget();
}

GUI::IKeyboardTarget* CCustomWidgetWrapper::GetKeyboardEventsTarget() {
  GUI::IKeyboardTarget* target = mWidget != nullptr ? mWidget->GetKeyboardTarget() : nullptr;
  return target != nullptr ? target : CLightWidget::GetKeyboardEventsTarget();
}

void CCustomWidgetWrapper::InvalidateRect(int x, int y, int width, int height) {
  CLightWidget::InvalidateRect(Core::C2DRectangle(Core::C2DPoint(x, y), Core::C2DSize(width, height)));
}

void CCustomWidgetWrapper::SizeChanged() {
  ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr;
  if (graphics == nullptr)
    return;
  const Core::C2DSize now = mGraphics.GetSize();
  const int width = graphics->GetWidth();
  const int height = graphics->GetHeight();
  mGraphics.SetSize(Core::C2DSize(width < 0 ? now.GetWidth() : width, height < 0 ? now.GetHeight() : height));
}

void CCustomWidgetWrapper::Disconnect() {
  if (mWidget != nullptr)
    mWidget->Disconnect();
}

} // namespace Wicker::AppEngine
