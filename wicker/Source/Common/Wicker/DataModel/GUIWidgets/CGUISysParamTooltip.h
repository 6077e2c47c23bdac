#pragma once
// A native tooltip showing a parameter's value text.

#include "Wicker/Core/THolder.h"
#include "Wicker/DataModel/Controls/CParamTextControl.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysParamTooltip : public Core::THolder<Controls::CParamTextControl>, public GUI::Widgets::CTooltipBase {
public:
  /// param may be null (connected later through GetViewer).
  explicit CGUISysParamTooltip(ICaptureParam* param = nullptr, int tipStyle = 0)
      : THolder(param), CTooltipBase(&GetHeld(), tipStyle) {}
  Controls::CParamTextControl& GetViewer() { return GetHeld(); }
};

} // namespace Wicker::DataModel::GUIWidgets
