#pragma once
// The popup that edits a string in place: one string edit box writing every
// keystroke, the window's life one gesture of the string, closed by Enter
// or by the focus going elsewhere (the typed text stays).

#include "Wicker/DataModel/GUIWidgets/CFineEditDialogBase.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysStringEditBox.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysStringFineEditDialog : public CFineEditDialogBase {
public:
  /// string is not owned and must outlive the dialog (null: an empty box).
  explicit CGUISysStringFineEditDialog(ICaptureString* string)
      : CFineEditDialogBase(mEditBox), mEditBox(string), mString(string) {
    SetWidth(110);
  }
  ~CGUISysStringFineEditDialog() override { Shutdown(); }

protected:
  void BeginGesture() override {
    if (mString != nullptr)
      mString->BeginCapture();
  }
  void EndGesture() override {
    if (mString != nullptr)
      mString->EndCapture();
  }

private:
  CGUISysStringEditBox mEditBox;
  ICaptureString* mString;
};

} // namespace Wicker::DataModel::GUIWidgets
