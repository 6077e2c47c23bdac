#pragma once
// A string of the skin model shown as text: the viewer follows the string
// and the text drawer draws it, redrawing (and refitting an automatic
// size) on each change of the text. No input of its own.

#include "Wicker/DataModel/Controls/CStringControl.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only, as the string. Without a string the text is empty.
class CGUIStringViewer : public GUI::CLightWidget {
public:
  /// string is not owned (null: connected later); transparent: the drawer
  /// paints no background.
  explicit CGUIStringViewer(IConstCaptureString* string = nullptr, bool transparent = true);
  ~CGUIStringViewer() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }
  Controls::CStringViewer& GetStringViewer() { return mViewer; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }

private:
  Controls::CStringViewer mViewer;
  Graphics::CTextDrawer mDrawer;
};

} // namespace Wicker::DataModel::GUIWidgets
