#pragma once

#include <memory>
#include <unordered_map>

#include "Wicker/System/CCriticalSection.h"
#include "Wicker/System/IThreadInvoker.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::System {

/// Timers counted on one thread (the underlying provider's) whose commands
/// run on another (the target invoker's): every tick posts the client's
/// command to the target. While a posted tick waits, further ticks of that
/// client are dropped, up to 16 in a row, so a stalled target never piles
/// up a backlog. StartTimer, StopTimer, the destructor and the deliveries
/// all run on the target thread. Ticks still posted when their client
/// stopped, or when this object is gone, do nothing.
class CTimerWithThreadSynchronization : public virtual ITimerProvider {
public:
  static constexpr int kMaxSkippedTicks = 16;

  CTimerWithThreadSynchronization(ITimerProvider* underlying, IThreadInvoker* target);
  CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
  CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;
  /// Stops every client on the underlying provider (which waits for a tick
  /// in progress there) before the adapters go.
  ~CTimerWithThreadSynchronization() override;

  bool StartTimer(int periodMs, Core::ICommand* command) override;
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override;

private:
  class CAdapter;
  class CTick;
  void DeliverTick(Core::ICommand* command);

  ITimerProvider* mUnderlying;
  IThreadInvoker* mTarget;
  std::unordered_map<Core::ICommand*, CAdapter*> mAdapters;
  // Posted ticks hold a weak reference: expired once this object is gone.
  std::shared_ptr<CTimerWithThreadSynchronization*> mSelf;
};

} // namespace Wicker::System
