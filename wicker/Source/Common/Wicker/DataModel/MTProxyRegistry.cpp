/*
 * Builds proxies through which a consumer uses interfaces of an object that lives on another
 * thread, and keeps the process-wide table from interface id to the functions that create and
 * delete them. CreateMTProxy looks up the id, asks the source for its plain interface and returns
 * the proxy's face as an untyped pointer, which DestroyMTProxy must get back with the same id. The
 * proxies defined here copy and serialise on the source's thread while the caller waits. Change
 * events travel the other way as asynchronous posts through a counted link, so a post still queued
 * when its proxy ends finds no owner.
 */
#include "Wicker/DataModel/MTProxyRegistry.h"

#include <atomic>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/DataModel/TCaptureObjectMTProxy.h"
#include "Wicker/Serialization/IValueSerializable.h"
#include "Wicker/System/CMTEventProvider.h"

namespace Wicker::DataModel {

namespace {

using Runtime::TTypeInfo;
using System::IThreadInvoker;

// A command posted to a consumer that outlives its owner until the last
// post ran; it forwards only while the owner lives.
template <class TOwner> class TPostLink {
public:
  TPostLink(TOwner* owner, void (TOwner::*member)()) : mOwner(owner), mMember(member), mCommand(this, &TPostLink::Run) {}
  void Post(IThreadInvoker* invoker) {
    // Counted before queuing, because the post may run and release its share before AsyncExecute
    // returns. A post that was not accepted gives its share back here.
    mRefs.fetch_add(1);
    if (!invoker->AsyncExecute(&mCommand, false))
      Release();
  }
  // Called once by the owner in place of delete. With two posts queued the count is 3; Detach
  // makes it 2, each post then runs without calling the owner, and the second one deletes the
  // link.
  void Detach() {
    mOwner.store(nullptr);
    Release();
  }

private:
  void Run() {
    if (TOwner* owner = mOwner.load())
      (owner->*mMember)();
    // Must stay the last step: it may delete the link together with mCommand, which is being run.
    Release();
  }
  void Release() {
    if (mRefs.fetch_sub(1) == 1)
      delete this;
  }
  std::atomic<TOwner*> mOwner;
  void (TOwner::*mMember)();
  // The initial 1 is the owner's share; each queued post holds one more.
  std::atomic<int> mRefs{1};
  Core::TCommand<TPostLink> mCommand;
};

// A description read across threads: a local copy of name and comment,
// refreshed on the source's thread after the source changed.
class CConstObjectInfoProxy : public virtual IConstObjectInfo {
public:
  // The source and its invoker must outlive the proxy, whose destructor uses both. With a null
  // consumer, changes are announced directly on the thread that changed the source.
  CConstObjectInfoProxy(const IConstObjectInfo* source, IThreadInvoker* consumer, IThreadInvoker* sourceInvoker)
      : mSource(source), mSourceInvoker(sourceInvoker), mConsumer(consumer),
        mLink(new TPostLink<CConstObjectInfoProxy>(this, &CConstObjectInfoProxy::NotifyIfStale)),
        mRefreshCommand(this, &CConstObjectInfoProxy::Refresh) {
    // Waits until the listener is registered and the first copy is made, so the getters have their
    // texts as soon as the constructor ends.
    mSourceInvoker->SyncExecute(new Core::TCommand<CConstObjectInfoProxy>(this, &CConstObjectInfoProxy::Connect), true);
  }
  ~CConstObjectInfoProxy() override {
    // The listener is removed before the link is detached. In the reverse order a change of the
    // source could still post through a link already deleted.
    mSourceInvoker->SyncExecute(new Core::TCommand<CConstObjectInfoProxy>(this, &CConstObjectInfoProxy::Disconnect),
                                true);
    mLink->Detach();
  }
  const char* GetName() const override {
    RefreshIfStale();
    return mCopy.GetName();
  }
  const char* GetComment() const override {
    RefreshIfStale();
    return mCopy.GetComment();
  }
  const Runtime::IClonableNamedObjectsFactory* GetMetadata() const override { return mSource->GetMetadata(); }
  Core::IEventProvider* GetEventProvider() const override { return &mChanged; }

private:
  void Connect() {
    mListener = new Core::TCommand<CConstObjectInfoProxy>(this, &CConstObjectInfoProxy::OnSourceChanged);
    mSource->GetEventProvider()->AddListener(mListener);
    Refresh();
  }
  void Disconnect() { mSource->GetEventProvider()->RemoveListenerSafe(mListener, true); }
  void Refresh() {
    // The copy comes before the flag is cleared, so a reader that sees false also sees the
    // finished copy.
    mCopy.CopyNameAndComment(mSource);
    mStale.store(false);
  }
  // Switches threads only when the source changed since the last copy. The getters are const but
  // the invoker takes a writable command, hence the cast.
  void RefreshIfStale() const {
    if (mStale.load())
      mSourceInvoker->SyncExecute(const_cast<Core::TCommand<CConstObjectInfoProxy>*>(&mRefreshCommand), false);
  }
  void OnSourceChanged() {
    // Set before the event goes out, so that a listener reading the name in its callback gets a
    // fresh copy.
    mStale.store(true);
    if (mConsumer != nullptr)
      mLink->Post(mConsumer);
    else
      mChanged.Notify();
  }
  // Drops notifications that a read has overtaken. Three quick changes queue three posts; if a
  // listener reads the name during the first, Refresh clears the flag and the other two stay
  // silent.
  void NotifyIfStale() {
    if (mStale.load())
      mChanged.Notify();
  }

  const IConstObjectInfo* mSource;
  IThreadInvoker* mSourceInvoker;
  CObjectInfo mCopy;
  IThreadInvoker* mConsumer;
  mutable System::CMTEventProvider mChanged;
  Core::ICommand* mListener = nullptr;
  std::atomic<bool> mStale{true};
  TPostLink<CConstObjectInfoProxy>* mLink;
  Core::TCommand<CConstObjectInfoProxy> mRefreshCommand;
};

// A value-changed event carried to the consumer's thread.
class CValueChangedEventProviderMTProxy : public virtual Core::IValueChangedEventProvider {
public:
  CValueChangedEventProviderMTProxy(Core::IEventProvider* source, IThreadInvoker* consumer, IThreadInvoker* sourceInvoker)
      : mSource(source), mConsumer(consumer), mSourceInvoker(sourceInvoker),
        mLink(new TPostLink<CValueChangedEventProviderMTProxy>(this, &CValueChangedEventProviderMTProxy::Deliver)) {
    mSourceInvoker->SyncExecute(
        new Core::TCommand<CValueChangedEventProviderMTProxy>(this, &CValueChangedEventProviderMTProxy::Connect), true);
  }
  ~CValueChangedEventProviderMTProxy() override {
    // Ends the source's events before the link is let go, the same order as in
    // CConstObjectInfoProxy.
    mSourceInvoker->SyncExecute(
        new Core::TCommand<CValueChangedEventProviderMTProxy>(this, &CValueChangedEventProviderMTProxy::Disconnect), true);
    mLink->Detach();
  }
  Core::IEventProvider* GetValueChangedEvent() override { return &mEvents; }

private:
  void Connect() {
    mListener = new Core::TCommand<CValueChangedEventProviderMTProxy>(this, &CValueChangedEventProviderMTProxy::OnSource);
    mSource->AddListener(mListener);
  }
  void Disconnect() { mSource->RemoveListenerSafe(mListener, true); }
  void OnSource() {
    if (mConsumer != nullptr)
      mLink->Post(mConsumer);
    else
      mEvents.Notify();
  }
  // Nothing is merged here, unlike in the description proxy: three queued source events give three
  // notifications.
  void Deliver() { mEvents.Notify(); }

  Core::IEventProvider* mSource;
  IThreadInvoker* mConsumer;
  IThreadInvoker* mSourceInvoker;
  System::CMTEventProvider mEvents;
  Core::ICommand* mListener = nullptr;
  TPostLink<CValueChangedEventProviderMTProxy>* mLink;
};

// Value serialisation run on the source's thread while the caller waits;
// the stream is used in place.
class CValueDeSerializeProxy : public virtual Serialization::IValueDeSerialize {
public:
  CValueDeSerializeProxy(Serialization::IValueDeSerialize* source, IThreadInvoker* invoker)
      : mSource(source), mInvoker(invoker) {}
  // mStream carries the argument to the source's thread and mResult brings the answer back, so one
  // proxy handles one call at a time. The command can be a local because the call waits for it.
  bool DeSerialize(Serialization::IReadDataStream* stream) override {
    mStream = stream;
    // Reset for each call, so a null stream, for which Run skips the source, answers false and not
    // the previous result.
    mResult = false;
    Core::TCommand<CValueDeSerializeProxy> run(this, &CValueDeSerializeProxy::Run);
    mInvoker->SyncExecute(&run, false);
    return mResult;
  }

private:
  void Run() {
    if (mStream != nullptr)
      mResult = mSource->DeSerialize(mStream);
  }
  Serialization::IValueDeSerialize* mSource;
  IThreadInvoker* mInvoker;
  Serialization::IReadDataStream* mStream = nullptr;
  bool mResult = false;
};

class CValueSerializeProxy : public virtual Serialization::IValueSerialize {
public:
  CValueSerializeProxy(Serialization::IValueSerialize* source, IThreadInvoker* invoker)
      : mSource(source), mInvoker(invoker) {}
  // Hands over the stream and result as DeSerialize does above, and likewise answers false for a
  // null stream.
  bool Serialize(Serialization::IWriteDataStream* stream) override {
    mStream = stream;
    mResult = false;
    Core::TCommand<CValueSerializeProxy> run(this, &CValueSerializeProxy::Run);
    mInvoker->SyncExecute(&run, false);
    return mResult;
  }

private:
  void Run() {
    if (mStream != nullptr)
      mResult = mSource->Serialize(mStream);
  }
  Serialization::IValueSerialize* mSource;
  IThreadInvoker* mInvoker;
  Serialization::IWriteDataStream* mStream = nullptr;
  bool mResult = false;
};

class CValueSerializableProxy : public virtual Serialization::IValueSerializable {
public:
  // The same source serves both halves, while each half keeps its own stream and result.
  CValueSerializableProxy(Serialization::IValueSerializable* source, IThreadInvoker* invoker)
      : mRead(source, invoker), mWrite(source, invoker) {}
  bool DeSerialize(Serialization::IReadDataStream* stream) override { return mRead.DeSerialize(stream); }
  bool Serialize(Serialization::IWriteDataStream* stream) override { return mWrite.Serialize(stream); }

private:
  CValueDeSerializeProxy mRead;
  CValueSerializeProxy mWrite;
};

// The capture kinds: one create serves the plain and the proxy id of a kind
// and access; the face returned follows the id asked.
template <class TPlain, class TProxyFace, class TProxy>
void* CreateCapture(Runtime::IDynamicObject* source, const char* id, IThreadInvoker* consumer,
                    IThreadInvoker* sourceInvoker) {
  bool proxyFace = false;
  if (std::strcmp(id, TTypeInfo<TPlain>::GetId()) == 0)
    proxyFace = false;
  else if (std::strcmp(id, TTypeInfo<TProxyFace>::GetId()) == 0)
    proxyFace = true;
  else
    return nullptr;
  // The plain interface is requested even for a proxy id, since the proxy face belongs to the
  // object built here and not to the source.
  auto* plain = static_cast<TPlain*>(source->GetInterface(TTypeInfo<TPlain>::GetId()));
  if (plain == nullptr)
    return nullptr;
  auto* proxy = new TProxy(plain, consumer, sourceInvoker);
  // The cast to the face must precede the one to void*, because faces of one object with virtual
  // bases can lie at different addresses. DestroyAs casts back to that same face.
  return proxyFace ? static_cast<void*>(static_cast<TProxyFace*>(proxy)) : static_cast<void*>(static_cast<TPlain*>(proxy));
}

// The object must be the pointer that create returned for this id. Null is accepted, since
// deleting null does nothing, and still answers true.
template <class TFace> bool DestroyAs(void* object, const char* id) {
  if (std::strcmp(id, TTypeInfo<TFace>::GetId()) != 0)
    return false;
  delete static_cast<TFace*>(object);
  return true;
}

void* CreateInfo(Runtime::IDynamicObject* source, const char*, IThreadInvoker* consumer, IThreadInvoker* invoker) {
  auto* info = static_cast<IConstObjectInfo*>(source->GetInterface(TTypeInfo<IConstObjectInfo>::GetId()));
  return info == nullptr ? nullptr
                         : static_cast<void*>(static_cast<IConstObjectInfo*>(new CConstObjectInfoProxy(info, consumer, invoker)));
}
void* CreateEvent(Runtime::IDynamicObject* source, const char*, IThreadInvoker* consumer, IThreadInvoker* invoker) {
  using Core::IValueChangedEventProvider;
  auto* face =
      static_cast<IValueChangedEventProvider*>(source->GetInterface(TTypeInfo<IValueChangedEventProvider>::GetId()));
  if (face == nullptr)
    return nullptr;
  // The proxy keeps the event provider and not the face, so that provider must outlive the proxy.
  return static_cast<IValueChangedEventProvider*>(
      new CValueChangedEventProviderMTProxy(face->GetValueChangedEvent(), consumer, invoker));
}
// The consumer is ignored: these proxies announce nothing and return their result to the waiting
// caller.
template <class TFace, class TProxy>
void* CreateSerial(Runtime::IDynamicObject* source, const char*, IThreadInvoker*, IThreadInvoker* invoker) {
  auto* face = static_cast<TFace*>(source->GetInterface(TTypeInfo<TFace>::GetId()));
  return face == nullptr ? nullptr : static_cast<void*>(static_cast<TFace*>(new TProxy(face, invoker)));
}

template <class TInfoI, class TInfoC> struct TKind {
  using TValue = typename TCaptureKind<TInfoI>::TValueType;
  using W = TICaptureObject<TValue, TInfoI>;
  using C = TIConstCaptureObject<TValue, TInfoI>;
  using WProxy = TICaptureObjectProxy<C, W>;
  using CProxy = TIConstCaptureObjectProxy<C>;
  // Each kind gets four ids but two create functions, since CreateCapture picks the face from the
  // id. Deletion needs one function per id, because each must know its exact face type.
  static void Add(std::unordered_map<std::string, SMTProxyEntry>& map) {
    auto createW = &CreateCapture<W, WProxy, TCaptureObjectMTProxy<TInfoI, TInfoC>>;
    auto createC = &CreateCapture<C, CProxy, TConstCaptureObjectMTProxy<TInfoI, TInfoC>>;
    map[TTypeInfo<W>::GetId()] = {TTypeInfo<W>::GetId(), createW, &DestroyAs<W>};
    map[TTypeInfo<WProxy>::GetId()] = {TTypeInfo<WProxy>::GetId(), createW, &DestroyAs<WProxy>};
    map[TTypeInfo<C>::GetId()] = {TTypeInfo<C>::GetId(), createC, &DestroyAs<C>};
    map[TTypeInfo<CProxy>::GetId()] = {TTypeInfo<CProxy>::GetId(), createC, &DestroyAs<CProxy>};
  }
};

const std::unordered_map<std::string, SMTProxyEntry>& Registry() {
  // Filled once; concurrent first callers wait for it.
  static const std::unordered_map<std::string, SMTProxyEntry> registry = [] {
    std::unordered_map<std::string, SMTProxyEntry> map;
    // Five kinds with four ids each give 20 entries; the five added below bring the table to 25.
    TKind<Objects::IConstParamInfo, Objects::CParamInfo>::Add(map);
    TKind<Objects::IConstStringInfo, Objects::CStringInfo>::Add(map);
    TKind<Objects::IConstCurveInfo, Objects::CCurveInfo>::Add(map);
    TKind<Objects::IConstSurfaceInfo, Objects::CSurfaceInfo>::Add(map);
    TKind<Objects::IConstCustomPropertyInfo, Objects::CCustomPropertyInfo>::Add(map);
    using namespace Serialization;
    map[TTypeInfo<IValueDeSerialize>::GetId()] = {TTypeInfo<IValueDeSerialize>::GetId(),
                                                  &CreateSerial<IValueDeSerialize, CValueDeSerializeProxy>,
                                                  &DestroyAs<IValueDeSerialize>};
    map[TTypeInfo<IValueSerialize>::GetId()] = {TTypeInfo<IValueSerialize>::GetId(),
                                                &CreateSerial<IValueSerialize, CValueSerializeProxy>,
                                                &DestroyAs<IValueSerialize>};
    map[TTypeInfo<IValueSerializable>::GetId()] = {TTypeInfo<IValueSerializable>::GetId(),
                                                   &CreateSerial<IValueSerializable, CValueSerializableProxy>,
                                                   &DestroyAs<IValueSerializable>};
    map[TTypeInfo<IConstObjectInfo>::GetId()] = {TTypeInfo<IConstObjectInfo>::GetId(), &CreateInfo,
                                                 &DestroyAs<IConstObjectInfo>};
    map[TTypeInfo<Core::IValueChangedEventProvider>::GetId()] = {
        TTypeInfo<Core::IValueChangedEventProvider>::GetId(), &CreateEvent,
        &DestroyAs<Core::IValueChangedEventProvider>};
    return map;
  }();
  return registry;
}

} // namespace

int GetMTProxyEntryCount() { return static_cast<int>(Registry().size()); }

// The entry stays valid until the table is destroyed at program exit, as the map does not change
// once filled.
const SMTProxyEntry* FindMTProxyEntry(const char* id) {
  if (id == nullptr)
    return nullptr;
  const auto& registry = Registry();
  const auto found = registry.find(id);
  return found == registry.end() ? nullptr : &found->second;
}

void* CreateMTProxy(Runtime::IDynamicObject* source, const char* id, IThreadInvoker* consumer,
                    IThreadInvoker* sourceInvoker) {
  const SMTProxyEntry* entry = FindMTProxyEntry(id);
  if (entry == nullptr || entry->create == nullptr || source == nullptr || sourceInvoker == nullptr)
    return nullptr;
  // The id is passed on because a capture entry's create function serves two ids. A null consumer
  // is not refused here.
  return entry->create(source, id, consumer, sourceInvoker);
}

// An unknown id leaves the object alone. A face made for a plain id must not be passed with the
// proxy id of its kind: that lookup succeeds too, but the pointer would be cast to the wrong type.
bool DestroyMTProxy(void* object, const char* id) {
  const SMTProxyEntry* entry = FindMTProxyEntry(id);
  if (entry == nullptr || entry->destroy == nullptr)
    return false;
  return entry->destroy(object, id);
}

} // namespace Wicker::DataModel
