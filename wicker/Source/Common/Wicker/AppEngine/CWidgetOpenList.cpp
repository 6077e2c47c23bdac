#include "Wicker/AppEngine/CWidgetOpenList.h"

namespace Wicker::AppEngine {

CWidgetOpenList::~CWidgetOpenList() {
  for (SEntry& entry : mEntries)
    if (entry.owned)
      delete entry.command;
}

void CWidgetOpenList::AddCommand(TCommand* command, bool owned) {
  if (command == nullptr)
    return;
  mEntries.push_back({command, owned, false});
  if (mOpened && !mRunning)
    mEntries.back().done = command->Execute();
}

bool CWidgetOpenList::Execute() {
  if (!mOpened || mRunning)
    return false;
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
  for (SEntry& entry : mEntries)
    if (!entry.done)
      return entry.done = entry.command->Execute();
  return true;
}

void CWidgetOpenList::CloseAll() {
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
