/*
 * Keeps a set of named, typed items that share one lock, with optional factories beside them. The
 * methods that add an item all go through AddItem, which builds the object, copies the
 * description, sets a first value and stores the object wrapped in a dynamic object. CreateObject
 * and DestroyObject ask the factories first and then a proxy factory over the items. Copying the
 * set holds the source's lock and rebuilds its items through CopyKind.
 */
#include "Wicker/DataModel/Objects/CMTSharedMetadata.h"

#include <type_traits>

#include "Wicker/Containers/TConstValueIteratorMux.h"
#include "Wicker/DataModel/CaptureDynamicObjects.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CEnumToText.h"
#include "Wicker/DataModel/Objects/CNamedObjectsMTProxyFactory.h"
#include "Wicker/DataModel/Objects/IDynamicPropertyValueLoader.h"
#include "Wicker/DataModel/Objects/TMTCaptureObject.h"
#include "Wicker/DataModel/Objects/TRuntimeObjectFactory.h"
#include "Wicker/Runtime/CDynamicObject.h"

namespace Wicker::DataModel::Objects {

namespace {

CParamInfo LockedInfo(double value, const char* comment) {
  return CParamInfo(kParamTypeBoolean, 0, 1, value, "Locked", nullptr, comment, new CEnumToText("Off;On", 0));
}

// The dynamic object of an item, owning it: the builder's, so that an item
// answers its value writer and reader (a model state saves and restores it)
// beside its value, event and description. The builder has no writable
// custom-property form (its reader needs an init factory): that one offers
// the value faces alone.
template <class I, class IConst, class TObject> Runtime::CDynamicObject* BuildItem(TObject* object, bool writable) {
  // The object has the same class either way; a read-only item differs in that only its IConst
  // pointer is handed to the builder. CopyKind later tells the two apart by the interfaces they
  // answer.
  if (!writable)
    return CreateConstCaptureDynamicObject(static_cast<IConst*>(object), true, 0);
  // Decided at compile time, so the builder call in the other branch is not instantiated for
  // custom properties.
  if constexpr (std::is_same_v<I, ICaptureCustomProperty>) {
    // The count matches the six interfaces added below.
    auto* dynamic = new Runtime::CDynamicObject(6);
    // The object sits behind its read-only pointer; the first holder owns it.
    dynamic->AddInterfaceOf<IConst>(object, true);
    dynamic->AddInterfaceOf<I>(object, false);
    dynamic->AddInterfaceOf<Core::ICapture>(object, false);
    dynamic->AddInterfaceOf<Core::IValueChangedEventProvider>(object, false);
    dynamic->AddInterfaceOf<Core::IConstCapture>(object, false);
    dynamic->AddInterfaceOf<IConstObjectInfo>(const_cast<IConstCustomPropertyInfo*>(object->GetInfo()), false);
    return dynamic;
  } else {
    return CreateCaptureDynamicObject(static_cast<I*>(object), true, 0);
  }
}

} // namespace

CMTSharedMetadata::CMTSharedMetadata() = default;

CMTSharedMetadata::CMTSharedMetadata(const CMTSharedMetadata& source)
    : INamedObjectsFactory(), IClonableNamedObjectsFactory() {
  // Held until the constructor ends, so that writers who take the source's lock cannot change
  // items midway. The new items are built on this object's own mLock instead.
  Core::CScopedLock hold(&source.mLock);
  if (source.mFactories != nullptr)
    mFactories.reset(new CNamedObjectsFactoryAggregate(*source.mFactories));
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(source.mItems.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(source.mItems.CreateIdIterator());
  // Objects and names come from two iterators moved in step, which relies on both following the
  // same order of mItems.
  objects->First();
  names->First();
  for (; !objects->IsEnd() && !names->IsEnd(); objects->Next(), names->Next()) {
    // The chain below stops at the first kind that matches, so an item is copied as one kind only;
    // an item of none of the five kinds is left out.
    Runtime::IDynamicObject* item = objects->GetValue();
    const char* name = names->GetValue();
    // Writable forms first: a read-only view of a writable item must not
    // turn the copy read-only.
    CopyKind<CMTCaptureParam, IConstParamInfo, ICaptureParam, IConstCaptureParam>(item, name) ||
        CopyKind<CMTCaptureString, IConstStringInfo, ICaptureString, IConstCaptureString>(item, name) ||
        CopyKind<CMTCaptureCurve, IConstCurveInfo, ICaptureCurve, IConstCaptureCurve>(item, name) ||
        CopyKind<CMTCaptureSurface, IConstSurfaceInfo, ICaptureSurface, IConstCaptureSurface>(item, name) ||
        CopyKind<CMTCaptureCustomProperty, IConstCustomPropertyInfo, ICaptureCustomProperty,
                 IConstCaptureCustomProperty>(item, name);
  }
}

CMTSharedMetadata::~CMTSharedMetadata() {
  mFactories.reset();
  // Cleared in the destructor's body, before any member is destroyed, because the objects were
  // built with a pointer to mLock.
  mItems.Clear();
}

// Tries one kind, first by its writable interface and then by its read-only one. The result says
// whether the item is of this kind, not whether AddItem stored the copy.
template <class TObject, class TInfo, class I, class IConst>
bool CMTSharedMetadata::CopyKind(Runtime::IDynamicObject* item, const char* name) {
  if (I* writable = Runtime::GetInterface<I>(item)) {
    // The item goes along as the value source too, so the copy starts with its current value and
    // not with the description's default.
    AddItem<TObject, TInfo, I, IConst>(name, writable->GetInfo(), true, writable);
    return true;
  }
  if (IConst* readOnly = Runtime::GetInterface<IConst>(item)) {
    AddItem<TObject, TInfo, I, IConst>(name, readOnly->GetInfo(), false, readOnly);
    return true;
  }
  return false;
}

// Returns false and changes nothing for a null name, a null description or a name already in use,
// so the first item under a name stays. Without a value source, the item starts with the default
// from its description.
template <class TObject, class TInfo, class I, class IConst>
bool CMTSharedMetadata::AddItem(const char* name, const TInfo* info, bool writable, IConst* valueSource) {
  if (name == nullptr || info == nullptr || mItems.FindObject(name) != nullptr)
    return false;
  // Each object gets the same lock, so one lock serves the values of the whole set.
  auto* object = new TObject(&mLock);
  // The description must come first, as the default below is read from the object's own copy of
  // it.
  object->GetEditableInfo().CopyFrom(info);
  if (valueSource != nullptr)
    object->SetValueLocked(valueSource->GetValue());
  else
    object->SetValueLocked(TCaptureKind<TInfo>::Default(*object->GetInfo()));
  return mItems.AddObject(name, BuildItem<I, IConst>(object, writable), 1);
}

// AddParam and AddConstParam differ in the writable flag alone, and so do the pairs for the other
// kinds.
bool CMTSharedMetadata::AddParam(const char* name, const IConstParamInfo* info) {
  return AddItem<CMTCaptureParam, IConstParamInfo, ICaptureParam, IConstCaptureParam>(name, info, true);
}
bool CMTSharedMetadata::AddConstParam(const char* name, const IConstParamInfo* info) {
  return AddItem<CMTCaptureParam, IConstParamInfo, ICaptureParam, IConstCaptureParam>(name, info, false);
}
bool CMTSharedMetadata::AddString(const char* name, const IConstStringInfo* info) {
  return AddItem<CMTCaptureString, IConstStringInfo, ICaptureString, IConstCaptureString>(name, info, true);
}
bool CMTSharedMetadata::AddConstString(const char* name, const IConstStringInfo* info) {
  return AddItem<CMTCaptureString, IConstStringInfo, ICaptureString, IConstCaptureString>(name, info, false);
}
bool CMTSharedMetadata::AddCurve(const char* name, const IConstCurveInfo* info) {
  return AddItem<CMTCaptureCurve, IConstCurveInfo, ICaptureCurve, IConstCaptureCurve>(name, info, true);
}
bool CMTSharedMetadata::AddConstCurve(const char* name, const IConstCurveInfo* info) {
  return AddItem<CMTCaptureCurve, IConstCurveInfo, ICaptureCurve, IConstCaptureCurve>(name, info, false);
}
bool CMTSharedMetadata::AddSurface(const char* name, const IConstSurfaceInfo* info) {
  return AddItem<CMTCaptureSurface, IConstSurfaceInfo, ICaptureSurface, IConstCaptureSurface>(name, info, true);
}
bool CMTSharedMetadata::AddConstSurface(const char* name, const IConstSurfaceInfo* info) {
  return AddItem<CMTCaptureSurface, IConstSurfaceInfo, ICaptureSurface, IConstCaptureSurface>(name, info, false);
}
bool CMTSharedMetadata::AddCustomProperty(const char* name, const IConstCustomPropertyInfo* info) {
  return AddItem<CMTCaptureCustomProperty, IConstCustomPropertyInfo, ICaptureCustomProperty,
                 IConstCaptureCustomProperty>(name, info, true);
}
bool CMTSharedMetadata::AddConstCustomProperty(const char* name, const IConstCustomPropertyInfo* info) {
  return AddItem<CMTCaptureCustomProperty, IConstCustomPropertyInfo, ICaptureCustomProperty,
                 IConstCaptureCustomProperty>(name, info, false);
}

// Added as const, so that the item is not offered for writing. AddLocked uses the same name, so
// whichever of the two runs first wins and the other returns false.
bool CMTSharedMetadata::AddAlwaysLocked() {
  const CParamInfo info = LockedInfo(1, "Item is Locked when loading presets");
  return AddConstParam("locked", &info);
}

bool CMTSharedMetadata::AddLocked(bool locked) {
  const CParamInfo info = LockedInfo(locked ? 1 : 0, "If true, item is Locked when loading presets");
  return AddParam("locked", &info);
}

bool CMTSharedMetadata::AddLockContext(const char* contexts) {
  // A local description is enough, since AddItem copies it into the new object.
  const CStringInfo info("Lock Context", nullptr, contexts);
  return AddString("lock_context", &info);
}

// Read-only, unlike the lock context.
bool CMTSharedMetadata::AddPersistenceContext(const char* contexts) {
  const CStringInfo info("Persistence Context", nullptr, contexts);
  return AddConstString("persistence_context", &info);
}

// The aggregate is made on first use, so a null mFactories means that there are no factories; the
// other methods test for that.
void CMTSharedMetadata::AddFactory(const Runtime::IClonableNamedObjectsFactory* factory) {
  if (mFactories == nullptr)
    mFactories = std::make_unique<CNamedObjectsFactoryAggregate>();
  mFactories->Add(factory);
}

void CMTSharedMetadata::AddFileLoader(const char* name, const char* classId) {
  // The loader is a local, so this relies on the aggregate keeping a copy of its own rather than
  // the pointer.
  const TRuntimeObjectFactory<IDynamicPropertyValueLoader, IDynamicPropertyValueLoader> loader(name, classId);
  AddFactory(&loader);
}

// A factory that knows the name takes precedence over an item of that name. The proxy factory
// exists for this call only, so the object it returns must not refer to it.
void* CMTSharedMetadata::CreateObject(const char* name, const char* typeId, System::IThreadInvoker* consumer) const {
  if (mFactories != nullptr)
    if (void* object = mFactories->CreateObject(name, typeId, consumer))
      return object;
  return CNamedObjectsMTProxyFactory(&mItems, &mLock).CreateObject(name, typeId, consumer);
}

// Follows the order of CreateObject: what the factories do not accept goes to a proxy factory.
// This is another instance than the one that created the object, so destruction cannot depend on
// state kept in the instance.
bool CMTSharedMetadata::DestroyObject(void* object, const char* typeId) const {
  if (mFactories != nullptr && mFactories->DestroyObject(object, typeId))
    return true;
  return CNamedObjectsMTProxyFactory(&mItems, &mLock).DestroyObject(object, typeId);
}

Containers::IConstValueIterator<const char*>* CMTSharedMetadata::CreateNamesIterator() const {
  Containers::IConstValueIterator<const char*>* items = mItems.CreateIdIterator();
  if (mFactories == nullptr)
    return items;
  // CreateObject also looks in the factories, so their names are joined to those of the items.
  return new Containers::TConstValueIteratorMux<const char*>(items, mFactories->CreateNamesIterator());
}

} // namespace Wicker::DataModel::Objects
