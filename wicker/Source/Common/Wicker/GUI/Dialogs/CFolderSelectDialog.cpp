#include "Wicker/GUI/Dialogs/CFolderSelectDialog.h"

#include "Wicker/System/CMessageBoxDeferral.h"
#include "Wicker/System/PathFunctions.h"

#include <platform/gui/dialogs/DialogService.h>

#include <cstring>

namespace Wicker::GUI::Dialogs {

void CFolderSelectDialog::SetInitialFolder(const char* path) {
  if (path == nullptr) {
    mInitialFolder = "";
    return;
  }
  Core::CCharString normalised(path);
  System::NormalizePath(normalised);
  mInitialFolder = normalised;
}

void CFolderSelectDialog::SetTitle(const char* title) {
  mTitle = title != nullptr ? title : "";
  mTitleSet = title != nullptr && *title != '\0';
}

bool CFolderSelectDialog::Run(IWindow* owner, char** chosen) {
  if (chosen == nullptr)
    return false;
  *chosen = nullptr;
  // Inside a load no dialog's loop runs (see CDrawnFileDialogService::Run).
  if (System::CMessageBoxDeferral::IsActive())
    return false;
  platform::gui::dialogs::FolderRequest request;
  if (mTitleSet)
    request.title = mTitle.CStr();
  // The platform's chooser takes "/" paths.
  Core::CCharString initial(mInitialFolder);
  System::ToForwardSlashes(initial);
  request.initialFolder = initial.CStr() != nullptr ? initial.CStr() : "";
  request.owner = owner != nullptr ? owner->GetHandle() : 0;
  platform::gui::dialogs::DialogService& service =
      mService != nullptr ? *mService : platform::gui::dialogs::dialogService();
  const std::optional<std::string> folder = service.chooseFolder(request);
  if (!folder || folder->empty())
    return false;
  char* copy = new char[folder->size() + 1];
  std::memcpy(copy, folder->c_str(), folder->size() + 1);
  *chosen = copy;
  return true;
}

} // namespace Wicker::GUI::Dialogs
