#pragma once
// Lets the user pick a folder with the platform's folder chooser, the
// initial folder preselected.

#include "Wicker/Core/CCharString.h"
#include "Wicker/GUI/IWindow.h"

namespace platform::gui::dialogs {
class DialogService;
}

namespace Wicker::GUI::Dialogs {

/// The calling thread (the UI thread for the drawn chooser).
class CFolderSelectDialog {
public:
  /// service: where the chooser is asked (not owned); null: the process's.
  explicit CFolderSelectDialog(platform::gui::dialogs::DialogService* service = nullptr) : mService(service) {}

  /// Null empties it; else normalised (separators, a trailing one dropped,
  /// "." and ".." resolved) and kept in the framework's backslash form.
  void SetInitialFolder(const char* path);
  const char* GetInitialFolder() const { return mInitialFolder.CStr(); }
  /// Empty keeps the chooser's own title.
  void SetTitle(const char* title);

  /// Shows the chooser over owner (may be null); true when a folder was
  /// chosen: *chosen is then a new[] path with "/" (the caller delete[]s
  /// it), else null. Inside a load (a CMessageBoxDeferral alive on this
  /// thread) it shows nothing and answers false.
  bool Run(IWindow* owner, char** chosen);

private:
  platform::gui::dialogs::DialogService* mService;
  Core::CCharString mInitialFolder;
  Core::CCharString mTitle;
  bool mTitleSet = false;
};

} // namespace Wicker::GUI::Dialogs
