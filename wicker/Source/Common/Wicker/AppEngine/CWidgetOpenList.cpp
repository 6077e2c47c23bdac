/*
 * Keeps a list of commands and marks the ones that succeeded, so that a later run repeats only the
 * rest. While Execute walks the list, mRunning holds back the dropping of expired entries and
 * leaves newly added commands to the walk itself. CloseAll clears the marks, so the next run
 * starts afresh.
 */
#include "Wicker/AppEngine/CWidgetOpenList.h"

namespace Wicker::AppEngine {

CWidgetOpenList::~CWidgetOpenList() {
  for (SEntry& entry : mEntries)
    if (entry.owned)
      delete entry.command;
}

bool CWidgetOpenList::IsExpired(const SEntry& entry) {
  const auto* expiry = dynamic_cast<const ISkinOpenCommandExpiry*>(entry.command);
  return expiry != nullptr && expiry->IsExpired();
}

void CWidgetOpenList::DropExpired() {
  // Erasing during the walk could free the entry Execute stands on.
  if (mRunning)
    return;
  for (auto it = mEntries.begin(); it != mEntries.end();) {
    if (!IsExpired(*it)) {
      ++it;
      continue;
    }
    if (it->owned)
      delete it->command;
    it = mEntries.erase(it);
  }
}

std::size_t CWidgetOpenList::GetCount() const {
  std::size_t count = 0;
  // Expired entries can linger until the next DropExpired, so they are skipped here.
  for (const SEntry& entry : mEntries)
    count += IsExpired(entry) ? 0 : 1;
  return count;
}

void CWidgetOpenList::AddCommand(TCommand* command, bool owned) {
  if (command == nullptr)
    return;
  DropExpired();
  mEntries.push_back({command, owned, false});
  if (mOpened && !mRunning)
    mEntries.back().done = command->Execute();
}

bool CWidgetOpenList::Execute() {
  if (!mOpened || mRunning)
    return false;
  DropExpired();
  mRunning = true;
  bool all = true;
  // std::list keeps its iterators through appends; commands appended while
  // the walk runs are reached too.
  for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
    if (!it->done)
      it->done = it->command->Execute();
    all = all && it->done;
  }
  mRunning = false;
  return all;
}

bool CWidgetOpenList::ExecuteFirstPending() {
  DropExpired();
  for (SEntry& entry : mEntries)
    if (!entry.done)
      return entry.done = entry.command->Execute();
  return true;
}

void CWidgetOpenList::CloseAll() {
  DropExpired();
  for (SEntry& entry : mEntries) {
    entry.done = false;
    if (auto* closable = dynamic_cast<ISkinOpenCommandClose*>(entry.command))
      closable->Close();
  }
}

void CWidgetOpenList::Remove(TCommand* command) {
  for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
    if (it->command == command) {
      if (it->owned)
        delete it->command;
      mEntries.erase(it);
      return;
    }
}

} // namespace Wicker::AppEngine
