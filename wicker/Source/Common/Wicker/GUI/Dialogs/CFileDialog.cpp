/*
 * Turns the stored dialog settings into a common-dialog record, runs it and returns the chosen
 * path. The setters normalise paths and accept null; Show builds the record and calls
 * RunSystemDialog, which the open and save classes direct to the matching call of the current file
 * dialog service. The record points into members and locals of Show, so these must stay unchanged
 * until the dialog returns.
 */
#include "Wicker/GUI/Dialogs/CFileDialog.h"

#include "Wicker/GUI/IWidget.h"
#include "Wicker/GUI/IWindow.h"
#include "Wicker/GUI/WindowFunctions.h"
#include "Wicker/System/PathFunctions.h"

#include <cstring>
#include <string>

namespace Wicker::GUI::Dialogs {

namespace {

/// Normalised with "/" separators.
Core::CCharString Normalised(const char* path) {
  Core::CCharString text(path);
  System::NormalizePath(text);
  System::ToForwardSlashes(text);
  return text;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

/// Copies text into a buffer of kBufferSize bytes, cut to 519 characters.
void CopyInto(char* buffer, const std::string& text) {
  const std::size_t n = std::min(text.size(), CFileDialog::kBufferSize - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}

// A null owner, or one that is neither widget nor window, gives kNoWindow.
HWND OwnerHandle(IObject* owner) {
  if (auto* widget = dynamic_cast<IWidget*>(owner))
    return widget->GetHandle();
  if (auto* window = dynamic_cast<IWindow*>(owner))
    return window->GetHandle();
  return kNoWindow;
}

} // namespace

// Null becomes an empty string. An empty description ends the list for a reader such as
// CDrawnFileDialogService, hiding the filters added after it.
void CFileDialog::AddFilter(const char* description, const char* pattern) {
  mFilters.emplace_back(Core::CCharString(description != nullptr ? description : ""),
                        Core::CCharString(pattern != nullptr ? pattern : ""));
}

void CFileDialog::SetInitialDirectory(const char* path) {
  if (path == nullptr) {
    mInitialFolder = "";
    return;
  }
  mInitialFolder = Normalised(path);
  // Trailing separators go because Show appends "/." to the folder: "/home/u/" is kept as
  // "/home/u" and passed as "/home/u/.".
  std::string folder = mInitialFolder.CStr();
  // The root folder keeps its one separator.
  while (folder.size() > 1 && IsSeparator(folder.back()))
    folder.pop_back();
  mInitialFolder = folder.c_str();
}

void CFileDialog::SetFileName(const char* path) {
  if (path == nullptr) {
    mFileName = "";
    return;
  }
  mFileName = Normalised(path);
  // The normaliser drops trailing separators; a name given as a folder keeps
  // its one, so that the dialog opens in it.
  const std::size_t length = std::strlen(path);
  // "docs/" normalises to "docs" and gets its slash back here; Show then passes "docs/.", which
  // names a folder to open in.
  if (length > 0 && IsSeparator(path[length - 1]) && mFileName.GetLength() > 0 &&
      !IsSeparator(mFileName.CStr()[mFileName.GetLength() - 1])) {
    std::string withSeparator = std::string(mFileName.CStr()) + "/";
    mFileName = withSeparator.c_str();
  }
}

void CFileDialog::SetTitle(const char* title) {
  // Separates null, which leaves the record's title unset, from an empty title, which is passed
  // on.
  mTitleSet = title != nullptr;
  mTitle = title != nullptr ? title : "";
}

void CFileDialog::SetDefaultExtension(const char* extension) {
  mDefaultExtension = extension != nullptr ? extension : "";
}

// On true, path is a new char array that the caller must release with delete[]. On false it is
// null, both after a cancel and after a failure, which has already been reported to the user.
bool CFileDialog::Show(IObject* owner, char*& path) {
  path = nullptr;
  char file[kBufferSize] = {};
  char fileTitle[kBufferSize] = {};
  OPENFILENAMEA record;
  record.lStructSize = OPENFILENAMEA::kRecordSize;
  record.hwndOwner = OwnerHandle(owner);
  record.lpstrFile = file;
  record.nMaxFile = kBufferSize;
  record.lpstrFileTitle = fileTitle;
  record.nMaxFileTitle = kBufferSize;
  if (mDefaultExtension.GetLength() > 0)
    record.lpstrDefExt = mDefaultExtension.CStr();
  if (!mShowReadOnly)
    record.Flags |= ofn::kHideReadOnly;
  if (!mAddToRecent)
    record.Flags |= ofn::kDontAddToRecent;
  if (mFileMustExist)
    record.Flags |= ofn::kFileMustExist;

  // The system's dialogs here are of the kind that remembers folders (the
  // later of the two kinds): the folder goes in as a file name to open in.
  constexpr bool kRemembersFolders = true;
  const bool folderAsName = kRemembersFolders && mInitialFolderInFileName;
  if (mInitialFolder.GetLength() > 0) {
    record.lpstrInitialDir = mInitialFolder.CStr();
    if (folderAsName) {
      CopyInto(file, std::string(mInitialFolder.CStr()) + "/.");
      record.lpstrInitialDir = nullptr;
    }
  }
  // Declared outside the block because the record keeps a pointer to its characters until the
  // dialog has run.
  std::string folderOfName;
  if (mFileName.GetLength() > 0) {
    std::string name = mFileName.CStr();
    if (IsSeparator(name.back()))
      name += ".";
    // Replaces a folder name placed in the buffer above, so the file name wins when both are set.
    CopyInto(file, name);
    const std::size_t separator = name.find_last_of("/\\");
    // For "/home/u/a.txt" the dialog starts in "/home/u/", overriding the initial folder. A file
    // directly in the root has its separator at 0 and leaves lpstrInitialDir alone.
    if (separator != std::string::npos && separator > 0 && !folderAsName) {
      folderOfName = name.substr(0, separator + 1);
      record.lpstrInitialDir = folderOfName.c_str();
    }
  }
  if (mTitleSet)
    record.lpstrTitle = mTitle.CStr();
  // The record counts filters from one, so index 0 is passed as 1.
  record.nFilterIndex = static_cast<std::uint32_t>(mFilterIndex + 1);

  std::string filter;
  if (!mFilters.empty()) {
    for (const auto& [description, pattern] : mFilters) {
      // The extra character copies each string's terminator. "Text" with "*.txt" takes 5 + 6
      // bytes, and the two zeros added after the loop end the list, 13 bytes in all.
      filter.append(description.CStr(), static_cast<std::size_t>(description.GetLength()) + 1);
      filter.append(pattern.CStr(), static_cast<std::size_t>(pattern.GetLength()) + 1);
    }
    filter.append(2, '\0');
    record.lpstrFilter = filter.data();
  }

  if (RunSystemDialog(record) != 0) {
    // Guarantees that strlen stops inside the buffer whatever the service wrote.
    file[kBufferSize - 1] = '\0';
    const std::size_t n = std::strlen(file);
    path = new char[n + 1];
    std::memcpy(path, file, n + 1);
    return true;
  }
  IFileDialogService& service = GetFileDialogService();
  const std::uint32_t lastError = service.GetLastError();
  const std::uint32_t extendedError = service.GetExtendedError();
  // A result of 0 means either cancel or failure; only the extended error tells them apart. A path
  // too long for the buffer, for example, makes CDrawnFileDialogService report
  // kErrorBufferTooSmall, which leads to the message below.
  if (extendedError == 0)
    return false; // cancelled
  file[kBufferSize - 1] = '\0';
  const std::string text = "Failed to Open File Dialog. Error code:" + std::to_string(extendedError) + " / " +
                           std::to_string(lastError) + ")\nFile:" + file +
                           "\nDirectory:" + (record.lpstrInitialDir != nullptr ? record.lpstrInitialDir : "NULL");
  ShowErrorMessage(record.hwndOwner, text.c_str(), kErrorCaption);
  return false;
}

int CFileOpenDialog::RunSystemDialog(OPENFILENAMEA& record) {
  return GetFileDialogService().GetOpenFileName(record);
}

int CFileSaveDialog::RunSystemDialog(OPENFILENAMEA& record) {
  // Set here rather than in Show, so only saving asks before replacing a file.
  record.Flags |= ofn::kOverwritePrompt;
  return GetFileDialogService().GetSaveFileName(record);
}

} // namespace Wicker::GUI::Dialogs
