/*
 * Carries ticks from the underlying timer's thread to the target thread. The underlying provider
 * runs an adapter, one per client command; the adapter posts a one-shot tick object, and that
 * calls DeliverTick on the target thread, where the command is looked up again before it runs. The
 * map needs no lock because it is used on the target thread; the adapter's skip state has one
 * because both threads change it.
 */
#include "Wicker/System/CTimerWithThreadSynchronization.h"

namespace Wicker::System {

class CTimerWithThreadSynchronization::CTick : public Core::ICommand {
public:
  CTick(std::weak_ptr<CTimerWithThreadSynchronization*> owner, Core::ICommand* command)
      : mOwner(std::move(owner)), mCommand(command) {}
  void Execute() override {
    // The lock keeps the shared cell alive, not the timer object it points to. The pointer stays
    // good because the destructor runs on this same thread.
    if (auto owner = mOwner.lock())
      (*owner)->DeliverTick(mCommand);
  }

private:
  std::weak_ptr<CTimerWithThreadSynchronization*> mOwner;
  Core::ICommand* mCommand;
};

class CTimerWithThreadSynchronization::CAdapter : public virtual Core::ICommand {
public:
  CAdapter(Core::ICommand* command, CTimerWithThreadSynchronization& owner)
      : mCommand(command), mTarget(owner.mTarget), mOwner(owner.mSelf) {}

  /// On the underlying timer's thread.
  void Execute() override {
    {
      Core::CScopedLock hold(&mLock);
      // The first tick posts at once, as mDelivered starts true. If it is never delivered, the
      // next 16 ticks are dropped and the 17th posts again.
      if (!mDelivered && mSkipped < kMaxSkippedTicks) {
        ++mSkipped;
        return;
      }
      // Cleared before the post: a delivery that follows at once sets it to true, and clearing it
      // afterwards would lose that.
      mDelivered = false;
      mSkipped = 0;
    }
    mTarget->AsyncExecute(new CTick(mOwner, mCommand), true);
  }
  void MarkDelivered() {
    Core::CScopedLock hold(&mLock);
    mDelivered = true;
  }
  Core::ICommand* GetCommand() const { return mCommand; }

private:
  Core::ICommand* mCommand;
  IThreadInvoker* mTarget;
  // A copy of its own, made on the target thread: the loop thread never
  // touches the owner's reference, which the destructor resets.
  std::weak_ptr<CTimerWithThreadSynchronization*> mOwner;
  bool mDelivered = true;
  int mSkipped = 0;
  CCriticalSection mLock;
};

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider* underlying, IThreadInvoker* target)
    : mUnderlying(underlying), mTarget(target), mSelf(std::make_shared<CTimerWithThreadSynchronization*>(this)) {}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
  mSelf.reset();
  for (auto& [command, adapter] : mAdapters)
    if (mUnderlying == nullptr || !mUnderlying->StopTimer(adapter, true))
      delete adapter;
  mAdapters.clear();
}

bool CTimerWithThreadSynchronization::StartTimer(int periodMs, Core::ICommand* command) {
  if (command == nullptr || mUnderlying == nullptr || mTarget == nullptr)
    return false;
  CAdapter*& adapter = mAdapters[command];
  if (adapter == nullptr)
    adapter = new CAdapter(command, *this);
  return mUnderlying->StartTimer(periodMs, adapter);
}

bool CTimerWithThreadSynchronization::StopTimer(Core::ICommand* command, bool deleteCommand) {
  bool found = false;
  auto it = mAdapters.find(command);
  if (it != mAdapters.end()) {
    CAdapter* adapter = it->second;
    mAdapters.erase(it);
    if (!mUnderlying->StopTimer(adapter, true))
      delete adapter;
    found = true;
  }
  if (deleteCommand && command != nullptr)
    delete command;
  return found;
}

void CTimerWithThreadSynchronization::DeliverTick(Core::ICommand* command) {
  auto it = command != nullptr ? mAdapters.find(command) : mAdapters.end();
  if (it == mAdapters.end())
    return; // stopped after the tick was posted
  // Marked before the command runs, because the command may stop its own timer, which deletes the
  // adapter and invalidates the iterator.
  it->second->MarkDelivered();
  command->Execute();
}

} // namespace Wicker::System
