#pragma once
// The record an open or save dialog is run on, and the service that runs it.
// The record keeps the common-dialog layout: callers fill it, the service
// shows the dialog and writes the chosen path into the file-name buffer.
#include "Wicker/GUI/NativeWindow.h"

#include <cstdint>

namespace Wicker::GUI::Dialogs {

/// OFN_ flags the dialogs use.
namespace ofn {
inline constexpr std::uint32_t kOverwritePrompt = 0x2;
inline constexpr std::uint32_t kHideReadOnly = 0x4;
inline constexpr std::uint32_t kFileMustExist = 0x1000;
inline constexpr std::uint32_t kDontAddToRecent = 0x2000000;
} // namespace ofn

/// The extended error of a chosen path that does not fit the buffer.
inline constexpr std::uint32_t kErrorBufferTooSmall = 0x3003;

/// The common dialogs' record (the fields in their order). Texts are
/// borrowed for the run; separators of paths are "/".
struct OPENFILENAMEA {
  /// The record's size without its three trailing reserved members.
  static constexpr std::uint32_t kRecordSize = 136;

  std::uint32_t lStructSize = 0;
  HWND hwndOwner = kNoWindow;
  void* hInstance = nullptr;
  /// Pairs of zero-terminated description and pattern, two zeros after the last.
  const char* lpstrFilter = nullptr;
  char* lpstrCustomFilter = nullptr;
  std::uint32_t nMaxCustFilter = 0;
  /// One-based.
  std::uint32_t nFilterIndex = 0;
  char* lpstrFile = nullptr;
  std::uint32_t nMaxFile = 0;
  char* lpstrFileTitle = nullptr;
  std::uint32_t nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  std::uint32_t Flags = 0;
  std::uint16_t nFileOffset = 0;
  std::uint16_t nFileExtension = 0;
  const char* lpstrDefExt = nullptr;
  std::intptr_t lCustData = 0;
  void* lpfnHook = nullptr;
  const char* lpTemplateName = nullptr;
};

/// Runs the dialogs modally on the calling (GUI) thread. The platform's
/// drawn dialogs answer through an implementation of this; until one is
/// installed a scripted one does.
class IFileDialogService {
public:
  /// Non-zero when the user confirmed; the path is then in lpstrFile.
  virtual int GetOpenFileName(OPENFILENAMEA& record) = 0;
  virtual int GetSaveFileName(OPENFILENAMEA& record) = 0;
  /// After a zero answer: 0 when the user cancelled, else the reason.
  virtual std::uint32_t GetExtendedError() = 0;
  /// The calling thread's last error at that answer.
  virtual std::uint32_t GetLastError() = 0;
  virtual ~IFileDialogService() = default;
};

/// The installed service, else a process-wide scripted one without answers
/// (every dialog is cancelled).
IFileDialogService& GetFileDialogService();
/// Installs a service (not owned; null: back to the scripted one); returns
/// the previous one.
IFileDialogService* SetFileDialogService(IFileDialogService* service);

} // namespace Wicker::GUI::Dialogs
