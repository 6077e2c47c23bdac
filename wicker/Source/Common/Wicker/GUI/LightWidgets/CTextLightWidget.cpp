/*
 * Sets up a drawer over the widget's own text, with colours read from the system once, at
 * construction.
 */
#include "Wicker/GUI/LightWidgets/CTextLightWidget.h"

#include "Wicker/GUI/Win32WindowFunctions.h"

namespace Wicker::GUI::LightWidgets {

namespace {

Graphics::CByteColor SystemColour(int kind) {
  Win32::CColor c = Win32::GetSystemColor(kind);
  return {c.red, c.green, c.blue};
}

} // namespace

CTextLightWidget::CTextLightWidget(bool transparent) : mText(""), mDrawer(&mText) {
  mDrawer.SetDrawFlag(transparent);
  mDrawer.SetBackgroundColor(SystemColour(3)); // the window colour
  mDrawer.SetColor(SystemColour(0));           // the window-text colour
  ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget() {
  // Done in the body, while mDrawer still exists; members are destroyed only after it.
  DisconnectGraphics();
}

} // namespace Wicker::GUI::LightWidgets
