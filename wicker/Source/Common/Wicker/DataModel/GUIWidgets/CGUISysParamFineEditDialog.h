#pragma once
// The popup a knob or pad opens to type an exact value: one parameter edit
// box on the control's parameter, the window's life one gesture of the
// control, closed by Enter or by the focus going elsewhere.

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/GUIWidgets/CFineEditDialogBase.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysParamFineEditDialog : public CFineEditDialogBase {
public:
  /// control is not owned and must outlive the dialog.
  explicit CGUISysParamFineEditDialog(Controls::CParamControl& control);
  ~CGUISysParamFineEditDialog() override;

  /// Titled with the parameter's name.
  bool Create(GUI::HWND owner) override;

protected:
  void BeginGesture() override;
  void EndGesture() override { mControl.EndCapture(); }

private:
  void Follow();

  CGUISysParamTextEditBox mEditBox;
  Controls::CParamControl& mControl;
  Core::TCommand<CGUISysParamFineEditDialog> mFollow;
};

} // namespace Wicker::DataModel::GUIWidgets
