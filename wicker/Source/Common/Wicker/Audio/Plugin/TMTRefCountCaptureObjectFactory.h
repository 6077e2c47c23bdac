#pragma once

#include "Wicker/Audio/Plugin/TFactoryKinds.h"
#include "Wicker/Containers/IConstVector.h"
#include "Wicker/Core/ILock.h"
#include "Wicker/DataModel/Objects/ICustomPropertyInit.h"
#include "Wicker/DataModel/TCaptureFactoryInterfaces.h"
#include "Wicker/System/CCriticalSection.h"
#include "Wicker/System/CMTEventProvider.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Wicker::Audio::Plugin {

/// One input object of the filter (a string, curve, surface or custom
/// property), written by the editor and the host on their threads and read
/// by the audio thread. Every value it held lives in a shared item: a
/// reader keeps using an old value after a new one was set, and old items
/// are freed only by Purge, on the bound thread when one is bound, once no
/// one else holds them. So the audio thread never frees a value.
///
/// Locks: the collection lock (shared by all factories of a collection, the
/// core's input lock) guards the current item; the own lock guards the
/// retired list and the binding and is never taken inside the collection
/// lock. The changed flag is atomic: the audio thread clears it while it
/// holds the collection lock.
template <class T>
class TMTRefCountCaptureObjectFactory : public virtual DataModel::TICaptureObjectFactory<T, typename TFactoryKind<T>::IConstInfo>,
                                        public virtual Core::ILock {
public:
  using Kind = TFactoryKind<T>;
  using TItem = typename Kind::TItem;
  using Item = std::shared_ptr<const TItem>;
  using IConstInfo = typename Kind::IConstInfo;
  using CInfo = typename Kind::CInfo;
  using TOwned = typename Core::TFactoryCopy<T>::TOwned;

  TMTRefCountCaptureObjectFactory() = default;
  TMTRefCountCaptureObjectFactory(const TMTRefCountCaptureObjectFactory&) = delete;
  TMTRefCountCaptureObjectFactory& operator=(const TMTRefCountCaptureObjectFactory&) = delete;
  ~TMTRefCountCaptureObjectFactory() override = default;

  /// Copies the description and stores a copy of its default; lock (may be
  /// null) becomes the collection lock.
  void Init(const IConstInfo& description, Core::ILock* lock) {
    mInfo = std::make_unique<CInfo>(&description);
    mCollectionLock = lock;
    if constexpr (std::is_same_v<T, const char*>) {
      SetValue(Kind::Default(*mInfo));
    } else if (const auto* d = Kind::DefaultPtr(*mInfo)) {
      SetValue(*d);
    }
  }

  /// Takes ownership of value (a new[] text for strings).
  void SetOwnedValue(TOwned value) { Store(Item(Kind::Adopt(value)), true, false); }
  /// Stores its own copy (through the clone hook when there is one).
  void SetValue(T value) override {
    // The value handed over decides (a curve that is the current object is
    // no change; a copy of it would be another object).
    if (const Item current = CurrentLocked(); current && Kind::Same(*current, value))
      return; // no change: nothing is queued
    TItem* copy = Kind::Copy(value);
    if constexpr (std::is_same_v<TItem, DataModel::Objects::IDynamicPropertyValue>)
      if (mCloneHook != nullptr && copy != nullptr)
        mCloneHook->Execute(copy);
    Store(Item(copy), false, true);
  }
  TOwned CreateValue() const override {
    Core::CScopedLock hold(mCollectionLock);
    return mCurrent ? Kind::CopyOut(Kind::View(*mCurrent)) : nullptr;
  }
  const IConstInfo* GetInfo() const override { return mInfo.get(); }
  Core::IEventProvider* GetValueChangedEvent() override { return &mValueChanged; }
  Core::IEventProvider* GetBeginCaptureEvent() override { return &mBeginCapture; }
  Core::IEventProvider* GetEndCaptureEvent() override { return &mEndCapture; }
  bool IsCapturing() const override { return mCapturing.load(); }
  void BeginCapture() override {
    if (!mCapturing.exchange(true))
      mBeginCapture.Notify();
  }
  void EndCapture() override {
    if (mCapturing.exchange(false))
      mEndCapture.Notify();
  }
  void Lock() override {
    if (mCollectionLock != nullptr)
      mCollectionLock->Lock();
  }
  void Unlock() override {
    if (mCollectionLock != nullptr)
      mCollectionLock->Unlock();
  }

  /// Frees the retired items no one else holds; nothing on a thread other
  /// than the bound one.
  void Purge() {
    Core::CScopedLock hold(&mOwnLock);
    PurgeHeld();
  }
  void BindToThread(std::thread::id thread) {
    Core::CScopedLock hold(&mOwnLock);
    mBound = true;
    mBoundThread = thread;
  }
  void Unbind() {
    Core::CScopedLock hold(&mOwnLock);
    mBound = false;
  }
  int GetRetiredCount() const {
    Core::CScopedLock hold(&mOwnLock);
    return static_cast<int>(mRetired.size());
  }

  /// The initialiser every copy of SetValue passes through (custom
  /// properties; not owned, lives as long as the factory).
  void SetCloneHook(DataModel::Objects::ICustomPropertyInit* hook) { mCloneHook = hook; }

  // The core's side, under the collection lock.
  /// The current item, shared (one more reference, no allocation).
  Item GetCurrentItem() const { return mCurrent; }
  bool IsChanged() const { return mChanged.load(std::memory_order_acquire); }
  /// When the changed flag is set: clears it and shares the current item
  /// into out (no allocation). Caller holds the collection lock.
  bool TakeChange(Item& out) {
    if (!mChanged.exchange(false, std::memory_order_acq_rel))
      return false;
    out = mCurrent;
    return true;
  }

private:
  /// The current item for a comparison on the writer's side: writers are
  /// serialised by the editor and host protocol; the item stays alive while
  /// it is held here.
  Item CurrentLocked() const {
    Core::CScopedLock hold(mCollectionLock);
    return mCurrent;
  }
  /// copied: item is a fresh copy that already counts as a change.
  void Store(Item item, bool handedOver, bool copied) {
    Item old;
    bool replaced = false;
    {
      Core::CScopedLock hold(mCollectionLock);
      if (!copied && mCurrent && item && Kind::Same(*mCurrent, Kind::View(*item))) {
        // Equal by the kind's rule: what was handed over goes the way of
        // every old value.
        if (handedOver)
          old = std::move(item);
      } else {
        old = std::move(mCurrent);
        mCurrent = std::move(item);
        mChanged.store(true, std::memory_order_release);
        replaced = true;
      }
    }
    {
      Core::CScopedLock hold(&mOwnLock);
      if (old)
        mRetired.push_back(std::move(old));
      PurgeHeld();
    }
    if (replaced)
      mValueChanged.Notify();
  }
  void PurgeHeld() {
    if (mBound && std::this_thread::get_id() != mBoundThread)
      return;
    // An item in this list is no longer current, so no new reference can be
    // taken: a count of 1 means only the list holds it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mRetired.size(); ++i)
      if (mRetired[i].use_count() > 1)
        mRetired[kept++] = std::move(mRetired[i]);
    mRetired.resize(kept);
  }

  Item mCurrent;
  std::unique_ptr<CInfo> mInfo = std::make_unique<CInfo>();
  mutable System::CCriticalSection mOwnLock;
  std::vector<Item> mRetired;
  std::thread::id mBoundThread;
  bool mBound = false;
  System::CMTEventProvider mValueChanged, mBeginCapture, mEndCapture;
  std::atomic<bool> mCapturing{false};
  // A new factory counts as changed: its first value is collected.
  std::atomic<bool> mChanged{true};
  DataModel::Objects::ICustomPropertyInit* mCloneHook = nullptr;
  Core::ILock* mCollectionLock = nullptr;
};

/// The input factories of one kind, one per description of the filter.
template <class T> class TMTRefCountCaptureObjectFactories {
public:
  using Factory = TMTRefCountCaptureObjectFactory<T>;
  TMTRefCountCaptureObjectFactories(const Containers::IConstVector<typename Factory::IConstInfo>& infos,
                                    Core::ILock* lock) {
    for (int i = 0; i < infos.GetCount(); ++i) {
      mFactories.push_back(std::make_unique<Factory>());
      mFactories.back()->Init(infos.GetItem(i), lock);
    }
  }
  int GetCount() const { return static_cast<int>(mFactories.size()); }
  Factory& GetAt(int index) { return *mFactories[static_cast<std::size_t>(index)]; }
  const Factory& GetAt(int index) const { return *mFactories[static_cast<std::size_t>(index)]; }

private:
  std::vector<std::unique_ptr<Factory>> mFactories;
};

} // namespace Wicker::Audio::Plugin
