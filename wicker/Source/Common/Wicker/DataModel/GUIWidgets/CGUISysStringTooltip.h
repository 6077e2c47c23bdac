#pragma once
// A native tooltip showing the text of a string object.

#include "Wicker/Core/THolder.h"
#include "Wicker/DataModel/Controls/CStringControl.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysStringTooltip : public Core::THolder<Controls::CStringControl>, public GUI::Widgets::CTooltipBase {
public:
  /// string may be null (connected later through GetViewer).
  explicit CGUISysStringTooltip(ICaptureString* string = nullptr, int tipStyle = 0)
      : THolder(string), CTooltipBase(&GetHeld(), tipStyle) {}
  Controls::CStringControl& GetViewer() { return GetHeld(); }
};

} // namespace Wicker::DataModel::GUIWidgets
