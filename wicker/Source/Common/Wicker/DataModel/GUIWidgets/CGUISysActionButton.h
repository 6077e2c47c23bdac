#pragma once
// A native push button bound to an action: it shows the action's name, is
// enabled exactly when the action is and runs the action when clicked.

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Controls/CActionControl.h"
#include "Wicker/GUI/Widgets/CButton.h"

namespace Wicker::DataModel::GUIWidgets {

class CGUISysActionButton : public GUI::Widgets::CButton {
public:
  /// action may be null (connected later through GetActionControl).
  explicit CGUISysActionButton(Objects::IConstAction* action = nullptr);
  ~CGUISysActionButton() override;

  /// Runs the action when one is connected and enabled.
  void OnClicked() override;
  Controls::CActionControl& GetActionControl() { return mActionControl; }

private:
  void UpdateEnabled();
  void UpdateText();

  Controls::CActionControl mActionControl;
  Core::TCommand<CGUISysActionButton> mEnabledCommand;
  Core::TCommand<CGUISysActionButton> mTextCommand;
};

} // namespace Wicker::DataModel::GUIWidgets
