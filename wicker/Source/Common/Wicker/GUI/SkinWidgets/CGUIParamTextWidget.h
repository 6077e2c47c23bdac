#pragma once
// A parameter's value shown as text: the text viewer formats the value and
// the text drawer draws it. Display only: clicks reach the widget below.

#include "Wicker/DataModel/Controls/CParamTextViewer.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only. Without a parameter the text is empty.
class CGUIParamTextWidget : public GUI::CLightWidget {
public:
  /// The drawer starts in the system's window-text colour on the window
  /// colour.
  explicit CGUIParamTextWidget(IConstCaptureParam* param = nullptr);
  ~CGUIParamTextWidget() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }
  Controls::CParamTextViewer& GetTextViewer() { return mViewer; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }

private:
  Controls::CParamTextViewer mViewer;
  Graphics::CTextDrawer mDrawer;
};

} // namespace Wicker::DataModel::GUIWidgets
