#include "Wicker/GUI/Dialogs/CScriptedFileDialogService.h"

#include <atomic>
#include <cstring>

namespace Wicker::GUI::Dialogs {

namespace {

/// The filter block read pair by pair (a pattern may be empty) up to the
/// empty description that ends it, and the two closing zeros.
std::string FilterBlock(const char* block) {
  if (block == nullptr)
    return {};
  const char* p = block;
  while (*p != '\0') {
    p += std::strlen(p) + 1; // description
    p += std::strlen(p) + 1; // pattern
  }
  return std::string(block, p + 2);
}

std::optional<std::string> Text(const char* text) {
  return text != nullptr ? std::optional<std::string>(text) : std::nullopt;
}

std::atomic<IFileDialogService*> gInstalled{nullptr};

} // namespace

void CScriptedFileDialogService::AnswerPath(const std::string& path) {
  std::lock_guard lock(mMutex);
  mAnswers.push_back({path, 0, 0});
}

void CScriptedFileDialogService::AnswerCancel() {
  std::lock_guard lock(mMutex);
  mAnswers.push_back({std::nullopt, 0, 0});
}

void CScriptedFileDialogService::AnswerError(std::uint32_t extendedError, std::uint32_t lastError) {
  std::lock_guard lock(mMutex);
  mAnswers.push_back({std::nullopt, extendedError, lastError});
}

std::vector<CScriptedFileDialogService::SRecord> CScriptedFileDialogService::GetRecords() const {
  std::lock_guard lock(mMutex);
  return mRecords;
}

std::uint32_t CScriptedFileDialogService::GetExtendedError() {
  std::lock_guard lock(mMutex);
  return mExtendedError;
}

std::uint32_t CScriptedFileDialogService::GetLastError() {
  std::lock_guard lock(mMutex);
  return mLastError;
}

int CScriptedFileDialogService::Run(OPENFILENAMEA& record, bool save) {
  std::lock_guard lock(mMutex);
  SRecord seen;
  seen.save = save;
  seen.structSize = record.lStructSize;
  seen.owner = record.hwndOwner;
  seen.filter = FilterBlock(record.lpstrFilter);
  seen.filterIndex = record.nFilterIndex;
  seen.file = record.lpstrFile != nullptr ? record.lpstrFile : "";
  seen.maxFile = record.nMaxFile;
  seen.maxFileTitle = record.nMaxFileTitle;
  seen.initialDir = Text(record.lpstrInitialDir);
  seen.title = Text(record.lpstrTitle);
  seen.defExt = Text(record.lpstrDefExt);
  seen.flags = record.Flags;
  mRecords.push_back(std::move(seen));

  SAnswer answer;
  if (!mAnswers.empty()) {
    answer = mAnswers.front();
    mAnswers.pop_front();
  }
  mExtendedError = answer.extendedError;
  mLastError = answer.lastError;
  if (!answer.path)
    return 0;
  if (record.lpstrFile == nullptr || answer.path->size() + 1 > record.nMaxFile) {
    mExtendedError = kErrorBufferTooSmall;
    return 0;
  }
  std::memcpy(record.lpstrFile, answer.path->c_str(), answer.path->size() + 1);
  if (record.lpstrFileTitle != nullptr && record.nMaxFileTitle > 0) {
    const std::size_t slash = answer.path->find_last_of('/');
    const std::string name = slash == std::string::npos ? *answer.path : answer.path->substr(slash + 1);
    const std::size_t n = std::min<std::size_t>(name.size(), record.nMaxFileTitle - 1);
    std::memcpy(record.lpstrFileTitle, name.data(), n);
    record.lpstrFileTitle[n] = '\0';
  }
  return 1;
}

IFileDialogService& GetFileDialogService() {
  if (IFileDialogService* service = gInstalled.load())
    return *service;
  static CScriptedFileDialogService fallback;
  return fallback;
}

IFileDialogService* SetFileDialogService(IFileDialogService* service) {
  return gInstalled.exchange(service);
}

} // namespace Wicker::GUI::Dialogs
