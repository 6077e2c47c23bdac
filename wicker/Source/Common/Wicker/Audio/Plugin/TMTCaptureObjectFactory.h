#pragma once

#include "Wicker/Audio/Plugin/TFactoryKinds.h"
#include "Wicker/Containers/IConstValueVector.h"
#include "Wicker/Containers/IConstVector.h"
#include "Wicker/Core/ILock.h"
#include "Wicker/DataModel/TCaptureFactoryInterfaces.h"
#include "Wicker/System/CMTEventProvider.h"

#include <atomic>
#include <memory>
#include <type_traits>
#include <vector>

namespace Wicker::Audio::Plugin {

/// One output object of the filter as the editor reads it: the filter's
/// own object, referred to (never copied) behind the collection lock (the
/// core's output lock); readers get copies through CreateValue. The core
/// publishes under that lock and marks the factory changed; the change is
/// announced later, off the audio thread (TakeChanged, then Notify).
template <class T>
class TMTCaptureObjectFactory : public virtual DataModel::TIConstCaptureObjectFactory<T, typename TFactoryKind<T>::IConstInfo>,
                                public virtual Core::ILock {
public:
  using Kind = TFactoryKind<T>;
  using IConstInfo = typename Kind::IConstInfo;
  using CInfo = typename Kind::CInfo;
  using TOwned = typename Core::TFactoryCopy<T>::TOwned;
  /// What the filter hands out: a text or an object reference.
  using TRef = std::conditional_t<std::is_same_v<T, const char*>, const char*, std::remove_reference_t<T>*>;

  TMTCaptureObjectFactory() = default;
  TMTCaptureObjectFactory(const TMTCaptureObjectFactory&) = delete;
  TMTCaptureObjectFactory& operator=(const TMTCaptureObjectFactory&) = delete;

  void Init(const IConstInfo& description, TRef value, Core::ILock* lock) {
    mInfo = std::make_unique<CInfo>(&description);
    mValue = value;
    mCollectionLock = lock;
  }
  /// The core, holding the collection lock: refers to the filter's object
  /// (no copy, no allocation) and marks the factory changed.
  void SetValueLocked(TRef value) {
    mValue = value;
    mChanged.store(true, std::memory_order_release);
  }
  /// Clears the changed flag; true when it was set.
  bool TakeChanged() { return mChanged.exchange(false, std::memory_order_acq_rel); }
  void Notify() { mValueChanged.Notify(); }

  TOwned CreateValue() const override {
    Core::CScopedLock hold(mCollectionLock);
    if (mValue == nullptr)
      return nullptr;
    if constexpr (std::is_same_v<T, const char*>)
      return Kind::CopyOut(mValue);
    else
      return Kind::CopyOut(*mValue);
  }
  const IConstInfo* GetInfo() const override { return mInfo.get(); }
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  bool IsCapturing() const override { return false; }
  void Lock() override {
    if (mCollectionLock != nullptr)
      mCollectionLock->Lock();
  }
  void Unlock() override {
    if (mCollectionLock != nullptr)
      mCollectionLock->Unlock();
  }

private:
  std::unique_ptr<CInfo> mInfo = std::make_unique<CInfo>();
  TRef mValue = nullptr;
  Core::ILock* mCollectionLock = nullptr;
  System::CMTEventProvider mValueChanged, mBeginCapture, mEndCapture;
  // A new factory counts as changed: its first value is announced.
  std::atomic<bool> mChanged{true};
};

/// The output factories of one kind, built from the filter's descriptions
/// and its objects.
template <class T> class TConstMTCaptureObjectFactories {
public:
  using Factory = TMTCaptureObjectFactory<T>;
  template <class TValues>
  TConstMTCaptureObjectFactories(const Containers::IConstVector<typename Factory::IConstInfo>& infos,
                                 const TValues& values, Core::ILock* lock) {
    for (int i = 0; i < infos.GetCount(); ++i) {
      mFactories.push_back(std::make_unique<Factory>());
      mFactories.back()->Init(infos.GetItem(i), Ref(values, i), lock);
    }
  }
  template <class TValues> static typename Factory::TRef Ref(const TValues& values, int i) {
    if (i >= values.GetCount())
      return nullptr;
    if constexpr (std::is_same_v<T, const char*>)
      return values.GetValue(i);
    else
      return &values.GetValue(i);
  }
  int GetCount() const { return static_cast<int>(mFactories.size()); }
  Factory& GetAt(int index) { return *mFactories[static_cast<std::size_t>(index)]; }
  const Factory& GetAt(int index) const { return *mFactories[static_cast<std::size_t>(index)]; }

private:
  std::vector<std::unique_ptr<Factory>> mFactories;
};

} // namespace Wicker::Audio::Plugin
