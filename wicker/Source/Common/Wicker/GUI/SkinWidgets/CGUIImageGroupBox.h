#pragma once
// The skin's nine-piece image frame: display-only, bound to nothing, not
// mouse sensitive; its size comes from the skin or the layout, never from
// its images.

#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/CImageGroupBoxGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only.
class CGUIImageGroupBox : public GUI::CLightWidget {
public:
  CGUIImageGroupBox();
  ~CGUIImageGroupBox() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Graphics::CImageGroupBoxGraphics& GetBoxGraphics() { return mGraphics; }

private:
  Graphics::CImageGroupBoxGraphics mGraphics;
};

} // namespace Wicker::DataModel::GUIWidgets
