/*
 * Keeps a push button in step with an action by listening to the action control's enabled and
 * description events, and forwards clicks to the action.
 */
#include "Wicker/DataModel/GUIWidgets/CGUISysActionButton.h"

namespace Wicker::DataModel::GUIWidgets {

CGUISysActionButton::CGUISysActionButton(Objects::IConstAction* action)
    : mActionControl(action), mEnabledCommand(this, &CGUISysActionButton::UpdateEnabled),
      mTextCommand(this, &CGUISysActionButton::UpdateText) {
  mActionControl.GetEnabledChangedEvent()->AddListener(&mEnabledCommand);
  mActionControl.GetDescriptionChangedEvent()->AddListener(&mTextCommand);
  // The listeners report later changes, so the starting state is read once here.
  UpdateEnabled();
  UpdateText();
}

CGUISysActionButton::~CGUISysActionButton() {
  mActionControl.GetEnabledChangedEvent()->RemoveListener(&mEnabledCommand);
  mActionControl.GetDescriptionChangedEvent()->RemoveListener(&mTextCommand);
  if (platform::gui::Window* window = GetLiveWindow()) {
    Detach();
    window->destroy();
  }
}

void CGUISysActionButton::UpdateEnabled() {
  SetEnabled(mActionControl.IsEnabled());
}

void CGUISysActionButton::UpdateText() {
  Objects::IConstAction* action = mActionControl.GetAction();
  // Without an action the last text stays; an action without info clears it.
  if (action == nullptr)
    return;
  const Objects::IConstActionInfo* info = action->GetInfo();
  SetText(info != nullptr ? info->GetName() : "");
}

void CGUISysActionButton::OnClicked() {
  Objects::IConstAction* action = mActionControl.GetAction();
  // The enabled state is asked again at the click, so a direct call cannot run a disabled action.
  if (action != nullptr && mActionControl.IsEnabled())
    action->Execute();
}

} // namespace Wicker::DataModel::GUIWidgets
