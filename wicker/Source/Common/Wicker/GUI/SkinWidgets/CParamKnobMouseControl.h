#pragma once
// How the mouse operates knob-like widgets: a vertical (or horizontal) drag
// over a number of pixels covers the whole range, Shift makes it finer, a
// modifier click or the right button resets to the default, the wheel steps
// one position per notch and a double click opens the fine-edit dialog.
// Every operation is a position change inside one capture of the control.
// A drag's capture begins at the press, as hosts' touch automation expects,
// and its release ends only that one, so the release after a double click
// (or of the key 'E') leaves the gesture of the dialog just opened alone.
// A click that changed nothing ends its capture only once a double click
// can no longer follow: a double click hands that capture to the dialog it
// opens, so the host hears one gesture for the click and the dialog, never
// an empty one before it. The host window going ends all of it at once:
// the drag's and the held click's gestures end, the dialog closes.

#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamFineEditDialog.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/GUI/CKeyboardTarget.h"
#include "Wicker/GUI/ICancelModeTarget.h"
#include "Wicker/GUI/SkinWidgets/CMouseTarget.h"

#include <platform/os/MessageQueue.h>

#include <cstdint>
#include <memory>

namespace Wicker::GUI {
class CLightWidget;
}

namespace Wicker::DataModel::GUIWidgets {

/// Opens the fine-edit dialog of a control over the host's window at a
/// screen point, deleting the one it opened before (whose posted close
/// then never runs). Shared by the mouse and the keyboard controls.
class CFineEditOpener {
public:
  void Open(Controls::CParamControl& control, GUI::CLightWidget& widget, Core::C2DPoint widgetPoint);
  void Close() { mDialog.reset(); }
  CGUISysParamFineEditDialog* GetDialog() const { return mDialog.get(); }

private:
  std::unique_ptr<CGUISysParamFineEditDialog> mDialog;
};

/// Window's thread only; the widget, its state and its control outlive it.
class CParamKnobMouseControl : public GUI::CMouseTarget, public GUI::ICancelModeTarget {
public:
  CParamKnobMouseControl(GUI::IMouseTarget* delegate, GUI::CLightWidget& widget, CPushableWidgetState& state,
                         Controls::CParamControl& control);
  /// Ends a capture still held for a double click.
  ~CParamKnobMouseControl() override;
  CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
  CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;

  /// Pixels for the whole range; 0 disables dragging and the continuous wheel.
  void SetPixelRange(int pixels) { mPixelRange = pixels; }
  double GetPixelRange() const { return mPixelRange; }
  /// Drag along x (right increases) instead of y (up increases).
  void SetHorizontal(bool horizontal) { mHorizontal = horizontal; }
  bool IsHorizontal() const { return mHorizontal; }
  /// The modifier of the reset click: 0 Alt (the default), 3 Ctrl.
  void SetResetModifierKey(int key) { mResetKey = key; }
  int GetResetModifierKey() const { return mResetKey; }
  bool IsDragging() const { return mDragging; }
  /// A click that changed nothing still holds its capture, waiting for the
  /// double click that may follow.
  bool IsHoldingClickCapture() const { return mHoldTimer != 0; }
  CGUISysParamFineEditDialog* GetFineEditDialog() const { return mFineEdit.GetDialog(); }
  /// Deletes the dialog opened last (before its parameter goes).
  void CloseFineEdit() { mFineEdit.Close(); }

  void OnLeftButtonDown(GUI::IMouseEvent& e) override;
  void OnLeftButtonUp(GUI::IMouseEvent& e) override;
  void OnLeftButtonDoubleClick(GUI::IMouseEvent& e) override;
  void OnRightButtonDown(GUI::IMouseEvent& e) override;
  void OnRightButtonUp(GUI::IMouseEvent& e) override;
  bool OnMouseDrag(GUI::IMouseEvent& e) override;
  void OnMouseWheel(GUI::IMouseWheelEvent& e) override;
  /// The dialog closes (writing nothing), the drag, the held click and the
  /// right button's reset end their gesture.
  void OnCancelMode() override;

protected:
  /// Opens the capture the left button's release ends, once per press; a
  /// press that changes the value at once (a slider's jump) opens it itself.
  void BeginDragCapture();

private:
  /// The event's point in the host's coordinates.
  Core::C2DPoint InHost(GUI::IMouseEvent& e) const;
  /// 1 / fine factor while fine mode is on, else 1.
  double Factor() const;
  /// Keeps the released click's capture open until the double-click time
  /// has passed (ended at once without a message queue to time it).
  void HoldClickCapture();
  /// Stops the hold's timer; true when a capture was held.
  bool ReleaseHeldCapture();
  /// The hold's timer: the double click did not come.
  void OnHoldElapsed();

  GUI::CLightWidget& mWidget;
  Controls::CParamControl& mControl;
  CPushableWidgetState& mState;
  bool mDragging = false;
  bool mDragCaptured = false; // the press's capture is open (a move, a slider's jump)
  bool mFineAtLastMove = false;
  int mResetKey = 0;
  Core::C2DPoint mStart;
  Core::C2DPoint mLast;
  double mStartPosition = 0.0;
  double mCapturePosition = 0.0; // the position when the press's capture began
  // The hold's one-shot timer on the thread's queue. Its handler reaches
  // this object only through mSelf, so a tick that outlives it runs nothing.
  std::uint32_t mHoldTimer = 0; // 0: no capture held
  platform::os::MessageTarget mHoldTarget;
  std::shared_ptr<CParamKnobMouseControl*> mSelf;
  double mPixelRange = 60.0;
  bool mHorizontal = false;
  CFineEditOpener mFineEdit;
};

/// The knob's keyboard: arrows and '+'/'-' step one visible position (or
/// 1 / steps of the range when continuous), Page keys five steps, 'D' resets
/// and 'E' opens the fine-edit dialog. Auto-repeat stays in one capture.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget, public GUI::ICancelModeTarget {
public:
  CParamKnobKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::CLightWidget& widget,
                            Controls::CParamControl& control);

  /// Steps over the whole range of a continuous control; 0: no step.
  void SetStepsCount(int steps) { mSteps = steps; }
  CGUISysParamFineEditDialog* GetFineEditDialog() const { return mFineEdit.GetDialog(); }
  void CloseFineEdit() { mFineEdit.Close(); }

  void OnKeyDown(GUI::IKeyEvent& e) override;
  void OnKeyUp(GUI::IKeyEvent& e) override;
  bool AcceptsKey(GUI::IKeyEvent& e) override;
  /// The dialog closes (writing nothing), a held key's gesture ends.
  void OnCancelMode() override;

private:
  bool IsOwnKey(GUI::IKeyEvent& e) const;
  void Step(double k);

  Controls::CParamControl& mControl;
  double mSteps = 60.0;
  GUI::CLightWidget& mWidget;
  CFineEditOpener mFineEdit;
};

} // namespace Wicker::DataModel::GUIWidgets
