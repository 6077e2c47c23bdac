/*
 * Feeds a parameter's text viewer into a text drawer, which is itself the widget's graphics, and
 * turns mouse sensitivity off so the text stays display only.
 */
#include "Wicker/GUI/SkinWidgets/CGUIParamTextWidget.h"

#include "Wicker/GUI/SkinWidgets/SystemTextColours.h"

namespace Wicker::DataModel::GUIWidgets {

CGUIParamTextWidget::CGUIParamTextWidget(IConstCaptureParam* param) : mViewer(param), mDrawer(&mViewer) {
  mDrawer.SetColor(SystemTextColour());
  mDrawer.SetBackgroundColor(SystemWindowColour());
  ConnectGraphics();
  SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget() {
  DisconnectGraphics();
}

} // namespace Wicker::DataModel::GUIWidgets
