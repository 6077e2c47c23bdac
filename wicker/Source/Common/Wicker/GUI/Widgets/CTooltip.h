#pragma once
// A native tooltip with a fixed text its owner sets.

#include "Wicker/Core/THolder.h"
#include "Wicker/DataModel/CCaptureText.h"
#include "Wicker/GUI/Widgets/CTooltipBase.h"

namespace Wicker::GUI::Widgets {

class CTooltip : public Core::THolder<DataModel::CCaptureText>, public CTooltipBase {
public:
  explicit CTooltip(int tipStyle = 0) : THolder(""), CTooltipBase(&GetHeld(), tipStyle) {}
  /// A shown tip changes at once.
  void SetText(const char* text) { GetHeld().SetValue(text); }
};

} // namespace Wicker::GUI::Widgets
