/*
 * Connects bar graphics to a parameter's viewer for the widget's lifetime and makes the widget
 * insensitive to the mouse.
 */
#include "Wicker/GUI/SkinWidgets/CGUIImageParamLinearMeter.h"

namespace Wicker::DataModel::GUIWidgets {

CGUIImageParamLinearMeter::CGUIImageParamLinearMeter(IConstCaptureParam* param)
    : mViewer(param), mGraphics(mViewer, GetState()) {
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUIImageParamLinearMeter::~CGUIImageParamLinearMeter() {
  DisconnectGraphics();
}

} // namespace Wicker::DataModel::GUIWidgets
