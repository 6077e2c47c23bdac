#pragma once

#include "Wicker/GUI/CLightWidget.h"

namespace Wicker::GUI::LightWidgets {

/// A light widget showing any graphics object; with owned = 1 the widget
/// destroys the graphics object with itself.
class CGraphicsLightWidget : public CLightWidget {
public:
  CGraphicsLightWidget(Graphics::C2DGraphicsBase* graphics, int owned);
  ~CGraphicsLightWidget() override;
  Graphics::C2DGraphicsBase* GetGraphics() override { return mGraphics; }

private:
  Graphics::C2DGraphicsBase* mGraphics;
  int mOwned;
};

} // namespace Wicker::GUI::LightWidgets
