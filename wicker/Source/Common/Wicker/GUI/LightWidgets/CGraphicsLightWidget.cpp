#include "Wicker/GUI/LightWidgets/CGraphicsLightWidget.h"

namespace Wicker::GUI::LightWidgets {

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::C2DGraphicsBase* graphics, int owned)
    : mGraphics(graphics), mOwned(owned) {
  ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget() {
  DisconnectGraphics();
  if (mOwned == 1)
    delete mGraphics;
  // The base must not reach a graphics object that is gone.
  mGraphics = nullptr;
}

} // namespace Wicker::GUI::LightWidgets
