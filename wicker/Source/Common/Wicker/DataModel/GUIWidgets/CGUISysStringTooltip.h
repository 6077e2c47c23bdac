#pragma once
// A native tooltip showing the text of a string object; it only reads the
// string, so a read-only one shows as well.

#include "Wicker/Core/THolder.h"
#include "Wicker/DataModel/Controls/CStringControl.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysStringTooltip : public Core::THolder<Controls::CStringViewer>, public GUI::Widgets::CTooltipBase {
public:
  /// string may be null (connected later through GetViewer); tipStyle 1 is
  /// a balloon.
  explicit CGUISysStringTooltip(IConstCaptureString* string = nullptr, int tipStyle = 0)
      : THolder(string), CTooltipBase(&GetHeld(), tipStyle) {}
  Controls::CStringViewer& GetViewer() { return GetHeld(); }
};

} // namespace Wicker::DataModel::GUIWidgets
