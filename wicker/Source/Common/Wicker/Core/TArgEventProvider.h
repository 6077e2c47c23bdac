#pragma once

#include <list>

#include "Wicker/Core/IEventProvider.h"

namespace Wicker::Core {

/// The typed event: each Notify runs every listener once, in registration
/// order, with the argument; a listener whose registration is running is
/// skipped. No lock of its own. AddListener allocates.
///
/// Listeners may remove themselves or others during a notification, also in
/// nested notifications: every walk in progress steps over removed entries.
template <class TArg>
class TArgEventProvider : public virtual TIArgEventProvider<TArg>, public virtual TIArgNotify<TArg> {
public:
  using TCommand = TIArgCommand<TArg>;

  TArgEventProvider() = default;
  TArgEventProvider(const TArgEventProvider&) = delete;
  TArgEventProvider& operator=(const TArgEventProvider&) = delete;

  void AddListener(TCommand* command) override { mListeners.push_back(CEntry{command, false}); }

  void RemoveListener(TCommand* command) override {
    for (auto it = mListeners.begin(); it != mListeners.end();) {
      auto node = it++;
      if (node->command == command)
        Unlink(node);
    }
  }

  void RemoveListenerSafe(TCommand*& command, bool deleteCommand) override {
    if (command == nullptr)
      return;
    RemoveListener(command);
    if (deleteCommand) {
      delete command;
      command = nullptr;
    }
  }

  void Notify(TArg argument) override {
    CFrame frame{mListeners.begin(), nullptr, mFrame};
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
    while (frame.next != mListeners.end()) {
      CEntry* entry = &*frame.next;
      ++frame.next;
      if (entry->running)
        continue;
      frame.current = entry;
      entry->running = true;
      entry->command->Execute(argument);
      if (frame.current != nullptr)
        frame.current->running = false;
    }
  }

  int GetListenerCount() const { return static_cast<int>(mListeners.size()); }

private:
  struct CEntry {
    TCommand* command;
    bool running;
  };
  using CList = std::list<CEntry>;
  struct CFrame {
    typename CList::iterator next;
    CEntry* current;
    CFrame* outer;
  };

  void Unlink(typename CList::iterator node) {
    for (CFrame* frame = mFrame; frame != nullptr; frame = frame->outer) {
      if (frame->current == &*node)
        frame->current = nullptr;
      if (frame->next == node)
        ++frame->next;
    }
    mListeners.erase(node);
  }

  CList mListeners;
  CFrame* mFrame = nullptr;
};

} // namespace Wicker::Core
