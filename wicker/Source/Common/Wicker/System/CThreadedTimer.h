#pragma once

#include "Wicker/Core/IEnable.h"
#include "Wicker/System/CMTEventProvider.h"
#include "Wicker/System/CMessageLoop.h"
#include "Wicker/System/CTimerWithThreadSynchronization.h"

namespace Wicker::System {

/// Timers counted on a private message loop and delivered through a target
/// invoker (the widget's thread). Disabled, the loop thread does not run and
/// the timers wait; enabled, their ticks resume. Use from the target thread.
class CThreadedTimer : public virtual ITimerProvider, public virtual Core::IEnable {
public:
  CThreadedTimer(IThreadInvoker* target, bool enabled) : mTimers(&mLoop, target), mEnabled(enabled) {
    if (enabled)
      mLoop.Start();
  }
  /// The synchronised timer goes first (it stops its clients on the loop),
  /// then the loop and its thread.
  ~CThreadedTimer() override = default;

  bool StartTimer(int periodMs, Core::ICommand* command) override { return mTimers.StartTimer(periodMs, command); }
  bool StopTimer(Core::ICommand* command, bool deleteCommand) override {
    return mTimers.StopTimer(command, deleteCommand);
  }
  void SetEnabled(bool enabled) override {
    if (enabled == mEnabled)
      return;
    mEnabled = enabled;
    if (!enabled)
      mLoop.Stop();
    else if (!mLoop.IsRunning())
      mLoop.Start();
    mEnabledChanged.Notify();
  }
  bool IsEnabled() const override { return mEnabled; }
  Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnabledChanged; }

private:
  CMessageLoop mLoop;
  CTimerWithThreadSynchronization mTimers;
  bool mEnabled;
  CMTEventProvider mEnabledChanged;
};

} // namespace Wicker::System
