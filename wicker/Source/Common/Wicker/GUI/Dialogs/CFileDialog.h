#pragma once
// The open and save dialogs: a caller makes one, adds filters, sets the
// initial folder, file name, title and default extension, shows it over an
// owner and receives one full path. The record the dialog runs on is handed
// to the file-dialog service.
#include "Wicker/Core/CCharString.h"
#include "Wicker/GUI/Dialogs/IFileDialogService.h"

#include <utility>
#include <vector>

namespace Wicker::GUI {
class IObject;
}

namespace Wicker::GUI::Dialogs {

/// Paths are kept with "/" separators. GUI thread; Show is modal.
class CFileDialog {
public:
  /// The size of the file-name and file-title buffers.
  static constexpr std::size_t kBufferSize = 520;
  static constexpr const char* kErrorCaption = "System File Dialog Error";

  CFileDialog() = default;
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;
  virtual ~CFileDialog() = default;

  /// Both texts copied; null gives an empty text.
  void AddFilter(const char* description, const char* pattern);
  /// Normalised, without trailing separators; null empties it.
  void SetInitialDirectory(const char* path);
  /// Normalised; a trailing separator is kept (the dialog then opens in
  /// that folder). Null empties it.
  void SetFileName(const char* path);
  /// Null brings the system's default title back.
  void SetTitle(const char* title);
  /// Without the dot, e.g. "preset".
  void SetDefaultExtension(const char* extension);
  void SetFileMustExist(bool mustExist) { mFileMustExist = mustExist; }
  void SetFilterIndex(int index) { mFilterIndex = index; }

  /// True and a new[] copy of the chosen path (the caller delete[]s it) when
  /// the user confirmed; false and null otherwise. A dialog error shows the
  /// error box over the owner (a widget or a window, or null).
  bool Show(IObject* owner, char*& path);

  const Core::CCharString& GetInitialDirectory() const { return mInitialFolder; }
  const Core::CCharString& GetFileName() const { return mFileName; }

protected:
  /// Runs the service's dialog on the prepared record; non-zero when confirmed.
  virtual int RunSystemDialog(OPENFILENAMEA& record) = 0;

  bool mInitialFolderInFileName = false;

private:
  int mFilterIndex = 0;
  Core::CCharString mInitialFolder;
  Core::CCharString mFileName;
  Core::CCharString mTitle;
  Core::CCharString mDefaultExtension;
  bool mTitleSet = false;
  bool mAddToRecent = true;
  bool mShowReadOnly = false;
  bool mFileMustExist = true;
  std::vector<std::pair<Core::CCharString, Core::CCharString>> mFilters;
};

class CFileOpenDialog : public CFileDialog {
public:
  CFileOpenDialog() { mInitialFolderInFileName = true; }

protected:
  int RunSystemDialog(OPENFILENAMEA& record) override;
};

class CFileSaveDialog : public CFileDialog {
public:
  CFileSaveDialog() { mInitialFolderInFileName = true; }

protected:
  /// Always asks before overwriting.
  int RunSystemDialog(OPENFILENAMEA& record) override;
};

} // namespace Wicker::GUI::Dialogs
