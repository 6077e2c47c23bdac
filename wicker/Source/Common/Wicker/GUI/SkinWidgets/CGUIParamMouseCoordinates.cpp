/*
 * Turns pointer moves over an empty pad into two parameter positions. The pad's graphics double as
 * the size source, so the scale follows the current size.
 */
#include "Wicker/GUI/SkinWidgets/CGUIParamMouseCoordinates.h"

namespace Wicker::DataModel::GUIWidgets {

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* delegate, Graphics::IConst2DSize& size,
                                                             Controls::CParamControl& x, Controls::CParamControl& y)
    : CMouseTarget(delegate), mSize(size), mX(x), mY(y) {}

void CMouseCoordinatesMouseControl::OnMouseMove(GUI::IMouseEvent& e) {
  CMouseTarget::OnMouseMove(e);
  // An event that carries no position has gone to the delegate already and writes nothing.
  auto* position = dynamic_cast<GUI::IPositionEvent*>(&e);
  if (position == nullptr)
    return;
  const Core::C2DSize size = mSize.GetSize();
  const int w = size.GetWidth(), h = size.GetHeight();
  const Core::C2DPoint p = position->GetPosition();
  // A pointer captured from elsewhere can lie outside.
  if (p.GetX() < 0 || p.GetY() < 0 || p.GetX() >= w || p.GetY() >= h)
    return;
  // Dividing by w - 1 lets the last pixel reach exactly 1: with w 101, x 50 gives 0.5 and x 100
  // gives 1. A one-pixel axis would divide by zero.
  if (w > 1)
    mX.SetPosition(double(p.GetX()) / (w - 1));
  if (h > 1)
    mY.SetPosition(double(h - 1 - p.GetY()) / (h - 1));
}

CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(ICaptureParam* x, ICaptureParam* y)
    : mX(x), mY(y), mMouse(nullptr, mGraphics, mX, mY) {
  SetMouseEventsTarget(&mMouse);
  ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates() {
  DisconnectGraphics();
  SetMouseEventsTarget(nullptr);
}

} // namespace Wicker::DataModel::GUIWidgets
