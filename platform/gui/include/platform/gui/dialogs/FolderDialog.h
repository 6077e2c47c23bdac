// The drawn folder chooser: the file dialog's folder form. It opens in the
// initial folder's parent with the initial folder chosen (a trailing "/"
// dropped; a missing one opens at the home folder); Enter or a double click
// enters the folder chosen in the list; Choose gives the folder chosen in
// the list, or the folder shown when none is; Cancel gives none.
#pragma once

#include <platform/gui/dialogs/FileDialog.h>

namespace platform::gui::dialogs {

/// UI thread only.
class FolderDialog {
public:
  using Done = std::function<void(std::optional<std::string>)>;
  /// Opens and returns at once (see FileDialog::open); done gets the folder.
  static std::shared_ptr<FileDialog> open(UiThread& thread, const FolderRequest& request, Done done);
  /// Opens and runs a nested loop until it closes; none when cancelled, when
  /// the loops are asked to end or the windows cannot be made.
  static std::optional<std::string> run(UiThread& thread, const FolderRequest& request);
};

} // namespace platform::gui::dialogs
