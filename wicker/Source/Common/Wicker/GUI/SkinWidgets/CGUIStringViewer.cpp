#include "Wicker/GUI/SkinWidgets/CGUIStringViewer.h"

#include "Wicker/GUI/SkinWidgets/SystemTextColours.h"

namespace Wicker::DataModel::GUIWidgets {

CGUIStringViewer::CGUIStringViewer(IConstCaptureString* string, bool transparent) : mViewer(string), mDrawer(&mViewer) {
  mDrawer.SetDrawFlag(transparent);
  mDrawer.SetColor(SystemTextColour());
  mDrawer.SetBackgroundColor(SystemWindowColour());
  ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer() {
  // The drawer unhooks from the viewer before the viewer goes.
  DisconnectGraphics();
}

} // namespace Wicker::DataModel::GUIWidgets
