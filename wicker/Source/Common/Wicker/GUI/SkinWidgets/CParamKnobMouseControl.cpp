#include "Wicker/GUI/SkinWidgets/CParamKnobMouseControl.h"

#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/Win32WindowFunctions.h"

#include <platform/gui/Window.h>

namespace Wicker::DataModel::GUIWidgets {

namespace {

Core::C2DPoint PointOf(GUI::IEvent& e) {
  auto* p = dynamic_cast<GUI::IPositionEvent*>(&e);
  return p != nullptr ? p->GetPosition() : Core::C2DPoint();
}

/// 1 / fine factor while the control's fine mode is on, else 1.
double FineFactor(const Controls::CParamControl& control) {
  return control.IsFineMode() && control.GetFineFactor() > 0 ? 1.0 / control.GetFineFactor() : 1.0;
}

} // namespace

void CFineEditOpener::Open(Controls::CParamControl& control, GUI::CLightWidget& widget, Core::C2DPoint widgetPoint) {
  // The previous dialog goes first; a close it had posted finds no dialog.
  mDialog.reset();
  GUI::IWidget* host = widget.GetHostWidget();
  if (host == nullptr)
    return; // no window to open it over
  auto dialog = std::make_unique<CGUISysParamFineEditDialog>(control);
  dialog->SetVisible(false);
  if (!dialog->Create(host->GetHandle()))
    return;
  // On the screen through the host's windows, wherever they are.
  const Core::C2DPoint inHost = widget.GetPositionInWindow();
  Core::C2DPoint at(inHost.GetX() + widgetPoint.GetX(), inHost.GetY() + widgetPoint.GetY());
  GUI::Win32::ClientToScreen(host->GetHandle(), at);
  dialog->SetPosition(at);
  dialog->MakeTopMost();
  dialog->SetVisible(true);
  mDialog = std::move(dialog);
}

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* delegate, GUI::CLightWidget& widget,
                                               CPushableWidgetState& state, Controls::CParamControl& control)
    : CMouseTarget(delegate), mWidget(widget), mControl(control), mState(state) {}

CParamKnobMouseControl::~CParamKnobMouseControl() {
  if (ReleaseHeldCapture())
    mControl.EndCapture();
  if (mHoldTarget)
    if (platform::os::MessageQueue* queue = platform::os::MessageQueue::current())
      queue->removeHandler(mHoldTarget);
}

void CParamKnobMouseControl::HoldClickCapture() {
  platform::os::MessageQueue* queue = platform::os::MessageQueue::current();
  if (queue != nullptr && !mHoldTarget) {
    mSelf = std::make_shared<CParamKnobMouseControl*>(this);
    mHoldTarget = queue->addHandler(
        [self = std::weak_ptr<CParamKnobMouseControl*>(mSelf)](const platform::os::Message& m) -> std::int64_t {
          if (m.message == platform::os::kTimerMessage)
            if (const auto control = self.lock())
              (*control)->OnHoldElapsed();
          return 0;
        });
  }
  // The double click is paired by the presses' times, so by the time this
  // runs out, a second press of the pair has been read and dispatched
  // first (input goes before due timers in the UI loop).
  mHoldTimer = queue != nullptr && mHoldTarget
                   ? queue->startTimer(mHoldTarget, std::chrono::milliseconds(platform::gui::kDoubleClickMs), false)
                   : 0;
  if (mHoldTimer == 0)
    mControl.EndCapture();
}

bool CParamKnobMouseControl::ReleaseHeldCapture() {
  if (mHoldTimer == 0)
    return false;
  if (platform::os::MessageQueue* queue = platform::os::MessageQueue::current())
    queue->stopTimer(mHoldTimer);
  mHoldTimer = 0;
  return true;
}

void CParamKnobMouseControl::OnHoldElapsed() {
  if (ReleaseHeldCapture())
    mControl.EndCapture();
}

Core::C2DPoint CParamKnobMouseControl::InHost(GUI::IMouseEvent& e) const {
  const Core::C2DPoint p = PointOf(e);
  const Core::C2DPoint origin = mWidget.GetPositionInWindow();
  return {p.GetX() + origin.GetX(), p.GetY() + origin.GetY()};
}

double CParamKnobMouseControl::Factor() const {
  return FineFactor(mControl);
}

void CParamKnobMouseControl::OnLeftButtonDown(GUI::IMouseEvent& e) {
  CMouseTarget::OnLeftButtonDown(e);
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  // A press soon after a click that changed nothing goes on with its
  // capture: the host hears one touch, not an empty one and a second.
  const bool held = ReleaseHeldCapture();
  if (e.IsKeyDown(mResetKey)) {
    if (held)
      mControl.EndCapture();
    mControl.BeginCapture();
    mControl.ResetToDefault();
    mControl.EndCapture();
    return;
  }
  mDragging = true;
  mStartPosition = mControl.GetPosition();
  mStart = InHost(e);
  mLast = mStart;
  mFineAtLastMove = mControl.IsFineMode();
  // The gesture begins at the press, as hosts' touch automation expects:
  // begun at the first move instead, Ardour's touch mode lost whole drags.
  // Another writer (a key's release) may have ended the held capture: then
  // the press begins its own.
  if (held && mControl.IsCapturing()) {
    mDragCaptured = true;
    mCapturePosition = mStartPosition;
  }
  BeginDragCapture();
  mState.SetPushed(true);
}

bool CParamKnobMouseControl::OnMouseDrag(GUI::IMouseEvent& e) {
  CMouseTarget::OnMouseDrag(e);
  if (!mDragging)
    return false;
  BeginDragCapture();
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  const bool fine = mControl.IsFineMode();
  if (fine != mFineAtLastMove) {
    // Shift pressed or let go mid-drag: restart from here, so nothing jumps.
    mStart = mLast;
    mStartPosition = mControl.GetPosition();
  }
  const Core::C2DPoint point = InHost(e);
  if (mPixelRange != 0) {
    const int delta = mHorizontal ? point.GetX() - mStart.GetX() : mStart.GetY() - point.GetY();
    mControl.SetPosition(mStartPosition + delta * Factor() / mPixelRange);
  }
  mFineAtLastMove = fine;
  mLast = point;
  return true;
}

void CParamKnobMouseControl::BeginDragCapture() {
  if (mDragCaptured)
    return;
  mControl.BeginCapture();
  mDragCaptured = true;
  mCapturePosition = mControl.GetPosition();
}

void CParamKnobMouseControl::OnLeftButtonUp(GUI::IMouseEvent& e) {
  CMouseTarget::OnLeftButtonUp(e);
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  // Only the press's own gesture ends here: the release after a double
  // click would otherwise end the gesture of the dialog it opened. One that
  // changed nothing waits for the double click that may follow.
  if (mDragCaptured) {
    if (mControl.IsCapturing() && mControl.GetPosition() == mCapturePosition)
      HoldClickCapture();
    else
      mControl.EndCapture();
  }
  mDragging = false;
  mDragCaptured = false;
  mState.SetPushed(false);
}

void CParamKnobMouseControl::OnLeftButtonDoubleClick(GUI::IMouseEvent& e) {
  CMouseTarget::OnLeftButtonDoubleClick(e);
  // The first click's capture becomes the dialog's gesture (its begin finds
  // the control capturing); without a dialog it ends here.
  const bool held = ReleaseHeldCapture();
  mFineEdit.Open(mControl, mWidget, PointOf(e));
  if (held && mFineEdit.GetDialog() == nullptr)
    mControl.EndCapture();
}

void CParamKnobMouseControl::OnRightButtonDown(GUI::IMouseEvent& e) {
  CMouseTarget::OnRightButtonDown(e);
  if (ReleaseHeldCapture())
    mControl.EndCapture();
  mControl.BeginCapture();
  mControl.ResetToDefault();
}

void CParamKnobMouseControl::OnRightButtonUp(GUI::IMouseEvent& e) {
  CMouseTarget::OnRightButtonUp(e);
  mControl.EndCapture();
}

void CParamKnobMouseControl::OnMouseWheel(GUI::IMouseWheelEvent& e) {
  CMouseTarget::OnMouseWheel(e);
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  const int notches = e.GetWheelSteps();
  const double v = mControl.GetVisiblePositionsCount();
  double d = 0.0;
  if (v > 1)
    d = notches / (v - 1);
  else if (v <= 0 && mPixelRange != 0)
    d = notches / mPixelRange * Factor();
  // A single position (v = 1) has nowhere to step to.
  if (ReleaseHeldCapture())
    mControl.EndCapture();
  mControl.BeginCapture();
  mControl.SetPosition(mControl.GetPosition() + d);
  mControl.EndCapture();
  mControl.SetFineMode(false);
}

void CParamKnobMouseControl::OnCancelMode() {
  // The dialog first: its gesture is the control's, which ends below.
  mFineEdit.Close();
  ReleaseHeldCapture();
  mDragging = false;
  mDragCaptured = false;
  mState.SetPushed(false);
  mControl.EndCapture();
  mControl.SetFineMode(false);
}

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::CLightWidget& widget,
                                                     Controls::CParamControl& control)
    : CKeyboardTarget(delegate), mControl(control), mWidget(widget) {}

void CParamKnobKeyboardControl::Step(double k) {
  const double v = mControl.GetVisiblePositionsCount();
  double step = 0.0;
  if (v > 1)
    step = 1.0 / (v - 1); // one visible position: the fine factor plays no part
  else if (v <= 0 && mSteps != 0)
    step = FineFactor(mControl) / mSteps;
  // Already capturing while a key repeats: one gesture for all its steps.
  mControl.BeginCapture();
  mControl.SetPosition(mControl.GetPosition() + step * k);
}

void CParamKnobKeyboardControl::OnKeyDown(GUI::IKeyEvent& e) {
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  const double k = e.GetRepeatCount() > 0 ? e.GetRepeatCount() : 1;
  const double page = Controls::CParamControl::GetLargeStepFactor();
  const bool reversed = mControl.GetViewerConfig().IsReverse();
  switch (e.GetKey()) {
  case GUI::kKeyUp:
  case GUI::kKeyRight:
    Step(k);
    break;
  case GUI::kKeyDown:
  case GUI::kKeyLeft:
    Step(-k);
    break;
  case GUI::kKeyPageUp:
    Step(k * page);
    break;
  case GUI::kKeyPageDown:
    Step(-k * page);
    break;
  case GUI::kKeyCharacter:
    switch (e.GetChar()) {
    case '+':
      Step(reversed ? -k : k); // '+' always raises the value
      break;
    case '-':
      Step(reversed ? k : -k);
      break;
    case 'D':
    case 'd':
      mControl.BeginCapture();
      mControl.ResetToDefault();
      mControl.EndCapture();
      break;
    case 'E':
    case 'e':
      mFineEdit.Open(mControl, mWidget, Core::C2DPoint(0, 0));
      break;
    default:
      break;
    }
    break;
  default:
    break;
  }
  CKeyboardTarget::OnKeyDown(e);
}

bool CParamKnobKeyboardControl::IsOwnKey(GUI::IKeyEvent& e) const {
  switch (e.GetKey()) {
  case GUI::kKeyShift:
  case GUI::kKeyUp:
  case GUI::kKeyDown:
  case GUI::kKeyLeft:
  case GUI::kKeyRight:
  case GUI::kKeyPageUp:
  case GUI::kKeyPageDown:
    return true;
  case GUI::kKeyCharacter:
    switch (e.GetChar()) {
    case '+':
    case '-':
    case 'D':
    case 'd':
    case 'E':
    case 'e':
      return true;
    default:
      return false;
    }
  default:
    return false;
  }
}

bool CParamKnobKeyboardControl::AcceptsKey(GUI::IKeyEvent& e) {
  return IsOwnKey(e) || CKeyboardTarget::AcceptsKey(e);
}

void CParamKnobKeyboardControl::OnKeyUp(GUI::IKeyEvent& e) {
  mControl.SetFineMode(e.IsKeyDown(GUI::kModifierShift));
  // 'E' opened no gesture of its own: its release leaves the dialog's open.
  const bool edit = e.GetKey() == GUI::kKeyCharacter && (e.GetChar() == 'E' || e.GetChar() == 'e');
  if (AcceptsKey(e) && !edit)
    mControl.EndCapture();
  CKeyboardTarget::OnKeyUp(e);
}

void CParamKnobKeyboardControl::OnCancelMode() {
  mFineEdit.Close();
  mControl.EndCapture();
  mControl.SetFineMode(false);
}

} // namespace Wicker::DataModel::GUIWidgets
