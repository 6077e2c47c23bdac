#include "Wicker/PluginGUI/SkinModelMirroring.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Wicker/Core/ICapture.h"
#include "Wicker/CoreUtilities/CCallbackHelper.h"
#include "Wicker/DataModel/IProxyValueUpdate.h"
#include "Wicker/DataModel/MTProxyRegistry.h"
#include "Wicker/Runtime/CDynamicObject.h"
#include "Wicker/Runtime/INamedObjectsFactory.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::AppEngine {

namespace {

using Runtime::TTypeInfo;

/// Cross-thread proxies of a model's objects by name: the proxy registry's
/// proxy of the asked face over the named object, reaching the object's
/// thread through its invoker and delivering to the consumer's: the one
/// asked for, else the one it was made for.
class CModelProxyFactory : public virtual Runtime::INamedObjectsFactory {
public:
  CModelProxyFactory(const Runtime::IConstDynamicObjectsDictionary& objects, System::IThreadInvoker* consumer,
                     System::IThreadInvoker* source)
      : mObjects(objects), mConsumer(consumer), mSource(source) {}
  void* CreateObject(const char* name, const char* typeId, System::IThreadInvoker* consumer) const override {
    Runtime::IDynamicObject* object = name != nullptr ? mObjects.FindObject(name) : nullptr;
    return object != nullptr
               ? DataModel::CreateMTProxy(object, typeId, consumer != nullptr ? consumer : mConsumer, mSource)
               : nullptr;
  }
  bool DestroyObject(void* object, const char* typeId) const override {
    return DataModel::DestroyMTProxy(object, typeId);
  }
  Containers::IConstValueIterator<const char*>* CreateNamesIterator() const override {
    return mObjects.CreateIdIterator();
  }

private:
  const Runtime::IConstDynamicObjectsDictionary& mObjects;
  System::IThreadInvoker* mConsumer;
  System::IThreadInvoker* mSource;
};

/// One proxy kind: the proxy face asked of the registry, added with the
/// model's add of that kind.
struct SProxyKind {
  const char* sourceId;
  const char* proxyId;
  bool (*add)(ISkinModel& model, const char* name, void* proxy, ISkinModelExposure* exposure);
};

template <class TSource, class TProxy, bool (ISkinModel::*Add)(const char*, TProxy*, ISkinModelExposure*, bool)>
SProxyKind Kind() {
  return {TTypeInfo<TSource>::GetId(), TTypeInfo<TProxy>::GetId(),
          [](ISkinModel& model, const char* name, void* proxy, ISkinModelExposure* exposure) {
            return (model.*Add)(name, static_cast<TProxy*>(proxy), exposure, true);
          }};
}

// The order in which an object's faces are tried: the first it offers is
// the one proxied, so an object with a writable and a read-only face of a
// kind gets one writable proxy.
const std::vector<SProxyKind>& ProxyKinds() {
  using namespace DataModel;
  static const std::vector<SProxyKind> kinds = {
      Kind<ICaptureSurface, ICaptureSurfaceProxy, &ISkinModel::AddSurface>(),
      Kind<IConstCaptureSurface, IConstCaptureSurfaceProxy, &ISkinModel::AddConstSurface>(),
      Kind<ICaptureCurve, ICaptureCurveProxy, &ISkinModel::AddCurve>(),
      Kind<IConstCaptureCurve, IConstCaptureCurveProxy, &ISkinModel::AddConstCurve>(),
      Kind<ICaptureCustomProperty, ICaptureCustomPropertyProxy, &ISkinModel::AddCustomProperty>(),
      Kind<IConstCaptureCustomProperty, IConstCaptureCustomPropertyProxy, &ISkinModel::AddConstCustomProperty>(),
      Kind<ICaptureParam, ICaptureParamProxy, &ISkinModel::AddParam>(),
      Kind<IConstCaptureParam, IConstCaptureParamProxy, &ISkinModel::AddConstParam>(),
      Kind<ICaptureString, ICaptureStringProxy, &ISkinModel::AddString>(),
      Kind<IConstCaptureString, IConstCaptureStringProxy, &ISkinModel::AddConstString>(),
  };
  return kinds;
}

/// Walks a dictionary's objects and ids side by side, until either ends.
template <class TVisit> void ForEachObject(IAppObjectsDictionary& objects, TVisit visit) {
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> it(objects.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  if (!it || !ids)
    return;
  for (it->First(), ids->First(); !it->IsEnd() && !ids->IsEnd(); it->Next(), ids->Next())
    visit(ids->GetValue(), it->GetValue());
}

} // namespace

std::string MirroredName(const ISkinModel& source, const char* id) {
  const char* name = source.GetName();
  if (name == nullptr || *name == '\0')
    return id;
  return std::string(name) + "." + id;
}

bool MirrorObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure) {
  IAppObjectsDictionary& objects = source.GetObjects();
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> it(objects.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(objects.CreateIdIterator());
  if (!it || !ids)
    return true;
  bool ok = true;
  // Side by side until either ends.
  for (it->First(), ids->First(); !it->IsEnd() && !ids->IsEnd(); it->Next(), ids->Next()) {
    const std::string name = MirroredName(source, ids->GetValue());
    if (exposure != nullptr && !exposure->IsExposed(name.c_str()))
      continue;
    ok = target.GetObjects().AddObject(name.c_str(), it->GetValue(), 0) && ok;
  }
  return ok;
}

bool MirrorNamedObjects(ISkinModel& target, ISkinModel& source, const ISkinModelExposure* exposure,
                        const ISkinModelExposure* excluding) {
  bool ok = true;
  ForEachObject(source.GetObjects(), [&](const char* id, Runtime::IDynamicObject* object) {
    const std::string name = MirroredName(source, id);
    if (exposure != nullptr && !exposure->IsExposed(name.c_str()))
      return;
    if (excluding != nullptr && excluding->IsExposed(name.c_str()))
      return;
    ok = target.GetObjects().AddObject(name.c_str(), object, 0) && ok;
  });
  return ok;
}

bool MirrorObjectsThroughProxies(ISkinModel& target, ISkinModel& source, ISkinModelExposure* exposure) {
  System::IThreadInvoker* consumer = target.GetThreadInvoker();
  System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
  // Every proxy reaches its object through the source's invoker, from its
  // construction on: without one there is no way to the source's thread.
  if (sourceInvoker == nullptr)
    return false;
  const char* sourceName = source.GetName();
  if (sourceName != nullptr && *sourceName != '\0' && (exposure == nullptr || exposure->IsExposed(sourceName))) {
    auto* entry = new Runtime::CDynamicObject();
    entry->AddNamedObjectsFactoryInterface(new CModelProxyFactory(source.GetObjects(), consumer, sourceInvoker), true);
    // A name already taken refuses the entry; the proxies still go in.
    target.GetObjects().AddObject(sourceName, entry, 1);
  }
  // The skin model's dictionary holds the sub-objects of its values too
  // ("gain.name", "gain.min", ...), and the target's add of a proxy makes
  // its own over the proxy: outer names go first, and a name that such an
  // add made during this walk is left to it. A name the target held before
  // is a clash.
  struct SEntry {
    std::string name;
    Runtime::IDynamicObject* object;
    bool clash;
  };
  std::vector<SEntry> entries;
  ForEachObject(source.GetObjects(), [&](const char* id, Runtime::IDynamicObject* object) {
    std::string name = MirroredName(source, id);
    if (exposure != nullptr && !exposure->IsExposed(name.c_str()))
      return;
    const bool clash = target.GetObjects().FindObject(name.c_str()) != nullptr;
    entries.push_back({std::move(name), object, clash});
  });
  auto depth = [](const std::string& name) { return std::count(name.begin(), name.end(), '.'); };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const SEntry& a, const SEntry& b) { return depth(a.name) < depth(b.name); });
  bool ok = true;
  for (const SEntry& entry : entries) {
    if (entry.clash) {
      ok = false;
      continue;
    }
    if (target.GetObjects().FindObject(entry.name.c_str()) != nullptr)
      continue;
    for (const SProxyKind& kind : ProxyKinds()) {
      if (entry.object->GetInterface(kind.sourceId) == nullptr)
        continue;
      void* proxy = DataModel::CreateMTProxy(entry.object, kind.proxyId, consumer, sourceInvoker);
      ok = proxy != nullptr && kind.add(target, entry.name.c_str(), proxy, exposure) && ok;
      break;
    }
  }
  return ok;
}

void WatchPersistentValues(ISkinModel& target, const DataModel::IConstObjectInfo& info, Core::ICommand* first,
                           Core::ICommand* second) {
  const Runtime::INamedObjectsFactory* metadata = info.GetMetadata();
  if (metadata == nullptr || (first == nullptr && second == nullptr))
    return;
  using Core::IValueChangedEventProvider;
  const char* persistentId = TTypeInfo<Serialization::IValueSerializable>::GetId();
  const char* eventId = TTypeInfo<IValueChangedEventProvider>::GetId();
  const char* infoId = TTypeInfo<DataModel::IConstObjectInfo>::GetId();
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata->CreateNamesIterator());
  if (!names)
    return;
  for (names->First(); !names->IsEnd(); names->Next()) {
    const char* name = names->GetValue();
    // Asked only to learn whether the entry is a persistent value.
    if (void* persistent = metadata->CreateObject(name, persistentId, nullptr)) {
      metadata->DestroyObject(persistent, persistentId);
      // Delivered on the target's thread: the callbacks run where the
      // target model's other work runs, whichever thread changed the value.
      if (auto* events = static_cast<IValueChangedEventProvider*>(
              metadata->CreateObject(name, eventId, target.GetThreadInvoker()))) {
        target.AddOwnedObject(new CoreUtilities::TDestroyAdapter<IValueChangedEventProvider>(events));
        // Added after their provider: the model destroys newest first, so
        // the listeners leave before the provider goes.
        for (Core::ICommand* callback : {first, second})
          if (callback != nullptr)
            target.AddOwnedObject(new CoreUtilities::TDestroyAdapter<CoreUtilities::CCallbackHelper>(
                new CoreUtilities::CCallbackHelper(*events->GetValueChangedEvent(), callback)));
      }
    }
    if (auto* nested = static_cast<DataModel::IConstObjectInfo*>(metadata->CreateObject(name, infoId, nullptr))) {
      WatchPersistentValues(target, *nested, first, second);
      metadata->DestroyObject(nested, infoId);
    }
  }
}

void RemoveMirroredObjects(ISkinModel& parent, ISkinModel& item) {
  // Names first: removing may change what the parent's iteration sees.
  std::vector<std::string> names;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(item.GetObjects().CreateIdIterator());
  if (!ids)
    return;
  for (ids->First(); !ids->IsEnd(); ids->Next())
    names.push_back(MirroredName(item, ids->GetValue()));
  for (const std::string& name : names)
    parent.RemoveObject(name.c_str());
}

} // namespace Wicker::AppEngine
