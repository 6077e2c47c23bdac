#pragma once
// The in-process file-dialog service: records every record it is given (its
// texts copied) and answers with the scripted choices in order; with none
// left the dialog is cancelled.
#include "Wicker/GUI/Dialogs/IFileDialogService.h"

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Wicker::GUI::Dialogs {

/// Any thread.
class CScriptedFileDialogService : public virtual IFileDialogService {
public:
  struct SRecord {
    bool save = false;
    std::uint32_t structSize = 0;
    HWND owner = kNoWindow;
    /// The whole block, its closing zeros included; empty without filter.
    std::string filter;
    std::uint32_t filterIndex = 0;
    std::string file;
    std::uint32_t maxFile = 0;
    std::uint32_t maxFileTitle = 0;
    std::optional<std::string> initialDir;
    std::optional<std::string> title;
    std::optional<std::string> defExt;
    std::uint32_t flags = 0;
  };

  /// The next dialog confirms this path; one that does not fit the buffer
  /// fails with kErrorBufferTooSmall, as the system's dialog does.
  void AnswerPath(const std::string& path);
  void AnswerCancel();
  /// The next dialog fails with these errors.
  void AnswerError(std::uint32_t extendedError, std::uint32_t lastError);
  std::vector<SRecord> GetRecords() const;

  int GetOpenFileName(OPENFILENAMEA& record) override { return Run(record, false); }
  int GetSaveFileName(OPENFILENAMEA& record) override { return Run(record, true); }
  std::uint32_t GetExtendedError() override;
  std::uint32_t GetLastError() override;

private:
  struct SAnswer {
    std::optional<std::string> path;
    std::uint32_t extendedError = 0;
    std::uint32_t lastError = 0;
  };
  int Run(OPENFILENAMEA& record, bool save);

  mutable std::mutex mMutex;
  std::deque<SAnswer> mAnswers;
  std::vector<SRecord> mRecords;
  std::uint32_t mExtendedError = 0;
  std::uint32_t mLastError = 0;
};

} // namespace Wicker::GUI::Dialogs
