#pragma once

#include "Wicker/GUI/NativeWindow.h"
#include "Wicker/System/IThreadInvoker.h"

#include <platform/os/MessageQueue.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <thread>

namespace Wicker::GUI {

/// Runs commands on the thread of one window through message 0x8001 (wParam
/// the invocation record, lParam the marker 1234567). Passive: the owner
/// hands it the window and the messages that concern it.
///
/// Any thread: SyncExecute, AsyncExecute, IsInvokerThread. The window's
/// thread: SetWindow, HandleMessage, OnWindowDestroyed, CancelAll. Lock order:
/// run lock, then window lock (both re-entrant, so a command may call the
/// invoker again).
class CWin32ThreadInvokerBase : public virtual System::IThreadInvoker {
public:
  static constexpr std::uint32_t kInvokeMessage = 0x8001;
  static constexpr std::int64_t kMarker = 1234567;

  CWin32ThreadInvokerBase() = default;
  ~CWin32ThreadInvokerBase() override;
  CWin32ThreadInvokerBase(const CWin32ThreadInvokerBase&) = delete;
  CWin32ThreadInvokerBase& operator=(const CWin32ThreadInvokerBase&) = delete;

  bool SyncExecute(Core::ICommand* command, bool deleteAfter) override;
  bool AsyncExecute(Core::ICommand* command, bool deleteAfter) override;
  bool IsInvokerThread() const override;

  /// On the window's thread; kNoWindow detaches (later executes fail).
  void SetWindow(HWND window);
  /// True when (wParam, lParam) was a pending invocation of this invoker,
  /// which then ran. A wParam that is no pending record is never read.
  bool HandleMessage(std::uint64_t wParam, std::int64_t lParam);
  /// WM_DESTROY: no further work is accepted; what is pending runs now.
  void OnWindowDestroyed();
  /// Drops every pending record without running it.
  void CancelAll();

  std::size_t GetPendingCount() const;

private:
  struct CRecord {
    std::uint32_t magic;
    Core::ICommand* command;
    bool owned;
    ~CRecord() {
      if (owned)
        delete command;
    }
  };

  bool Execute(Core::ICommand* command, bool owned, bool wait);
  /// Removes the record when still pending; true when it was.
  bool Withdraw(CRecord* record);

  HWND mWindow = kNoWindow;
  platform::os::MessageTarget mTarget;
  std::thread::id mThread;
  std::set<CRecord*> mPending;
  mutable std::recursive_mutex mWindowLock;
  std::recursive_mutex mRunLock;
};

/// The invoker of one native widget or window.
class CWin32WindowThreadInvoker : public CWin32ThreadInvokerBase {};

} // namespace Wicker::GUI
