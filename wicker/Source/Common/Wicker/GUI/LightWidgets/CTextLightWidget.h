#pragma once

#include "Wicker/DataModel/CCaptureText.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::GUI::LightWidgets {

/// A light widget showing one text through a text drawer, in the system's
/// window-text colour on the window colour (no fill when transparent).
class CTextLightWidget : public CLightWidget {
public:
  explicit CTextLightWidget(bool transparent);
  ~CTextLightWidget() override;
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }
  /// Set the text through its value interface.
  DataModel::CCaptureText& GetText() { return mText; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }

private:
  DataModel::CCaptureText mText;
  Graphics::CTextDrawer mDrawer;
};

} // namespace Wicker::GUI::LightWidgets
