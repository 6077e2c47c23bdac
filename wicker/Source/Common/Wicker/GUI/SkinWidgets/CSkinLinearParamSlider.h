#pragma once
// The skin's linear slider: a two-image bar with a thumb, dragged along x or
// y to set a parameter. A press on the bar away from the thumb first jumps
// the value to the pressed point; the drag, wheel, keys and reset gestures
// are the knob's, with the drag sensitivity tied to the bar's length so
// that a dragged thumb follows the pointer.

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CParamKnobMouseControl.h"
#include "Wicker/GUI/SkinWidgets/TGUISkinParamLinearMeterGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

/// The knob's mouse control with the jump: a left press neither on the
/// thumb nor with the reset modifier sets the position under the pointer
/// (clamped) inside a capture, and the drag that follows starts from there,
/// within the same capture.
class CParamSliderMouseTarget : public CParamKnobMouseControl {
public:
  CParamSliderMouseTarget(GUI::IMouseTarget* delegate, GUI::CLightWidget& widget, CPushableWidgetState& state,
                          Controls::CParamControl& control, CSkinParamLinearSliderGraphics& graphics);

  void OnLeftButtonDown(GUI::IMouseEvent& e) override;

private:
  Controls::CParamControl& mControl;
  CSkinParamLinearSliderGraphics& mGraphics;
};

/// Window's thread only. Vertical until told; 60 pixels per range until the
/// bar is first sized.
class CSkinLinearParamSlider : public GUI::CLightWidget {
public:
  explicit CSkinLinearParamSlider(ICaptureParam* param = nullptr);
  ~CSkinLinearParamSlider() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  /// The drawn axis and the drag axis together.
  void SetOrientation(bool horizontal);
  /// The mouse control's pixels per range and the keyboard's steps, alike;
  /// replaced by the bar's travel when the bar is next resized.
  void SetPixelRange(int pixels);
  void SetResetModifierKey(int key) { mMouse.SetResetModifierKey(key); }

  Controls::CParamControl& GetControl() { return mControl; }
  CPushableWidgetState& GetPushableState() { return mPushable; }
  CSkinParamLinearSliderGraphics& GetSliderGraphics() { return mGraphics; }
  CParamSliderMouseTarget& GetMouseControl() { return mMouse; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return mKeys; }

private:
  /// The bar's length less its margins.
  void UpdatePixelRange();

  Controls::CParamControl mControl;
  CPushableWidgetState mPushable;
  CSkinParamLinearSliderGraphics mGraphics;
  CParamSliderMouseTarget mMouse;
  CParamKnobKeyboardControl mKeys;
  Core::TCommand<CSkinLinearParamSlider> mPixelRangeCommand;
};

} // namespace Wicker::DataModel::GUIWidgets
