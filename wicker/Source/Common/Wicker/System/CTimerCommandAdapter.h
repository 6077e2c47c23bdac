#pragma once
// A command run at most once per timer period, however often it is asked
// for: asking only marks the work as pending, and the next tick of the
// timer runs it.

#include <atomic>

#include "Wicker/Core/ICommand.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/System/ITimerProvider.h"

namespace Wicker::System {

/// Execute may be called on any thread; the wrapped command runs only on
/// the timer provider's thread, at the tick after the request. A request
/// racing with a tick runs at that tick or at the next one. No lock.
class CTimerCommandAdapter : public virtual Core::ICommand, public virtual Core::IRefreshTime {
public:
  static constexpr int kDefaultRefreshMs = 50;

  /// Starts a 50 ms timer on the provider (none without a provider). owned:
  /// the command is deleted with the adapter.
  CTimerCommandAdapter(ITimerProvider* timers, Core::ICommand* command, bool owned);
  /// Stops the timer first, so a pending request never runs.
  ~CTimerCommandAdapter() override;
  CTimerCommandAdapter(const CTimerCommandAdapter&) = delete;
  CTimerCommandAdapter& operator=(const CTimerCommandAdapter&) = delete;

  /// Marks the work as pending; nothing runs at once.
  void Execute() override;
  /// Replaces the running timer by one of the new period.
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefreshMs; }
  /// Off, ticks leave a pending request pending.
  void SetEnabled(bool enabled) { mEnabled = enabled; }
  bool IsPending() const { return mPending.load(); }

  /// One tick: runs the command when a request is pending.
  virtual void OnTimer();

private:
  void Start();
  void Stop();

  // Exchanged, not read then cleared: a request made between the two would
  // otherwise be lost.
  std::atomic<bool> mPending{false};
  ITimerProvider* mTimers;
  Core::ICommand* mCommand;
  bool mOwned;
  Core::ICommand* mTick = nullptr;
  bool mEnabled = true;
  int mRefreshMs = kDefaultRefreshMs;
};

} // namespace Wicker::System
