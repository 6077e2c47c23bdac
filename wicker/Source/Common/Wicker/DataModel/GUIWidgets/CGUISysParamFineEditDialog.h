#pragma once
// The popup a knob or pad opens to type an exact value: one parameter edit
// box on the control's parameter, the window's life one gesture of the
// control, closed by Enter or by the focus going elsewhere. The gesture
// ends a little after the typed value, never with it: a host's touch
// automation takes a value only at one of its next cycles, and one that
// heard the end first (Ardour's Touch) played the old curve back.

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/GUIWidgets/CFineEditDialogBase.h"
#include "Wicker/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"

#include <chrono>

namespace Wicker::DataModel::GUIWidgets {

class CGUISysParamFineEditDialog : public CFineEditDialogBase {
public:
  /// control is not owned and must outlive the dialog.
  explicit CGUISysParamFineEditDialog(Controls::CParamControl& control);
  ~CGUISysParamFineEditDialog() override;

  /// Titled with the parameter's name.
  bool Create(GUI::HWND owner) override;

  /// How long the gesture outlasts the value typed last: a drag's release
  /// leaves a host as long after its last move.
  static constexpr std::chrono::milliseconds kEndAfterValue{100};

protected:
  void BeginGesture() override;
  /// At once when the parameter did not change meanwhile, else
  /// kEndAfterValue after its last change.
  void EndGesture() override;

private:
  void Follow();
  void OnValueChanged();

  CGUISysParamTextEditBox mEditBox;
  Controls::CParamControl& mControl;
  Core::TCommand<CGUISysParamFineEditDialog> mFollow;
  Core::TCommand<CGUISysParamFineEditDialog> mValueChanged;
  std::chrono::steady_clock::time_point mChangedAt{}; // the parameter's last change in the gesture
  bool mChanged = false;
};

} // namespace Wicker::DataModel::GUIWidgets
