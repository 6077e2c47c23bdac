/*
 * Answers requests for message, file and folder dialogs through one replaceable service.
 * dialogService() picks it: the installed one if there is one, else a headless one when the
 * environment turns dialogs off, else the drawn one, which itself falls back to headless on a
 * thread without a live UiThread. The free functions derive the buttons and the answer for a
 * request nobody attends to, so that the headless and scripted services agree on it.
 */
#include <platform/gui/dialogs/DialogService.h>

#include <platform/gui/UiThread.h>
#include <platform/gui/dialogs/FileDialog.h>
#include <platform/gui/dialogs/FolderDialog.h>
#include <platform/gui/dialogs/MessageBox.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform::gui::dialogs {
namespace {

// Not owned: nothing here deletes the service, so whoever installs it keeps it alive until it is
// replaced and no caller still uses the reference.
std::atomic<DialogService*> gInstalled{nullptr};

// What headless runs print of a text: at most this much, one line per line.
constexpr std::size_t kMaxPrinted = 4096;

void print(std::FILE* out, const char* kind, const std::string& caption, const std::string& text) {
  if (!out)
    return;
  std::string shown = text.substr(0, kMaxPrinted);
  if (text.size() > kMaxPrinted)
    shown += "...";
  std::fprintf(out, "[%s] %s: %s\n", kind, caption.c_str(), shown.c_str());
  std::fflush(out);
}

UiThread* usableThread() {
  UiThread* t = UiThread::current();
  return t && !t->isDead() ? t : nullptr;
}

} // namespace

std::vector<ButtonSpec> buttonsOf(const MessageRequest& request) {
  std::vector<ButtonSpec> out;
  if (!request.customLabels.empty()) {
    // Each label answers by its place, the third one with kFirstCustom + 2; labels beyond
    // kMaxCustomLabels are dropped.
    for (std::size_t i = 0; i < request.customLabels.size() && int(i) < kMaxCustomLabels; ++i)
      out.push_back({request.customLabels[i], answer::kFirstCustom + int(i)});
    return out;
  }
  switch (request.buttons) {
  case MessageButtons::Ok:
    return {{"OK", answer::kOk}};
  case MessageButtons::OkCancel:
    return {{"OK", answer::kOk}, {"Cancel", answer::kCancel}};
  case MessageButtons::YesNo:
    return {{"Yes", answer::kYes}, {"No", answer::kNo}};
  case MessageButtons::YesNoCancel:
    return {{"Yes", answer::kYes}, {"No", answer::kNo}, {"Cancel", answer::kCancel}};
  case MessageButtons::RetryCancel:
    return {{"Retry", answer::kRetry}, {"Cancel", answer::kCancel}};
  case MessageButtons::AbortRetryIgnore:
    return {{"Abort", answer::kAbort}, {"Retry", answer::kRetry}, {"Ignore", answer::kIgnore}};
  }
  // Covers a value outside the enumeration, so that callers indexing into the result find a
  // button.
  return {{"OK", answer::kOk}};
}

std::optional<int> escapeAnswerOf(const MessageRequest& request) {
  if (request.escapeAnswer)
    return request.escapeAnswer;
  const std::vector<ButtonSpec> buttons = buttonsOf(request);
  for (const ButtonSpec& b : buttons)
    if (b.answer == answer::kCancel && request.customLabels.empty())
      return answer::kCancel;
  if (buttons.size() == 1 && buttons.front().answer == answer::kOk)
    return answer::kOk;
  // Yes/No and Abort/Retry/Ignore end here unless the request names an escape answer, as they
  // offer no button that Escape could stand for.
  return std::nullopt;
}

int unattendedAnswer(const MessageRequest& request) {
  if (request.timeout.count() > 0)
    return answer::kTimedOut;
  if (std::optional<int> a = escapeAnswerOf(request))
    return *a;
  const std::vector<ButtonSpec> buttons = buttonsOf(request);
  // With neither a timeout nor an escape answer, Yes/No with default 1 gives kNo; a default of 5
  // is out of range and falls back to the first button, kYes.
  const int d = request.defaultButton >= 0 && request.defaultButton < int(buttons.size()) ? request.defaultButton : 0;
  return buttons[std::size_t(d)].answer;
}

// ---- Headless ----

int HeadlessDialogService::showMessage(const MessageRequest& request) {
  print(mOut, "message", request.caption, request.text);
  return unattendedAnswer(request);
}

std::optional<FileChoice> HeadlessDialogService::chooseFile(const FileRequest& request) {
  print(mOut, request.kind == FileDialogKind::Save ? "save" : "open", request.title,
        "no file chosen (no dialogs); folder " + request.initialFolder);
  return std::nullopt;
}

std::optional<std::string> HeadlessDialogService::chooseFolder(const FolderRequest& request) {
  print(mOut, "folder", request.title, "no folder chosen (no dialogs); folder " + request.initialFolder);
  return std::nullopt;
}

// ---- Scripted ----

void ScriptedDialogService::answerMessage(int answer) {
  std::lock_guard<std::mutex> hold(mMutex);
  mMessages.push_back(answer);
}

void ScriptedDialogService::answerTimeout() {
  std::lock_guard<std::mutex> hold(mMutex);
  // The request is not known yet, so a mark is queued and showMessage() resolves it: kTimedOut if
  // the request has a timeout, else the unattended answer.
  mMessages.push_back(kTimeoutMark);
}

void ScriptedDialogService::answerFile(std::optional<FileChoice> choice) {
  std::lock_guard<std::mutex> hold(mMutex);
  mFiles.push_back(std::move(choice));
}

void ScriptedDialogService::answerFolder(std::optional<std::string> folder) {
  std::lock_guard<std::mutex> hold(mMutex);
  mFolders.push_back(std::move(folder));
}

// Returns a copy made under the lock, so the caller can read it while other threads go on.
std::vector<ScriptedDialogService::Record> ScriptedDialogService::records() const {
  std::lock_guard<std::mutex> hold(mMutex);
  return mRecords;
}

int ScriptedDialogService::showMessage(const MessageRequest& request) {
  std::lock_guard<std::mutex> hold(mMutex);
  int a = unattendedAnswer(request);
  if (!mMessages.empty()) {
    a = mMessages.front();
    mMessages.pop_front();
    if (a == kTimeoutMark)
      a = request.timeout.count() > 0 ? answer::kTimedOut : unattendedAnswer(request);
  }
  Record r;
  r.kind = Kind::Message;
  r.message = request;
  r.answer = a;
  mRecords.push_back(std::move(r));
  return a;
}

std::optional<FileChoice> ScriptedDialogService::chooseFile(const FileRequest& request) {
  std::lock_guard<std::mutex> hold(mMutex);
  // An empty script and a queued nullopt both come out as nullopt, a cancelled dialog.
  std::optional<FileChoice> c;
  if (!mFiles.empty()) {
    c = std::move(mFiles.front());
    mFiles.pop_front();
  }
  Record r;
  r.kind = Kind::File;
  r.file = request;
  mRecords.push_back(std::move(r));
  return c;
}

std::optional<std::string> ScriptedDialogService::chooseFolder(const FolderRequest& request) {
  std::lock_guard<std::mutex> hold(mMutex);
  std::optional<std::string> f;
  if (!mFolders.empty()) {
    f = std::move(mFolders.front());
    mFolders.pop_front();
  }
  Record r;
  r.kind = Kind::Folder;
  r.folder = request;
  mRecords.push_back(std::move(r));
  return f;
}

// ---- Drawn ----

int DrawnDialogService::showMessage(const MessageRequest& request) {
  if (UiThread* t = usableThread())
    return MessageBox::run(*t, request);
  return HeadlessDialogService().showMessage(request);
}

std::optional<FileChoice> DrawnDialogService::chooseFile(const FileRequest& request) {
  if (UiThread* t = usableThread())
    return FileDialog::run(*t, request);
  return HeadlessDialogService().chooseFile(request);
}

std::optional<std::string> DrawnDialogService::chooseFolder(const FolderRequest& request) {
  if (UiThread* t = usableThread())
    return FolderDialog::run(*t, request);
  return HeadlessDialogService().chooseFolder(request);
}

bool dialogsDisabled() {
  const char* v = std::getenv("LMX_NO_DIALOGS");
  // Unset, empty and "0" leave dialogs on; other values, even "false", turn them off.
  return v && *v && std::strcmp(v, "0") != 0;
}

DialogService& dialogService() {
  if (DialogService* s = gInstalled.load(std::memory_order_acquire))
    return *s;
  static HeadlessDialogService headless;
  static DrawnDialogService drawn;
  // Asked on each call, but after the installed service: an installed one is used even where
  // dialogs are turned off.
  if (dialogsDisabled())
    return headless;
  return drawn;
}

// Returns the previous service so that a caller can put it back; nullptr restores the built-in
// choice. The release half of the exchange pairs with the acquire load in dialogService(), which
// makes the service's construction visible to the thread that gets it.
DialogService* setDialogService(DialogService* service) {
  return gInstalled.exchange(service, std::memory_order_acq_rel);
}

} // namespace platform::gui::dialogs
