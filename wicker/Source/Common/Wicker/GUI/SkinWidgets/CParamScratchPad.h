#pragma once
// An invisible pad that drags two parameters at once (x across, y up) and
// turns a third with the wheel (z), and its two input controls, which the
// image joystick shares. A drag maps pixels to positions from where it
// started; a change of Shift moves that start to the last step, so the
// values never jump when fine mode comes or goes.

#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/GUI/CKeyboardTarget.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/ICancelModeTarget.h"
#include "Wicker/GUI/SkinWidgets/CMouseTarget.h"
#include "Wicker/GUI/SkinWidgets/CParamKnobMouseControl.h"
#include "Wicker/Graphics/C2DEmptyGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only; the widget and the controls outlive it.
class CScratchPadMouseControl : public GUI::CMouseTarget, public GUI::ICancelModeTarget {
public:
  CScratchPadMouseControl(GUI::IMouseTarget* delegate, GUI::CLightWidget& widget, Controls::CParamControl& x,
                          Controls::CParamControl& y, Controls::CParamControl& z);

  /// Pixels of travel for the whole range; 0 disables the axis.
  void SetXPixelRange(int pixels) { mXRange = pixels; }
  void SetYPixelRange(int pixels) { mYRange = pixels; }
  void SetZPixelRange(int pixels) { mZRange = pixels; }
  double GetXPixelRange() const { return mXRange; }
  double GetYPixelRange() const { return mYRange; }
  double GetZPixelRange() const { return mZRange; }
  /// The modifier of the reset click: 0 Alt (the default), 3 Ctrl.
  void SetResetModifier(int modifier) { mResetModifier = modifier; }
  /// A double click opens z's fine-edit dialog (the default).
  void SetFineEditEnabled(bool on) { mFineEditEnabled = on; }
  bool IsDragging() const { return mDragging; }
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
  /// z's dialog closes (writing nothing), the drag's and the reset's
  /// gestures end.
  void OnCancelMode() override;

private:
  Core::C2DPoint InHost(GUI::IMouseEvent& e) const;
  void SetFine(bool fine);

  GUI::CLightWidget& mWidget;
  Controls::CParamControl& mX;
  Controls::CParamControl& mY;
  Controls::CParamControl& mZ;
  bool mDragging = false;
  bool mFineAtLastMove = false;
  int mResetModifier = 0;
  Core::C2DPoint mStart;
  Core::C2DPoint mLast;
  double mStartX = 0.0;
  double mStartY = 0.0;
  double mXRange = 40.0;
  double mYRange = 40.0;
  double mZRange = 40.0;
  bool mFineEditEnabled = true;
  CFineEditOpener mFineEdit;
};

/// Arrows step x and y, Page keys page y, "+" and "-" step z, "d" resets all
/// three and "e" opens z's fine-edit dialog; a step's gesture ends with the
/// key's release. Window's thread only.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget, public GUI::ICancelModeTarget {
public:
  CScratchPadKeyboardControl(GUI::IKeyboardTarget* delegate, GUI::CLightWidget& widget, Controls::CParamControl& x,
                             Controls::CParamControl& y, Controls::CParamControl& z);

  void SetXPixelRange(int pixels) { mXRange = pixels; }
  void SetYPixelRange(int pixels) { mYRange = pixels; }
  void SetZPixelRange(int pixels) { mZRange = pixels; }
  void SetFineEditEnabled(bool on) { mFineEditEnabled = on; }
  CGUISysParamFineEditDialog* GetFineEditDialog() const { return mFineEdit.GetDialog(); }
  /// Deletes the dialog opened last (before its parameter goes).
  void CloseFineEdit() { mFineEdit.Close(); }

  /// One step of a control in normalized position: one position of a
  /// discrete one (none when it has a single position), else 1 / range,
  /// finer in fine mode; 0 for a range of 0.
  static double StepOf(const Controls::CParamControl& control, double range);

  void OnKeyDown(GUI::IKeyEvent& e) override;
  void OnKeyUp(GUI::IKeyEvent& e) override;
  bool AcceptsKey(GUI::IKeyEvent& e) override;
  /// z's dialog closes (writing nothing), a held key's gesture ends.
  void OnCancelMode() override;

private:
  bool IsOwnKey(GUI::IKeyEvent& e) const;
  void SetFine(bool fine);
  void Step(Controls::CParamControl& control, double range, double k);

  GUI::CLightWidget& mWidget;
  Controls::CParamControl& mX;
  Controls::CParamControl& mY;
  Controls::CParamControl& mZ;
  double mXRange = 40.0;
  double mYRange = 40.0;
  double mZRange = 40.0;
  bool mFineEditEnabled = true;
  CFineEditOpener mFineEdit;
};

class CParamScratchPad : public GUI::CLightWidget {
public:
  CParamScratchPad(ICaptureParam* x = nullptr, ICaptureParam* y = nullptr, ICaptureParam* z = nullptr);
  ~CParamScratchPad() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamControl& GetXControl() { return mX; }
  Controls::CParamControl& GetYControl() { return mY; }
  Controls::CParamControl& GetZControl() { return mZ; }
  CScratchPadMouseControl& GetMouseControl() { return mMouse; }
  CScratchPadKeyboardControl& GetKeyboardControl() { return mKeys; }

  /// Both controls' ranges; read back rounded.
  void SetXPixelRange(int pixels);
  void SetYPixelRange(int pixels);
  void SetZPixelRange(int pixels);
  int GetXPixelRange() const { return int(mMouse.GetXPixelRange() + 0.5); }
  int GetYPixelRange() const { return int(mMouse.GetYPixelRange() + 0.5); }
  int GetZPixelRange() const { return int(mMouse.GetZPixelRange() + 0.5); }
  /// Off when the pad has no z parameter: no dialog opens.
  void SetFineEditEnabled(bool on);
  void SetResetModifier(int modifier) { mMouse.SetResetModifier(modifier); }

private:
  Controls::CParamControl mX;
  Controls::CParamControl mY;
  Controls::CParamControl mZ;
  Graphics::C2DEmptyGraphics mGraphics{true, true};
  CScratchPadMouseControl mMouse;
  CScratchPadKeyboardControl mKeys;
};

} // namespace Wicker::DataModel::GUIWidgets
