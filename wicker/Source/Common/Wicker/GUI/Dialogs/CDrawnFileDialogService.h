#pragma once
// The file-dialog service over the platform's drawn dialogs: a common-dialog
// record becomes a file request of the platform's dialog service, run
// modally on the calling UI thread, and the choice is written back into the
// record as the system's dialog writes it.
#include "Wicker/GUI/Dialogs/IFileDialogService.h"

#include <platform/gui/dialogs/DialogService.h>

#include <atomic>
#include <optional>
#include <string>

namespace Wicker::GUI::Dialogs {

/// The record read as a request:
/// - the filter block's pairs become (description, pattern) filters and the
///   one-based nFilterIndex the filter shown first (0 counts as 1);
/// - a file name of the form "<folder>/." names the folder to open in, any
///   other one the name (or path) proposed; lpstrInitialDir names the
///   folder when the file name does not;
/// - the title, the default extension, OFN_FILEMUSTEXIST (open) and
///   OFN_OVERWRITEPROMPT (save) carry over; the owner is the window handle.
/// A confirmed path goes into lpstrFile (with nFileOffset, nFileExtension,
/// the file title and the one-based filter index); a path that does not fit
/// gives 0 and kErrorBufferTooSmall; a cancel gives 0 and error 0.
/// Without a UI thread, or with dialogs switched off, the platform's service
/// answers at once (every dialog cancelled).
/// Inside a load (a CMessageBoxDeferral alive on the calling thread) no
/// dialog runs: 0 and error 0, as a cancel.
class CDrawnFileDialogService : public virtual IFileDialogService {
public:
  /// service: where the requests go (not owned); null: the platform's
  /// current dialog service at each dialog.
  explicit CDrawnFileDialogService(platform::gui::dialogs::DialogService* service = nullptr) : mService(service) {}

  int GetOpenFileName(OPENFILENAMEA& record) override { return Run(record, false); }
  int GetSaveFileName(OPENFILENAMEA& record) override { return Run(record, true); }
  std::uint32_t GetExtendedError() override { return mExtendedError.load(); }
  /// The platform's dialogs set no system error: always 0.
  std::uint32_t GetLastError() override { return 0; }

  /// The platform request a record makes.
  static platform::gui::dialogs::FileRequest RequestOf(const OPENFILENAMEA& record, bool save);
  /// Writes a confirmed path into the record; false (record untouched but
  /// for an emptied file name) when it does not fit.
  static bool WriteChoice(OPENFILENAMEA& record, const std::string& path, int filterIndex);

private:
  int Run(OPENFILENAMEA& record, bool save);

  platform::gui::dialogs::DialogService* mService;
  std::atomic<std::uint32_t> mExtendedError{0};
};

/// Installs the module's drawn file-dialog service with SetFileDialogService
/// (once) and returns it.
IFileDialogService& InstallDrawnFileDialogService();

} // namespace Wicker::GUI::Dialogs
