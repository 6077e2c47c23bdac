/*
 * Saves, loads and resets data-model objects against a named-value stream, dealing with an
 * object's metadata before its value. The content functions call the metadata functions, which
 * walk the metadata items; an admitted item goes back through the same metadata functions for its
 * own description, so the code recurses. A per-thread depth counter ends that recursion and also
 * bounds the group reset. The policy is asked about items and about values, and a value it holds
 * back counts as success. Reading has one path more than writing: metadata items missing from a
 * complete stream are read from an empty one.
 */
#include "Wicker/AppEngine/ObjectContent.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Wicker/AppEngine/MetadataStateProxies.h"
#include "Wicker/DataModel/CaptureTypes.h"
#include "Wicker/Runtime/TObjectFactory.h"

namespace Wicker::AppEngine {

namespace {

using DataModel::IConstObjectInfo;
using DataModel::IDataModelPersistencyPolicy;
using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

// Metadata may describe itself again (an item whose description carries the
// same metadata): deeper levels are neither written nor read.
constexpr int kMaxMetadataDepth = 8;
// Counts the guards alive on this thread, so work on one thread does not use up the levels of
// another. Saving, loading and group resets share the counter.
thread_local int tMetadataDepth = 0;

// Takes one level for the length of a scope and gives it back on early returns too. The
// constructor counts before TooDeep is asked, so guards one to eight pass and the ninth, with the
// counter at 9, is refused. Copying is barred because a copy would subtract a level it had not
// added.
struct CDepthGuard {
  CDepthGuard() { ++tMetadataDepth; }
  ~CDepthGuard() { --tMetadataDepth; }
  CDepthGuard(const CDepthGuard&) = delete;
  CDepthGuard& operator=(const CDepthGuard&) = delete;
  bool TooDeep() const { return tMetadataDepth > kMaxMetadataDepth; }
};

// A stream holding nothing, carrying the partial flag and context of the
// stream it stands in for.
class CEmptyDataObject : public IReadDataStream {
public:
  // Keeps the context pointer without owning it, so the context has to outlive this object.
  CEmptyDataObject(bool partial, const Containers::IConstNamedAttributes* context)
      : mPartial(partial), mContext(context) {}
  bool IsPartial() const override { return mPartial; }
  // The read methods answer false and leave their output arguments untouched, as if the entry were
  // absent. This one does not call the deserializer it is given, which is how a nested reader
  // notices the absence.
  bool ReadObject(const char*, Serialization::IDeSerialize&) const override { return false; }
  bool ReadData(const char*, void*&, std::uint64_t&) const override { return false; }
  bool ReadData(const char*, void*&, std::int32_t&) const override { return false; }
  bool ReadString(const char*, char*&) const override { return false; }
  bool ReadDouble(const char*, double&) const override { return false; }
  bool ReadFloat(const char*, float&) const override { return false; }
  bool ReadInt64(const char*, std::int64_t&) const override { return false; }
  bool ReadInt(const char*, std::int32_t&) const override { return false; }
  bool ReadBool(const char*, bool&) const override { return false; }
  bool ReadDataInto(const char*, void*, std::uint64_t&) const override { return false; }
  const Containers::IConstNamedAttributes* GetContext() const override { return mContext; }

private:
  bool mPartial;
  const Containers::IConstNamedAttributes* mContext;
};

// Adapts a value to the interface WriteObject takes. It holds a reference, so the value must
// outlive the adapter.
struct CValueWriter : Serialization::ISerialize {
  explicit CValueWriter(Serialization::IValueSerialize& value) : value(value) {}
  bool Serialize(IWriteDataStream* stream) const override { return stream != nullptr && value.Serialize(stream); }
  Serialization::IValueSerialize& value;
};

// The reading counterpart, which also records whether the stream came back to it. A false from
// ReadObject cannot by itself tell a missing entry from a value that refused its data; the called
// flag separates the two.
struct CValueReader : Serialization::IDeSerialize {
  explicit CValueReader(Serialization::IValueDeSerialize& value) : value(value) {}
  bool DeSerialize(IReadDataStream* stream) override {
    // Set before the null check, so a call with a null stream still counts as an entry that was
    // found.
    called = true;
    return stream != nullptr && value.DeSerialize(stream);
  }
  Serialization::IValueDeSerialize& value;
  bool called = false;
};

const IConstObjectInfo* InfoOf(const Runtime::IDynamicObject* object) {
  return Runtime::GetInterface<IConstObjectInfo>(object);
}

// Callers dereference GetMetadata() on the strength of this answer, so it has to cover both the
// missing description and the missing metadata.
bool HasMetadata(const IConstObjectInfo* info) {
  return info != nullptr && info->GetMetadata() != nullptr;
}

// Copies the names into strings, so the list stays usable after the iterator is gone. Null names
// are dropped, and a missing iterator gives an empty list.
std::vector<std::string> ItemNames(const Runtime::INamedObjectsFactory& metadata) {
  std::vector<std::string> names;
  std::unique_ptr<Containers::IConstValueIterator<const char*>> it(metadata.CreateNamesIterator());
  for (; it && !it->IsEnd(); it->Next())
    if (it->GetValue() != nullptr)
      names.emplace_back(it->GetValue());
  return names;
}

// One metadata item as an object: its value interfaces and its description,
// created from the metadata on demand and released with the proxy.
using CItem = CMetadataItemPersistentProxy;

// askValue adds the question whether the policy saves the item's value. The search for the first
// item sets it, because that item must justify opening the collection entry; later items are
// admitted without it. A null policy admits whatever can be serialized.
bool ItemSavable(const Runtime::INamedObjectsFactory& metadata, const std::string& name, CItem& item,
                 const IWriteDataStream& stream, const IDataModelPersistencyPolicy* policy, bool askValue) {
  if (policy != nullptr && !policy->IsMetadataItemSaved(stream.GetContext(), &metadata, name.c_str()))
    return false;
  if (Runtime::GetInterface<Serialization::IValueSerializable>(&item) == nullptr)
    return false;
  return !askValue || policy == nullptr || policy->IsSaved(stream.GetContext(), InfoOf(&item));
}

// Does not ask whether the value is restored: that is settled later, when ReadItem goes through
// LoadObjectMetadata. An item whose value is held back can therefore still have its own metadata
// read.
bool ItemLoadable(const Runtime::INamedObjectsFactory& metadata, const std::string& name, CItem& item,
                  const IReadDataStream& stream, const IDataModelPersistencyPolicy* policy) {
  if (policy != nullptr && !policy->IsMetadataItemRestored(stream.GetContext(), &metadata, name.c_str()))
    return false;
  return Runtime::GetInterface<Serialization::IValueDeSerialize>(&item) != nullptr;
}

// Metadata first, then the value when the policy keeps it.
bool WriteItem(IWriteDataStream& stream, const char* name, CItem& item, const IDataModelPersistencyPolicy* policy) {
  // Dereferenced below without a check, so callers must let an item through ItemSavable first,
  // which tests for this interface.
  auto* value = Runtime::GetInterface<Serialization::IValueSerializable>(&item);
  if (!SaveObjectMetadata(stream, name, InfoOf(&item), policy))
    return true;
  return WriteObjectValue(stream, name, *value);
}

// A value absent from the stream reads from nothing unless the stream is
// partial, as every value of a complete stream does.
bool ReadItem(const IReadDataStream& stream, const char* name, CItem& item, const IDataModelPersistencyPolicy* policy) {
  // Relies on ItemLoadable having found this interface, in the same way as WriteItem relies on
  // ItemSavable.
  auto* value = Runtime::GetInterface<Serialization::IValueDeSerialize>(&item);
  if (!LoadObjectMetadata(stream, name, InfoOf(&item), policy))
    return true;
  CValueReader reader(*value);
  const bool read = stream.ReadObject(name, reader);
  // Once the entry was found its outcome stands, even a refusal; the empty stream below is for
  // absent entries.
  if (reader.called)
    return read;
  // In a partial stream a missing entry leaves the value as it is, and the item reports false.
  if (stream.IsPartial())
    return false;
  CEmptyDataObject empty(false, stream.GetContext());
  return value->DeSerialize(&empty);
}

// The metadata collection as one object: the first admitted item (positioned
// by the caller) and every later item that is admitted too.
class CMetaDataValueSerializer : public Serialization::ISerialize {
public:
  CMetaDataValueSerializer(const Runtime::INamedObjectsFactory& metadata, std::vector<std::string> names,
                           std::size_t first, const IDataModelPersistencyPolicy* policy)
      : mMetadata(metadata), mNames(std::move(names)), mFirst(first), mPolicy(policy) {}

  bool Serialize(IWriteDataStream* stream) const override {
    if (stream == nullptr)
      return false;
    // Created anew from its name, separately from the instance the search tested. mFirst must be a
    // valid index into mNames, which holds because the caller found the item at that position.
    CItem first(mMetadata, mNames[mFirst].c_str());
    const bool result = WriteItem(*stream, mNames[mFirst].c_str(), first, mPolicy);
    // Later items are written as far as they go; only the first decides.
    for (std::size_t i = mFirst + 1; i < mNames.size(); ++i) {
      CItem item(mMetadata, mNames[i].c_str());
      // Passing false lets in an item whose value the policy holds back, so that WriteItem can
      // still write that item's own metadata.
      if (ItemSavable(mMetadata, mNames[i], item, *stream, mPolicy, false))
        WriteItem(*stream, mNames[i].c_str(), item, mPolicy);
    }
    return result;
  }

private:
  const Runtime::INamedObjectsFactory& mMetadata;
  std::vector<std::string> mNames;
  std::size_t mFirst;
  const IDataModelPersistencyPolicy* mPolicy;
};

// Finds items by name, so its first item need not be the one the writer started with. With items
// a, b and c and a policy that saves no value for a, the writer starts at b, while the reader may
// start at a and find no entry for it.
class CMetaDataValueDeserializer : public Serialization::IDeSerialize {
public:
  CMetaDataValueDeserializer(const Runtime::INamedObjectsFactory& metadata, std::vector<std::string> names,
                             std::size_t first, const IDataModelPersistencyPolicy* policy)
      : mMetadata(metadata), mNames(std::move(names)), mFirst(first), mPolicy(policy) {}

  bool DeSerialize(IReadDataStream* stream) override {
    // Lets ReadMetadataCollection tell an absent collection from one whose first item failed to
    // read.
    mCalled = true;
    if (stream == nullptr)
      return false;
    CItem first(mMetadata, mNames[mFirst].c_str());
    const bool result = ReadItem(*stream, mNames[mFirst].c_str(), first, mPolicy);
    for (std::size_t i = mFirst + 1; i < mNames.size(); ++i) {
      CItem item(mMetadata, mNames[i].c_str());
      if (ItemLoadable(mMetadata, mNames[i], item, *stream, mPolicy))
        ReadItem(*stream, mNames[i].c_str(), item, mPolicy);
    }
    return result;
  }
  bool WasCalled() const { return mCalled; }

private:
  const Runtime::INamedObjectsFactory& mMetadata;
  std::vector<std::string> mNames;
  std::size_t mFirst;
  const IDataModelPersistencyPolicy* mPolicy;
  bool mCalled = false;
};

// Opens the collection entry once an item is found whose value will be saved, so metadata with
// nothing to save leaves no entry and still answers true. Items before that one are not revisited:
// if a is refused and b passes, i is 1 and the serializer covers b and what follows.
bool WriteMetadataCollection(IWriteDataStream& stream, const std::string& collection,
                             const Runtime::INamedObjectsFactory& metadata, const IDataModelPersistencyPolicy* policy) {
  std::vector<std::string> names = ItemNames(metadata);
  for (std::size_t i = 0; i < names.size(); ++i) {
    CItem item(metadata, names[i].c_str());
    if (!ItemSavable(metadata, names[i], item, stream, policy, true))
      continue;
    // Moving the vector hands over its buffer, so the strings keep their addresses while item,
    // built on one of them, is still alive.
    return stream.WriteObject(collection.c_str(), CMetaDataValueSerializer(metadata, std::move(names), i, policy));
  }
  return true;
}

void ReadMetadataCollection(const IReadDataStream& stream, const std::string& collection,
                            const Runtime::INamedObjectsFactory& metadata, const IDataModelPersistencyPolicy* policy) {
  std::vector<std::string> names = ItemNames(metadata);
  for (std::size_t i = 0; i < names.size(); ++i) {
    CItem item(metadata, names[i].c_str());
    if (!ItemLoadable(metadata, names[i], item, stream, policy))
      continue;
    CMetaDataValueDeserializer reader(metadata, std::move(names), i, policy);
    stream.ReadObject(collection.c_str(), reader);
    // When a complete stream lacks the collection, running the reader on an empty stream passes
    // the absence down: the admitted items and their nested metadata read from nothing in turn. In
    // a partial stream the items are left alone.
    if (!reader.WasCalled() && !stream.IsPartial()) {
      CEmptyDataObject empty(false, stream.GetContext());
      reader.DeSerialize(&empty);
    }
    return;
  }
}

// The members with their names, taken before any of them runs (a member's
// reader may change the dictionary).
std::vector<std::pair<std::string, Runtime::IDynamicObject*>>
Members(const Runtime::IConstDynamicObjectsDictionary& members) {
  std::vector<std::pair<std::string, Runtime::IDynamicObject*>> list;
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(members.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(members.CreateIdIterator());
  if (!objects || !names)
    return list;
  // Names and objects are paired by position, so both iterators must advance together, and the
  // walk ends with the shorter one. An entry with a null name is skipped along with its object.
  // The list borrows the object pointers and does not own them.
  for (objects->First(), names->First(); !objects->IsEnd() && !names->IsEnd(); objects->Next(), names->Next())
    if (names->GetValue() != nullptr)
      list.emplace_back(names->GetValue(), objects->GetValue());
  return list;
}

// Reads one metadata item through a temporary object. found separates an item that is missing, or
// is no parameter, from one whose value is 0, since both return 0.0.
double ReadParamItem(const IConstObjectInfo* info, const char* name, bool& found) {
  found = false;
  const Runtime::INamedObjectsFactory* metadata = info != nullptr ? info->GetMetadata() : nullptr;
  if (metadata == nullptr)
    return 0.0;
  const char* id = Runtime::GetInterfaceIdOf<DataModel::IConstCaptureParam>();
  void* object = metadata->CreateObject(name, id, 0);
  if (object == nullptr)
    return 0.0;
  // The pointer arrives untyped, so the cast must name the same interface as the id passed to
  // CreateObject.
  auto* item = static_cast<DataModel::IConstCaptureParam*>(object);
  found = true;
  const double value = item->GetValue();
  // The value is read before this point because the object is gone afterwards. The factory gets
  // the first chance to destroy it, and plain deletion follows when it declines.
  if (!metadata->DestroyObject(object, id))
    delete item;
  return value;
}

} // namespace

// The interfaces are tried in the listed order, so an object offering both parameter and string is
// reported as a parameter. Reordering the list changes the answer for such objects.
const char* GetObjectDataType(const Runtime::IDynamicObject* object) {
  if (object == nullptr)
    return nullptr;
  const char* kinds[] = {
      Runtime::GetInterfaceIdOf<DataModel::IConstCaptureParam>(),
      Runtime::GetInterfaceIdOf<DataModel::IConstCaptureString>(),
      Runtime::GetInterfaceIdOf<DataModel::IConstCaptureCurve>(),
      Runtime::GetInterfaceIdOf<DataModel::IConstCaptureSurface>(),
      Runtime::GetInterfaceIdOf<DataModel::IConstCaptureCustomProperty>(),
      Runtime::GetInterfaceIdOf<DataModel::IConstObjectsGroup>(),
  };
  for (const char* kind : kinds)
    if (object->GetInterface(kind) != nullptr)
      return kind;
  return nullptr;
}

bool WriteObjectValue(IWriteDataStream& stream, const char* name, Serialization::IValueSerialize& value) {
  return name != nullptr && stream.WriteObject(name, CValueWriter(value));
}

bool ReadObjectValue(const IReadDataStream& stream, const char* name, Serialization::IValueDeSerialize& value) {
  CValueReader reader(value);
  // The flag is tested after ReadObject has run, so a stream that answers true without calling the
  // reader still counts as a missing entry.
  return name != nullptr && stream.ReadObject(name, reader) && reader.called;
}

// The collection is written before the policy is asked about the value, so metadata is kept even
// for a value that is not. Without metadata the answer is true and the policy is not asked.
bool SaveObjectMetadata(IWriteDataStream& stream, const char* name, const IConstObjectInfo* info,
                        const IDataModelPersistencyPolicy* policy) {
  if (!HasMetadata(info) || name == nullptr)
    return true;
  CDepthGuard depth;
  // Past the depth bound just the nested collection is left out; the question about the value is
  // still put to the policy.
  if (!depth.TooDeep())
    WriteMetadataCollection(stream, std::string(name) + ".meta", *info->GetMetadata(), policy);
  return policy == nullptr || policy->IsSaved(stream.GetContext(), info);
}

// Has to use the same ".meta" suffix and the same depth bound as SaveObjectMetadata, or entries
// written at one level would not be found again.
bool LoadObjectMetadata(const IReadDataStream& stream, const char* name, const IConstObjectInfo* info,
                        const IDataModelPersistencyPolicy* policy) {
  if (!HasMetadata(info) || name == nullptr)
    return true;
  CDepthGuard depth;
  if (!depth.TooDeep())
    ReadMetadataCollection(stream, std::string(name) + ".meta", *info->GetMetadata(), policy);
  return policy == nullptr || policy->IsRestored(stream.GetContext(), info);
}

bool SaveObjectContent(IWriteDataStream& stream, const char* name, Runtime::IDynamicObject* object,
                       const IDataModelPersistencyPolicy* policy) {
  auto* value = Runtime::GetInterface<Serialization::IValueSerialize>(object);
  if (value == nullptr || name == nullptr)
    return false;
  // False here means the policy holds the value back, which is a successful save.
  if (!SaveObjectMetadata(stream, name, InfoOf(object), policy))
    return true;
  return WriteObjectValue(stream, name, *value);
}

bool LoadObjectContent(const IReadDataStream& stream, const char* name, Runtime::IDynamicObject* object,
                       const IDataModelPersistencyPolicy* policy) {
  auto* value = Runtime::GetInterface<Serialization::IValueDeSerialize>(object);
  if (value == nullptr || name == nullptr)
    return false;
  if (!LoadObjectMetadata(stream, name, InfoOf(object), policy))
    return true;
  // Unlike a metadata item, a missing value is not read from an empty stream: the object keeps its
  // state and the load reports false, even when the stream is complete.
  return ReadObjectValue(stream, name, *value);
}

bool SaveObjectsGroupContent(IWriteDataStream& stream, const DataModel::IConstObjectsGroup& group,
                             const IDataModelPersistencyPolicy* policy) {
  const Runtime::IConstDynamicObjectsDictionary* members = group.GetConstObjectsDictionary();
  if (members == nullptr)
    return false;
  bool ok = true;
  // The call stands to the left of && so that a failed member does not stop the rest. If the
  // second of three fails, ok goes true, false, false and the third is still written. An empty
  // group answers true.
  for (const auto& [name, object] : Members(*members))
    ok = SaveObjectContent(stream, name.c_str(), object, policy) && ok;
  return ok;
}

bool LoadObjectsGroupContent(const IReadDataStream& stream, DataModel::IObjectsGroup& group,
                             const IDataModelPersistencyPolicy* policy) {
  Runtime::IDynamicObjectsDictionary* members = group.GetObjectsDictionary();
  if (members == nullptr)
    return false;
  bool ok = true;
  // Loading also goes on past a failure, so a false result can leave the other members already
  // changed.
  for (const auto& [name, object] : Members(*members))
    ok = LoadObjectContent(stream, name.c_str(), object, policy) && ok;
  return ok;
}

bool ResetObjectToDefaults(Runtime::IDynamicObject* object) {
  if (object == nullptr)
    return false;
  // Checked first and returning from here, so an object that is a group is not also treated as a
  // parameter, string or property.
  if (auto* group = Runtime::GetInterface<DataModel::IObjectsGroup>(object)) {
    // Members are reset in turn; a group reaching itself stops at the depth bound.
    CDepthGuard depth;
    // Still answers true at the bound, although the members at this level are left as they are.
    if (depth.TooDeep())
      return true;
    for (const auto& [name, member] : Members(*group->GetObjectsDictionary()))
      ResetObjectToDefaults(member);
    return true;
  }
  // The three checks below are independent: an object offering several of these interfaces is set
  // through each. The result stays false when none applies or when the needed description or
  // default is missing.
  bool applied = false;
  if (auto* param = Runtime::GetInterface<DataModel::ICaptureParam>(object)) {
    if (param->GetInfo() != nullptr) {
      param->SetValue(param->GetInfo()->GetDefault());
      applied = true;
    }
  }
  if (auto* text = Runtime::GetInterface<DataModel::ICaptureString>(object)) {
    text->SetValue("");
    applied = true;
  }
  if (auto* property = Runtime::GetInterface<DataModel::ICaptureCustomProperty>(object)) {
    const auto* info = property->GetInfo();
    if (info != nullptr && info->GetDefaultValue() != nullptr) {
      property->SetValue(*info->GetDefaultValue());
      applied = true;
    }
  }
  return applied;
}

// The limit is strict: 0.5 counts as read-only, 0 and negative values do not. A missing item or a
// null description gives false.
bool IsReadOnlyObject(const IConstObjectInfo* info) {
  bool found = false;
  const double value = ReadParamItem(info, "read_only", found);
  return found && value > 0.0;
}

bool IsReferenceObject(const IConstObjectInfo* info) {
  bool found = false;
  const double value = ReadParamItem(info, "is_reference", found);
  return found && value > 0.0;
}

} // namespace Wicker::AppEngine
