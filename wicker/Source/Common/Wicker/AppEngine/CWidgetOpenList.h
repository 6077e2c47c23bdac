#pragma once
// The commands that open what a window holds, run when the window is shown:
// the native widgets placed in it, the windows and pop-up objects it owns,
// the open steps of their controllers.

#include <list>

#include "Wicker/AppEngine/ISkinWidgetOpenList.h"

namespace Wicker::AppEngine {

/// A queued open command that can also undo what it opened (its window
/// went away, so the next opening creates it again).
class ISkinOpenCommandClose {
public:
  virtual void Close() = 0;
  virtual ~ISkinOpenCommandClose() = default;
};

/// A queued open command whose target went away: it has nothing left to
/// open, and the list drops it.
class ISkinOpenCommandExpiry {
public:
  virtual bool IsExpired() const = 0;
  virtual ~ISkinOpenCommandExpiry() = default;
};

/// Switched on when made. One thread (the skin's UI thread).
class CWidgetOpenList : public ISkinWidgetOpenList {
public:
  CWidgetOpenList() = default;
  ~CWidgetOpenList() override;
  CWidgetOpenList(const CWidgetOpenList&) = delete;
  CWidgetOpenList& operator=(const CWidgetOpenList&) = delete;

  void AddCommand(TCommand* command, bool owned) override;
  void SetOpened(bool opened) override { mOpened = opened; }
  bool IsOpened() const override { return mOpened; }
  /// Nothing runs while the list is off (false then).
  bool Execute() override;
  /// Runs the first command not yet done; true when it succeeded or none
  /// was left.
  bool ExecuteFirstPending();
  /// Clears every entry's done mark and closes the commands that can close.
  void CloseAll() override;
  /// Unlinks (and frees, when owned) the first entry holding command.
  void Remove(TCommand* command);
  /// The entries whose commands have not expired.
  std::size_t GetCount() const;

private:
  struct SEntry {
    TCommand* command;
    bool owned;
    bool done;
  };
  /// Unlinks (and frees, when owned) the expired commands; never while the
  /// list runs.
  void DropExpired();
  static bool IsExpired(const SEntry& entry);

  std::list<SEntry> mEntries;
  bool mOpened = true;
  // A command may add to this list while it runs (a window opening its
  // children): the walk goes by position, never by a saved iterator end.
  bool mRunning = false;
};

} // namespace Wicker::AppEngine
