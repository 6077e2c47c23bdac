#pragma once
// A native edit box bound to a string object; every change of the typed
// text is written into the string.

#include "Wicker/Core/THolder.h"
#include "Wicker/DataModel/Controls/CStringControl.h"
#include "Wicker/GUI/Widgets/CTextEditBoxBase.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysStringEditBox : public Core::THolder<Controls::CStringControl>, public GUI::Widgets::CTextEditBoxBase {
public:
  /// string may be null (connected later through GetStringControl).
  explicit CGUISysStringEditBox(ICaptureString* string = nullptr) : THolder(string), CTextEditBoxBase(&GetHeld()) {}
  Controls::CStringControl& GetStringControl() { return GetHeld(); }
};

} // namespace Wicker::DataModel::GUIWidgets
