/*
 * Shows a parameter through a text viewer and changes it through a control on the same parameter,
 * using the knob's mouse and keyboard controls. The constructor sets starting colours that can be
 * changed through the graphics.
 */
#include "Wicker/GUI/SkinWidgets/CGUIParamTextControl.h"

#include "Wicker/GUI/SkinWidgets/SystemTextColours.h"

namespace Wicker::DataModel::GUIWidgets {

CGUIParamTextControl::CGUIParamTextControl(ICaptureParam* param, bool transparent)
    : mControl(param), mViewer(param), mState(this), mGraphics(mViewer, mState.GetStateValue()),
      mMouse(nullptr, *this, mState, mControl), mKeys(nullptr, *this, mControl) {
  SetMouseEventsTarget(&mMouse);
  SetKeyboardEventsTarget(&mKeys);
  SetMouseSensitive(true);
  ConnectGraphics();
  Graphics::CTextDrawer& drawer = mGraphics.GetTextDrawer();
  drawer.SetDrawFlag(transparent);
  drawer.SetColor(SystemTextColour());
  drawer.SetBackgroundColor(SystemWindowColour());
  // All five pushable states start alike, so the text looks the same in each until a state gets
  // its own colour.
  for (int state = 0; state < 5; ++state)
    mGraphics.SetStateTextColor(state, SystemTextColour());
}

CGUIParamTextControl::~CGUIParamTextControl() {
  DisconnectGraphics();
  SetKeyboardEventsTarget(nullptr);
  SetMouseEventsTarget(nullptr);
}

// Keeps drag and keys in proportion: 60 gives 60 pixels and 60 steps.
void CGUIParamTextControl::SetPixelRange(int pixels) {
  mMouse.SetPixelRange(pixels);
  mKeys.SetStepsCount(pixels);
}

} // namespace Wicker::DataModel::GUIWidgets
