#include "Wicker/GUI/CWin32WindowThreadInvoker.h"

namespace Wicker::GUI {

CWin32ThreadInvokerBase::~CWin32ThreadInvokerBase() {
  CancelAll();
}

bool CWin32ThreadInvokerBase::SyncExecute(Core::ICommand* command, bool deleteAfter) {
  return Execute(command, deleteAfter, true);
}

bool CWin32ThreadInvokerBase::AsyncExecute(Core::ICommand* command, bool deleteAfter) {
  return Execute(command, deleteAfter, false);
}

bool CWin32ThreadInvokerBase::Execute(Core::ICommand* command, bool owned, bool wait) {
  auto* record = new CRecord{static_cast<std::uint32_t>(kMarker), command, owned};
  platform::os::MessageTarget target;
  {
    std::lock_guard<std::recursive_mutex> lock(mWindowLock);
    if (mWindow == kNoWindow || !mTarget) {
      delete record;
      return false;
    }
    target = mTarget;
    mPending.insert(record);
  }
  const auto address = reinterpret_cast<std::uintptr_t>(record);
  bool delivered;
  if (wait) {
    // Win32's SendMessage: on the window's thread the handler runs inside the
    // call; a foreign caller waits for the window's thread.
    const auto answer = target.send(kInvokeMessage, address, kMarker);
    delivered = answer.has_value() && *answer == 0;
  } else {
    delivered = target.post(kInvokeMessage, address, kMarker);
  }
  if (delivered)
    return true;
  // The record may have run or been dropped meanwhile (destruction under way);
  // only one that is still pending is ours to destroy.
  if (Withdraw(record))
    delete record;
  return false;
}

bool CWin32ThreadInvokerBase::Withdraw(CRecord* record) {
  std::lock_guard<std::recursive_mutex> lock(mWindowLock);
  return mPending.erase(record) != 0;
}

bool CWin32ThreadInvokerBase::IsInvokerThread() const {
  std::lock_guard<std::recursive_mutex> lock(mWindowLock);
  return mWindow != kNoWindow && mThread == std::this_thread::get_id();
}

void CWin32ThreadInvokerBase::SetWindow(HWND window) {
  platform::gui::Window* live = FindWindow(window);
  std::lock_guard<std::recursive_mutex> lock(mWindowLock);
  mWindow = live != nullptr ? window : kNoWindow;
  mTarget = live != nullptr ? live->target() : platform::os::MessageTarget();
  mThread = live != nullptr ? std::this_thread::get_id() : std::thread::id();
}

bool CWin32ThreadInvokerBase::HandleMessage(std::uint64_t wParam, std::int64_t lParam) {
  if (lParam != kMarker || wParam == 0)
    return false;
  std::lock_guard<std::recursive_mutex> run(mRunLock);
  CRecord* record = nullptr;
  {
    std::lock_guard<std::recursive_mutex> lock(mWindowLock);
    // Compare addresses only: a wParam from elsewhere is never dereferenced.
    const auto it = mPending.find(reinterpret_cast<CRecord*>(static_cast<std::uintptr_t>(wParam)));
    if (it != mPending.end()) {
      record = *it;
      mPending.erase(it);
    }
  }
  if (record == nullptr)
    return false;
  if (record->magic == static_cast<std::uint32_t>(kMarker) && record->command != nullptr)
    record->command->Execute();
  delete record;
  return true;
}

void CWin32ThreadInvokerBase::OnWindowDestroyed() {
  {
    std::lock_guard<std::recursive_mutex> lock(mWindowLock);
    mWindow = kNoWindow;
    mTarget = platform::os::MessageTarget();
  }
  std::lock_guard<std::recursive_mutex> run(mRunLock);
  std::lock_guard<std::recursive_mutex> lock(mWindowLock);
  // A command may post again; the window is gone, so that fails and adds
  // nothing, but take the set out first so the walk never sees a change.
  std::set<CRecord*> pending;
  pending.swap(mPending);
  for (CRecord* record : pending) {
    if (record->command != nullptr)
      record->command->Execute();
    delete record;
  }
}

void CWin32ThreadInvokerBase::CancelAll() {
  std::lock_guard<std::recursive_mutex> run(mRunLock);
  std::lock_guard<std::recursive_mutex> lock(mWindowLock);
  std::set<CRecord*> pending;
  pending.swap(mPending);
  for (CRecord* record : pending)
    delete record;
}

std::size_t CWin32ThreadInvokerBase::GetPendingCount() const {
  std::lock_guard<std::recursive_mutex> lock(mWindowLock);
  return mPending.size();
}

} // namespace Wicker::GUI
