#pragma once
// The skin's display-only bar meter: a two-image bar lit up to a
// parameter's position, with an optional thumb riding on it. It keeps no
// history: smoothing, peak hold and fall-off belong to the parameter.

#include "Wicker/DataModel/Controls/CBaseParamViewer.h"
#include "Wicker/GUI/CLightWidget.h"
#include "Wicker/GUI/SkinWidgets/TGUISkinParamLinearMeterGraphics.h"

namespace Wicker::DataModel::GUIWidgets {

/// Window's thread only. Clicks pass through it. Vertical until told.
class CGUIImageParamLinearMeter : public GUI::CLightWidget {
public:
  explicit CGUIImageParamLinearMeter(IConstCaptureParam* param = nullptr);
  ~CGUIImageParamLinearMeter() override;

  Graphics::C2DGraphicsBase* GetGraphics() override { return &mGraphics; }
  Controls::CParamViewer& GetViewer() { return mViewer; }
  CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return mGraphics; }

private:
  Controls::CParamViewer mViewer;
  CGUIImageParamLinearMeterGraphics mGraphics;
};

} // namespace Wicker::DataModel::GUIWidgets
