#pragma once

#include <atomic>

#include "Wicker/DataModel/IProxyValueUpdate.h"
#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/DataModel/TProxyTimerTick.h"
#include "Wicker/System/CCriticalSection.h"

namespace Wicker::DataModel::Objects {

/// Presents a parameter of another thread (the plug-in's, changed by the
/// host on its audio thread) on the thread of a timer provider (the skin
/// model's). The source's events only set atomic flags (no lock, no
/// allocation); every tick (50 ms at first) Update delivers at most one
/// value notification and the capture transitions, begin before the value
/// and end after it. GetValue returns the cached value and never reads the
/// source. A value that compares neither below nor above the cached one
/// (equal, or NaN on either side) is no change. GetInfo forwards to the
/// source's own description. The source and the timer provider outlive the
/// proxy. Its listeners may pause or re-time it from inside a tick; they
/// must not destroy it there (its events are notifying).
class CConstCaptureParamTimerProxy : public virtual TIConstCaptureObjectTimerProxy<IConstCaptureParam> {
public:
  CConstCaptureParamTimerProxy(IConstCaptureParam* source, ITimerProvider* timer);
  ~CConstCaptureParamTimerProxy() override;
  CConstCaptureParamTimerProxy(const CConstCaptureParamTimerProxy&) = delete;
  CConstCaptureParamTimerProxy& operator=(const CConstCaptureParamTimerProxy&) = delete;

  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  double GetValue() const override { return mCached; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mCapturing; }
  const IConstParamInfo* GetInfo() const override { return mSource->GetInfo(); }

  void Update() override;
  void EnableUpdates(bool on) override;
  /// Restarts the timer with the new period.
  void SetRefreshTime(int milliseconds) override;
  int GetRefreshTime() const override { return mRefreshTime; }

  bool IsPaused() const { return !mRefreshEnabled; }
  /// Paused: ticks are skipped (the timer keeps running). Returns whether
  /// refreshing is on.
  bool SetPaused(bool paused);
  /// Every tick reads the source and notifies real changes only.
  void SetPollEveryTick(bool on) { mPollEveryTick = on; }

  /// The refresh tick.
  virtual void OnTimer();

protected:
  static bool Differs(double a, double b) { return a < b || a > b; }
  void FireChanged() { mChanged.Notify(); }
  void FireBegin() { mBegin.Notify(); }
  void FireEnd() { mEnd.Notify(); }

  Core::CEventProvider mChanged;
  Core::CEventProvider mBegin;
  Core::CEventProvider mEnd;
  bool mCapturing = false;
  std::atomic<bool> mSourceCapturing{false};
  std::atomic<bool> mStale{false};
  double mCached = 0.0;

private:
  using CTick = TProxyTimerTick<CConstCaptureParamTimerProxy>;
  void OnSourceBeginCapture() { mSourceCapturing.store(true, std::memory_order_release); }
  void OnSourceEndCapture() { mSourceCapturing.store(false, std::memory_order_release); }
  void OnSourceValueChanged() { mStale.store(true, std::memory_order_release); }
  void StartTick(int milliseconds);
  void StopTick();

  IConstCaptureParam* mSource;
  ITimerProvider* mTimer;
  Core::ICommand* mValueListener = nullptr;
  Core::ICommand* mBeginListener = nullptr;
  Core::ICommand* mEndListener = nullptr;
  CTick* mTick = nullptr;
  bool mRefreshEnabled = true;
  int mRefreshTime = 50;
  System::CCriticalSection mLock;
  bool mUpdatesEnabled = true;
  bool mPollEveryTick = false;
};

/// The writable form: writes and capture brackets go straight to the
/// source on the calling thread (the timer's).
class CCaptureParamTimerProxy : public CConstCaptureParamTimerProxy,
                                public virtual TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam> {
public:
  CCaptureParamTimerProxy(ICaptureParam* source, ITimerProvider* timer);

  /// Caches x, writes it to the source and drops the change report the
  /// write raises; notifies when x differs from the cached value or a
  /// source change was still pending.
  void SetValue(double x) override;
  void BeginCapture() override;
  void EndCapture() override;

private:
  ICaptureParam* mWritable;
};

} // namespace Wicker::DataModel::Objects
