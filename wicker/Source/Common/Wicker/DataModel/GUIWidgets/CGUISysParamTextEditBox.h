#pragma once
// A native edit box showing a parameter's value as text; a committed edit
// (Enter or loss of focus) writes the value the text reads as.

#include "Wicker/Core/THolder.h"
#include "Wicker/DataModel/Controls/CParamTextControl.h"
#include "Wicker/GUI/Widgets/CTextEditBoxBase.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysParamTextEditBox : public Core::THolder<Controls::CParamTextControl>,
                                public GUI::Widgets::CTextEditBoxBase {
public:
  /// param may be null (connected later through GetParamTextControl).
  explicit CGUISysParamTextEditBox(ICaptureParam* param = nullptr) : THolder(param), CTextEditBoxBase(&GetHeld()) {
    SetChangeOnType(false);
  }
  Controls::CParamTextControl& GetParamTextControl() { return GetHeld(); }
};

} // namespace Wicker::DataModel::GUIWidgets
