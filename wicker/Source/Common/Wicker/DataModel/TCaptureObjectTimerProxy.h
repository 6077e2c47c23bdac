#pragma once

#include <atomic>
#include <type_traits>

#include "Wicker/Core/CEventProvider.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/IProxyValueUpdate.h"
#include "Wicker/DataModel/ITimerProvider.h"
#include "Wicker/DataModel/TCaptureFactoryInterfaces.h"
#include "Wicker/DataModel/TCaptureObject.h"
#include "Wicker/DataModel/TProxyTimerTick.h"
#include "Wicker/System/CCriticalSection.h"

namespace Wicker::DataModel {

/// Presents a source of the curve, surface, string or custom-property kind
/// (a factory whose reads hand out copies, typically the plug-in's
/// processing side) on the thread of a timer provider (the skin model's).
/// The source's events only set atomic flags: no lock, no allocation, so
/// they may fire on an audio thread. Every tick (50 ms at first) delivers at
/// most one value-changed notification, with a capture begin announced
/// before it and an end after it; a capture that begins and ends between
/// two ticks is not announced. Reads are lazy: the first GetValue after a
/// delivery takes one copy from the source and keeps it until the next
/// delivery or write. GetInfo is the source's own description.
///
/// Paused (SetPaused(true)): ticks do nothing; the flags keep following the
/// source, and the first tick after resuming delivers what is pending.
/// Listeners may pause or re-time the proxy from inside a tick, but not
/// destroy it there. The source and the timer provider outlive the proxy.
/// Everything but the source listeners runs on the timer's thread.
template <class T, class Info>
class TConstCaptureObjectTimerProxy : public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, Info>> {
public:
  using TSource = TIConstCaptureObjectFactory<T, Info>;
  using TCopy = Core::TFactoryCopy<T>;

  TConstCaptureObjectTimerProxy(TSource* source, ITimerProvider* timer) : mSource(source), mTimer(timer) {
    using TListener = Core::TCommand<TConstCaptureObjectTimerProxy>;
    mBeginListener = new TListener(this, &TConstCaptureObjectTimerProxy::OnSourceBeginCapture);
    mSource->GetBeginCaptureEvent()->AddListener(mBeginListener);
    mEndListener = new TListener(this, &TConstCaptureObjectTimerProxy::OnSourceEndCapture);
    mSource->GetEndCaptureEvent()->AddListener(mEndListener);
    mValueListener = new TListener(this, &TConstCaptureObjectTimerProxy::OnSourceValueChanged);
    mSource->GetValueChangedEvent()->AddListener(mValueListener);
    StartTick(50);
    // A capture already under way is shown at once, without a begin event.
    mCapturing = mSource->IsCapturing();
    mSourceCapturing.store(mCapturing);
  }
  ~TConstCaptureObjectTimerProxy() override {
    mSource->GetBeginCaptureEvent()->RemoveListenerSafe(mBeginListener, true);
    mSource->GetEndCaptureEvent()->RemoveListenerSafe(mEndListener, true);
    mSource->GetValueChangedEvent()->RemoveListenerSafe(mValueListener, true);
    StopTick();
    DropCopy();
  }
  TConstCaptureObjectTimerProxy(const TConstCaptureObjectTimerProxy&) = delete;
  TConstCaptureObjectTimerProxy& operator=(const TConstCaptureObjectTimerProxy&) = delete;

  /// The refresh tick.
  virtual void OnTimer() {
    if (!mRefreshEnabled)
      return;
    const bool old = mCapturing;
    mCapturing = mSourceCapturing.load(std::memory_order_acquire);
    const bool changed = mCapturing != old;
    if (changed && mCapturing)
      mBegin.Notify();
    Update();
    if (changed && !mCapturing)
      mEnd.Notify();
  }

  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  /// The proxy's copy (taken now when it has none); valid until the next
  /// delivery or write. A source with nothing to hand out: null for texts,
  /// the description's default for objects, and the source is asked again
  /// at the next read.
  T GetValue() const override {
    if (mCopy == nullptr)
      mCopy = mSource->CreateValue();
    if (mCopy == nullptr) {
      if constexpr (std::is_same_v<T, const char*>)
        return nullptr;
      else
        return TCaptureKind<Info>::Default(*GetInfo());
    }
    return TCopy::View(mCopy);
  }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override { return mCapturing; }
  const Info* GetInfo() const override { return mSource->GetInfo(); }

  /// Delivers a pending change: drops the copy and notifies, under the
  /// proxy's lock (listeners may call back on this thread).
  void Update() override {
    Core::CScopedLock hold(&mLock);
    if (!mUpdatesEnabled || !mStale.exchange(false, std::memory_order_acq_rel))
      return;
    DropCopy();
    mChanged.Notify();
  }
  /// False: Update delivers nothing and keeps the change pending (the old
  /// copy stays readable); capture changes are still announced.
  void EnableUpdates(bool on) override {
    Core::CScopedLock hold(&mLock);
    mUpdatesEnabled = on;
  }
  /// Restarts the refresh command with the new period (any value; the
  /// timer provider rounds it).
  void SetRefreshTime(int milliseconds) override {
    StopTick();
    StartTick(milliseconds);
  }
  int GetRefreshTime() const override { return mRefreshTime; }

  bool IsPaused() const { return !mRefreshEnabled; }
  void SetPaused(bool paused) { mRefreshEnabled = !paused; }

protected:
  TSource* GetSource() const { return mSource; }
  /// Replaces the copy by a fresh one from the source and clears a pending
  /// change (the writer's own).
  void TakeFreshCopy() {
    DropCopy();
    mCopy = mSource->CreateValue();
    mStale.store(false, std::memory_order_release);
  }
  void SetShownCapturing(bool on) { mCapturing = on; }
  void FireChanged() { mChanged.Notify(); }
  void FireBegin() { mBegin.Notify(); }
  void FireEnd() { mEnd.Notify(); }

private:
  using CTick = TProxyTimerTick<TConstCaptureObjectTimerProxy>;
  void OnSourceBeginCapture() { mSourceCapturing.store(true, std::memory_order_release); }
  void OnSourceEndCapture() { mSourceCapturing.store(false, std::memory_order_release); }
  void OnSourceValueChanged() { mStale.store(true, std::memory_order_release); }
  void StartTick(int milliseconds) {
    mTick = new CTick(this);
    mTimer->StartTimer(milliseconds, mTick);
    mRefreshTime = milliseconds;
  }
  void StopTick() {
    if (mTick == nullptr)
      return;
    mTimer->StopTimer(mTick, false);
    mTick->Release();
    mTick = nullptr;
  }
  void DropCopy() const {
    if (mCopy != nullptr)
      TCopy::Destroy(mCopy);
    mCopy = nullptr;
  }

  Core::CEventProvider mChanged;
  Core::CEventProvider mBegin;
  Core::CEventProvider mEnd;
  std::atomic<bool> mStale{false};
  bool mCapturing = false;
  std::atomic<bool> mSourceCapturing{false};
  mutable typename TCopy::TOwned mCopy = nullptr;
  TSource* mSource;
  ITimerProvider* mTimer;
  CTick* mTick = nullptr;
  Core::ICommand* mValueListener = nullptr;
  Core::ICommand* mBeginListener = nullptr;
  Core::ICommand* mEndListener = nullptr;
  bool mRefreshEnabled = true;
  int mRefreshTime = 50;
  System::CCriticalSection mLock;
  bool mUpdatesEnabled = true;
};

/// The writable form: writes and capture brackets go straight to the
/// source on the calling thread (the timer's).
template <class T, class Info>
class TCaptureObjectTimerProxy
    : public TConstCaptureObjectTimerProxy<T, Info>,
      public virtual TICaptureObjectTimerProxy<TIConstCaptureObject<T, Info>, TICaptureObject<T, Info>> {
  using TBase = TConstCaptureObjectTimerProxy<T, Info>;

public:
  using TWritableSource = TICaptureObjectFactory<T, Info>;

  TCaptureObjectTimerProxy(TWritableSource* source, ITimerProvider* timer) : TBase(source, timer), mWritable(source) {}

  /// Writes x, then shows what the source stored (a fresh copy) and
  /// notifies once, changed or not; the source's own report of this write
  /// is dropped when it came synchronously.
  void SetValue(T x) override {
    mWritable->SetValue(x);
    TBase::TakeFreshCopy();
    TBase::FireChanged();
  }
  /// Always forwarded; the proxy's event fires only when its shown state
  /// changes.
  void BeginCapture() override {
    const bool was = TBase::IsCapturing();
    TBase::SetShownCapturing(true);
    mWritable->BeginCapture();
    if (!was)
      TBase::FireBegin();
  }
  void EndCapture() override {
    const bool was = TBase::IsCapturing();
    TBase::SetShownCapturing(false);
    mWritable->EndCapture();
    if (was)
      TBase::FireEnd();
  }

private:
  TWritableSource* mWritable;
};

using CConstCaptureCurveTimerProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CCaptureCurveTimerProxy = TCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CConstCaptureSurfaceTimerProxy =
    TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using CCaptureSurfaceTimerProxy = TCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using CConstCaptureStringTimerProxy = TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
using CCaptureStringTimerProxy = TCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;
using CConstCaptureCustomPropertyTimerProxy =
    TConstCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;
using CCaptureCustomPropertyTimerProxy =
    TCaptureObjectTimerProxy<const Objects::IDynamicPropertyValue&, Objects::IConstCustomPropertyInfo>;

} // namespace Wicker::DataModel
