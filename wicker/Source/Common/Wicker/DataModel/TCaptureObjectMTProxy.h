#pragma once

#include <atomic>

#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/IProxyValueUpdate.h"
#include "Wicker/DataModel/TCaptureObject.h"
#include "Wicker/System/CCriticalSection.h"
#include "Wicker/System/IThreadInvoker.h"

namespace Wicker::DataModel {

/// Presents a source value object on a consumer thread. Reads return a
/// cached copy, pulled lazily from the source's thread (one synchronous
/// trip after any number of source changes); the proxy's events fire on the
/// consumer thread. The source reaches the proxy only through four listeners
/// that set an atomic flag and post a command to the consumer invoker: no
/// lock, no allocation (the post itself costs what the invoker costs). With
/// a null consumer invoker nothing is posted and changes arrive when the
/// consumer calls Update, GetValue or IsCapturing.
///
/// Posts already queued when the proxy is destroyed do nothing: they go
/// through a small shared link that outlives the proxy until the last
/// queued post ran. The source, the source invoker and a non-null consumer
/// invoker outlive the proxy; the consumer invoker must run (not drop) the
/// commands it was given. One consumer thread.
template <class TInfoI, class TInfoC>
class TConstCaptureObjectMTProxy
    : public virtual TIConstCaptureObjectProxy<TIConstCaptureObject<typename TCaptureKind<TInfoI>::TValueType, TInfoI>> {
public:
  using TValueType = typename TCaptureKind<TInfoI>::TValueType;
  using TSource = TIConstCaptureObject<TValueType, TInfoI>;
  using TEquals = typename TCaptureKind<TInfoI>::TEquals;

  /// Connects on the source's thread and returns after that ran.
  TConstCaptureObjectMTProxy(TSource* source, System::IThreadInvoker* consumer, System::IThreadInvoker* sourceInvoker)
      : mConsumer(consumer), mSourceInvoker(sourceInvoker), mSource(source), mLink(new CLink(this)),
        mValueCommand(this, &TConstCaptureObjectMTProxy::RefreshValue),
        mInfoCommand(this, &TConstCaptureObjectMTProxy::RefreshInfo) {
    mSourceInvoker->SyncExecute(new Core::TCommand<TConstCaptureObjectMTProxy>(this, &TConstCaptureObjectMTProxy::ConnectToSource),
                                true);
    if (mShownCapturing.load())
      mBegin.Notify();
  }
  ~TConstCaptureObjectMTProxy() override {
    mSourceInvoker->SyncExecute(
        new Core::TCommand<TConstCaptureObjectMTProxy>(this, &TConstCaptureObjectMTProxy::DisconnectFromSource), true);
    mLink->Detach();
  }
  TConstCaptureObjectMTProxy(const TConstCaptureObjectMTProxy&) = delete;
  TConstCaptureObjectMTProxy& operator=(const TConstCaptureObjectMTProxy&) = delete;

  Core::IEventProvider* GetValueChangedEvent() override { return &mChanged; }
  TValueType GetValue() const override {
    auto* self = const_cast<TConstCaptureObjectMTProxy*>(this);
    if (mConsumer.load() == nullptr)
      self->Update();
    self->RefreshValueIfDirty();
    return mCache.GetValue();
  }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBegin; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEnd; }
  bool IsCapturing() const override {
    if (mConsumer.load() == nullptr)
      const_cast<TConstCaptureObjectMTProxy*>(this)->RefreshCaptureState();
    return mShownCapturing.load();
  }
  const TInfoI* GetInfo() const override {
    if (mConsumer.load() == nullptr)
      const_cast<TConstCaptureObjectMTProxy*>(this)->RefreshInfoIfDirty();
    return &mInfo;
  }

  void Update() override {
    Core::CScopedLock hold(&mLock);
    if (!mUpdatesEnabled)
      return;
    if (mValuePending.load())
      mChanged.Notify();
    if (mInfoPending.load()) {
      RefreshInfoIfDirty();
      mInfo.GetChangeEvent().Notify();
    }
  }
  void EnableUpdates(bool on) override {
    Core::CScopedLock hold(&mLock);
    mUpdatesEnabled = on;
  }

protected:
  void RefreshValueIfDirty() {
    if (!mValuePending.load())
      return;
    Core::CScopedLock hold(&mLock);
    if (mUpdatesEnabled)
      mSourceInvoker->SyncExecute(&mValueCommand, false);
  }
  void RefreshInfoIfDirty() {
    if (!mInfoPending.load())
      return;
    Core::CScopedLock hold(&mLock);
    if (mUpdatesEnabled)
      mSourceInvoker->SyncExecute(&mInfoCommand, false);
  }
  /// Source thread.
  void RefreshValue() {
    mCache.SetValue(mSource->GetValue());
    mValuePending.store(false);
  }
  void RefreshInfo() {
    auto& events = mInfo.GetChangeEvent();
    events.EnableNotifications(false);
    mInfo.CopyFrom(mSource->GetInfo());
    events.EnableNotifications(true);
    mInfoPending.store(false);
  }
  void RefreshCaptureState() {
    const bool source = mSourceCapturing.load();
    if (source == mShownCapturing.load())
      return;
    mShownCapturing.store(source);
    if (source)
      mBegin.Notify();
    else
      mEnd.Notify();
  }
  TValueType CachedValue() const { return mCache.GetValue(); }
  bool CacheEquals(TValueType x) const { return TEquals()(mCache.GetValue(), x); }
  void SetCache(TValueType x) { mCache.SetValue(x); }
  void NotifyChanged() { mChanged.Notify(); }
  void NotifyBegin() { mBegin.Notify(); }
  void NotifyEnd() { mEnd.Notify(); }
  System::IThreadInvoker* SourceInvoker() const { return mSourceInvoker; }
  /// Set on the source's thread while the proxy's own write reaches the
  /// source, so that the source's notification of it posts nothing.
  std::atomic<bool>& OwnWrite() { return mOwnWrite; }
  std::atomic<bool>& ValuePending() { return mValuePending; }
  std::atomic<bool>& ShownCapturing() { return mShownCapturing; }

private:
  // The shared part that queued posts reach: it outlives the proxy until
  // the last post ran, and forwards only while the proxy lives.
  class CLink {
  public:
    explicit CLink(TConstCaptureObjectMTProxy* proxy)
        : mProxy(proxy), mUpdate(this, &CLink::RunUpdate), mCapture(this, &CLink::RunCaptureState) {}
    /// Audio-safe: an atomic increment and the invoker's post.
    void PostUpdate(System::IThreadInvoker* invoker) { Post(invoker, &mUpdate); }
    void PostCaptureState(System::IThreadInvoker* invoker) { Post(invoker, &mCapture); }
    /// On the consumer thread, from the proxy's destructor.
    void Detach() {
      mProxy.store(nullptr);
      Release();
    }

  private:
    void Post(System::IThreadInvoker* invoker, Core::ICommand* command) {
      mRefs.fetch_add(1);
      if (!invoker->AsyncExecute(command, false))
        Release();
    }
    void RunUpdate() {
      if (auto* proxy = mProxy.load())
        static_cast<IProxyValueUpdate*>(proxy)->Update();
      Release();
    }
    void RunCaptureState() {
      if (auto* proxy = mProxy.load())
        proxy->RefreshCaptureState();
      Release();
    }
    void Release() {
      if (mRefs.fetch_sub(1) == 1)
        delete this;
    }
    std::atomic<TConstCaptureObjectMTProxy*> mProxy;
    std::atomic<int> mRefs{1};
    Core::TCommand<CLink> mUpdate;
    Core::TCommand<CLink> mCapture;
  };

  void ConnectToSource() {
    mBeginListener = new Core::TCommand<TConstCaptureObjectMTProxy>(this, &TConstCaptureObjectMTProxy::OnSourceBeginCapture);
    mSource->GetBeginCaptureEvent()->AddListener(mBeginListener);
    mEndListener = new Core::TCommand<TConstCaptureObjectMTProxy>(this, &TConstCaptureObjectMTProxy::OnSourceEndCapture);
    mSource->GetEndCaptureEvent()->AddListener(mEndListener);
    mValueListener = new Core::TCommand<TConstCaptureObjectMTProxy>(this, &TConstCaptureObjectMTProxy::OnSourceValueChanged);
    mSource->GetValueChangedEvent()->AddListener(mValueListener);
    mInfoListener = new Core::TCommand<TConstCaptureObjectMTProxy>(this, &TConstCaptureObjectMTProxy::OnSourceInfoChanged);
    mSource->GetInfo()->GetEventProvider()->AddListener(mInfoListener);
    RefreshValue();
    RefreshInfo();
    const bool capturing = mSource->IsCapturing();
    mSourceCapturing.store(capturing);
    mShownCapturing.store(capturing);
  }
  void DisconnectFromSource() {
    mSource->GetBeginCaptureEvent()->RemoveListenerSafe(mBeginListener, true);
    mSource->GetEndCaptureEvent()->RemoveListenerSafe(mEndListener, true);
    mSource->GetValueChangedEvent()->RemoveListenerSafe(mValueListener, true);
    mSource->GetInfo()->GetEventProvider()->RemoveListenerSafe(mInfoListener, true);
  }
  // The source-side listeners: any thread, the audio thread included.
  void OnSourceValueChanged() {
    if (mOwnWrite.load())
      return; // the consumer holds the value already
    mValuePending.store(true);
    if (auto* consumer = mConsumer.load())
      mLink->PostUpdate(consumer);
  }
  void OnSourceInfoChanged() {
    mInfoPending.store(true);
    if (auto* consumer = mConsumer.load())
      mLink->PostUpdate(consumer);
  }
  void OnSourceBeginCapture() {
    mSourceCapturing.store(true);
    auto* consumer = mConsumer.load();
    if (!mShownCapturing.load() && consumer != nullptr)
      mLink->PostCaptureState(consumer);
  }
  void OnSourceEndCapture() {
    mSourceCapturing.store(false);
    auto* consumer = mConsumer.load();
    if (mShownCapturing.load() && consumer != nullptr)
      mLink->PostCaptureState(consumer);
  }

  Core::CEventProvider mChanged;
  Core::CEventProvider mBegin;
  Core::CEventProvider mEnd;
  std::atomic<System::IThreadInvoker*> mConsumer;
  System::IThreadInvoker* mSourceInvoker;
  Core::TValue<TValueType, Core::CEventProvider, TEquals> mCache;
  TInfoC mInfo;
  std::atomic<bool> mValuePending{true};
  std::atomic<bool> mInfoPending{true};
  std::atomic<bool> mShownCapturing{false};
  std::atomic<bool> mSourceCapturing{false};
  std::atomic<bool> mOwnWrite{false};
  TSource* mSource;
  CLink* mLink;
  Core::ICommand* mBeginListener = nullptr;
  Core::ICommand* mEndListener = nullptr;
  Core::ICommand* mValueListener = nullptr;
  Core::ICommand* mInfoListener = nullptr;
  Core::TCommand<TConstCaptureObjectMTProxy> mValueCommand;
  Core::TCommand<TConstCaptureObjectMTProxy> mInfoCommand;
  bool mUpdatesEnabled = true;
  mutable System::CCriticalSection mLock;
};

/// The writable proxy: SetValue compares with the value the consumer holds,
/// caches, posts the write to the source's thread (always, without an
/// echo) and notifies on the calling thread when the cached value changed;
/// capture brackets are posted every time, announced on a change of the
/// flag. Nothing the consumer writes waits for the source's thread (which
/// may be busy, reading a file): the writes arrive there in order, after
/// what it is doing, also when the proxy is gone by then.
template <class TInfoI, class TInfoC>
class TCaptureObjectMTProxy
    : public TConstCaptureObjectMTProxy<TInfoI, TInfoC>,
      public virtual TICaptureObjectProxy<TIConstCaptureObject<typename TCaptureKind<TInfoI>::TValueType, TInfoI>,
                                          TICaptureObject<typename TCaptureKind<TInfoI>::TValueType, TInfoI>> {
  using TBase = TConstCaptureObjectMTProxy<TInfoI, TInfoC>;

public:
  using TValueType = typename TBase::TValueType;
  using TWritable = TICaptureObject<TValueType, TInfoI>;

  TCaptureObjectMTProxy(TWritable* source, System::IThreadInvoker* consumer, System::IThreadInvoker* sourceInvoker)
      : TBase(source, consumer, sourceInvoker), mWritable(source), mShared(new SShared(this)) {}
  ~TCaptureObjectMTProxy() override { mShared->Detach(); }

  void SetValue(TValueType x) override {
    const bool changed = !TBase::CacheEquals(x);
    if (changed)
      TBase::SetCache(x);
    // What the source held before is overwritten by this write, queued
    // behind it: the cache is what the source will hold.
    TBase::ValuePending().store(false);
    TBase::SourceInvoker()->AsyncExecute(new CWrite(mShared, mWritable, x), true);
    if (changed)
      TBase::NotifyChanged();
  }
  void BeginCapture() override {
    const bool was = TBase::ShownCapturing().exchange(true);
    TBase::SourceInvoker()->AsyncExecute(new Core::TCommand<Core::ICapture>(mWritable, &Core::ICapture::BeginCapture),
                                         true);
    if (!was)
      TBase::NotifyBegin();
  }
  void EndCapture() override {
    const bool was = TBase::ShownCapturing().exchange(false);
    TBase::SourceInvoker()->AsyncExecute(new Core::TCommand<Core::ICapture>(mWritable, &Core::ICapture::EndCapture),
                                         true);
    if (was)
      TBase::NotifyEnd();
  }

private:
  // What queued writes reach: the proxy while it lives (so that its own
  // write makes no echo), shared with them until the last one ran.
  struct SShared {
    explicit SShared(TCaptureObjectMTProxy* p) : proxy(p) {}
    void Acquire() { refs.fetch_add(1); }
    void Release() {
      if (refs.fetch_sub(1) == 1)
        delete this;
    }
    /// On the consumer's thread, from the proxy's destructor.
    void Detach() {
      proxy.store(nullptr);
      Release();
    }
    std::atomic<TCaptureObjectMTProxy*> proxy;
    std::atomic<int> refs{1};
  };
  // One write with its own copy of the value, run on the source's thread.
  class CWrite : public Core::ICommand {
  public:
    CWrite(SShared* shared, TWritable* writable, TValueType x) : mShared(shared), mWritable(writable) {
      mShared->Acquire();
      mValue.SetValue(x);
    }
    ~CWrite() override { mShared->Release(); }
    CWrite(const CWrite&) = delete;
    CWrite& operator=(const CWrite&) = delete;
    void Execute() override {
      // A proxy destroyed meanwhile has left the source's events on this
      // thread before: the write is the source's alone then.
      if (TCaptureObjectMTProxy* proxy = mShared->proxy.load())
        proxy->WriteToSource(mValue.GetValue());
      else
        mWritable->SetValue(mValue.GetValue());
    }

  private:
    SShared* mShared;
    TWritable* mWritable;
    Core::TValue<TValueType, Core::CEventProvider, typename TBase::TEquals> mValue;
  };

  /// Source thread.
  void WriteToSource(TValueType x) {
    TBase::OwnWrite().store(true);
    mWritable->SetValue(x);
    TBase::OwnWrite().store(false);
  }

  TWritable* mWritable;
  SShared* mShared;
};

using CCaptureParamMTProxy = TCaptureObjectMTProxy<Objects::IConstParamInfo, Objects::CParamInfo>;
using CConstCaptureParamMTProxy = TConstCaptureObjectMTProxy<Objects::IConstParamInfo, Objects::CParamInfo>;
using CCaptureStringMTProxy = TCaptureObjectMTProxy<Objects::IConstStringInfo, Objects::CStringInfo>;
using CConstCaptureStringMTProxy = TConstCaptureObjectMTProxy<Objects::IConstStringInfo, Objects::CStringInfo>;
using CCaptureCurveMTProxy = TCaptureObjectMTProxy<Objects::IConstCurveInfo, Objects::CCurveInfo>;
using CConstCaptureCurveMTProxy = TConstCaptureObjectMTProxy<Objects::IConstCurveInfo, Objects::CCurveInfo>;
using CCaptureSurfaceMTProxy = TCaptureObjectMTProxy<Objects::IConstSurfaceInfo, Objects::CSurfaceInfo>;
using CConstCaptureSurfaceMTProxy = TConstCaptureObjectMTProxy<Objects::IConstSurfaceInfo, Objects::CSurfaceInfo>;
using CCaptureCustomPropertyMTProxy = TCaptureObjectMTProxy<Objects::IConstCustomPropertyInfo, Objects::CCustomPropertyInfo>;
using CConstCaptureCustomPropertyMTProxy =
    TConstCaptureObjectMTProxy<Objects::IConstCustomPropertyInfo, Objects::CCustomPropertyInfo>;

} // namespace Wicker::DataModel
