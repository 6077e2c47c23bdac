/*
 * Keeps the listeners in a linked list that Notify walks with mNext, a cursor shared by nested
 * walks. Each walk also chains a CFrame from mFrame, naming the entry it is running. Both removal
 * methods go through Unlink, which repairs the cursor, the frames and the counts before the node
 * is freed.
 */
#include "Wicker/Core/CEventProvider.h"

#include <iterator>

namespace Wicker::Core {

CEventProvider::~CEventProvider() = default;

void CEventProvider::AddListener(ICommand* command) {
  mListeners.push_back(CEntry{command, false});
  if (mIndexed) {
    ++mCounts[command];
  } else if (mListeners.size() >= kIndexFrom) {
    // The entry just added is already in the list, so this first count includes it.
    for (const CEntry& entry : mListeners)
      ++mCounts[entry.command];
    mIndexed = true;
  }
}

void CEventProvider::Unlink(CList::iterator node) {
  for (CFrame* frame = mFrame; frame != nullptr; frame = frame->outer)
    if (frame->current == &*node)
      frame->current = nullptr;
  // A walk in progress would otherwise continue from the erased node.
  if (node == mNext)
    ++mNext;
  if (mIndexed) {
    auto count = mCounts.find(node->command);
    if (count != mCounts.end() && --count->second <= 0)
      mCounts.erase(count);
  }
  mListeners.erase(node);
  if (mListeners.empty() && mIndexed) {
    mCounts.clear();
    mIndexed = false;
  }
}

void CEventProvider::RemoveListener(ICommand* command) {
  // Safe during a notification too, unlike a plain list erase. Newest
  // first; with the counts, the walk ends at the command's last
  // registration (its oldest).
  int left = -1;
  if (mIndexed) {
    auto count = mCounts.find(command);
    if (count == mCounts.end())
      return;
    left = count->second;
  }
  for (auto it = mListeners.end(); left != 0 && it != mListeners.begin();) {
    auto node = std::prev(it);
    if (node->command == command) {
      // it stays valid: it is past the node that goes.
      Unlink(node);
      if (left > 0)
        --left;
    } else {
      it = node;
    }
  }
}

void CEventProvider::RemoveListenerSafe(ICommand*& command, bool deleteCommand) {
  if (command == nullptr)
    return;
  if (mIndexed && mCounts.find(command) == mCounts.end())
    return;
  // Takes out the oldest registration only, while RemoveListener takes out all of the command's.
  for (auto it = mListeners.begin(); it != mListeners.end(); ++it)
    if (it->command == command) {
      Unlink(it);
      break;
    }
  if (deleteCommand) {
    delete command;
    command = nullptr;
  }
}

void CEventProvider::Notify() {
  if (!mNotificationsOn) {
    ++mSuppressedCount;
    return;
  }
  CFrame frame{nullptr, mFrame};
  mFrame = &frame;
  // Unlink the frame however the walk ends, a throwing listener included.
  struct CPop {
    CFrame*& top;
    CFrame& frame;
    ~CPop() {
      // After a throw the entry is still marked running, and later walks would skip it.
      if (frame.current != nullptr)
        frame.current->running = false;
      top = frame.outer;
    }
  } pop{mFrame, frame};
  // If B of the listeners A, B, C notifies again, the inner walk runs A and C, skips B and leaves
  // mNext at the end, so the outer loop stops after B.
  mNext = mListeners.begin();
  while (mNext != mListeners.end()) {
    CEntry* entry = &*mNext;
    // Advancing before Execute lets the listener remove itself or move the cursor by a nested
    // Notify.
    ++mNext;
    if (entry->running)
      continue;
    frame.current = entry;
    entry->running = true;
    entry->command->Execute();
    // Null here means that the entry was removed while its command ran.
    if (frame.current != nullptr)
      frame.current->running = false;
  }
}

void CEventProvider::EnableNotifications(bool on) {
  if (on == mNotificationsOn)
    return;
  mNotificationsOn = on;
  if (on)
    mSuppressedCount = 0;
}

} // namespace Wicker::Core
