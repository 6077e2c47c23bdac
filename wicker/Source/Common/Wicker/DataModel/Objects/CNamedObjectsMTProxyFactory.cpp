/*
 * Turns a name and an interface's type id into a proxy for a dictionary item. CreateObject looks
 * up the id in a static table and the item by name, and the table entry builds a small object
 * holding plain pointers to the item's interface and to the shared lock. Calls that read or write
 * the item's state take the lock and forward, while event getters hand out the item's own event. A
 * change event requested with a consumer takes another path, a provider that listens to the item
 * and reposts to the consumer's thread. DestroyObject goes through the same table, so creation and
 * deletion must use the same type id.
 */
#include "Wicker/DataModel/Objects/CNamedObjectsMTProxyFactory.h"

#include <atomic>
#include <cstring>

#include "Wicker/Core/ICapture.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/Core/TCommand.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Serialization/IValueSerializable.h"
#include "Wicker/System/CMTEventProvider.h"
#include "Wicker/System/IThreadInvoker.h"

namespace Wicker::DataModel::Objects {

namespace {

// Read-only proxy: reads run under the lock; the events and the description
// are the object's own (thread-safe events in the metadata's objects).
template <class T, class TInfo> class TConstProxy : public virtual TIConstCaptureObject<T, TInfo> {
public:
  TConstProxy(TIConstCaptureObject<T, TInfo>* object, Core::ILock* lock) : mObject(object), mLock(lock) {}
  T GetValue() const override {
    Core::CScopedLock hold(mLock);
    return mObject->GetValue();
  }
  const TInfo* GetInfo() const override { return mObject->GetInfo(); }
  Core::IEventProvider* GetValueChangedEvent() override { return mObject->GetValueChangedEvent(); }
  Core::IEventProvider* GetBeginCaptureEvent() override { return mObject->GetBeginCaptureEvent(); }
  Core::IEventProvider* GetEndCaptureEvent() override { return mObject->GetEndCaptureEvent(); }
  bool IsCapturing() const override {
    Core::CScopedLock hold(mLock);
    return mObject->IsCapturing();
  }

protected:
  Core::ILock* Lock() const { return mLock; }

private:
  TIConstCaptureObject<T, TInfo>* mObject;
  Core::ILock* mLock;
};

// Adds the writing calls to the read-only proxy, which keeps serving the reads.
template <class T, class TInfo>
class TProxy : public TConstProxy<T, TInfo>, public virtual TICaptureObject<T, TInfo> {
public:
  TProxy(TICaptureObject<T, TInfo>* object, Core::ILock* lock) : TConstProxy<T, TInfo>(object, lock), mObject(object) {}
  void SetValue(T value) override {
    Core::CScopedLock hold(this->Lock());
    mObject->SetValue(value);
  }
  void BeginCapture() override {
    Core::CScopedLock hold(this->Lock());
    mObject->BeginCapture();
  }
  void EndCapture() override {
    Core::CScopedLock hold(this->Lock());
    mObject->EndCapture();
  }

private:
  // The same object the base points to, held again here because the base knows it only through the
  // read-only interface.
  TICaptureObject<T, TInfo>* mObject;
};

// The faces beside the values, so that a model state saves and restores an
// item and a model hears its changes: writing and reading the value run
// under the lock; the description and the event are the item's own (the
// event a thread-safe one).
class CValueSerializeProxy : public virtual Serialization::IValueSerialize {
public:
  CValueSerializeProxy(Serialization::IValueSerialize* source, Core::ILock* lock) : mSource(source), mLock(lock) {}
  bool Serialize(Serialization::IWriteDataStream* stream) override {
    Core::CScopedLock hold(mLock);
    return mSource->Serialize(stream);
  }

private:
  Serialization::IValueSerialize* mSource;
  Core::ILock* mLock;
};

class CValueDeSerializeProxy : public virtual Serialization::IValueDeSerialize {
public:
  CValueDeSerializeProxy(Serialization::IValueDeSerialize* source, Core::ILock* lock) : mSource(source), mLock(lock) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    Core::CScopedLock hold(mLock);
    return mSource->DeSerialize(stream);
  }

private:
  Serialization::IValueDeSerialize* mSource;
  Core::ILock* mLock;
};

// Needs no methods of its own: the two bases supply the reading and the writing half, and both
// hold the same source and lock.
class CValueSerializableProxy : public virtual Serialization::IValueSerializable,
                                public CValueDeSerializeProxy,
                                public CValueSerializeProxy {
public:
  CValueSerializableProxy(Serialization::IValueSerializable* source, Core::ILock* lock)
      : CValueDeSerializeProxy(source, lock), CValueSerializeProxy(source, lock) {}
};

class CConstObjectInfoProxy : public virtual IConstObjectInfo {
public:
  CConstObjectInfoProxy(IConstObjectInfo* source, Core::ILock* lock) : mSource(source), mLock(lock) {}
  const char* GetName() const override {
    Core::CScopedLock hold(mLock);
    return mSource->GetName();
  }
  const char* GetComment() const override {
    Core::CScopedLock hold(mLock);
    return mSource->GetComment();
  }
  const Runtime::IClonableNamedObjectsFactory* GetMetadata() const override {
    Core::CScopedLock hold(mLock);
    return mSource->GetMetadata();
  }
  Core::IEventProvider* GetEventProvider() const override { return mSource->GetEventProvider(); }

private:
  IConstObjectInfo* mSource;
  Core::ILock* mLock;
};

class CValueChangedEventProviderProxy : public virtual Core::IValueChangedEventProvider {
public:
  // The lock parameter is unused but must be there, since MakeKind constructs each proxy from a
  // target and a lock.
  CValueChangedEventProviderProxy(Core::IValueChangedEventProvider* source, Core::ILock*) : mSource(source) {}
  Core::IEventProvider* GetValueChangedEvent() override { return mSource->GetValueChangedEvent(); }

private:
  Core::IValueChangedEventProvider* mSource;
};

// The value's change event delivered on a consumer's thread: the source's
// event (raised on whichever thread changed the value) posts each change
// there, and one raised on the consumer's thread is delivered at once. A
// post still queued when the provider goes finds it gone: the link it runs
// outlives the provider until the last queued post ran.
class CPostedValueChangedEventProvider : public virtual Core::IValueChangedEventProvider {
public:
  CPostedValueChangedEventProvider(Core::IValueChangedEventProvider* source, System::IThreadInvoker* consumer)
      : mSource(source->GetValueChangedEvent()), mConsumer(consumer), mLink(new CLink(this)),
        mListener(
            new Core::TCommand<CPostedValueChangedEventProvider>(this, &CPostedValueChangedEventProvider::OnSource)) {
    // Added last, once all members exist, because a change on another thread can call OnSource as
    // soon as the listener is registered.
    mSource->AddListener(mListener);
  }
  ~CPostedValueChangedEventProvider() override {
    // The listener goes first: OnSource uses mLink, and Detach may delete it.
    mSource->RemoveListenerSafe(mListener, true);
    mLink->Detach();
  }
  CPostedValueChangedEventProvider(const CPostedValueChangedEventProvider&) = delete;
  CPostedValueChangedEventProvider& operator=(const CPostedValueChangedEventProvider&) = delete;
  Core::IEventProvider* GetValueChangedEvent() override { return &mEvents; }

private:
  // Carries a change to the consumer's thread and counts its own references: one for the provider
  // and one for each queued post. With two posts queued the count is 3; Detach lowers it to 2, and
  // the two runs then lower it to 0, where the link deletes itself.
  class CLink {
  public:
    explicit CLink(CPostedValueChangedEventProvider* owner) : mOwner(owner), mCommand(this, &CLink::Run) {}
    void Post(System::IThreadInvoker* invoker) {
      // Counted before the command is handed over, since it may run and release its reference
      // before AsyncExecute returns.
      mRefs.fetch_add(1);
      // A refused post will not run, so the reference taken for it is given back here.
      if (!invoker->AsyncExecute(&mCommand, false))
        Release();
    }
    /// On the consumer's thread, from the provider's destructor.
    void Detach() {
      mOwner.store(nullptr);
      Release();
    }

  private:
    void Run() {
      // The owner stays valid through Notify because the provider is destroyed on this same
      // thread; destroying it on another one would break that.
      if (CPostedValueChangedEventProvider* owner = mOwner.load())
        owner->mEvents.Notify();
      // Must stay the last step, as it may delete this link together with mCommand.
      Release();
    }
    void Release() {
      // fetch_sub returns the count before the subtraction, so 1 means the last reference has just
      // gone.
      if (mRefs.fetch_sub(1) == 1)
        delete this;
    }
    std::atomic<CPostedValueChangedEventProvider*> mOwner;
    // Starts at 1 for the provider's own reference, which Detach gives back.
    std::atomic<int> mRefs{1};
    Core::TCommand<CLink> mCommand;
  };

  void OnSource() {
    if (mConsumer->IsInvokerThread())
      mEvents.Notify();
    else
      mLink->Post(mConsumer);
  }

  Core::IEventProvider* mSource;
  System::IThreadInvoker* mConsumer;
  CLink* mLink;
  Core::ICommand* mListener;
  System::CMTEventProvider mEvents;
};

// One entry per value interface: makes and deletes its proxy.
struct SKind {
  const char* id;
  void* (*create)(Runtime::IDynamicObject* object, Core::ILock* lock);
  void (*destroy)(void* proxy);
};

template <class I, class TProxyClass> SKind MakeKind() {
  return {Runtime::TTypeInfo<I>::GetId(),
          [](Runtime::IDynamicObject* object, Core::ILock* lock) -> void* {
            I* target = Runtime::GetInterface<I>(object);
            // An item that lacks the interface gives null instead of a proxy.
            return target == nullptr ? nullptr : static_cast<I*>(new TProxyClass(target, lock));
          },
          [](void* proxy) { delete static_cast<I*>(proxy); }};
}

// Compares ids by their text, not by address, and returns null for a null or unlisted id. The
// table is built on the first call, and the returned pointer stays valid because the table is
// static.
const SKind* FindKind(const char* typeId) {
  static const SKind kKinds[] = {
      MakeKind<ICaptureParam, TProxy<double, IConstParamInfo>>(),
      MakeKind<IConstCaptureParam, TConstProxy<double, IConstParamInfo>>(),
      MakeKind<ICaptureString, TProxy<const char*, IConstStringInfo>>(),
      MakeKind<IConstCaptureString, TConstProxy<const char*, IConstStringInfo>>(),
      MakeKind<ICaptureCurve, TProxy<const Math::IFunction&, IConstCurveInfo>>(),
      MakeKind<IConstCaptureCurve, TConstProxy<const Math::IFunction&, IConstCurveInfo>>(),
      MakeKind<ICaptureSurface, TProxy<const Math::IBinaryFunction&, IConstSurfaceInfo>>(),
      MakeKind<IConstCaptureSurface, TConstProxy<const Math::IBinaryFunction&, IConstSurfaceInfo>>(),
      MakeKind<ICaptureCustomProperty, TProxy<const IDynamicPropertyValue&, IConstCustomPropertyInfo>>(),
      MakeKind<IConstCaptureCustomProperty, TConstProxy<const IDynamicPropertyValue&, IConstCustomPropertyInfo>>(),
      MakeKind<Serialization::IValueSerialize, CValueSerializeProxy>(),
      MakeKind<Serialization::IValueDeSerialize, CValueDeSerializeProxy>(),
      MakeKind<Serialization::IValueSerializable, CValueSerializableProxy>(),
      MakeKind<IConstObjectInfo, CConstObjectInfoProxy>(),
      MakeKind<Core::IValueChangedEventProvider, CValueChangedEventProviderProxy>(),
  };
  if (typeId == nullptr)
    return nullptr;
  for (const SKind& kind : kKinds)
    if (std::strcmp(kind.id, typeId) == 0)
      return &kind;
  return nullptr;
}

} // namespace

void* CNamedObjectsMTProxyFactory::CreateObject(const char* name, const char* typeId,
                                                System::IThreadInvoker* consumer) const {
  const SKind* kind = FindKind(typeId);
  Runtime::IDynamicObject* object = name == nullptr ? nullptr : mObjects->FindObject(name);
  if (kind == nullptr || object == nullptr)
    return nullptr;
  // A consumer's thread: the change event is delivered there.
  using Core::IValueChangedEventProvider;
  // The type id cannot be null in this comparison: a null one found no kind and has already
  // returned.
  if (consumer != nullptr && std::strcmp(typeId, Runtime::TTypeInfo<IValueChangedEventProvider>::GetId()) == 0) {
    auto* source = Runtime::GetInterface<IValueChangedEventProvider>(object);
    // Returned as the same interface pointer the table entry would give, so DestroyObject can
    // delete this provider and the plain proxy through one entry.
    return source == nullptr
               ? nullptr
               : static_cast<IValueChangedEventProvider*>(new CPostedValueChangedEventProvider(source, consumer));
  }
  return kind->create(object, mLock);
}

// The type id alone selects the deleter, so object must have been created with that same id. A
// null object deletes nothing and still gives true.
bool CNamedObjectsMTProxyFactory::DestroyObject(void* object, const char* typeId) const {
  const SKind* kind = FindKind(typeId);
  if (kind == nullptr)
    return false;
  kind->destroy(object);
  return true;
}

Containers::IConstValueIterator<const char*>* CNamedObjectsMTProxyFactory::CreateNamesIterator() const {
  return mObjects->CreateIdIterator();
}

} // namespace Wicker::DataModel::Objects
