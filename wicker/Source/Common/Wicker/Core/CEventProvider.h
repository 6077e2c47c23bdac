#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>

#include "Wicker/Core/IEventProvider.h"

namespace Wicker::Core {

/// The untyped event: listeners run synchronously, in registration order, on
/// the thread that calls Notify. No lock of its own: one thread at a time, or
/// under the owner's lock. AddListener allocates.
///
/// Re-entrancy: a listener may add listeners, remove itself or others (with
/// RemoveListener or RemoveListenerSafe, deleting them too) and notify again;
/// a running listener is never re-entered, and a nested Notify ends the outer
/// walk after the listener that started it, so each listener runs at most once
/// per cascade.
///
/// Removal walks from the newest registration. A provider with many
/// listeners (a parent's parameter that every collection item links to)
/// keeps a count per command, so that owners leaving in the reverse order
/// of their arrival each find their registrations at once and stop there.
class CEventProvider : public virtual IEventProvider, public virtual INotify {
public:
  CEventProvider() = default;
  CEventProvider(const CEventProvider&) = delete;
  CEventProvider& operator=(const CEventProvider&) = delete;
  ~CEventProvider() override;

  void AddListener(ICommand* command) override;
  void RemoveListener(ICommand* command) override;
  void RemoveListenerSafe(ICommand*& command, bool deleteCommand) override;
  void Notify() override;

  /// Off: Notify only counts. On again resets the count without notifying.
  void EnableNotifications(bool on);
  bool AreNotificationsEnabled() const { return mNotificationsOn; }
  int GetSuppressedCount() const { return mSuppressedCount; }
  int GetListenerCount() const { return static_cast<int>(mListeners.size()); }

private:
  struct CEntry {
    ICommand* command;
    bool running;
  };
  using CList = std::list<CEntry>;
  // One frame per Notify on the stack; removal clears the current entry of
  // every frame that points at it, so no frame writes to a freed entry.
  struct CFrame {
    CEntry* current;
    CFrame* outer;
  };

  // From this many registrations on, mCounts is kept.
  static constexpr std::size_t kIndexFrom = 16;

  void Unlink(CList::iterator node);

  CList mListeners;
  // Registrations per command while mIndexed; empty otherwise.
  std::unordered_map<ICommand*, int> mCounts;
  bool mIndexed = false;
  CList::iterator mNext = mListeners.end();
  CFrame* mFrame = nullptr;
  int mSuppressedCount = 0;
  bool mNotificationsOn = true;
};

} // namespace Wicker::Core
