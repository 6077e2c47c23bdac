#pragma once
// The skin's rotary control and its display-only sibling: a film strip of
// pre-rendered frames of which the frame of the parameter's position shows,
// one strip per visual state. The knob is operated by the mouse and the
// keyboard controls of knob-like widgets; the meter takes no input.

#include "Wicker/DataModel/Controls/CParamControl.h"
#include "Wicker/DataModel/GUIWidgets/CInactiveWidgetState.h"
#include "Wicker/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CParamKnobGraphics.h"
#include "Wicker/GUI/SkinWidgets/CParamKnobMouseControl.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only.
class CGUIImageParamKnob : public GUI::CLightWidget {
public:
  /// Two positions and two frames until the skin says otherwise.
  explicit CGUIImageParamKnob(ICaptureParam* param = nullptr);
  ~CGUIImageParamKnob() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  /// The mouse control's pixel range and the keyboard's steps, alike.
  void SetPixelRange(int pixels);
  void SetHorizontal(bool horizontal) { mMouse.SetHorizontal(horizontal); }
  void SetResetModifierKey(int key) { mMouse.SetResetModifierKey(key); }

  Controls::CParamControl& GetControl() { return mControl; }
  CPushableWidgetState& GetPushableState() { return mState; }
  CParamKnobGraphics& GetKnobGraphics() { return mGraphics; }
  CParamKnobMouseControl& GetMouseControl() { return mMouse; }
  CParamKnobKeyboardControl& GetKeyboardControl() { return mKeys; }

private:
  Controls::CParamControl mControl;
  CPushableWidgetState mState;
  CParamKnobGraphics mGraphics;
  CParamKnobMouseControl mMouse;
  CParamKnobKeyboardControl mKeys;
};

/// The meter's strips are those of its two states: inactive (disabled) and
/// active.
class CGUIImageParamMeterGraphics : public CParamKnobGraphics {
public:
  CGUIImageParamMeterGraphics(Controls::CBaseParamViewer& viewer, Core::TIConstValue<int>& state)
      : CParamKnobGraphics(viewer, state, 2) {}
};

/// Clicks pass through the meter.
class CGUIImageParamMeter : public GUI::CLightWidget {
public:
  explicit CGUIImageParamMeter(IConstCaptureParam* param = nullptr);
  ~CGUIImageParamMeter() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamViewer& GetViewer() { return mViewer; }
  CGUIImageParamMeterGraphics& GetMeterGraphics() { return mGraphics; }

private:
  Controls::CParamViewer mViewer;
  CInactiveWidgetState mState;
  CGUIImageParamMeterGraphics mGraphics;
};

} // namespace Wicker::DataModel::GUIWidgets
