#include "Wicker/Core/CEventProvider.h"

namespace Wicker::Core {

CEventProvider::~CEventProvider() = default;

void CEventProvider::AddListener(ICommand* command) { mListeners.push_back(CEntry{command, false}); }

void CEventProvider::Unlink(CList::iterator node) {
  for (CFrame* frame = mFrame; frame != nullptr; frame = frame->outer)
    if (frame->current == &*node)
      frame->current = nullptr;
  if (node == mNext)
    ++mNext;
  mListeners.erase(node);
}

void CEventProvider::RemoveListener(ICommand* command) {
  // Safe during a notification too, unlike a plain list erase.
  for (auto it = mListeners.begin(); it != mListeners.end();) {
    auto node = it++;
    if (node->command == command)
      Unlink(node);
  }
}

void CEventProvider::RemoveListenerSafe(ICommand*& command, bool deleteCommand) {
  if (command == nullptr)
    return;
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
      if (frame.current != nullptr)
        frame.current->running = false;
      top = frame.outer;
    }
  } pop{mFrame, frame};
  mNext = mListeners.begin();
  while (mNext != mListeners.end()) {
    CEntry* entry = &*mNext;
    ++mNext;
    if (entry->running)
      continue;
    frame.current = entry;
    entry->running = true;
    entry->command->Execute();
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
