/*
 * Opens a dialog chosen by its gallery name and hands back its root window together with a
 * reference that keeps the dialog alive. The file and folder scenes list a directory that
 * makeDialogTree() has to fill first, while the message scenes need no files. A dialog that fails
 * to open yields a scene with a null root, which the caller has to check for.
 */
#include "DialogsGallery.h"

#include <platform/gui/dialogs/FileDialog.h>
#include <platform/gui/dialogs/FolderDialog.h>
#include <platform/gui/dialogs/MessageBox.h>

#include <fstream>
#include <sys/stat.h>

namespace platform::gui::test {

using namespace platform::gui::dialogs;

const std::vector<std::string>& dialogGalleryNames() {
  static const std::vector<std::string> names = {
      "message-none",     "message-information", "message-warning", "message-error",
      "message-question", "file-open",           "file-save",       "folder"};
  return names;
}

void makeDialogTree(const std::string& folder) {
  for (const char* d : {"Presets", "Skins", "Impulses"})
    ::mkdir((folder + "/" + d).c_str(), 0700);
  // The byte 0xFF cannot occur in UTF-8, so one entry has a name that is not valid text. Its
  // literal is split because \xFF followed directly by 2 would be read as one longer hex escape.
  for (const char* f : {"Warm Hall.preset", "bright room.preset", "notes.txt",
                        "take\xFF"
                        "2.preset"})
    std::ofstream(folder + "/" + f) << "x";
}

// A name that matches none of the tests below ends up as the open file dialog.
DialogScene buildDialogScene(UiThread& ui, const std::string& name, const std::string& folder) {
  DialogScene s;
  if (name.rfind("message-", 0) == 0) {
    MessageRequest r;
    r.caption = "Lanternmix";
    // The prefix "message-" has 8 characters, so "message-error" leaves "error". A kind not listed
    // gets no icon, the text "Saved." and a single Ok.
    const std::string kind = name.substr(8);
    r.icon = kind == "information" ? MessageIcon::Information
             : kind == "warning"   ? MessageIcon::Warning
             : kind == "error"     ? MessageIcon::Error
             : kind == "question"  ? MessageIcon::Question
                                   : MessageIcon::None;
    r.text = kind == "question"  ? "The preset \"Warm Hall\" has changed.\nSave the changes before loading another one?"
             : kind == "error"   ? "The skin could not be loaded: the file skin.xml ends inside an element (line 212)."
             : kind == "warning" ? "The sample rate changed to 96000 Hz. The impulse response will be resampled."
                                 : "Saved.";
    r.buttons = kind == "question"  ? MessageButtons::YesNoCancel
                : kind == "error"   ? MessageButtons::RetryCancel
                : kind == "warning" ? MessageButtons::OkCancel
                                    : MessageButtons::Ok;
    auto box = MessageBox::open(ui, r, {});
    if (box) {
      s.root = box->window();
      // A shared_ptr<void> still destroys the object as its real type, so one field can hold
      // either sort of dialog.
      s.keep = box;
    }
    return s;
  }
  std::shared_ptr<FileDialog> d;
  if (name == "folder") {
    FolderRequest r;
    r.initialFolder = folder + "/Presets";
    d = FolderDialog::open(ui, r, {});
  } else {
    FileRequest r;
    r.kind = name == "file-save" ? FileDialogKind::Save : FileDialogKind::Open;
    r.initialFolder = folder;
    r.initialFile = name == "file-save" ? "New Preset" : "";
    r.filters = {{"Presets (*.preset)", {"*.preset"}}, {"All files", {"*"}}};
    d = FileDialog::open(ui, r, {});
  }
  if (d) {
    s.root = d->window();
    s.keep = d;
  }
  return s;
}

} // namespace platform::gui::test
