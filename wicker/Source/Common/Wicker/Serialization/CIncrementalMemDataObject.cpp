/*
 * Stores named, typed values in reference-counted records and compares each write with the same
 * name in a base object. An equal value takes over the base's record, and a different one gets a
 * new record and clears the unchanged flag. Because equal values end up as the same record,
 * DifferenceInto can tell what changed by comparing pointers. Nested objects follow the same
 * scheme one level down, each built against the nested object of the base's record.
 */
#include "Wicker/Serialization/CIncrementalMemDataObject.h"

#include <cstring>

namespace Wicker::Serialization {

using Buffer = CIncrementalDataBuffer;

CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

// Replaces the former content, including a nested object. Null data or size 0 leaves an empty byte
// list under the given type, which the string and data readers report as a null pointer with
// success.
void CIncrementalDataBuffer::Write(Type type, const void* data, std::size_t size) {
  mObject.reset();
  mType = type;
  if (data != nullptr && size > 0)
    mBytes.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
  else
    mBytes.clear();
}

void CIncrementalDataBuffer::Attach(std::unique_ptr<CIncrementalMemDataObject> object) {
  mBytes.clear();
  mObject = std::move(object);
  mType = kObject;
}

bool CIncrementalDataBuffer::WriteObject(const ISerialize& object, const CIncrementalDataBuffer* base,
                                         bool& nestedUnchanged) {
  // A base record of another kind offers no nested base, so the new nested object starts out as
  // changed.
  const CIncrementalMemDataObject* nestedBase =
      base != nullptr && base->mType == kObject ? base->mObject.get() : nullptr;
  auto nested = std::make_unique<CIncrementalMemDataObject>(nestedBase, false, mContext);
  const bool ok = object.Serialize(nested.get());
  nestedUnchanged = nested->IsUnchanged();
  // Attached even when the serialization failed; the caller then drops the whole record.
  Attach(std::move(nested));
  return ok;
}

bool CIncrementalDataBuffer::Read(Type type, void* out, std::size_t size) const {
  // There is no conversion between kinds: an int entry cannot be read as int64 or float. On a
  // mismatch out keeps its value, so a caller's default survives.
  if (mType != type || mBytes.size() != size || mBytes.empty())
    return false;
  std::memcpy(out, mBytes.data(), size);
  return true;
}

bool CIncrementalDataBuffer::ReadString(char*& text) const {
  if (mType != kString)
    return false;
  // No bytes means a null text was written; an empty text still has its terminating zero and comes
  // back as an allocated "".
  if (mBytes.empty()) {
    text = nullptr;
    return true;
  }
  // The array is not kept here, so it belongs to the caller and must be released with delete[].
  text = new char[mBytes.size()];
  std::memcpy(text, mBytes.data(), mBytes.size());
  text[mBytes.size() - 1] = '\0'; // whatever was stored, the copy ends
  return true;
}

bool CIncrementalDataBuffer::ReadData(void*& data, std::uint64_t& size) const {
  if (mType != kData)
    return false;
  size = mBytes.size();
  if (mBytes.empty()) {
    data = nullptr;
    return true;
  }
  auto* copy = new std::uint8_t[mBytes.size()];
  std::memcpy(copy, mBytes.data(), mBytes.size());
  data = copy;
  return true;
}

bool CIncrementalDataBuffer::ReadDataInto(void* buffer, std::uint64_t& size) const {
  if (mType != kData)
    return false;
  // A null buffer asks for the length only. With 10 bytes stored, a given size of 4 copies
  // nothing, sets size to 10 and answers false, so the caller can allocate and call again.
  if (buffer == nullptr) {
    size = mBytes.size();
    return true;
  }
  if (size < mBytes.size()) {
    size = mBytes.size();
    return false;
  }
  if (!mBytes.empty())
    std::memcpy(buffer, mBytes.data(), mBytes.size());
  size = mBytes.size();
  return true;
}

bool CIncrementalDataBuffer::ReadObject(IDeSerialize& object) const {
  return mType == kObject && mObject != nullptr && object.DeSerialize(mObject.get());
}

bool CIncrementalDataBuffer::Equals(const CIncrementalDataBuffer& other) const {
  if (mType != other.mType)
    return false;
  if (mType == kObject)
    return mObject == other.mObject; // only the very same nested object
  return mBytes == other.mBytes;
}

bool CIncrementalDataBuffer::EqualsValue(Type type, const void* data, std::size_t size) const {
  if (mType != type || mType == kObject || mBytes.size() != size)
    return false;
  // The size test comes first because data may be null for an empty value. Floating-point values
  // compare by their bytes, so 0.0 and -0.0 count as different, while a NaN with the same bits
  // counts as equal.
  return size == 0 || std::memcmp(mBytes.data(), data, size) == 0;
}

// The unchanged flag starts true only with a base and is cleared by the first write that differs.
// Without a base everything is new.
CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject* base, bool incremental,
                                                     const Containers::IConstNamedAttributes* context)
    : mBase(base), mUnchanged(base != nullptr), mIncremental(incremental), mContext(context) {}

CIncrementalMemDataObject::~CIncrementalMemDataObject() = default;

void CIncrementalMemDataObject::ClearEntries() {
  mEntries.clear();
  mUnchanged = false;
}

bool CIncrementalMemDataObject::RemoveEntry(const char* name) {
  if (name != nullptr)
    mEntries.erase(name);
  return true;
}

// Returns a counted reference so that a derived object can share the record; Find gives a plain
// pointer for reads that end before the entries change.
CIncrementalMemDataObject::Record CIncrementalMemDataObject::FindRecord(const char* name) const {
  if (name == nullptr)
    return nullptr;
  auto it = mEntries.find(name);
  return it != mEntries.end() ? it->second : nullptr;
}

const Buffer* CIncrementalMemDataObject::Find(const char* name) const {
  if (name == nullptr)
    return nullptr;
  auto it = mEntries.find(name);
  return it != mEntries.end() ? it->second.get() : nullptr;
}

bool CIncrementalMemDataObject::WriteValue(const char* name, Buffer::Type type, const void* data, std::size_t size) {
  if (name == nullptr)
    return false;
  // The old entry must go first, because emplace would keep it; writing a name twice therefore
  // leaves the last value.
  mEntries.erase(name);
  if (mBase != nullptr) {
    // One level of lookup is enough, since a base also holds the records it shares with its own
    // base. If the base has x = 5, writing 5 reuses that record, while writing 6 makes a new one
    // and clears the flag. Writing 5 again afterwards shares the record but does not set the flag
    // back.
    Record base = mBase->FindRecord(name);
    if (base != nullptr && base->EqualsValue(type, data, size)) {
      mEntries.emplace(name, std::move(base));
      return true;
    }
  }
  mUnchanged = false;
  auto record = std::make_shared<Buffer>(mContext);
  record->Write(type, data, size);
  mEntries.emplace(name, std::move(record));
  return true;
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object) {
  if (name == nullptr)
    return false;
  // From here on the name is absent if the nested object fails to serialize.
  mEntries.erase(name);
  Record base = mBase != nullptr ? mBase->FindRecord(name) : nullptr;
  auto record = std::make_shared<Buffer>(mContext);
  bool nestedUnchanged = false;
  const bool ok = record->WriteObject(object, base.get(), nestedUnchanged);
  // A nested object only counts as unchanged against an existing base
  // record; without one it is new.
  mUnchanged = mUnchanged && nestedUnchanged && base != nullptr;
  if (!ok)
    return false;
  // The freshly built copy is dropped in favour of the base's record; keeping it would make
  // DifferenceInto see two distinct records for equal content.
  if (nestedUnchanged && base != nullptr)
    mEntries.emplace(name, std::move(base));
  else
    mEntries.emplace(name, std::move(record));
  return true;
}

bool CIncrementalMemDataObject::WriteData(const char* name, const void* data, std::uint64_t size) {
  return WriteValue(name, Buffer::kData, data, data != nullptr ? static_cast<std::size_t>(size) : 0);
}
bool CIncrementalMemDataObject::WriteString(const char* name, const char* text) {
  // The terminating zero is counted, so "ab" takes 3 bytes, "" takes 1 and a null text takes 0.
  // This keeps null and empty texts apart.
  return WriteValue(name, Buffer::kString, text, text != nullptr ? std::strlen(text) + 1 : 0);
}
bool CIncrementalMemDataObject::WriteDouble(const char* name, const double& value) {
  return WriteValue(name, Buffer::kDouble, &value, sizeof value);
}
bool CIncrementalMemDataObject::WriteFloat(const char* name, const float& value) {
  return WriteValue(name, Buffer::kFloat, &value, sizeof value);
}
bool CIncrementalMemDataObject::WriteInt64(const char* name, const std::int64_t& value) {
  return WriteValue(name, Buffer::kInt64, &value, sizeof value);
}
bool CIncrementalMemDataObject::WriteInt(const char* name, const std::int32_t& value) {
  return WriteValue(name, Buffer::kInt, &value, sizeof value);
}
bool CIncrementalMemDataObject::WriteBool(const char* name, const bool& value) {
  // Stored as one byte of 0 or 1, so the byte comparison does not depend on how the platform
  // represents bool.
  const std::uint8_t byte = value ? 1 : 0;
  return WriteValue(name, Buffer::kBool, &byte, 1);
}

bool CIncrementalMemDataObject::ReadObject(const char* name, IDeSerialize& object) const {
  const Buffer* b = Find(name);
  return b != nullptr && b->ReadObject(object);
}
bool CIncrementalMemDataObject::ReadData(const char* name, void*& data, std::uint64_t& size) const {
  const Buffer* b = Find(name);
  return b != nullptr && b->ReadData(data, size);
}
bool CIncrementalMemDataObject::ReadData(const char* name, void*& data, std::int32_t& size) const {
  // The 64-bit local selects the other overload, and the locals keep the caller's data and size
  // untouched on failure.
  std::uint64_t big = 0;
  void* out = nullptr;
  if (!ReadData(name, out, big))
    return false;
  data = out;
  size = static_cast<std::int32_t>(big);
  return true;
}
bool CIncrementalMemDataObject::ReadString(const char* name, char*& text) const {
  const Buffer* b = Find(name);
  return b != nullptr && b->ReadString(text);
}
bool CIncrementalMemDataObject::ReadDouble(const char* name, double& value) const {
  const Buffer* b = Find(name);
  return b != nullptr && b->Read(Buffer::kDouble, &value, sizeof value);
}
bool CIncrementalMemDataObject::ReadFloat(const char* name, float& value) const {
  const Buffer* b = Find(name);
  return b != nullptr && b->Read(Buffer::kFloat, &value, sizeof value);
}
bool CIncrementalMemDataObject::ReadInt64(const char* name, std::int64_t& value) const {
  const Buffer* b = Find(name);
  return b != nullptr && b->Read(Buffer::kInt64, &value, sizeof value);
}
bool CIncrementalMemDataObject::ReadInt(const char* name, std::int32_t& value) const {
  const Buffer* b = Find(name);
  return b != nullptr && b->Read(Buffer::kInt, &value, sizeof value);
}
bool CIncrementalMemDataObject::ReadBool(const char* name, bool& value) const {
  const Buffer* b = Find(name);
  std::uint8_t byte = 0;
  if (b == nullptr || !b->Read(Buffer::kBool, &byte, 1))
    return false;
  value = byte != 0;
  return true;
}
bool CIncrementalMemDataObject::ReadDataInto(const char* name, void* buffer, std::uint64_t& size) const {
  const Buffer* b = Find(name);
  return b != nullptr && b->ReadDataInto(buffer, size);
}

bool CIncrementalMemDataObject::Difference(const CIncrementalMemDataObject& a, const CIncrementalMemDataObject& b,
                                           CIncrementalMemDataObject& d) {
  if (a.mBase != &b && b.mBase != &a)
    return false;
  // If no shared record was left out, d holds every value of b and is marked as a full stream;
  // otherwise it is partial. For a {x=1, y=2} and b {x=1, y=3} written against a, d becomes {y=3}
  // and partial.
  d.SetIncremental(!DifferenceInto(a, b, d));
  return true;
}

// Answers true when nothing from b was left out at this level or below. The base relation is
// checked only at the top; nested objects are paired by name.
bool CIncrementalMemDataObject::DifferenceInto(const CIncrementalMemDataObject& a, const CIncrementalMemDataObject& b,
                                               CIncrementalMemDataObject& d) {
  bool complete = true;
  for (const auto& [name, record] : b.mEntries) {
    auto it = a.mEntries.find(name);
    if (it == a.mEntries.end()) {
      d.mEntries[name] = record;
    } else if (it->second == record) {
      complete = false; // shared: unchanged, left out
    } else if (it->second->GetType() == Buffer::kObject && record->GetType() == Buffer::kObject &&
               it->second->GetObject() != nullptr && record->GetObject() != nullptr) {
      // Two nested objects are compared entry by entry, so a change deep inside carries only its
      // own values. Each level gets its own partial flag, and one partial level makes its parents
      // partial too.
      auto nested = std::make_unique<CIncrementalMemDataObject>(nullptr, false, d.mContext);
      const bool nestedComplete = DifferenceInto(*it->second->GetObject(), *record->GetObject(), *nested);
      nested->SetIncremental(!nestedComplete);
      complete = complete && nestedComplete;
      auto holder = std::make_shared<Buffer>(d.mContext);
      holder->Attach(std::move(nested));
      d.mEntries[name] = std::move(holder);
    } else {
      // A changed value, or one whose kind changed, goes in as b's own record, shared rather than
      // copied.
      d.mEntries[name] = record;
    }
  }
  return complete;
}

} // namespace Wicker::Serialization
