#pragma once

#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Graphics/CImageGraphics.h"

namespace Wicker::GUI::LightWidgets {

/// A light widget showing an image through an image graphics (normal, tiled
/// or stretched); created without an image.
class CBitmapLightWidget : public CLightWidget {
public:
  CBitmapLightWidget() { ConnectGraphics(); }
  ~CBitmapLightWidget() override { DisconnectGraphics(); }
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mImage; }
  Graphics::CImageGraphics& GetImageGraphics() { return mImage; }

private:
  Graphics::CImageGraphics mImage;
};

} // namespace Wicker::GUI::LightWidgets
