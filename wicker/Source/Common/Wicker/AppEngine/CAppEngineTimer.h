#pragma once

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/IEnable.h"
#include "Wicker/Core/IRefreshTime.h"
#include "Wicker/System/ITimerProvider.h"

/// A skin's TIMER: fires its elapsed event every period while enabled, on
/// the timer provider's thread (not owned). Created disabled with a period
/// of 0. A period below kMinPeriodMs runs at kMinPeriodMs, so 0 or a
/// negative time never spins; the stored time stays what was set.
class CAppEngineTimer : public virtual Wicker::Core::IRefreshTime,
                        public virtual Wicker::Core::IEnable,
                        public virtual Wicker::Core::ICommand {
public:
  static constexpr int kMinPeriodMs = 10;

  explicit CAppEngineTimer(Wicker::System::ITimerProvider* timerProvider) : mTimerProvider(timerProvider) {}
  ~CAppEngineTimer() override;
  CAppEngineTimer(const CAppEngineTimer&) = delete;
  CAppEngineTimer& operator=(const CAppEngineTimer&) = delete;

  virtual Wicker::Core::IEventProvider* GetElapsedEvent() { return &mElapsed; }
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefreshTime; }
  void SetEnabled(bool enabled) override;
  bool IsEnabled() const override { return mEnabled; }
  Wicker::Core::IEventProvider* GetEnabledChangedEvent() override { return &mEnabledChanged; }
  /// The tick: notifies the elapsed event.
  void Execute() override { mElapsed.Notify(); }

  /// The period the provider runs.
  int GetEffectivePeriod() const { return mRefreshTime < kMinPeriodMs ? kMinPeriodMs : mRefreshTime; }

private:
  Wicker::Core::CEventProvider mEnabledChanged;
  Wicker::Core::CEventProvider mElapsed;
  Wicker::System::ITimerProvider* mTimerProvider;
  int mRefreshTime = 0;
  bool mEnabled = false;
};
