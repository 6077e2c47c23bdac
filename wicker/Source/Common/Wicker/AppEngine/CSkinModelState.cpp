// The skin model's state, change tracking and enable: persistent objects
// are watched (their values and their serialisable metadata values), saved
// and restored as the object "state"; disabling pauses every pausable.

#include <memory>
#include <string>
#include <vector>

#include "Wicker/AppEngine/CSkinModel.h"
#include "Wicker/CoreUtilities/CCallbackHelper.h"

namespace Wicker::AppEngine {

using namespace DataModel;

namespace {

// One record of a metadata watch chain: a metadata value, the model's two
// commands registered with its change event, the chain of the value's own
// metadata and the next record. Destroying it unregisters first.
struct SWatchRecord : public Core::IDestroy {
  ~SWatchRecord() override {
    stateRegistration.reset();
    objectRegistration.reset();
    value.reset();
    nested.reset();
    // Unlinked one by one: a long chain does not recurse.
    SWatchRecord* node = next.release();
    while (node != nullptr) {
      SWatchRecord* after = node->next.release();
      delete node;
      node = after;
    }
  }
  std::unique_ptr<Core::IValueChangedEventProvider> value;
  std::unique_ptr<CoreUtilities::CCallbackHelper> stateRegistration;
  std::unique_ptr<CoreUtilities::CCallbackHelper> objectRegistration;
  std::unique_ptr<Core::IDestroy> nested;
  std::unique_ptr<SWatchRecord> next;
};

std::vector<std::string> NamesOf(const Runtime::INamedObjectsFactory& metadata) {
  std::vector<std::string> names;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(metadata.CreateNamesIterator());
  for (; it && !it->IsEnd(); it->Next())
    if (const char* name = it->GetValue())
      names.emplace_back(name);
  return names;
}

template <class T> std::unique_ptr<T> CreateAs(const Runtime::INamedObjectsFactory& metadata, const char* name) {
  return std::unique_ptr<T>(static_cast<T*>(metadata.CreateObject(name, Runtime::TTypeInfo<T>::GetId(), 0)));
}

} // namespace

Core::IDestroy* CSkinModel::BuildWatchChain(const IConstObjectInfo* info, bool notify, int depth) {
  if (info == nullptr || depth >= kMaxMetadataDepth)
    return nullptr;
  const Runtime::IClonableNamedObjectsFactory* metadata = info->GetMetadata();
  if (metadata == nullptr)
    return nullptr;
  std::unique_ptr<SWatchRecord> head;
  SWatchRecord* tail = nullptr;
  for (const std::string& name : NamesOf(*metadata)) {
    // Only serialisable values belong to the state.
    if (!CreateAs<Serialization::IValueSerializable>(*metadata, name.c_str()))
      continue;
    auto record = std::make_unique<SWatchRecord>();
    record->value = CreateAs<Core::IValueChangedEventProvider>(*metadata, name.c_str());
    if (record->value) {
      Core::IEventProvider& changed = *record->value->GetValueChangedEvent();
      record->objectRegistration = std::make_unique<CoreUtilities::CCallbackHelper>(changed, &mObjectChangedCommand);
      if (notify)
        record->stateRegistration = std::make_unique<CoreUtilities::CCallbackHelper>(changed, &mStateChangedCommand);
    }
    if (auto description = CreateAs<IConstObjectInfo>(*metadata, name.c_str()))
      record->nested.reset(BuildWatchChain(description.get(), notify, depth + 1));
    if (!record->value && !record->nested)
      continue;
    SWatchRecord* raw = record.get();
    if (tail == nullptr)
      head = std::move(record);
    else
      tail->next = std::move(record);
    tail = raw;
  }
  return head.release();
}

namespace {
// The event a watched object changes by: its value's, or a collection's.
Core::IEventProvider* ChangeEventOf(Runtime::IDynamicObject* object) {
  if (auto* provider = Runtime::GetInterface<Core::IValueChangedEventProvider>(object))
    return provider->GetValueChangedEvent();
  if (auto* collection = Runtime::GetInterface<IConstCollection>(object))
    return collection->GetChangedEvent();
  return nullptr;
}
} // namespace

void CSkinModel::Watch(Runtime::IDynamicObject* object, bool notify) {
  if (Core::IEventProvider* changed = ChangeEventOf(object)) {
    changed->AddListener(&mObjectChangedCommand);
    if (notify)
      changed->AddListener(&mStateChangedCommand);
  }
  if (const auto* info = Runtime::GetInterface<IConstObjectInfo>(object);
      info != nullptr && mMetadataWatches.count(object) == 0) {
    if (Core::IDestroy* chain = BuildWatchChain(info, notify, 0))
      mMetadataWatches[object] = chain;
  }
}

void CSkinModel::Unwatch(Runtime::IDynamicObject* object) {
  if (Core::IEventProvider* changed = ChangeEventOf(object)) {
    changed->RemoveListener(&mObjectChangedCommand);
    changed->RemoveListener(&mStateChangedCommand);
  }
  auto found = mMetadataWatches.find(object);
  if (found != mMetadataWatches.end()) {
    delete found->second;
    mMetadataWatches.erase(found);
  }
}

bool CSkinModel::AddPersistentObject(const char* id, Runtime::IDynamicObject* object, bool notify) {
  if (id == nullptr)
    return false;
  if (object == nullptr)
    object = mObjects.FindObject(id);
  if (object == nullptr)
    return false;
  if (!mPersistentObjects.AddObject(id, object, 0))
    return false;
  Watch(object, notify);
  return true;
}

bool CSkinModel::EnableProxyUpdates(bool enable) {
  for (IProxyValueUpdate* proxy : mProxies)
    proxy->EnableUpdates(enable);
  // The switch cannot be refused: no proxies, or all of them, answer true.
  return true;
}

bool CSkinModel::StoreState(CModelState& state, const Containers::IConstNamedAttributes* context, int mode) const {
  return state.Capture(mPersistentObjects, context != nullptr ? context : mStateContext, mode == 1);
}

bool CSkinModel::RestoreState(const CModelState& state) {
  const bool wasEnabled = mEnabled;
  if (wasEnabled)
    SetEnabled(false);
  const bool applied = state.Apply(mPersistentObjects);
  if (wasEnabled)
    SetEnabled(true);
  return applied;
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  CModelState state;
  StoreState(state, stream->GetContext(), 0);
  return stream->WriteObject("state", state);
}

bool CSkinModel::DeSerialize(Serialization::IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  CModelState state;
  const bool partial = stream->IsPartial();
  // A partial stream carries changes only: start from the current values.
  if (partial)
    StoreState(state, stream->GetContext(), 1);
  const bool read = stream->ReadObject("state", state);
  // A full state that could not be read is not applied: applying an empty
  // full state would return every object to its default.
  if (!read && !partial)
    return false;
  RestoreState(state);
  return read;
}

void CSkinModel::SetEnabled(bool enabled) {
  if (enabled == mEnabled)
    return;
  if (enabled) {
    for (IProxyValueUpdate* proxy : mProxies)
      proxy->Update();
    for (IDisconnectAndPause* pausable : mPausables)
      pausable->Pause(false);
    mEnabled = true;
    mEnabledChangedEvent.Notify();
  } else {
    mEnabled = false;
    mEnabledChangedEvent.Notify();
    for (IDisconnectAndPause* pausable : mPausables)
      pausable->Pause(true);
  }
}

} // namespace Wicker::AppEngine
