#include "Wicker/GUI/CDefaultButtonManager.h"

#include <algorithm>

namespace Wicker::GUI {

CDefaultButtonManager::~CDefaultButtonManager() {
  RemoveAllButtons();
}

void CDefaultButtonManager::AddButton(IButton* button) {
  if (button == nullptr)
    return;
  auto* command = new CButtonFocusCommand(this, button);
  button->GetFocusChangedEvent()->AddListener(command);
  mRegistrations.push_back({button, command});
}

bool CDefaultButtonManager::IsRegistered(const IButton* button) const {
  return std::any_of(mRegistrations.begin(), mRegistrations.end(),
                     [button](const CRegistration& r) { return r.button == button; });
}

void CDefaultButtonManager::SetDefaultButton(IButton* button) {
  if (button != nullptr) {
    if (!IsRegistered(button))
      AddButton(button);
    if (mDefault != nullptr)
      mDefault->SetDefault(false);
    button->SetDefault(true);
  }
  mDefault = button;
}

void CDefaultButtonManager::RemoveAllButtons() {
  // Taken out first: a command removed here may be the one running.
  std::list<CRegistration> registrations;
  registrations.swap(mRegistrations);
  for (CRegistration& r : registrations)
    r.button->GetFocusChangedEvent()->RemoveListenerSafe(r.command, true);
}

} // namespace Wicker::GUI
