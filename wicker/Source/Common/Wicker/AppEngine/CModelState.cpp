/*
 * Takes a snapshot of a dictionary of model objects as lists of named values, puts it back onto
 * live objects, and writes or reads it through a data stream. CaptureAt and ApplyAt recurse into
 * groups and object metadata; each nested level is a CModelState with its own copy of the context
 * and partial flag, and two separate depth counters bound the recursion. Entries find their
 * objects by name alone, and the persistency policy decides which values are saved and restored.
 * mInitialised records that the stored properties have connected initialisers, so that ApplyAt can
 * skip that step.
 */
#include "Wicker/AppEngine/CModelState.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>

#include "Wicker/AppEngine/MetadataStateProxies.h"
#include "Wicker/AppEngine/ModelStateInterfaces.h"
#include "Wicker/DataModel/CDataModelPersistencyPolicy.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/Objects/CCurveInfo.h"
#include "Wicker/DataModel/Objects/CSurfaceInfo.h"
#include "Wicker/Runtime/CDynamicObjectsDictionary.h"
#include "Wicker/Serialization/TStdContainerSerializer.h"

namespace Wicker::AppEngine {

namespace {

using DataModel::ICaptureCurve;
using DataModel::ICaptureCustomProperty;
using DataModel::ICaptureParam;
using DataModel::ICaptureString;
using DataModel::ICaptureSurface;
using DataModel::IConstObjectInfo;
using Runtime::GetInterface;
using Runtime::IDynamicObject;

const DataModel::IDataModelPersistencyPolicy& Policy() { return *DataModel::CDataModelPersistencyPolicy::GetDefault(); }

bool NameLess(const Core::CCharString& a, const Core::CCharString& b) {
  return std::strcmp(a.CStr(), b.CStr()) < 0; // strcmp compares unsigned bytes
}

// std::list sorts stably, so entries with equal names keep their order and an apply sets the later
// one last.
template <class TList> void SortByName(TList& list) {
  list.sort([](const auto& a, const auto& b) { return NameLess(a.name, b.name); });
}

/// The name without its suffix, or false when it does not end with it.
bool StripSuffix(const Core::CCharString& name, const char* suffix, std::string& id) {
  const std::size_t length = std::strlen(name.CStr());
  const std::size_t suffixLength = std::strlen(suffix);
  // A name that is nothing but the suffix is refused, so id is never empty on success. For
  // "bank.count" and ".count" the lengths are 10 and 6, the comparison starts at offset 4 and id
  // becomes "bank".
  if (length <= suffixLength || std::strcmp(name.CStr() + length - suffixLength, suffix) != 0)
    return false;
  id.assign(name.CStr(), length - suffixLength);
  return true;
}

template <class TList> bool WriteList(Serialization::IWriteDataStream& stream, const char* entry, const TList& list,
                                      const char* prefix) {
  // An empty list writes no entry at all; ReadList turns the missing entry of a full state back
  // into an empty list.
  if (list.empty())
    return true;
  return stream.WriteObject(entry, Serialization::TStdContainerSerializer<TList>(list, prefix));
}

template <class TList> bool ReadList(Serialization::IReadDataStream& stream, const char* entry, TList& list,
                                     const char* prefix,
                                     Core::TIArgCommand<typename TList::value_type&>* initializer = nullptr) {
  using TItem = typename TList::value_type;
  Serialization::TStdContainerDeSerializer<TItem, TList> reader(list, prefix, initializer);
  const bool ok = stream.ReadObject(entry, reader);
  // Invoked tells a missing entry from one that was there but failed to read: only the missing one
  // counts as success here. In a partial stream a missing list is left as it is.
  if (!reader.Invoked() && !stream.IsPartial()) {
    // An absent list of a full state is an empty list.
    list.clear();
    return true;
  }
  // A partial stream never reports a failed list; a full one reports the result of reading the
  // entry.
  return ok || stream.IsPartial();
}

/// A new initialiser of factory (null without one), connected to info when
/// given.
DataModel::Objects::ICustomPropertyInit* MakeInit(DataModel::Objects::ICustomPropertyInitFactory* factory,
                                                  const DataModel::Objects::IConstCustomPropertyInfo* info,
                                                  bool connect) {
  DataModel::Objects::ICustomPropertyInit* init = factory != nullptr ? factory->CreateInit() : nullptr;
  // Without connect, info is ignored. Callers that do not know the live property yet, such as a
  // read or a change of factory, pass null and false.
  if (init != nullptr && connect)
    init->Connect(info);
  return init;
}

/// Prepares each property item read: a value object created while reading
/// is initialised before it reads its content.
class CPropNameValueInit : public Core::TIArgCommand<CModelState::CProperty&> {
public:
  explicit CPropNameValueInit(DataModel::Objects::ICustomPropertyInitFactory* factory) : mFactory(factory) {}
  void Execute(CModelState::CProperty& item) override {
    // The initialiser is not connected, because a read knows only the stored name. ApplyAt makes a
    // connected one when it meets the live property and mInitialised is still false.
    if (mFactory != nullptr)
      item.SetInitializer(MakeInit(mFactory, nullptr, false));
  }

private:
  DataModel::Objects::ICustomPropertyInitFactory* mFactory;
};

/// Gives each nested state read the reading state's init factory.
class CModelStateNameValueInit : public Core::TIArgCommand<CModelState::CNested&> {
public:
  explicit CModelStateNameValueInit(DataModel::Objects::ICustomPropertyInitFactory* factory) : mFactory(factory) {}
  void Execute(CModelState::CNested& item) override {
    // DeSerializeAt builds its own item initialisers from mInitFactory, so a nested state needs
    // the factory before its properties are read.
    if (mFactory != nullptr)
      item.value.SetCustomPropertyInitFactory(mFactory);
  }

private:
  DataModel::Objects::ICustomPropertyInitFactory* mFactory;
};

} // namespace

DataModel::Objects::ICustomPropertyInitFactory*
CModelState::SetCustomPropertyInitFactory(DataModel::Objects::ICustomPropertyInitFactory* factory) {
  DataModel::Objects::ICustomPropertyInitFactory* previous = mInitFactory;
  // The same factory again keeps the existing initialisers, including connected ones, instead of
  // replacing them with unconnected ones.
  if (factory == previous)
    return previous;
  mInitFactory = factory;
  // With a null factory MakeInit returns null, so every stored property is given a null
  // initialiser.
  for (CProperty& entry : properties)
    entry.SetInitializer(MakeInit(factory, nullptr, false));
  for (std::list<CNested>* nested : {&groups, &meta})
    for (CNested& entry : *nested)
      entry.value.SetCustomPropertyInitFactory(factory);
  return previous;
}

void CModelState::ResetCustomPropertyInitializers() {
  for (CProperty& entry : properties)
    entry.SetInitializer(MakeInit(mInitFactory, nullptr, false));
  for (std::list<CNested>* nested : {&groups, &meta})
    for (CNested& entry : *nested)
      entry.value.ResetCustomPropertyInitializers();
  // The new initialisers are unconnected, so the flag has to drop: the next ApplyAt then connects
  // one for each stored property it finds in the model.
  mInitialised = false;
}

// Keeps mInitFactory, so a Capture, which clears first, still prepares its properties with the
// factory set earlier.
void CModelState::Clear() {
  params.clear();
  curves.clear();
  surfaces.clear();
  strings.clear();
  properties.clear();
  collectionCounts.clear();
  groups.clear();
  meta.clear();
  mContext.Clear();
  mPartial = false;
  mInitialised = false;
}

void CModelState::SetContext(const Containers::IConstNamedAttributes* context) {
  // The old context goes first, so a null argument leaves an empty context, and a caller must not
  // pass this state's own mContext.
  mContext.Clear();
  if (context != nullptr)
    mContext = *context;
  // Nested states ask the policy with their own copy of the context, so a change has to reach each
  // of them.
  for (std::list<CNested>* nested : {&groups, &meta})
    for (CNested& entry : *nested)
      entry.value.SetContext(context);
}

// Orders this level only; a nested state is sorted at the end of its own CaptureAt.
void CModelState::Sort() {
  SortByName(params);
  SortByName(curves);
  SortByName(surfaces);
  SortByName(strings);
  SortByName(properties);
  SortByName(collectionCounts);
  SortByName(groups);
  SortByName(meta);
}

bool CModelState::Capture(const Runtime::IConstDynamicObjectsDictionary& objects,
                          const Containers::IConstNamedAttributes* context, bool partial) {
  Clear();
  if (context != nullptr)
    mContext = *context;
  mPartial = partial;
  CaptureAt(objects, 0, 0);
  // Tells whether an init factory was there to prepare the properties, not whether anything was
  // captured: without a factory this is false even for a full snapshot.
  return mInitialised;
}

void CModelState::CaptureMetadata(const char* id, const IConstObjectInfo* info, int depth, int metadataDepth) {
  const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetMetadata() : nullptr;
  // Metadata may describe itself again; deeper levels are not kept.
  if (metadata == nullptr || metadataDepth >= kMaxMetadataDepth)
    return;
  Runtime::CDynamicObjectsDictionary items;
  // The proxies live only for this call. The nested capture below copies their values, so nothing
  // in the state points to them afterwards.
  if (!BuildMetadataProxiesForSave(*metadata, items, &mContext, &Policy()))
    return;
  // The suffix ties the entry to its owner: metadata of "cutoff" is stored as "cutoff.meta", and
  // ApplyMetadata strips it again to find the object.
  meta.emplace_back((std::string(id) + ".meta").c_str(), CModelState(mInitFactory));
  CModelState& nested = meta.back().value;
  // Context and partial flag must be in place before CaptureAt, which asks the policy with the
  // context and hands both on to deeper levels.
  nested.mContext = mContext;
  nested.mPartial = mPartial;
  // Only the metadata counter grows. depth is passed on unchanged, so metadata inside a group
  // still counts against the group limit of that level.
  nested.CaptureAt(items, depth, metadataDepth + 1);
}

bool CModelState::CaptureAt(const Runtime::IConstDynamicObjectsDictionary& objects, int depth, int metadataDepth) {
  std::unique_ptr<Containers::IConstIterator<IDynamicObject>> it(objects.CreateConstIterator());
  // Objects and ids come from two iterators moved in step, so the dictionary must deliver both in
  // the same order.
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  if (it && ids) {
    // Counts are stored without asking the policy. A collection "voice" of 16 items gives the
    // entry "voice.count" with 16.
    for (it->First(), ids->First(); !it->IsEnd() && !ids->IsEnd(); it->Next(), ids->Next())
      if (const auto* collection = GetInterface<ICollection>(it->GetValue()))
        collectionCounts.emplace_back((std::string(ids->GetValue()) + ".count").c_str(), collection->GetCount());
    const Containers::IConstNamedAttributes* context = &mContext;
    for (it->First(), ids->First(); !it->IsEnd() && !ids->IsEnd(); it->Next(), ids->Next()) {
      const IDynamicObject* object = it->GetValue();
      const char* id = ids->GetValue();
      const IConstObjectInfo* info = GetInterface<IConstObjectInfo>(object);
      const bool saved = Policy().IsSaved(context, info);
      // Comes before the checks of saved: an object whose value is not saved can still have
      // metadata that is.
      CaptureMetadata(id, info, depth, metadataDepth);
      // The tests from here on are independent, not alternatives: an object that offers several of
      // these interfaces gets an entry in each matching list.
      if (const auto* param = GetInterface<ICaptureParam>(object); param && saved)
        params.emplace_back(id, param->GetValue());
      // Curves, surfaces and custom properties are stored as clones, so later changes to the live
      // object do not reach the snapshot.
      if (const auto* curve = GetInterface<ICaptureCurve>(object); curve && saved)
        curves.emplace_back(id, curve->GetValue().Clone());
      if (const auto* surface = GetInterface<ICaptureSurface>(object); surface && saved)
        surfaces.emplace_back(id, surface->GetValue().Clone());
      if (const auto* text = GetInterface<ICaptureString>(object); text && saved)
        strings.emplace_back(id, Core::CCharString(text->GetValue()));
      if (const auto* property = GetInterface<ICaptureCustomProperty>(object); property && saved) {
        properties.emplace_back(id, property->GetValue().Clone());
        // The live property is at hand, so its initialiser is connected to the info at once; this
        // is what lets mInitialised be set at the end.
        properties.back().SetInitializer(MakeInit(mInitFactory, property->GetInfo(), true));
      }
      // Groups may hold groups; a dictionary that reaches itself again stops
      // at the depth limit instead of recursing without end.
      if (const auto* group = GetInterface<IObjectsGroup>(object);
          group && depth < kMaxDepth && Policy().IsSaved(context, group->GetInfo())) {
        // The const_cast is needed because the getter is not const; the capture only reads the
        // dictionary, through a const reference.
        auto* dictionary = const_cast<IObjectsGroup*>(group)->GetObjectsDictionary();
        if (dictionary != nullptr) {
          groups.emplace_back(id, CModelState(mInitFactory));
          CModelState& nested = groups.back().value;
          nested.mContext = mContext;
          nested.mPartial = mPartial;
          nested.CaptureAt(*dictionary, depth + 1, metadataDepth);
        }
      }
    }
  }
  // Runs even when an iterator could not be had, so the lists and the flag are in a defined state
  // either way.
  Sort();
  mInitialised = mInitFactory != nullptr;
  return mInitialised;
}

bool CModelState::Apply(Runtime::IConstDynamicObjectsDictionary& objects) const {
  // Apply is const for the values it holds, yet ApplyAt updates mInitialised and may give stored
  // properties new initialisers. The result says whether a factory is set, not whether objects
  // were changed.
  ApplyAt(objects, 0, 0);
  return mInitialised;
}

void CModelState::ApplyMetadata(Runtime::IConstDynamicObjectsDictionary& objects, int depth, int metadataDepth) const {
  if (metadataDepth >= kMaxMetadataDepth)
    return;
  for (const auto& entry : meta) {
    std::string id;
    // Entries whose name lacks the suffix, or whose object or metadata is not in this model, are
    // passed over, so a state can be applied to a model that differs from the captured one.
    if (!StripSuffix(entry.name, ".meta", id))
      continue;
    const auto* info =
        GetInterface<IConstObjectInfo>(static_cast<const IDynamicObject*>(objects.FindObject(id.c_str())));
    const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetMetadata() : nullptr;
    if (metadata == nullptr)
      continue;
    Runtime::CDynamicObjectsDictionary items;
    if (BuildMetadataProxiesForRestore(*metadata, items, &mContext, &Policy()))
      entry.value.ApplyAt(items, depth, metadataDepth + 1);
  }
}

void CModelState::ApplyCounts(Runtime::IConstDynamicObjectsDictionary& objects) const {
  // A resize may create collections named further up the list, so the walk
  // starts again after every change; a collection that refuses its count
  // would restart it for ever, hence the bound.
  std::size_t restarts = 0;
  // One restart for each entry and one to spare. With a single collection that refuses its count,
  // SetCount is called twice, then restarts equals the limit of 2 and the walk runs to its end.
  const std::size_t maxRestarts = collectionCounts.size() + 1;
  for (auto entry = collectionCounts.begin(); entry != collectionCounts.end();) {
    std::string id;
    auto* collection = StripSuffix(entry->name, ".count", id)
                           ? GetInterface<ICollection>(objects.FindObject(id.c_str()))
                           : nullptr;
    // A stored count below 0 (outside input) is taken as none.
    const int count = entry->value < 0 ? 0 : entry->value;
    if (collection != nullptr && collection->GetCount() != count && restarts < maxRestarts) {
      collection->SetCount(count);
      ++restarts;
      // Starts over from the first name, since entries before this one may have found no
      // collection until the resize created it.
      entry = collectionCounts.begin();
      continue;
    }
    ++entry;
  }
}

void CModelState::ApplyDefaults(Runtime::IConstDynamicObjectsDictionary& objects) const {
  // A name in one of the five value lists keeps its object from all defaults below, also for an
  // interface whose value is not stored. Group, count and metadata names do not count here.
  std::unordered_set<std::string> named;
  for (const auto& e : params)
    named.insert(e.name.CStr());
  for (const auto& e : curves)
    named.insert(e.name.CStr());
  for (const auto& e : surfaces)
    named.insert(e.name.CStr());
  for (const auto& e : strings)
    named.insert(e.name.CStr());
  for (const auto& e : properties)
    named.insert(e.name.CStr());
  std::unique_ptr<Containers::IIterator<IDynamicObject>> it(objects.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  if (!it || !ids)
    return;
  for (it->First(), ids->First(); !it->IsEnd() && !ids->IsEnd(); it->Next(), ids->Next()) {
    IDynamicObject* object = it->GetValue();
    if (named.count(ids->GetValue()) > 0)
      continue;
    const IConstObjectInfo* info = GetInterface<IConstObjectInfo>(static_cast<const IDynamicObject*>(object));
    // An object without info has no defaults to take, so it keeps its value, as does one the
    // policy does not restore.
    if (info == nullptr || !Policy().IsRestored(&mContext, info))
      continue;
    if (auto* param = GetInterface<ICaptureParam>(object); param && param->GetInfo())
      param->SetValue(param->GetInfo()->GetDefault());
    // A default curve, surface or property value may be missing; the live value then stays.
    if (auto* curve = GetInterface<ICaptureCurve>(object); curve && curve->GetInfo())
      if (const Math::IFunction* f = curve->GetInfo()->GetDefaultCurve())
        curve->SetValue(*f);
    if (auto* surface = GetInterface<ICaptureSurface>(object); surface && surface->GetInfo())
      if (const Math::IBinaryFunction* f = surface->GetInfo()->GetDefaultSurface())
        surface->SetValue(*f);
    if (auto* text = GetInterface<ICaptureString>(object); text && text->GetInfo())
      text->SetValue(text->GetInfo()->GetDefaultValue());
    if (auto* property = GetInterface<ICaptureCustomProperty>(object); property && property->GetInfo())
      if (const auto* value = property->GetInfo()->GetDefaultValue())
        property->SetValue(*value);
  }
}

void CModelState::ApplyAt(Runtime::IConstDynamicObjectsDictionary& objects, int depth, int metadataDepth) const {
  const Containers::IConstNamedAttributes* context = &mContext;
  // An object without info is still put to the policy, with a null info, unlike in ApplyDefaults,
  // which skips it.
  auto restored = [&](IDynamicObject* object) {
    return Policy().IsRestored(context, GetInterface<IConstObjectInfo>(static_cast<const IDynamicObject*>(object)));
  };
  // The order matters: a resize may create objects that the lookups by name below need, so counts
  // come first. Defaults come before the stored values.
  ApplyCounts(objects);
  ApplyMetadata(objects, depth, metadataDepth);
  // The same limit as in CaptureAt, so each group level that a capture stores can be applied.
  if (depth < kMaxDepth)
    for (const auto& entry : groups) {
      auto* group = GetInterface<IObjectsGroup>(objects.FindObject(entry.name.CStr()));
      if (group != nullptr && Policy().IsRestored(context, group->GetInfo()))
        if (auto* dictionary = group->GetObjectsDictionary())
          entry.value.ApplyAt(*dictionary, depth + 1, metadataDepth);
    }
  // A partial state says nothing about the objects it does not name, so they keep their values; in
  // a full state they go back to their defaults.
  if (!mPartial)
    ApplyDefaults(objects);
  for (const auto& entry : params) {
    IDynamicObject* object = objects.FindObject(entry.name.CStr());
    if (auto* param = GetInterface<ICaptureParam>(object); param && restored(object))
      param->SetValue(entry.value);
  }
  for (const auto& entry : curves) {
    IDynamicObject* object = objects.FindObject(entry.name.CStr());
    // An entry may hold no object. The live curve then keeps its value, since the name alone
    // already kept ApplyDefaults away from it.
    if (auto* curve = GetInterface<ICaptureCurve>(object); curve && entry.GetObject() && restored(object))
      curve->SetValue(*entry.GetObject());
  }
  for (const auto& entry : surfaces) {
    IDynamicObject* object = objects.FindObject(entry.name.CStr());
    if (auto* surface = GetInterface<ICaptureSurface>(object); surface && entry.GetObject() && restored(object))
      surface->SetValue(*entry.GetObject());
  }
  for (const auto& entry : strings) {
    IDynamicObject* object = objects.FindObject(entry.name.CStr());
    if (auto* text = GetInterface<ICaptureString>(object); text && restored(object))
      text->SetValue(entry.value.CStr());
  }
  for (const auto& stored : properties) {
    IDynamicObject* object = objects.FindObject(stored.name.CStr());
    auto* property = GetInterface<ICaptureCustomProperty>(object);
    if (property == nullptr)
      continue;
    // Needed when the state was not captured with a factory or its initialisers were reset. The
    // stored value is prepared here, before SetValue below hands it to the live property.
    if (!mInitialised && mInitFactory != nullptr && stored.GetObject() != nullptr) {
      // The initialiser belongs to the stored entry, not to its value: an
      // apply prepares the stored value for the live property it goes to.
      auto& entry = const_cast<CProperty&>(stored);
      if (DataModel::Objects::ICustomPropertyInit* init = MakeInit(mInitFactory, property->GetInfo(), true)) {
        entry.SetInitializer(init);
        init->Execute(entry.GetObject());
      }
    }
    if (stored.GetObject() && restored(object))
      property->SetValue(*stored.GetObject());
  }
  // Set only after the loop, so that all properties of this pass are prepared; the next apply then
  // uses the stored values as they are. Without a factory it stays false.
  mInitialised = mInitFactory != nullptr;
}

bool CModelState::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  bool ok = stream->WriteInt("version", kVersion);
  // The write stands before "&& ok", so a failed list does not stop the ones after it from being
  // written; the result still becomes false.
  ok = WriteList(*stream, "params", params, "p") && ok;
  ok = WriteList(*stream, "curves", curves, "c") && ok;
  ok = WriteList(*stream, "surfaces", surfaces, "s") && ok;
  ok = WriteList(*stream, "strings", strings, "s") && ok;
  ok = WriteList(*stream, "collectionCounts", collectionCounts, "c") && ok;
  ok = WriteList(*stream, "properties", properties, "p") && ok;
  ok = WriteList(*stream, "groups", groups, "g") && ok;
  ok = WriteList(*stream, "meta", meta, "m") && ok;
  return ok;
}

bool CModelState::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  return DeSerializeAt(*stream);
}

bool CModelState::DeSerializeAt(Serialization::IReadDataStream& stream) {
  // The context is not part of the written data: it comes from the stream, and without one the old
  // context must not stay in use.
  if (const Containers::IConstNamedAttributes* context = stream.GetContext())
    mContext = *context;
  else
    mContext.Clear();
  mPartial = stream.IsPartial();
  std::int32_t version = 0;
  stream.ReadInt("version", version);
  // A partial stream is asked for every list whatever its version. A full one is read by version:
  // version 3 has counts and properties read, but not groups and meta.
  const bool all = mPartial;
  bool ok = ReadList(stream, "params", params, "p");
  ok = ReadList(stream, "curves", curves, "c") && ok;
  ok = ReadList(stream, "surfaces", surfaces, "s") && ok;
  ok = ReadList(stream, "strings", strings, "s") && ok;
  if (all || version >= 2)
    ok = ReadList(stream, "collectionCounts", collectionCounts, "c") && ok;
  // ReadList gets these by pointer, so they live on the stack until the last list is read.
  CPropNameValueInit propertyInit(mInitFactory);
  CModelStateNameValueInit nestedInit(mInitFactory);
  if (all || version >= 3)
    ok = ReadList(stream, "properties", properties, "p", &propertyInit) && ok;
  if (all || version >= 4)
    ok = ReadList(stream, "groups", groups, "g", &nestedInit) && ok;
  if (all || version >= 5)
    ok = ReadList(stream, "meta", meta, "m", &nestedInit) && ok;
  // The stream may hold the entries in another order; sorting gives the same order by name as a
  // capture.
  Sort();
  return ok || mPartial;
}

} // namespace Wicker::AppEngine
