/*
 * Picks the script proxy for a model object, builds it inside a tree's block, and runs the
 * callbacks and element lists that event and collection proxies keep. A kind number from KindOf
 * selects both the size in ProxySize and the class in ConstructProxy, so these must agree on each
 * kind. Kill clears the model pointer; after that, adding or removing an event callback raises a
 * script exception. Event and collection proxies also listen to their model object and therefore
 * detach from it before forgetting it.
 */
#include "Wicker/AngelScriptEngine/CASProxies.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace Wicker::AppEngineAngelScript {

using namespace AngelScript;

namespace {

template <class I> I* Ask(Runtime::IDynamicObject* object) {
  return Runtime::GetInterface<I>(object);
}

template <class I> bool Offers(const Runtime::IDynamicObject* object) {
  return Runtime::GetInterface<I>(object) != nullptr;
}

void Raise(const char* text) {
  // Without a running script there is nobody to receive the exception, so the text is dropped.
  // Setting it only marks the context: the C++ caller keeps running and must still return a value.
  if (asIScriptContext* context = asGetActiveContext())
    context->SetException(text, true);
}

// Who a callback is: the function (a delegate's own function) with its
// declaration, and a delegate's object.
struct SIdentity {
  std::string declaration;
  void* object = nullptr;
};

// Two delegates made from the same object and method are separate function objects, so comparing
// callback pointers would not match them. The identity is therefore the pair of target object and
// full declaration; for a plain function the object stays null.
SIdentity IdentityOf(asIScriptFunction* callback) {
  SIdentity identity;
  asIScriptFunction* function = callback;
  if (callback->GetFuncType() == asFUNC_DELEGATE) {
    function = callback->GetDelegateFunction();
    identity.object = callback->GetDelegateObject();
  }
  if (function != nullptr) {
    const char* declaration = function->GetDeclaration(true, true, true);
    // Copied into a string because the library returns a pointer into a temporary buffer that a
    // later call may overwrite.
    identity.declaration = declaration != nullptr ? declaration : "";
  }
  return identity;
}

} // namespace

void RaiseDeadObjectAccess() {
  Raise("Dead object access");
}

int KindOf(const Runtime::IDynamicObject* object) {
  using namespace DataModel;
  if (object == nullptr)
    return kObjectKind;
  // Each writable interface is asked for before its constant counterpart. An object offering both
  // ICaptureParam and IConstCaptureParam becomes kParamKind; with the tests swapped it would lose
  // its writable proxy.
  if (Offers<ICaptureParam>(object))
    return kParamKind;
  if (Offers<IConstCaptureParam>(object))
    return kConstParamKind;
  if (Offers<ICaptureString>(object))
    return kStringKind;
  if (Offers<IConstCaptureString>(object))
    return kConstStringKind;
  if (Offers<ICaptureCurve>(object))
    return kCurveKind;
  if (Offers<IConstCaptureCurve>(object))
    return kConstCurveKind;
  if (Offers<ICaptureSurface>(object))
    return kSurfaceKind;
  if (Offers<IConstCaptureSurface>(object))
    return kConstSurfaceKind;
  if (Offers<ICaptureCustomProperty>(object))
    return kPropertyKind;
  if (Offers<IConstCaptureCustomProperty>(object))
    return kConstPropertyKind;
  if (Offers<Objects::IConstAction>(object))
    return kActionKind;
  if (Offers<IConstCollection>(object))
    return kCollectionKind;
  if (Offers<Core::IEventProvider>(object))
    return kEventKind;
  return kObjectKind;
}

const char* KindName(int kind) {
  static constexpr const char* kNames[] = {"Object",        "Param",      "ConstParam", "String",       "ConstString",
                                           "Curve",         "ConstCurve", "Surface",    "ConstSurface", "Property",
                                           "ConstProperty", "Action",     "Collection", "Event"};
  // Kind 13 gives "Event", while 14 or -1 falls back to "Object", so the table is not read out of
  // range. A new kind needs a new name and a new upper bound here.
  return kind >= 1 && kind <= 13 ? kNames[kind] : kNames[0];
}

// Must name the same class as ConstructProxy does for each kind: script members begin at this
// offset, so a size too small would let them overlap the proxy.
std::size_t ProxySize(int kind) {
  switch (kind) {
  case kParamKind:
    return sizeof(CASCaptureParamProxy);
  case kConstParamKind:
    return sizeof(CASConstCaptureParamProxy);
  case kStringKind:
    return sizeof(CASCaptureStringProxy);
  case kConstStringKind:
    return sizeof(CASConstCaptureStringProxy);
  case kCurveKind:
    return sizeof(CASCaptureCurveProxy);
  case kConstCurveKind:
    return sizeof(CASConstCaptureCurveProxy);
  case kSurfaceKind:
    return sizeof(CASCaptureSurfaceProxy);
  case kConstSurfaceKind:
    return sizeof(CASConstCaptureSurfaceProxy);
  case kPropertyKind:
    return sizeof(CASCaptureCustomPropertyProxy);
  case kConstPropertyKind:
    return sizeof(CASConstCaptureCustomPropertyProxy);
  case kActionKind:
    return sizeof(CASConstActionProxy);
  case kCollectionKind:
    return sizeof(CASCollectionProxy);
  case kEventKind:
    return sizeof(CASEventProviderProxy);
  default:
    return sizeof(CASProxyBase);
  }
}

// Placement new leaves the memory with the tree, which later runs the destructor itself; the
// result must not be deleted. The base constructor also enters the proxy in the tree's list.
CASProxyBase* ConstructProxy(int kind, void* block, CASObjectTree* tree, Runtime::IDynamicObject* object) {
  using namespace DataModel;
  switch (kind) {
  case kParamKind:
    return new (block) CASCaptureParamProxy(kind, tree, Ask<ICaptureParam>(object));
  case kConstParamKind:
    return new (block) CASConstCaptureParamProxy(kind, tree, Ask<IConstCaptureParam>(object));
  case kStringKind:
    return new (block) CASCaptureStringProxy(kind, tree, Ask<ICaptureString>(object));
  case kConstStringKind:
    return new (block) CASConstCaptureStringProxy(kind, tree, Ask<IConstCaptureString>(object));
  case kCurveKind:
    return new (block) CASCaptureCurveProxy(kind, tree, Ask<ICaptureCurve>(object));
  case kConstCurveKind:
    return new (block) CASConstCaptureCurveProxy(kind, tree, Ask<IConstCaptureCurve>(object));
  case kSurfaceKind:
    return new (block) CASCaptureSurfaceProxy(kind, tree, Ask<ICaptureSurface>(object));
  case kConstSurfaceKind:
    return new (block) CASConstCaptureSurfaceProxy(kind, tree, Ask<IConstCaptureSurface>(object));
  case kPropertyKind:
    // This proxy keeps the model object itself and not an interface pointer, so the interface is
    // only tested for; an object without it yields a proxy that is dead from the start.
    return new (block)
        CASCaptureCustomPropertyProxy(kind, tree, Offers<ICaptureCustomProperty>(object) ? object : nullptr);
  case kConstPropertyKind:
    return new (block)
        CASConstCaptureCustomPropertyProxy(kind, tree, Offers<IConstCaptureCustomProperty>(object) ? object : nullptr);
  case kActionKind:
    return new (block) CASConstActionProxy(tree, Ask<Objects::IConstAction>(object));
  case kCollectionKind:
    return new (block) CASCollectionProxy(tree, Ask<IConstCollection>(object));
  case kEventKind:
    return new (block) CASEventProviderProxy(tree, Ask<Core::IEventProvider>(object));
  default:
    // An unknown number is stored as kObjectKind, matching the default size in ProxySize.
    return new (block) CASProxyBase(kObjectKind, tree);
  }
}

void CASEventProviderProxy::Kill() {
  // The listener is registered only while callbacks exist, so this test has to come before the
  // list is cleared. A second Kill, as from the destructor after the tree's KillAll, finds null
  // and an empty list and does nothing.
  if (mProvider != nullptr && !mCallbacks.empty())
    mProvider->RemoveListener(&mListener);
  for (asIScriptFunction* callback : mCallbacks)
    callback->Release();
  mCallbacks.clear();
  mProvider = nullptr;
}

void CASEventProviderProxy::Add(asIScriptFunction* callback) {
  if (mProvider == nullptr) {
    RaiseDeadObjectAccess();
  } else if (callback != nullptr) {
    // The list takes its own reference here, and the release at the end gives back the one passed
    // in. A callback added twice is listed twice and runs twice.
    callback->AddRef();
    mCallbacks.push_back(callback);
    // Only the step from empty to one entry subscribes; subscribing on each addition would
    // register the same listener repeatedly.
    if (mCallbacks.size() == 1)
      mProvider->AddListener(&mListener);
  }
  if (callback != nullptr)
    callback->Release();
}

void CASEventProviderProxy::Remove(asIScriptFunction* callback) {
  if (mProvider == nullptr) {
    RaiseDeadObjectAccess();
  } else if (callback != nullptr) {
    const SIdentity wanted = IdentityOf(callback);
    const auto found = std::find_if(mCallbacks.begin(), mCallbacks.end(), [&](asIScriptFunction* listed) {
      const SIdentity identity = IdentityOf(listed);
      return identity.object == wanted.object && identity.declaration == wanted.declaration;
    });
    // Just the first match goes: removing f from f, g, f leaves g, f. A callback that is not
    // listed is ignored without an exception.
    if (found != mCallbacks.end()) {
      (*found)->Release();
      mCallbacks.erase(found);
      // Keeps the subscription tied to a non-empty list, which Kill relies on when it decides
      // whether to detach.
      if (mCallbacks.empty())
        mProvider->RemoveListener(&mListener);
    }
  }
  if (callback != nullptr)
    callback->Release();
}

void CASEventProviderProxy::OnEvent() {
  asIScriptContext* context = asGetActiveContext();
  if (context == nullptr)
    return;
  // A callback may add or remove callbacks: the run goes over a copy that
  // holds its own references.
  std::vector<asIScriptFunction*> callbacks = mCallbacks;
  for (asIScriptFunction* callback : callbacks)
    callback->AddRef();
  for (asIScriptFunction* callback : callbacks) {
    // Saves the state of the script that is already running, so the callback can execute on the
    // same context. On failure the loop stops, but the references taken above are still released
    // below.
    if (context->PushState() < 0)
      break;
    // The outcome of a callback is not examined, so one that fails does not keep the next from
    // running. PopState is needed on either path to restore the interrupted script.
    if (context->Prepare(callback) >= 0)
      context->Execute();
    context->PopState();
  }
  for (asIScriptFunction* callback : callbacks)
    callback->Release();
}

CASCollectionProxy::CASCollectionProxy(CASObjectTree* tree, DataModel::IConstCollection* collection)
    : CASProxyBase(kCollectionKind, tree), mCollection(collection),
      mCountListener(this, &CASCollectionProxy::OnCountChanging),
      mChangeListener(this, &CASCollectionProxy::OnChanged) {
  // A null collection makes a proxy that is dead at once and has no listeners. Either event may be
  // missing, so each is tested separately.
  if (mCollection != nullptr) {
    if (auto* event = mCollection->GetCountChangingEvent())
      event->AddListener(&mCountListener);
    if (auto* event = mCollection->GetChangedEvent())
      event->AddListener(&mChangeListener);
  }
}

void CASCollectionProxy::Setup(int elementBlockCount, Core::ICommand* beginChange, Core::ICommand* endChange) {
  // Resize converts this count to an unsigned size, where -1 would turn into a huge reservation;
  // negative counts therefore become 0.
  mElementBlockCount = std::max(0, elementBlockCount);
  mBeginChange = beginChange;
  mEndChange = endChange;
}

void CASCollectionProxy::Kill() {
  if (mCollection != nullptr) {
    // The events are reached through the collection, so both listeners must go before the pointer
    // is cleared. Repeating Kill is harmless, as Resize(0) then has nothing to drop.
    if (auto* event = mCollection->GetCountChangingEvent())
      event->RemoveListener(&mCountListener);
    if (auto* event = mCollection->GetChangedEvent())
      event->RemoveListener(&mChangeListener);
  }
  mCollection = nullptr;
  Resize(0);
}

void CASCollectionProxy::Resize(std::size_t count) {
  for (std::size_t i = count; i < mElements.size(); ++i) {
    if (CASObjectTree* element = mElements[i]) {
      // A script may still hold a handle to the element, in which case Release alone would not end
      // the tree. Killing its proxies first makes such handles dead immediately, while their
      // memory stays until the last handle goes.
      element->KillAll();
      element->Release();
    }
  }
  const std::size_t old = mElements.size();
  mElements.resize(count, nullptr);
  // Runs only on growth: from 3 to 5 it fills slots 3 and 4, while from 5 to 3 the loop above has
  // dropped those two. Each new tree starts with one reference, owned by this list.
  for (std::size_t i = old; i < count; ++i)
    mElements[i] = new CASObjectTree(static_cast<std::size_t>(mElementBlockCount));
}

void* CASCollectionProxy::At(std::uint32_t index) const {
  if (index >= mElements.size()) {
    Raise("Index out of bounds");
    return nullptr;
  }
  const CASObjectTree* element = mElements[index];
  // Trees created by Resize stay uninitialised until SetInitialized is called on them, so a
  // freshly added slot raises this exception instead of returning a null root silently.
  if (element == nullptr || !element->IsInitialized()) {
    Raise("Uninitialized element at Index");
    return nullptr;
  }
  // No reference is added for the caller here.
  return element->GetRoot();
}

void CASCollectionProxy::OnCountChanging(int count) {
  if (mBeginChange != nullptr)
    mBeginChange->Execute();
  // Only shrinking is handled at this point: going from 5 to 3 kills elements 3 and 4, while a
  // count of 8 leaves the list as it is. The begin command runs first, with the old elements still
  // present. Negative counts are ignored.
  if (count >= 0 && static_cast<std::size_t>(count) < mElements.size())
    Resize(static_cast<std::size_t>(count));
}

void CASCollectionProxy::OnChanged() {
  if (mEndChange != nullptr)
    mEndChange->Execute();
}

} // namespace Wicker::AppEngineAngelScript
