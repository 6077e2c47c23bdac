#pragma once
// The light widget of a TEXT bound to a string of the model: a text drawer
// over a string viewer that the model connects when it links.
#include <memory>

#include "Wicker/DataModel/Controls/CStringControl.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/Graphics/CTextDrawer.h"

namespace Wicker::AppEngine {

class CStringTextLightWidget : public GUI::CLightWidget {
public:
  CStringTextLightWidget();
  ~CStringTextLightWidget() override;
  Graphics::C2DGraphicsBase* GetGraphics() override { return &mDrawer; }
  Graphics::CTextDrawer& GetTextDrawer() { return mDrawer; }
  /// Shared with the model's disconnect list: the widget and the model may
  /// go in either order, and the one going last frees the viewer.
  const std::shared_ptr<DataModel::Controls::CStringViewer>& GetViewer() const { return mViewer; }

private:
  // Declared first: the drawer stops listening before the viewer goes.
  std::shared_ptr<DataModel::Controls::CStringViewer> mViewer;
  Graphics::CTextDrawer mDrawer;
};

/// What the model holds of a shared viewer: disconnecting it stops the
/// viewer following the model's string.
class CSharedViewerDisconnect : public Core::IDisconnect {
public:
  explicit CSharedViewerDisconnect(std::shared_ptr<DataModel::Controls::CStringViewer> viewer)
      : mViewer(std::move(viewer)) {}
  void Disconnect() override { mViewer->Disconnect(); }

private:
  std::shared_ptr<DataModel::Controls::CStringViewer> mViewer;
};

} // namespace Wicker::AppEngine
