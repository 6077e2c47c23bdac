// The one seam for every modal dialog of the editors: message boxes, file
// open and save, folder choice. Three forms: the drawn one (our own windows,
// run modally on the module's UI thread), a scripted one for tests (answers
// queued per kind, every request recorded), and a headless one used when
// there is no UI thread (no display) or LMX_NO_DIALOGS=1, which writes the
// request to stderr and answers at once without blocking.
#pragma once

#include <platform/gui/Backend.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::gui::dialogs {

/// The answers of a message box, numbered as Windows numbers them (IDOK ...).
namespace answer {
inline constexpr int kNone = 0; ///< closed without a choice where nothing else fits
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kAbort = 3;
inline constexpr int kRetry = 4;
inline constexpr int kIgnore = 5;
inline constexpr int kYes = 6;
inline constexpr int kNo = 7;
inline constexpr int kFirstCustom = 23; ///< custom labels answer 23, 24, 25, 26
inline constexpr int kTimedOut = -1;
} // namespace answer

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

struct MessageRequest {
  std::string caption;
  std::string text; ///< wrapped; bytes past kMaxShownText are not shown
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  /// When not empty the box shows these buttons instead (answers 23 on);
  /// only the first four are used.
  std::vector<std::string> customLabels;
  /// The button Enter presses, by position (out of range: the first).
  int defaultButton = 0;
  /// Ends the box with kTimedOut when this much event time passed; 0 never.
  std::chrono::milliseconds timeout{0};
  /// When set, Escape ends any box with this answer (frameworks whose boxes
  /// close on Escape without a cancel button).
  std::optional<int> escapeAnswer;
  /// The root the box is modal over (its input is held meanwhile); 0 or a
  /// window that is gone: none, and the box is centred on the screen.
  WindowHandle owner = 0;
};

inline constexpr std::size_t kMaxShownText = 65535;
inline constexpr int kMaxCustomLabels = 4;

/// The buttons a request shows, left to right: label and answer.
struct ButtonSpec {
  std::string label;
  int answer = answer::kOk;
};
std::vector<ButtonSpec> buttonsOf(const MessageRequest& request);
/// What Escape answers: the request's escapeAnswer, kCancel where the box
/// has a Cancel button, kOk for an OK-only box; nullopt (Escape does nothing).
std::optional<int> escapeAnswerOf(const MessageRequest& request);
/// The answer of a box nobody answers (headless, or ended by the host):
/// kTimedOut with a timeout, else what Escape gives, else the default button's.
int unattendedAnswer(const MessageRequest& request);

/// One filter of a file dialog: its label and patterns such as "*.preset"
/// ("*.a;*.b" in one string is split at ";"). No pattern, or only empty
/// ones, lets every file through.
struct FileFilter {
  std::string label;
  std::vector<std::string> patterns;
};

enum class FileDialogKind { Open, Save };

struct FileRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string title; ///< empty: "Open" or "Save As"
  /// Where the dialog opens; missing or empty: the home folder.
  std::string initialFolder;
  /// A name in that folder, or a path (its folder then wins).
  std::string initialFile;
  std::vector<FileFilter> filters;
  /// Shows the filters sorted by label (indices still count in the request's order).
  bool sortFilters = false;
  /// The filter shown first, in the request's order (out of range: the first).
  int filterIndex = 0;
  /// Added (after a ".") to a saved name that has no extension; ignored
  /// when it holds a "/" (a leading "." is dropped).
  std::string defaultExtension;
  bool multiSelect = false;    ///< open: Ctrl and Shift clicks choose several files
  bool mustExist = true;       ///< open: a name that does not exist is refused
  bool overwritePrompt = true; ///< save: an existing name asks first
  WindowHandle owner = 0;
};

/// What a confirmed file dialog gives: full paths ("/" separated, bytes as
/// the file system has them) and the filter chosen (the request's order).
struct FileChoice {
  std::vector<std::string> paths;
  int filterIndex = 0;
};

struct FolderRequest {
  std::string title; ///< empty: "Choose Folder"
  /// Shown chosen when the dialog opens (a trailing "/" is dropped); missing: the home folder.
  std::string initialFolder;
  WindowHandle owner = 0;
};

/// Every call runs on the thread that would show the dialog (the UI thread
/// for the drawn form) and returns once it is answered.
class DialogService {
public:
  virtual ~DialogService() = default;
  /// The answer (see answer::).
  virtual int showMessage(const MessageRequest& request) = 0;
  /// None when cancelled.
  virtual std::optional<FileChoice> chooseFile(const FileRequest& request) = 0;
  virtual std::optional<std::string> chooseFolder(const FolderRequest& request) = 0;
};

/// Answers at once: unattendedAnswer() for boxes, none for file and folder
/// dialogs; each request is written as a few lines to the stream (stderr).
class HeadlessDialogService final : public DialogService {
public:
  explicit HeadlessDialogService(std::FILE* out = stderr) : mOut(out) {}
  int showMessage(const MessageRequest& request) override;
  std::optional<FileChoice> chooseFile(const FileRequest& request) override;
  std::optional<std::string> chooseFolder(const FolderRequest& request) override;

private:
  std::FILE* mOut;
};

/// Tests: every request is recorded; answers are taken in order per kind.
/// A box, file or folder dialog with no answer queued is answered as the
/// headless form would (without writing). Any thread.
class ScriptedDialogService final : public DialogService {
public:
  enum class Kind { Message, File, Folder };
  struct Record {
    Kind kind = Kind::Message;
    MessageRequest message;
    FileRequest file;
    FolderRequest folder;
    int answer = 0; ///< boxes
  };

  void answerMessage(int answer);
  /// The box runs out of time: kTimedOut when it has a timeout, else as unanswered.
  void answerTimeout();
  void answerFile(std::optional<FileChoice> choice);
  void answerFolder(std::optional<std::string> folder);
  std::vector<Record> records() const;

  int showMessage(const MessageRequest& request) override;
  std::optional<FileChoice> chooseFile(const FileRequest& request) override;
  std::optional<std::string> chooseFolder(const FolderRequest& request) override;

private:
  static constexpr int kTimeoutMark = -1000; // queued "timed out", resolved per request
  mutable std::mutex mMutex;
  std::deque<int> mMessages;
  std::deque<std::optional<FileChoice>> mFiles;
  std::deque<std::optional<std::string>> mFolders;
  std::vector<Record> mRecords;
};

/// Our drawn dialogs, run modally on the calling thread's UI thread; on a
/// thread without one (or a dead one) it answers as the headless form.
class DrawnDialogService final : public DialogService {
public:
  int showMessage(const MessageRequest& request) override;
  std::optional<FileChoice> chooseFile(const FileRequest& request) override;
  std::optional<std::string> chooseFolder(const FolderRequest& request) override;
};

/// True when LMX_NO_DIALOGS is set to anything but "" or "0".
bool dialogsDisabled();
/// The service dialogs go through: the installed one, else the headless
/// form when dialogsDisabled(), else the drawn form.
DialogService& dialogService();
/// Installs a service (not owned; nullptr: back to the default); returns the
/// previous one. Process-wide; not while a dialog runs.
DialogService* setDialogService(DialogService* service);

} // namespace platform::gui::dialogs
