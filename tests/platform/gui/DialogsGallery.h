// One scene per drawn dialog, built the same way on any back end: the
// message box with each icon, the file dialog open and save, the folder
// dialog, over a small fixed folder tree. The Xvfb screenshots and the
// comparison with the memory back end's render both use it.
#pragma once

#include <platform/gui/UiThread.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::gui::test {

/// "message-none", "message-information", ..., "file-open", "file-save", "folder".
const std::vector<std::string>& dialogGalleryNames();

struct DialogScene {
  Window* root = nullptr;
  std::shared_ptr<void> keep; ///< the dialog object
};

/// Opens the named dialog on the calling UI thread; the file dialogs list
/// folder (made with makeDialogTree()).
DialogScene buildDialogScene(UiThread& ui, const std::string& name, const std::string& folder);
/// Fills an empty folder with the entries the scenes show.
void makeDialogTree(const std::string& folder);

} // namespace platform::gui::test
