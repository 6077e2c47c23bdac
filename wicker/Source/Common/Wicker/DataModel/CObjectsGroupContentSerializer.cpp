/*
 * Saves and restores a group's members as nested objects named after them. The value pair at the
 * end wraps the whole content in an object called "value"; the content pair above it walks a
 * snapshot of the dictionary, asks the policy about each member that has a value writer or reader,
 * and passes the stream a small adapter that runs it. A member that is itself a group re-enters
 * this code through its own value writer or reader, so a per-thread depth counter bounds the
 * recursion. A member that fails turns the answer false without stopping the rest.
 */
#include "Wicker/DataModel/CObjectsGroupContentSerializer.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Wicker/DataModel/CObjectsGroupContentValueSerializer.h"
#include "Wicker/Serialization/CEmptyReadDataStream.h"
#include "Wicker/Serialization/IDataStream.h"
#include "Wicker/Serialization/IValueSerializable.h"

namespace Wicker::DataModel {

namespace {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

// Runs a member's value writer (reader) on the nested stream of its entry.
struct CMemberWriter : Serialization::ISerialize {
  explicit CMemberWriter(Serialization::IValueSerialize* writer) : writer(writer) {}
  bool Serialize(IWriteDataStream* stream) const override { return writer->Serialize(stream); }
  Serialization::IValueSerialize* writer;
};
struct CMemberReader : Serialization::IDeSerialize {
  explicit CMemberReader(Serialization::IValueDeSerialize* reader) : reader(reader) {}
  bool DeSerialize(IReadDataStream* stream) override {
    // Set before the reader runs, so that after a failed ReadObject the caller can tell a member
    // that refused its entry from an entry that was never opened.
    ran = true;
    return reader->DeSerialize(stream);
  }
  Serialization::IValueDeSerialize* reader;
  bool ran = false;
};

// Present under name, but not as a nested object.
bool HoldsOtherKind(const IReadDataStream& stream, const char* name) {
  // On success the text is an array that has to be released here; only the fact that it could be
  // read matters.
  char* text = nullptr;
  if (stream.ReadString(name, text)) {
    delete[] text;
    return true;
  }
  return false;
}

// How deep the current thread is in nested group contents: a group that
// reaches itself through its members would otherwise recurse without end.
thread_local int tDepth = 0;
struct CDepthGuard {
  CDepthGuard() { ++tDepth; }
  ~CDepthGuard() { --tDepth; }
  CDepthGuard(const CDepthGuard&) = delete;
  CDepthGuard& operator=(const CDepthGuard&) = delete;
  // The guard has already counted itself: the outermost group sees 1, the 32nd nested level still
  // passes, and the 33rd is refused.
  bool TooDeep() const { return tDepth > kMaxObjectsGroupDepth; }
};

// The members with their names, taken before any of them runs (a member's
// reader may change the dictionary). Names are copied for the same reason.
std::vector<std::pair<std::string, Runtime::IDynamicObject*>>
Members(const Runtime::IConstDynamicObjectsDictionary& members) {
  std::vector<std::pair<std::string, Runtime::IDynamicObject*>> list;
  std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(members.CreateIterator());
  std::unique_ptr<Containers::IConstValueIterator<const char*>> names(members.CreateIdIterator());
  // Names and objects are paired by position, so both iterators must run over the dictionary in
  // the same order.
  for (objects->First(), names->First(); !objects->IsEnd() && !names->IsEnd(); objects->Next(), names->Next())
    if (objects->GetValue() != nullptr && names->GetValue() != nullptr)
      list.emplace_back(names->GetValue(), objects->GetValue());
  return list;
}

} // namespace

bool CObjectsGroupContentSerializer::Serialize(IWriteDataStream* stream) const {
  CDepthGuard depth;
  if (stream == nullptr || mGroup == nullptr || depth.TooDeep())
    return false;
  const Runtime::IConstDynamicObjectsDictionary* members = mGroup->GetConstObjectsDictionary();
  if (members == nullptr)
    return false;
  bool ok = true;
  for (const auto& [name, object] : Members(*members)) {
    auto* writer = Runtime::GetInterface<Serialization::IValueSerialize>(object);
    if (writer == nullptr)
      continue;
    // The info may be null, since a description is attached only when the object has one; the
    // policy is asked all the same.
    const auto* info = Runtime::GetInterface<IConstObjectInfo>(static_cast<const Runtime::IDynamicObject*>(object));
    if (mPolicy != nullptr && !mPolicy->IsSaved(stream->GetContext(), info))
      continue;
    // The write stands before ok in the condition, so members after a failed one are still
    // written.
    ok = stream->WriteObject(name.c_str(), CMemberWriter(writer)) && ok;
  }
  return ok;
}

bool CObjectsGroupContentDeSerializer::DeSerialize(IReadDataStream* stream) {
  // Set ahead of the checks, so a content that was reached but then refused, for example as too
  // deep, does not pass for a missing one.
  mContentRead = true;
  CDepthGuard depth;
  if (stream == nullptr || mGroup == nullptr || depth.TooDeep())
    return false;
  Runtime::IDynamicObjectsDictionary* members = mGroup->GetObjectsDictionary();
  if (members == nullptr)
    return false;
  bool ok = true;
  for (const auto& [name, object] : Members(*members)) {
    auto* reader = Runtime::GetInterface<Serialization::IValueDeSerialize>(object);
    if (reader == nullptr)
      continue;
    const auto* info = Runtime::GetInterface<IConstObjectInfo>(static_cast<const Runtime::IDynamicObject*>(object));
    if (mPolicy != nullptr && !mPolicy->IsRestored(stream->GetContext(), info))
      continue;
    CMemberReader member(reader);
    if (stream->ReadObject(name.c_str(), member)) {
      continue;
    }
    if (member.ran || HoldsOtherKind(*stream, name.c_str())) {
      ok = false; // the member refused its entry, or the entry is no object
      continue;
    }
    // Only a member with no entry gets here, and its own reader decides whether a missing value
    // counts as a failure.
    Serialization::CEmptyReadDataStream empty(stream->IsPartial(), stream->GetContext());
    ok = reader->DeSerialize(&empty) && ok;
  }
  return ok;
}

bool CObjectsGroupContentValueSerializer::Serialize(IWriteDataStream* stream) {
  if (stream == nullptr || mGroup == nullptr)
    return false;
  return stream->WriteObject("value", CObjectsGroupContentSerializer(mGroup, mPolicy));
}

bool CObjectsGroupContentValueDeSerializer::DeSerialize(IReadDataStream* stream) {
  if (stream == nullptr || mTarget == nullptr)
    return false;
  CObjectsGroupContentDeSerializer reader(mTarget, mPolicy);
  const bool ok = stream->ReadObject("value", reader);
  // A false from ReadObject alone is ambiguous: the content may have failed or may not exist. This
  // flag separates the two.
  if (reader.HasReadContent())
    return ok;
  if (HoldsOtherKind(*stream, "value"))
    return false;
  // No content stored: each member is treated as a missing value.
  Serialization::CEmptyReadDataStream empty(stream->IsPartial(), stream->GetContext());
  // The result is dropped on purpose: without a stored content, a full stream answers false even
  // when every member took its default.
  reader.DeSerialize(&empty);
  return stream->IsPartial();
}

} // namespace Wicker::DataModel
