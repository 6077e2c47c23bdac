/*
 * Lets one widget steer three controls: a left drag moves X and Y together, the arrow and Page
 * keys step one of them, and the wheel and '+'/'-' move Z. The mouse and keyboard targets refer to
 * the same controls but keep their own pixel ranges and dialog opener, so the pad's setters write
 * to both. Changes made here run inside a capture: a drag's and a right click's last from press to
 * release, a key step's until a key release, a wheel turn's for one event.
 */
#include "Wicker/GUI/SkinWidgets/CParamScratchPad.h"

namespace Wicker::DataModel::GUIWidgets {

namespace {

// An event that carries no position yields a default point instead of a failed cast.
Core::C2DPoint PointOf(GUI::IEvent& e) {
  auto* p = dynamic_cast<GUI::IPositionEvent*>(&e);
  return p != nullptr ? p->GetPosition() : Core::C2DPoint();
}

/// 1 / fine factor while the control's fine mode is on, else 1.
double FineScale(const Controls::CParamControl& control) {
  // A factor below 1 counts as 1, which rules out a division by zero and a fine mode coarser than
  // the normal one. A factor of 10 gives 0.1.
  return control.IsFineMode() && control.GetFineFactor() >= 1 ? 1.0 / control.GetFineFactor() : 1.0;
}

template <class F>
void ForEach(Controls::CParamControl& x, Controls::CParamControl& y, Controls::CParamControl& z, F f) {
  f(x);
  f(y);
  f(z);
}

void ResetAll(Controls::CParamControl& x, Controls::CParamControl& y, Controls::CParamControl& z) {
  // All gestures open before the first reset, all close after the last.
  ForEach(x, y, z, [](Controls::CParamControl& c) { c.BeginCapture(); });
  ForEach(x, y, z, [](Controls::CParamControl& c) { c.ResetToDefault(); });
  ForEach(x, y, z, [](Controls::CParamControl& c) { c.EndCapture(); });
}

} // namespace

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* delegate, GUI::CLightWidget& widget,
                                                 Controls::CParamControl& x, Controls::CParamControl& y,
                                                 Controls::CParamControl& z)
    : CMouseTarget(delegate), mWidget(widget), mX(x), mY(y), mZ(z) {}

// Adding the widget's origin makes drag distances independent of the widget: if it moves between
// two events, the difference of two such points is still the pointer's own travel.
Core::C2DPoint CScratchPadMouseControl::InHost(GUI::IMouseEvent& e) const {
  const Core::C2DPoint p = PointOf(e);
  const Core::C2DPoint origin = mWidget.GetPositionInWindow();
  return {p.GetX() + origin.GetX(), p.GetY() + origin.GetY()};
}

// Z is left out because a drag never moves it; the wheel sets Z's fine mode for itself.
void CScratchPadMouseControl::SetFine(bool fine) {
  mX.SetFineMode(fine);
  mY.SetFineMode(fine);
}

void CScratchPadMouseControl::OnLeftButtonDown(GUI::IMouseEvent& e) {
  CMouseTarget::OnLeftButtonDown(e);
  if (e.IsKeyDown(mResetModifier)) {
    // The reset closes its own captures and mDragging stays false, so the moves and the release
    // that follow change nothing and end no capture.
    ResetAll(mX, mY, mZ);
    return;
  }
  mDragging = true;
  // Moves are measured from this start and not from the previous move, so rounding in a control
  // cannot add up over a drag.
  mStartX = mX.GetPosition();
  mStartY = mY.GetPosition();
  mStart = mLast = InHost(e);
  SetFine(e.IsKeyDown(GUI::kModifierShift));
  // One flag serves both axes: it is set as soon as either control reports fine mode.
  mFineAtLastMove = mX.IsFineMode() || mY.IsFineMode();
  mX.BeginCapture();
  mY.BeginCapture();
}

bool CScratchPadMouseControl::OnMouseDrag(GUI::IMouseEvent& e) {
  CMouseTarget::OnMouseDrag(e);
  if (!mDragging)
    return true;
  SetFine(e.IsKeyDown(GUI::kModifierShift));
  const bool fine = mX.IsFineMode() || mY.IsFineMode();
  if (fine != mFineAtLastMove) {
    // The drag goes on from the last step at the new scale: no jump.
    mStart = mLast;
    mStartX = mX.GetPosition();
    mStartY = mY.GetPosition();
  }
  // FineScale looks at each control's own mode, so an axis not in fine mode keeps scale 1 even
  // when the other is fine.
  const double fx = fine ? FineScale(mX) : 1.0;
  const double fy = fine ? FineScale(mY) : 1.0;
  const Core::C2DPoint p = InHost(e);
  // With a range of 200 and a start of 0.2, 50 pixels to the right give 50 / 200 + 0.2 = 0.45; at
  // a fine factor of 10 they give 0.225. A range of 0 locks the axis.
  if (mXRange != 0)
    mX.SetPosition((p.GetX() - mStart.GetX()) * fx / mXRange + mStartX);
  // The subtraction is turned round because y grows downwards: dragging up raises the position.
  if (mYRange != 0)
    mY.SetPosition((mStart.GetY() - p.GetY()) * fy / mYRange + mStartY);
  mFineAtLastMove = fine;
  // Kept as the new origin should the next move switch fine mode.
  mLast = p;
  return true;
}

void CScratchPadMouseControl::OnLeftButtonUp(GUI::IMouseEvent& e) {
  CMouseTarget::OnLeftButtonUp(e);
  // The flag guards the captures: a release after a reset click or a cancelled drag has none of
  // its own to end.
  if (mDragging) {
    mDragging = false;
    mX.EndCapture();
    mY.EndCapture();
  }
  SetFine(e.IsKeyDown(GUI::kModifierShift));
}

void CScratchPadMouseControl::OnLeftButtonDoubleClick(GUI::IMouseEvent& e) {
  CMouseTarget::OnLeftButtonDoubleClick(e);
  if (mFineEditEnabled)
    mFineEdit.Open(mZ, mWidget, PointOf(e));
}

// The captures stay open while the button is held; OnRightButtonUp closes them.
void CScratchPadMouseControl::OnRightButtonDown(GUI::IMouseEvent& e) {
  CMouseTarget::OnRightButtonDown(e);
  ForEach(mX, mY, mZ, [](Controls::CParamControl& c) {
    c.BeginCapture();
    c.ResetToDefault();
  });
}

void CScratchPadMouseControl::OnRightButtonUp(GUI::IMouseEvent& e) {
  CMouseTarget::OnRightButtonUp(e);
  ForEach(mX, mY, mZ, [](Controls::CParamControl& c) { c.EndCapture(); });
}

void CScratchPadMouseControl::OnCancelMode() {
  mFineEdit.Close();
  // Cleared so that a release arriving later does not end the captures a second time.
  mDragging = false;
  ForEach(mX, mY, mZ, [](Controls::CParamControl& c) {
    c.EndCapture();
    c.SetFineMode(false);
  });
}

void CScratchPadMouseControl::OnMouseWheel(GUI::IMouseWheelEvent& e) {
  CMouseTarget::OnMouseWheel(e);
  mZ.BeginCapture();
  // Must precede the FineScale call below, which reads the mode. It is switched off again at the
  // end, as a wheel turn has no release event to do so.
  mZ.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  const int n = e.GetWheelSteps();
  // Two notches on a control with 5 positions move it by 2 / 4 = 0.5, and fine mode plays no part.
  const int c = mZ.GetPositionsCount();
  double change = 0;
  if (c > 0)
    change = c > 1 ? double(n) / (c - 1) : 0.0; // one notch, one position; a single position stays
  else if (mZRange != 0)
    change = n / mZRange * FineScale(mZ);
  if (change != 0)
    mZ.SetPosition(mZ.GetPosition() + change);
  mZ.SetFineMode(false);
  mZ.EndCapture();
}

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::CLightWidget& widget,
                                                       Controls::CParamControl& x, Controls::CParamControl& y,
                                                       Controls::CParamControl& z)
    : CKeyboardTarget(delegate), mWidget(widget), mX(x), mY(y), mZ(z) {}

// The position change for one key step. A control with 11 positions moves by 1 / 10 whatever the
// fine mode; a continuous one with a range of 200 moves by 0.005, or 0.0005 at a fine factor of
// 10.
double CScratchPadKeyboardControl::StepOf(const Controls::CParamControl& control, double range) {
  const int n = control.GetPositionsCount();
  if (n > 0)
    return n > 1 ? 1.0 / (n - 1) : 0.0;
  if (range == 0)
    return 0.0;
  return 1.0 / range * FineScale(control);
}

void CScratchPadKeyboardControl::SetFine(bool fine) {
  ForEach(mX, mY, mZ, [fine](Controls::CParamControl& c) { c.SetFineMode(fine); });
}

void CScratchPadKeyboardControl::Step(Controls::CParamControl& control, double range, double k) {
  control.BeginCapture(); // ended with the key's release
  // A single position or a range of 0 does not move (nor snap the value).
  const double step = StepOf(control, range) * k;
  if (step != 0)
    control.SetPosition(control.GetPosition() + step);
}

// Must list each key for which OnKeyDown calls Step: OnKeyUp ends captures only for keys named
// here, so a missing one would leave its gesture open.
bool CScratchPadKeyboardControl::IsOwnKey(GUI::IKeyEvent& e) const {
  switch (e.GetKey()) {
  case GUI::kKeyCharacter: {
    const unsigned char c = e.GetChar();
    return c == '+' || c == '-' || c == 'D' || c == 'd' || c == 'E' || c == 'e';
  }
  case GUI::kKeyUp:
  case GUI::kKeyDown:
  case GUI::kKeyLeft:
  case GUI::kKeyRight:
  case GUI::kKeyPageUp:
  case GUI::kKeyPageDown:
    return true;
  default:
    return false;
  }
}

void CScratchPadKeyboardControl::OnKeyDown(GUI::IKeyEvent& e) {
  SetFine(e.IsKeyDown(GUI::kModifierShift));
  // Repeats reported in one event become one longer step.
  const double k = e.GetRepeatCount();
  const double page = Controls::CParamControl::GetLargeStepFactor();
  switch (e.GetKey()) {
  case GUI::kKeyCharacter: {
    const unsigned char c = e.GetChar();
    // On a reversed Z the position runs against the value, so the sign flips and '+' still raises
    // the value.
    const double sign = mZ.GetViewerConfig().IsReverse() ? -1 : 1;
    if (c == '+')
      Step(mZ, mZRange, sign * k);
    else if (c == '-')
      Step(mZ, mZRange, -sign * k);
    else if (c == 'D' || c == 'd')
      ResetAll(mX, mY, mZ);
    else if ((c == 'E' || c == 'e') && mFineEditEnabled) {
      // A key press has no pointer position, so the dialog opens at the widget's centre.
      const Core::C2DSize size = mWidget.GetSize();
      mFineEdit.Open(mZ, mWidget, Core::C2DPoint(size.GetWidth() / 2, size.GetHeight() / 2));
    }
    break;
  }
  case GUI::kKeyUp:
    Step(mY, mYRange, k);
    break;
  case GUI::kKeyDown:
    Step(mY, mYRange, -k);
    break;
  case GUI::kKeyLeft:
    Step(mX, mXRange, -k);
    break;
  case GUI::kKeyRight:
    Step(mX, mXRange, k);
    break;
  case GUI::kKeyPageUp:
    Step(mY, mYRange, k * page);
    break;
  case GUI::kKeyPageDown:
    Step(mY, mYRange, -k * page);
    break;
  default:
    break;
  }
  CKeyboardTarget::OnKeyDown(e);
}

void CScratchPadKeyboardControl::OnKeyUp(GUI::IKeyEvent& e) {
  // No record is kept of which key opened which capture, so all three are ended.
  if (IsOwnKey(e))
    ForEach(mX, mY, mZ, [](Controls::CParamControl& c) { c.EndCapture(); });
  SetFine(e.IsKeyDown(GUI::kModifierShift));
  CKeyboardTarget::OnKeyUp(e);
}

void CScratchPadKeyboardControl::OnCancelMode() {
  mFineEdit.Close();
  ForEach(mX, mY, mZ, [](Controls::CParamControl& c) {
    // Ends a held key's capture here, in case its release never reaches this target.
    c.EndCapture();
    c.SetFineMode(false);
  });
}

bool CScratchPadKeyboardControl::AcceptsKey(GUI::IKeyEvent& e) {
  return IsOwnKey(e) || CKeyboardTarget::AcceptsKey(e);
}

// Both targets get no delegate and take the pad itself as their widget, for its window position
// and size.
CParamScratchPad::CParamScratchPad(ICaptureParam* x, ICaptureParam* y, ICaptureParam* z)
    : mX(x), mY(y), mZ(z), mMouse(nullptr, *this, mX, mY, mZ), mKeys(nullptr, *this, mX, mY, mZ) {
  SetMouseEventsTarget(&mMouse);
  SetKeyboardEventsTarget(&mKeys);
  ConnectGraphics();
}

CParamScratchPad::~CParamScratchPad() {
  // Undoes the constructor in reverse. The targets are members and are destroyed with the pad, so
  // they are unhooked while they still exist.
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

// The drag and the arrow keys each hold a copy of the range; setting both here keeps a key step
// equal to one pixel of drag on a continuous control.
void CParamScratchPad::SetXPixelRange(int pixels) {
  mMouse.SetXPixelRange(pixels);
  mKeys.SetXPixelRange(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels) {
  mMouse.SetYPixelRange(pixels);
  mKeys.SetYPixelRange(pixels);
}

// Used by the wheel and by '+'/'-', and only while Z has no fixed positions.
void CParamScratchPad::SetZPixelRange(int pixels) {
  mMouse.SetZPixelRange(pixels);
  mKeys.SetZPixelRange(pixels);
}

// Covers both ways to the dialog, the double click and the 'E' key.
void CParamScratchPad::SetFineEditEnabled(bool on) {
  mMouse.SetFineEditEnabled(on);
  mKeys.SetFineEditEnabled(on);
}

} // namespace Wicker::DataModel::GUIWidgets
