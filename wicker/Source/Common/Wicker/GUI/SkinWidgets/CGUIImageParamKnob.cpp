/*
 * Ties a parameter, a visual state and strip graphics together; the knob adds mouse and keyboard
 * controls, while the meter has a viewer only.
 */
#include "Wicker/GUI/SkinWidgets/CGUIImageParamKnob.h"

namespace Wicker::DataModel::GUIWidgets {

CGUIImageParamKnob::CGUIImageParamKnob(ICaptureParam* param)
    : mControl(param), mState(this), mGraphics(mControl, mState.GetStateValue()),
      mMouse(nullptr, *this, mState, mControl), mKeys(nullptr, *this, mControl) {
  SetMouseEventsTarget(&mMouse);
  SetKeyboardEventsTarget(&mKeys);
  ConnectGraphics();
  mGraphics.SetImagesCount(2);
}

// The targets are members and die before the base class, so the base must let go of them first.
CGUIImageParamKnob::~CGUIImageParamKnob() {
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

// One number serves both: 100 means 100 pixels of drag and 100 key steps.
void CGUIImageParamKnob::SetPixelRange(int pixels) {
  mMouse.SetPixelRange(pixels);
  mKeys.SetStepsCount(pixels);
}

CGUIImageParamMeter::CGUIImageParamMeter(IConstCaptureParam* param)
    : mViewer(param), mState(*this), mGraphics(mViewer, mState.GetStateValue()) {
  ConnectGraphics();
  SetMouseSensitive(false);
  mGraphics.SetImagesCount(2);
}

CGUIImageParamMeter::~CGUIImageParamMeter() {
  DisconnectGraphics();
}

} // namespace Wicker::DataModel::GUIWidgets
