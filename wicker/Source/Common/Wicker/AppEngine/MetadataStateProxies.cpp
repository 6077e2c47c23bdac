#include "Wicker/AppEngine/MetadataStateProxies.h"

#include <cstring>
#include <memory>

#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/DataModel/IConstObjectInfo.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::AppEngine {

namespace {

// Pairs an interface id with a deleter that remembers the type, since objects are held as void*
// and could not be deleted correctly otherwise.
struct SKind {
  const char* id;
  void (*destroy)(void*);
};

template <class T> SKind Kind() {
  return {Runtime::TTypeInfo<T>::GetId(), [](void* object) { delete static_cast<T*>(object); }};
}

// What a model state asks of its objects.
const SKind kKinds[] = {
    Kind<DataModel::ICaptureParam>(),          Kind<DataModel::IConstCaptureParam>(),
    Kind<DataModel::ICaptureCurve>(),          Kind<DataModel::IConstCaptureCurve>(),
    Kind<DataModel::ICaptureSurface>(),        Kind<DataModel::IConstCaptureSurface>(),
    Kind<DataModel::ICaptureString>(),         Kind<DataModel::IConstCaptureString>(),
    Kind<DataModel::ICaptureCustomProperty>(), Kind<DataModel::IConstCaptureCustomProperty>(),
    Kind<DataModel::IConstObjectInfo>(),       Kind<Serialization::IValueSerializable>(),
    Kind<Serialization::IValueDeSerialize>(),  Kind<Serialization::IValueSerialize>(),
};

// Compares by text, so the caller's id may be a different pointer; the result carries the table's
// own pointer.
const SKind* FindKind(const char* id) {
  if (id == nullptr)
    return nullptr;
  for (const SKind& kind : kKinds)
    if (std::strcmp(kind.id, id) == 0)
      return &kind;
  return nullptr;
}

template <class TAdmit> bool BuildProxies(const Runtime::INamedObjectsFactory& metadata,
                                          Runtime::IDynamicObjectsDictionary& dictionary, TAdmit admit) {
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata.CreateNamesIterator());
  bool any = false;
  for (; names && !names->IsEnd(); names->Next()) {
    const char* name = names->GetValue();
    // Existing objects win, and a repeated name is skipped once its proxy is in: with "a" present,
    // the names "a", "b", "b" add at most one proxy.
    if (name == nullptr || dictionary.FindObject(name) != nullptr)
      continue;
    auto proxy = std::make_unique<CMetadataItemPersistentProxy>(metadata, name);
    if (!admit(name, *proxy))
      continue;
    // Ownership passes only on success; a refused proxy is destroyed here with whatever the admit
    // test made it create.
    if (dictionary.AddObject(name, proxy.get(), 1)) {
      proxy.release();
      any = true;
    }
  }
  return any;
}

} // namespace

CMetadataItemPersistentProxy::CMetadataItemPersistentProxy(const Runtime::INamedObjectsFactory& metadata,
                                                           const char* name)
    : mMetadata(metadata), mName(name != nullptr ? name : "") {}

CMetadataItemPersistentProxy::~CMetadataItemPersistentProxy() {
  for (const SFace& face : mFaces)
    if (face.object != nullptr && !mMetadata.DestroyObject(face.object, face.id))
      face.destroy(face.object);
}

const void* CMetadataItemPersistentProxy::GetInterface(const char* id) const {
  const SKind* kind = FindKind(id);
  if (kind == nullptr)
    return nullptr;
  // Comparing pointers is enough, because stored ids come from the kinds table too.
  for (const SFace& face : mFaces)
    if (face.id == kind->id)
      return face.object;
  void* object = mMetadata.CreateObject(mName.c_str(), kind->id, 0);
  // A null answer is stored as well, so an unavailable kind is not requested again.
  mFaces.push_back({kind->id, object, kind->destroy});
  return object;
}

void* CMetadataItemPersistentProxy::GetInterface(const char* id) {
  return const_cast<void*>(static_cast<const CMetadataItemPersistentProxy*>(this)->GetInterface(id));
}

bool BuildMetadataProxiesForSave(const Runtime::INamedObjectsFactory& metadata,
                                 Runtime::IDynamicObjectsDictionary& dictionary,
                                 const Containers::IConstNamedAttributes* context,
                                 const DataModel::IDataModelPersistencyPolicy* policy) {
  return BuildProxies(metadata, dictionary, [&](const char* name, const CMetadataItemPersistentProxy& proxy) {
    // Checked by name first, so a rejected item never has an object created.
    if (policy != nullptr && !policy->IsMetadataItemSaved(context, &metadata, name))
      return false;
    if (Runtime::GetInterface<Serialization::IValueSerializable>(&proxy) == nullptr)
      return false;
    return policy == nullptr || policy->IsSaved(context, Runtime::GetInterface<DataModel::IConstObjectInfo>(&proxy));
  });
}

bool BuildMetadataProxiesForRestore(const Runtime::INamedObjectsFactory& metadata,
                                    Runtime::IDynamicObjectsDictionary& dictionary,
                                    const Containers::IConstNamedAttributes* context,
                                    const DataModel::IDataModelPersistencyPolicy* policy) {
  return BuildProxies(metadata, dictionary, [&](const char* name, const CMetadataItemPersistentProxy& proxy) {
    if (policy != nullptr && !policy->IsMetadataItemRestored(context, &metadata, name))
      return false;
    // Write access alone decides here; unlike saving, the object info is not consulted.
    return Runtime::GetInterface<Serialization::IValueDeSerialize>(&proxy) != nullptr;
  });
}

} // namespace Wicker::AppEngine
