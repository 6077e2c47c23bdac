/*
 * Connects the drawer's graphics once both members are built and disconnects them while both still
 * exist.
 */
#include "Wicker/AppEngine/CStringTextLightWidget.h"

namespace Wicker::AppEngine {

CStringTextLightWidget::CStringTextLightWidget()
    : mViewer(std::make_shared<DataModel::Controls::CStringViewer>()), mDrawer(mViewer.get()) {
  ConnectGraphics();
}

CStringTextLightWidget::~CStringTextLightWidget() {
  DisconnectGraphics();
}

} // namespace Wicker::AppEngine
