#include "Wicker/AppEngine/CSkinModel.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Wicker/AppEngine/SkinModelKinds.h"
#include "Wicker/CoreUtilities/TDestroyAdapter.h"

namespace Wicker::AppEngine {

using CoreUtilities::TDestroyAdapter;
using namespace DataModel;

CSkinModel::CSkinModel(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                       Serialization::IValueSerializerFactory* valueSerializerFactory, Core::IMessageLog* log)
    : mTimerProvider(timerProvider), mThreadInvoker(threadInvoker), mObjects(log),
      mObjectChangedCommand(this, &CSkinModel::OnObjectChanged),
      mStateChangedCommand(this, &CSkinModel::OnStateChanged), mObjectBuilder(valueSerializerFactory) {}

CSkinModel::~CSkinModel() {
  DisconnectAll();
  Clear();
}

IAppScriptEngineFactory* CSkinModel::SetScriptEngineFactory(IAppScriptEngineFactory* factory) {
  IAppScriptEngineFactory* previous = mScriptEngineFactory;
  mScriptEngineFactory = factory;
  return previous;
}

IAppScriptEngine* CSkinModel::GetOrCreateScriptEngine() {
  if (mScriptEngine == nullptr && mScriptEngineFactory != nullptr) {
    mScriptEngine = mScriptEngineFactory->Create();
    // Owned through the disconnect list: DisconnectAll disconnects it and
    // Clear destroys it.
    if (mScriptEngine != nullptr)
      AddDisconnectable(mScriptEngine, true);
  }
  return mScriptEngine;
}

bool CSkinModel::Register(const char* id, Runtime::CDynamicObject* dynamic) {
  if (dynamic == nullptr)
    return false;
  // The dictionary destroys a refused entry itself.
  return mObjects.AddObject(id, dynamic, 1);
}

// The eight steps of an add, shared by every kind; SKinds<TKind> knows how
// a kind is built and which sub-objects it has.
template <class TKind>
bool CSkinModel::AddKind(const char* id, TKind* object, TFilter* filter, bool owned, const SForm& form) {
  using TOps = SKinds<TKind>;
  if (id == nullptr) {
    // Nothing can be registered under no id; ownership still holds.
    if (owned)
      AddOwnedObject(form.ownerAdapter);
    else
      delete form.ownerAdapter;
    return false;
  }
  bool ok = true;
  bool failed = false;
  const bool wanted = filter == nullptr || filter->IsExposed(id);
  bool registered = false;
  if (wanted && object != nullptr) {
    Runtime::CDynamicObject* dynamic = TOps::Build(mObjectBuilder, object, form.refreshTime != nullptr ? 1 : 0);
    if (dynamic != nullptr && form.refreshTime != nullptr)
      dynamic->AddRefreshTimeInterface(form.refreshTime, false);
    registered = Register(id, dynamic);
    failed = !registered;
  }
  if (!failed && object != nullptr)
    failed = !TOps::Describe(*this, id, object, filter);
  if (owned)
    AddOwnedObject(form.ownerAdapter);
  else
    delete form.ownerAdapter;
  if (failed || object == nullptr)
    return false;
  if (registered && form.refreshTime != nullptr && form.proxy != nullptr)
    mProxies.push_back(form.proxy);
  ok = TOps::SubObjects(*this, id, object, filter) && ok;
  if (ok && wanted) {
    if (form.disconnect != nullptr)
      mDisconnectables.push_back(form.disconnect);
    if (form.proxy != nullptr && form.refreshTime == nullptr)
      mProxies.push_back(form.proxy);
  }
  return ok;
}

// The public add forms: each names its kind, its destroy adapter and the
// extra faces the model keeps in its lists.
namespace {
template <class T> Core::IDestroy* Adapter(T* object, bool owned) {
  return owned ? new TDestroyAdapter<T>(object) : nullptr;
}
} // namespace

#define WICKER_ADD_PLAIN(Op, Arg, Kind)                                                                                \
  bool CSkinModel::Op(const char* id, Arg* object, TFilter* filter, bool owned) {                                      \
    return AddKind<Kind>(id, object, filter, owned, SForm{Adapter<Arg>(object, owned), nullptr, nullptr, nullptr});    \
  }
#define WICKER_ADD_WRAPPER(Op, Arg, Kind)                                                                              \
  bool CSkinModel::Op(const char* id, Arg* object, TFilter* filter, bool owned) {                                      \
    return AddKind<Kind>(id, object, filter, owned, SForm{Adapter<Kind>(object, owned), object, nullptr, nullptr});    \
  }
#define WICKER_ADD_PROXY(Op, Arg, Kind)                                                                                \
  bool CSkinModel::Op(const char* id, Arg* object, TFilter* filter, bool owned) {                                      \
    return AddKind<Kind>(id, object, filter, owned, SForm{Adapter<Kind>(object, owned), nullptr, object, nullptr});    \
  }
#define WICKER_ADD_TIMER_PROXY(Op, Arg, Kind)                                                                          \
  bool CSkinModel::Op(const char* id, Arg* object, TFilter* filter, bool owned) {                                      \
    return AddKind<Kind>(id, object, filter, owned, SForm{Adapter<Arg>(object, owned), nullptr, object, object});      \
  }

bool CSkinModel::AddParam(const char* id, Objects::CCaptureParam* object, TFilter* filter, bool owned) {
  return AddKind<Objects::CCaptureParam>(
      id, object, filter, owned, SForm{Adapter<Objects::CCaptureParam>(object, owned), nullptr, nullptr, nullptr});
}
WICKER_ADD_PLAIN(AddParam, ICaptureParam, ICaptureParam)
WICKER_ADD_WRAPPER(AddParam, ICaptureParamWrapper, ICaptureParam)
WICKER_ADD_PROXY(AddParam, ICaptureParamProxy, ICaptureParam)
WICKER_ADD_TIMER_PROXY(AddParam, ICaptureParamTimerProxy, ICaptureParam)
WICKER_ADD_PLAIN(AddConstParam, IConstCaptureParam, IConstCaptureParam)
WICKER_ADD_WRAPPER(AddConstParam, IConstCaptureParamWrapper, IConstCaptureParam)
WICKER_ADD_PROXY(AddConstParam, IConstCaptureParamProxy, IConstCaptureParam)
WICKER_ADD_TIMER_PROXY(AddConstParam, IConstCaptureParamTimerProxy, IConstCaptureParam)
WICKER_ADD_PLAIN(AddCurve, ICaptureCurve, ICaptureCurve)
WICKER_ADD_PROXY(AddCurve, ICaptureCurveProxy, ICaptureCurve)
WICKER_ADD_TIMER_PROXY(AddCurve, ICaptureCurveTimerProxy, ICaptureCurve)
WICKER_ADD_PLAIN(AddConstCurve, IConstCaptureCurve, IConstCaptureCurve)
WICKER_ADD_WRAPPER(AddConstCurve, IConstCaptureCurveWrapper, IConstCaptureCurve)
WICKER_ADD_PROXY(AddConstCurve, IConstCaptureCurveProxy, IConstCaptureCurve)
WICKER_ADD_TIMER_PROXY(AddConstCurve, IConstCaptureCurveTimerProxy, IConstCaptureCurve)
WICKER_ADD_PLAIN(AddString, ICaptureString, ICaptureString)
WICKER_ADD_WRAPPER(AddString, ICaptureStringWrapper, ICaptureString)
WICKER_ADD_PROXY(AddString, ICaptureStringProxy, ICaptureString)
WICKER_ADD_TIMER_PROXY(AddString, ICaptureStringTimerProxy, ICaptureString)
WICKER_ADD_PLAIN(AddConstString, IConstCaptureString, IConstCaptureString)
WICKER_ADD_WRAPPER(AddConstString, IConstCaptureStringWrapper, IConstCaptureString)
WICKER_ADD_PROXY(AddConstString, IConstCaptureStringProxy, IConstCaptureString)
WICKER_ADD_TIMER_PROXY(AddConstString, IConstCaptureStringTimerProxy, IConstCaptureString)
WICKER_ADD_PLAIN(AddSurface, ICaptureSurface, ICaptureSurface)
WICKER_ADD_PROXY(AddSurface, ICaptureSurfaceProxy, ICaptureSurface)
WICKER_ADD_TIMER_PROXY(AddSurface, ICaptureSurfaceTimerProxy, ICaptureSurface)
WICKER_ADD_PLAIN(AddConstSurface, IConstCaptureSurface, IConstCaptureSurface)
WICKER_ADD_WRAPPER(AddConstSurface, IConstCaptureSurfaceWrapper, IConstCaptureSurface)
WICKER_ADD_PROXY(AddConstSurface, IConstCaptureSurfaceProxy, IConstCaptureSurface)
WICKER_ADD_TIMER_PROXY(AddConstSurface, IConstCaptureSurfaceTimerProxy, IConstCaptureSurface)
WICKER_ADD_PLAIN(AddCustomProperty, ICaptureCustomProperty, ICaptureCustomProperty)
WICKER_ADD_PROXY(AddCustomProperty, ICaptureCustomPropertyProxy, ICaptureCustomProperty)
WICKER_ADD_TIMER_PROXY(AddCustomProperty, ICaptureCustomPropertyTimerProxy, ICaptureCustomProperty)
WICKER_ADD_PLAIN(AddConstCustomProperty, IConstCaptureCustomProperty, IConstCaptureCustomProperty)
WICKER_ADD_PROXY(AddConstCustomProperty, IConstCaptureCustomPropertyProxy, IConstCaptureCustomProperty)
WICKER_ADD_TIMER_PROXY(AddConstCustomProperty, IConstCaptureCustomPropertyTimerProxy, IConstCaptureCustomProperty)
WICKER_ADD_PLAIN(AddAction, Objects::IConstAction, Objects::IConstAction)
WICKER_ADD_WRAPPER(AddAction, Objects::IConstActionWrapper, Objects::IConstAction)
WICKER_ADD_WRAPPER(AddConstCollection, DataModel::IConstCollection, DataModel::IConstCollection)
WICKER_ADD_WRAPPER(AddCollection, DataModel::ICollection, DataModel::ICollection)
WICKER_ADD_WRAPPER(AddObjectsGroup, IObjectsGroup, IObjectsGroup)
WICKER_ADD_WRAPPER(AddConstObjectsGroup, IConstObjectsGroup, IConstObjectsGroup)
#undef WICKER_ADD_PLAIN
#undef WICKER_ADD_WRAPPER
#undef WICKER_ADD_PROXY
#undef WICKER_ADD_TIMER_PROXY

bool CSkinModel::AddEventProvider(const char* id, Core::IEventProvider* provider, TFilter*, bool owned) {
  if (id == nullptr || provider == nullptr) {
    if (owned)
      delete provider;
    return false;
  }
  auto* dynamic = new Runtime::CDynamicObject(1);
  dynamic->AddInterfaceOf<Core::IEventProvider>(provider, owned);
  return Register(id, dynamic);
}

void CSkinModel::AddPausable(IDisconnectAndPause* object, bool owned) {
  if (object == nullptr)
    return;
  if (!IsEnabled())
    object->Pause(true);
  mPausables.push_back(object);
  if (owned)
    mOwnedObjects.push_back(new TDestroyAdapter<IDisconnectAndPause>(object));
}

void CSkinModel::AddDisconnectable(Core::IDisconnect* object, bool owned) {
  if (object == nullptr)
    return;
  mDisconnectables.push_back(object);
  if (owned)
    mOwnedObjects.push_back(new TDestroyAdapter<Core::IDisconnect>(object));
}

void CSkinModel::RemoveDisconnectable(Core::IDisconnect* object) {
  mDisconnectables.remove(object);
}

void CSkinModel::AddOwnedObject(Core::IDestroy* object) {
  if (object != nullptr)
    mOwnedObjects.push_back(object);
}

namespace {
// The entries after the first count, reached from the end: a collection item
// marks the lists as it starts and asks at its end, so the walk costs what
// the item added, not what the model held before it.
template <class T> std::vector<T*> EntriesAfter(const std::list<T*>& list, std::size_t count) {
  if (list.size() <= count)
    return {};
  return std::vector<T*>(std::prev(list.end(), static_cast<std::ptrdiff_t>(list.size() - count)), list.end());
}

// Takes the entries out of list and answers those it held, newest first.
// One item's entries lie together (whole stretches of other items go, never
// parts): found from both ends at once, then taken around the hit, so items
// leaving oldest first (a Clear) or newest first (a count falling) cost
// what they hold. Anything not found so lands in a full walk.
template <class T> std::vector<T*> TakeEntries(std::list<T*>& list, const std::vector<T*>& entries) {
  std::vector<T*> taken;
  if (entries.empty())
    return taken;
  // Counted: one object may be listed twice (an add and its own face).
  std::unordered_map<T*, std::size_t> wanted;
  for (T* entry : entries)
    ++wanted[entry];
  const auto isWanted = [&wanted](T* entry) { return wanted.find(entry) != wanted.end(); };
  const auto take = [&](typename std::list<T*>::iterator it) {
    auto found = wanted.find(*it);
    if (--found->second == 0)
      wanted.erase(found);
    taken.push_back(*it);
    return list.erase(it);
  };
  auto hit = list.end();
  for (auto front = list.begin(), back = list.end(); front != back;) {
    if (isWanted(*front)) {
      hit = front;
      break;
    }
    if (++front == back)
      break;
    if (isWanted(*--back)) {
      hit = back;
      break;
    }
  }
  if (hit == list.end())
    return taken;
  while (hit != list.begin() && isWanted(*std::prev(hit)))
    --hit;
  while (hit != list.end() && isWanted(*hit))
    hit = take(hit);
  for (auto it = list.end(); it != list.begin() && !wanted.empty();) {
    --it;
    if (isWanted(*it))
      it = take(it);
  }
  std::reverse(taken.begin(), taken.end());
  return taken;
}
} // namespace

SModelListsMark CSkinModel::MarkLists() const {
  return {mPausables.size(), mDisconnectables.size(), mProxies.size(), mOwnedObjects.size()};
}

SModelAdditions CSkinModel::GetAddedSince(const SModelListsMark& mark) const {
  return {EntriesAfter(mPausables, mark.pausables), EntriesAfter(mDisconnectables, mark.disconnectables),
          EntriesAfter(mProxies, mark.proxies), EntriesAfter(mOwnedObjects, mark.owned)};
}

void CSkinModel::DropAdditions(const SModelAdditions& additions) {
  // Safe within DisconnectAll (a collection there disconnecting its items):
  // only the item's own entries go, all after the collection's, so the
  // walk of the lists goes on over what is left.
  // Every connection goes before anything is destroyed, as in Clear.
  for (Core::IDisconnect* entry : TakeEntries(mDisconnectables, additions.disconnectables))
    entry->Disconnect();
  for (IDisconnectAndPause* entry : TakeEntries(mPausables, additions.pausables))
    entry->Disconnect();
  TakeEntries(mProxies, additions.proxies);
  // Taken out of the list before the first is destroyed: a destructor that
  // adds to or drops from the model meets a consistent list.
  for (Core::IDestroy* entry : TakeEntries(mOwnedObjects, additions.owned))
    delete entry;
}

bool CSkinModel::AddExposedObject(const char* id, Runtime::IDynamicObject* object) {
  if (id == nullptr)
    return false;
  if (object == nullptr)
    object = mObjects.FindObject(id);
  if (object == nullptr)
    return false;
  // A duplicate is refused silently: the answer is true either way.
  mExposedObjects.AddObject(id, object, 0);
  return true;
}

bool CSkinModel::RemoveObject(const char* id) {
  if (id == nullptr)
    return false;
  Runtime::IDynamicObject* object = mObjects.FindObject(id);
  if (object == nullptr)
    return false;
  Unwatch(object);
  // The entry is destroyed with its id: any other id the persistent or
  // exposed dictionary keeps for the same entry goes too, so nothing there
  // refers to a destroyed object.
  for (CAppObjectsDictionary* references : {&mExposedObjects, &mPersistentObjects}) {
    std::vector<std::string> ids;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> it(references->CreateIdIterator());
    for (; it && !it->IsEnd(); it->Next())
      if (references->FindObject(it->GetValue()) == object)
        ids.emplace_back(it->GetValue());
    for (const std::string& reference : ids)
      references->RemoveObject(reference.c_str());
  }
  mObjects.RemoveObject(id);
  return mObjects.FindObject(id) == nullptr;
}

void CSkinModel::DisconnectAll() {
  SetEnabled(false);
  std::unique_ptr<Containers::IConstIterator<Runtime::IDynamicObject>> it(mPersistentObjects.CreateConstIterator());
  for (; it && !it->IsEnd(); it->Next())
    Unwatch(const_cast<Runtime::IDynamicObject*>(it->GetValue()));
  for (auto& [object, chain] : mMetadataWatches)
    delete chain;
  mMetadataWatches.clear();
  // The links and connections first: the model's own may reach objects a
  // collection's item published here (a forward reference to an item's
  // parameter), and the items destroy those as they go. The links an item
  // added to these lists are then disconnected again as it goes, which
  // every link allows. The items take their entries out of the lists while
  // the walk of the others runs (only entries after the collection's).
  for (IDisconnectAndPause* entry : mPausables)
    entry->Disconnect();
  for (Core::IDisconnect* entry : mDisconnectables)
    entry->Disconnect();
  mPausables.clear();
  mDisconnectables.clear();
  mProxies.clear();
}

void CSkinModel::Clear() {
  DisconnectAll();
  mExposedObjects.Clear();
  mPersistentObjects.Clear();
  mObjects.Clear();
  // Newest first: a sub-object (a capture mux, a bound wrapper) is added
  // after its owner and still refers to it while it is destroyed. The list
  // is taken first so a destructor adding to the model adds to a new one.
  std::list<Core::IDestroy*> owned;
  owned.swap(mOwnedObjects);
  for (auto entry = owned.rbegin(); entry != owned.rend(); ++entry)
    delete *entry;
  mRequiredIds.Clear();
  mExposedIds.Clear();
  mScriptEngine = nullptr;
}

} // namespace Wicker::AppEngine
