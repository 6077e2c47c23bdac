/*
 * Lets a custom widget object act as a light widget. The graphics part forwards drawing, hit tests
 * and sizes to the object, while the mouse and keyboard handlers offer it events and pass on what
 * it declines to the light widget's own targets. Sizes travel both ways: SetSize pushes one into
 * the object, and SizeChanged pulls one out and sends it back through SetSize. The object's
 * graphics and input targets are optional, so they are fetched and checked for null at each use.
 */
#include "Wicker/AppEngine/CCustomWidgetWrapper.h"

namespace Wicker::AppEngine {

void CCustomWidgetGraphics::Draw(Graphics::IDrawSurface& surface) {
  ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr;
  if (graphics == nullptr)
    return;
  // The object may change the surface's state freely while it draws; the restore keeps those
  // changes from reaching whatever is drawn next.
  surface.SaveState();
  graphics->Draw(surface);
  surface.RestoreState();
}

// Without graphics no point is ever a hit. The point is handed on as it came, with no conversion.
bool CCustomWidgetGraphics::HitTest(const Core::C2DPoint& point) {
  ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr;
  return graphics != nullptr && graphics->HitTest(point.GetX(), point.GetY());
}

bool CCustomWidgetGraphics::IsTransparent() {
  ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr;
  // An object without graphics paints nothing, so it has to count as transparent.
  return graphics == nullptr || graphics->IsTransparent();
}

// Negative sides become 0, so (-5, 20) is stored as 0 by 20. The object is told its size on every
// call, even an unchanged one, but the base class is called only when the clamped size differs
// from the current one.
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

// The graphics part and both handlers get the same object pointer that mWidget holds. The link is
// a shared cell containing this wrapper's address; whoever keeps a copy of it can tell whether the
// wrapper still exists.
CCustomWidgetWrapper::CCustomWidgetWrapper(ICustomWidget* widget)
    : mWidget(widget), mGraphics(widget), mMouse(widget), mKeyboard(widget),
      mLink(std::make_shared<CCustomWidgetWrapper*>(this)) {
  ConnectGraphics();
}

// The link is cleared before anything is torn down, so its holders find null and not a wrapper
// that is partly destroyed.
CCustomWidgetWrapper::~CCustomWidgetWrapper() {
  *mLink = nullptr;
  DisconnectGraphics();
  // The object goes first; the graphics that ask it go after it with the
  // members, and ask nothing more.
  mWidget.reset();
}

GUI::IMouseTarget* CCustomWidgetWrapper::GetMouseEventsTarget() {
  GUI::IMouseTarget* own = CLightWidget::GetMouseEventsTarget();
  if (mWidget == nullptr || mWidget->GetMouseTarget() == nullptr)
    return own; // a plain light widget
  // The fallback is set each time the handler is given out. The handler needs it even though the
  // object has a target now, because the object may decline an event or drop its target later.
  mMouse.SetFallback(own);
  return &mMouse;
}

GUI::IKeyboardTarget* CCustomWidgetWrapper::GetKeyboardEventsTarget() {
  GUI::IKeyboardTarget* own = CLightWidget::GetKeyboardEventsTarget();
  if (mWidget == nullptr || mWidget->GetKeyboardTarget() == nullptr)
    return own;
  mKeyboard.SetFallback(own);
  return &mKeyboard;
}

// The last two arguments are a size, not a corner: x 10 with width 5 covers 10 up to 15.
void CCustomWidgetWrapper::InvalidateRect(int x, int y, int width, int height) {
  CLightWidget::InvalidateRect(Core::C2DRectangle(Core::C2DPoint(x, y), Core::C2DSize(width, height)));
}

// Takes over the size the object reports for itself. A negative side means "keep the present one":
// at 100 by 50, a report of -1 by 80 gives 100 by 80. SetSize then writes both sides back, so the
// object's width becomes 100 too. A reported 0 is a real size.
void CCustomWidgetWrapper::SizeChanged() {
  ICustomWidgetGraphics* graphics = mWidget != nullptr ? mWidget->GetGraphics() : nullptr;
  if (graphics == nullptr)
    return;
  const Core::C2DSize now = mGraphics.GetSize();
  const int width = graphics->GetWidth();
  const int height = graphics->GetHeight();
  mGraphics.SetSize(Core::C2DSize(width < 0 ? now.GetWidth() : width, height < 0 ? now.GetHeight() : height));
}

// Only passes the call on. The wrapper keeps the object until its own destruction, so drawing and
// events still reach it afterwards.
void CCustomWidgetWrapper::Disconnect() {
  if (mWidget != nullptr)
    mWidget->Disconnect();
}

// The object's targets are asked afresh at every event: it may change or
// drop them at any time.

void CCustomWidgetMouseHandler::OnLeftButtonDown(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  // The rule for the mouse events below: the object goes first, and true from it ends the matter.
  // With no target, or on false, the widget's own target gets the same event, if there is one.
  if ((target == nullptr || !target->OnLeftButtonDown(event)) && mFallback != nullptr)
    mFallback->OnLeftButtonDown(event);
}

void CCustomWidgetMouseHandler::OnLeftButtonUp(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnLeftButtonUp(event)) && mFallback != nullptr)
    mFallback->OnLeftButtonUp(event);
}

void CCustomWidgetMouseHandler::OnLeftClick(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnLeftClick(event)) && mFallback != nullptr)
    mFallback->OnLeftClick(event);
}

void CCustomWidgetMouseHandler::OnLeftButtonDoubleClick(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnLeftButtonDoubleClick(event)) && mFallback != nullptr)
    mFallback->OnLeftButtonDoubleClick(event);
}

void CCustomWidgetMouseHandler::OnRightButtonDown(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnRightButtonDown(event)) && mFallback != nullptr)
    mFallback->OnRightButtonDown(event);
}

void CCustomWidgetMouseHandler::OnRightButtonUp(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnRightButtonUp(event)) && mFallback != nullptr)
    mFallback->OnRightButtonUp(event);
}

void CCustomWidgetMouseHandler::OnRightClick(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnRightClick(event)) && mFallback != nullptr)
    mFallback->OnRightClick(event);
}

void CCustomWidgetMouseHandler::OnRightButtonDoubleClick(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnRightButtonDoubleClick(event)) && mFallback != nullptr)
    mFallback->OnRightButtonDoubleClick(event);
}

void CCustomWidgetMouseHandler::OnMouseEnter(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  // Every event is decided separately. An object that takes the enter but declines the leave gives
  // the fallback a leave without an enter, so answers to paired events should agree.
  if ((target == nullptr || !target->OnMouseEnter(event)) && mFallback != nullptr)
    mFallback->OnMouseEnter(event);
}

void CCustomWidgetMouseHandler::OnMouseMove(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnMouseMove(event)) && mFallback != nullptr)
    mFallback->OnMouseMove(event);
}

void CCustomWidgetMouseHandler::OnMouseHover(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnMouseHover(event)) && mFallback != nullptr)
    mFallback->OnMouseHover(event);
}

void CCustomWidgetMouseHandler::OnMouseLeave(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnMouseLeave(event)) && mFallback != nullptr)
    mFallback->OnMouseLeave(event);
}

// Unlike the other mouse events, a drag reports back to the caller: true when either side took it,
// false when both declined or neither exists.
bool CCustomWidgetMouseHandler::OnMouseDrag(GUI::IMouseEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if (target != nullptr && target->OnMouseDrag(event))
    return true;
  return mFallback != nullptr && mFallback->OnMouseDrag(event);
}

void CCustomWidgetMouseHandler::OnMouseWheel(GUI::IMouseWheelEvent& event) {
  ICustomWidgetMouseTarget* target = Target();
  if ((target == nullptr || !target->OnMouseWheel(event)) && mFallback != nullptr)
    mFallback->OnMouseWheel(event);
}

void CCustomWidgetKeyboardHandler::OnKeyDown(GUI::IKeyEvent& event) {
  ICustomWidgetKeyboardTarget* target = Target();
  // Keys follow the mouse rule: a key the object declines still reaches the widget's own target.
  if ((target == nullptr || !target->OnKeyDown(event)) && mFallback != nullptr)
    mFallback->OnKeyDown(event);
}

void CCustomWidgetKeyboardHandler::OnKeyUp(GUI::IKeyEvent& event) {
  ICustomWidgetKeyboardTarget* target = Target();
  if ((target == nullptr || !target->OnKeyUp(event)) && mFallback != nullptr)
    mFallback->OnKeyUp(event);
}

void CCustomWidgetKeyboardHandler::OnHotKey(GUI::IHotKeyEvent& event) {
  // The object has no hot keys.
  if (mFallback != nullptr)
    mFallback->OnHotKey(event);
}

bool CCustomWidgetKeyboardHandler::AcceptsKey(GUI::IKeyEvent& event) {
  // The object's answer stands, even a refusal of a key the widget's own
  // target would take.
  if (ICustomWidgetKeyboardTarget* target = Target())
    return target->AcceptsKey(event);
  // Reached only when the object has no keyboard target; with no fallback either, the key is
  // refused.
  return mFallback != nullptr && mFallback->AcceptsKey(event);
}

// Focus changes are told to both sides, the object first. There is no answer to weigh, and the
// fallback must know about the focus because declined keys go to it.
void CCustomWidgetKeyboardHandler::OnSetFocus(GUI::IEvent& event) {
  if (ICustomWidgetKeyboardTarget* target = Target())
    target->OnSetFocus(event);
  if (mFallback != nullptr)
    mFallback->OnSetFocus(event);
}

// Goes to both like the gain of focus, so neither side is left believing it still has it.
void CCustomWidgetKeyboardHandler::OnKillFocus(GUI::IEvent& event) {
  if (ICustomWidgetKeyboardTarget* target = Target())
    target->OnKillFocus(event);
  if (mFallback != nullptr)
    mFallback->OnKillFocus(event);
}

} // namespace Wicker::AppEngine
