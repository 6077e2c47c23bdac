/*
 * Keeps named values in memory, each in a heap CDataBuffer that the map owns, and lets the whole
 * set be saved to and restored from another stream. Writes go through NewEntry, which swaps in an
 * empty buffer before it is filled; reads go through FindBuffer and let the buffer answer.
 * Restoring reads the names first, since they decide which entries are dropped, read in place or
 * created. Whatever deletes an entry also ends the life of pointers that FindBuffer gave out for
 * it.
 */
#include "Wicker/Serialization/CMemDataObject.h"

#include <algorithm>
#include <cstring>

#include "Wicker/Serialization/TStdContainerSerializer.h"

namespace Wicker::Serialization {

namespace {

bool ByteLess(const std::string& a, const std::string& b) {
  // std::string compares char_traits<char>, which is unsigned byte order.
  return a < b;
}

/// "ids": the names as a list of strings with the prefix "id".
class CNamesWriter : public virtual ISerialize {
public:
  explicit CNamesWriter(const std::vector<std::string>& names) : mNames(names) {}
  bool Serialize(IWriteDataStream* stream) const override {
    bool ok = stream->WriteInt("idCount", static_cast<std::int32_t>(mNames.size()));
    // The write stands before "&& ok", so one failed item does not stop the later ones from being
    // written.
    for (std::size_t i = 0; i < mNames.size(); ++i)
      ok = stream->WriteString(ListItemKey("id", static_cast<std::int64_t>(i)).c_str(), mNames[i].c_str()) && ok;
    return ok;
  }

private:
  const std::vector<std::string>& mNames;
};

/// Reads "ids" into a list of optional names (false: no name at that place),
/// with the list rules: a missing count fails unless partial (then the list
/// keeps its length), items are overwritten in place, surplus items dropped.
class CNamesReader : public virtual IDeSerialize {
public:
  explicit CNamesReader(std::vector<std::pair<bool, std::string>>& names) : mNames(names) {}
  bool DeSerialize(IReadDataStream* stream) override {
    const bool partial = stream->IsPartial();
    std::int32_t stored = 0;
    bool ok = stream->ReadInt("idCount", stored);
    std::int64_t count = stored;
    if (!ok) {
      if (!partial)
        return false;
      count = static_cast<std::int64_t>(mNames.size());
    }
    if (count < 0)
      count = 0;
    // This only shortens the list. With a count of 5, an empty list and only id0 to id2 readable,
    // the loop below stores three names and stops at id3.
    if (static_cast<std::size_t>(count) < mNames.size())
      mNames.resize(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
      char* text = nullptr;
      const bool read = stream->ReadString(ListItemKey("id", i).c_str(), text);
      // A read that succeeds with null text counts as no name and overwrites the place, while a
      // failed read leaves the place as it was.
      std::pair<bool, std::string> item(read && text != nullptr, read && text != nullptr ? text : "");
      delete[] text;
      ok = read && ok;
      if (static_cast<std::size_t>(i) < mNames.size()) {
        if (read)
          mNames[static_cast<std::size_t>(i)] = item;
      } else {
        // The count is outside data: the list grows only by names present.
        if (!read)
          break;
        mNames.push_back(item);
      }
    }
    return ok || partial;
  }

private:
  std::vector<std::pair<bool, std::string>>& mNames;
};

/// "data": every entry as a named object in its self-describing form.
class CEntriesWriter : public virtual ISerialize {
public:
  explicit CEntriesWriter(const CMemDataObject& object, const std::vector<std::string>& names)
      : mObject(object), mNames(names) {}
  bool Serialize(IWriteDataStream* stream) const override {
    bool ok = true;
    // Each buffer goes out as an object of its own, unlike in WriteEntriesTo, where WriteTo puts
    // the plain value into the stream.
    for (const std::string& name : mNames)
      if (CDataBuffer* buffer = mObject.FindBuffer(name.c_str()))
        ok = stream->WriteObject(name.c_str(), *buffer) && ok;
    return ok;
  }

private:
  const CMemDataObject& mObject;
  const std::vector<std::string>& mNames;
};

} // namespace

// Reads the listed names of "data" into a memory object; a missing entry gets
// a new buffer, stored whatever its read gave.
class CMemEntriesReader : public virtual IDeSerialize {
public:
  // The map is private to CMemDataObject, so new entries come through a function that DeSerialize
  // supplies from inside that class. It must not return null, since the result is dereferenced at
  // once.
  CMemEntriesReader(CMemDataObject& object, const std::vector<std::string>& names,
                    CDataBuffer* (*newEntry)(CMemDataObject&, const char*))
      : mObject(object), mNames(names), mNewEntry(newEntry) {}
  bool DeSerialize(IReadDataStream* stream) override {
    bool ok = true;
    for (const std::string& name : mNames) {
      if (name.empty())
        continue;
      // An existing entry is read into its present buffer, so pointers to that buffer stay valid.
      // A name listed twice is found the second time and read again.
      if (CDataBuffer* buffer = mObject.FindBuffer(name.c_str())) {
        ok = stream->ReadObject(name.c_str(), *buffer) && ok;
      } else {
        CDataBuffer* fresh = mNewEntry(mObject, name.c_str());
        ok = stream->ReadObject(name.c_str(), *fresh) && ok;
      }
    }
    return ok;
  }

private:
  CMemDataObject& mObject;
  const std::vector<std::string>& mNames;
  CDataBuffer* (*mNewEntry)(CMemDataObject&, const char*);
};

CMemDataObject::CMemDataObject(const Containers::IConstNamedAttributes* context) : mEntries(16), mContext(context) {
  mEntries.max_load_factor(1.0f);
}

// Because of the delegation the object counts as constructed before the loop runs: should a copy
// throw, the destructor still frees the entries made so far.
CMemDataObject::CMemDataObject(const CMemDataObject& other) : CMemDataObject(other.GetContext()) {
  for (const auto& entry : other.mEntries)
    if (entry.second != nullptr)
      entry.second->WriteTo(*this, entry.first.CStr());
}

CMemDataObject::~CMemDataObject() { Clear(); }

bool CMemDataObject::Contains(const char* name) const { return name != nullptr && mEntries.count(Core::CCharString(name)) > 0; }

bool CMemDataObject::Remove(const char* name) {
  if (name == nullptr)
    return true;
  auto it = mEntries.find(Core::CCharString(name));
  if (it != mEntries.end()) {
    // The buffer goes first, while the iterator can still reach it; the map holds raw pointers and
    // frees nothing itself.
    delete it->second;
    mEntries.erase(it);
  }
  return true;
}

void CMemDataObject::Clear() {
  for (auto& entry : mEntries)
    delete entry.second;
  mEntries.clear();
}

CDataBuffer* CMemDataObject::FindBuffer(const char* name) const {
  if (name == nullptr)
    return nullptr;
  auto it = mEntries.find(Core::CCharString(name));
  return it != mEntries.end() ? it->second : nullptr;
}

// Hash order says nothing about the names, so sorting gives the same list for the same set.
// DeSerialize relies on this: in a partial read, a list position stands for the name at that
// sorted place.
std::vector<std::string> CMemDataObject::GetSortedNames() const {
  std::vector<std::string> names;
  names.reserve(mEntries.size());
  for (const auto& entry : mEntries)
    names.emplace_back(entry.first.CStr());
  std::sort(names.begin(), names.end(), ByteLess);
  return names;
}

bool CMemDataObject::WriteEntriesTo(IWriteDataStream& stream) const {
  bool ok = true;
  // An entry without a buffer or with a failed write turns the answer false, yet the rest are
  // still written.
  for (const auto& entry : mEntries)
    ok = entry.second != nullptr && entry.second->WriteTo(stream, entry.first.CStr()) && ok;
  return ok;
}

CDataBuffer* CMemDataObject::NewEntry(const char* name) {
  if (name == nullptr || *name == 0)
    return nullptr;
  // emplace does not replace an existing key, so without this removal the old value would stay and
  // the new buffer would leak.
  Remove(name);
  auto* buffer = new CDataBuffer(0, mContext);
  mEntries.emplace(Core::CCharString(name), buffer);
  return buffer;
}

// This and the reads below answer false for a null or absent name and then leave the output
// arguments untouched.
bool CMemDataObject::ReadObject(const char* name, IDeSerialize& object) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetObject(object);
}
bool CMemDataObject::ReadData(const char* name, void*& data, std::uint64_t& size) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetBytes(data, size);
}
bool CMemDataObject::ReadData(const char* name, void*& data, std::int32_t& size) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetBytes(data, size);
}
bool CMemDataObject::ReadString(const char* name, char*& text) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetString(text);
}
bool CMemDataObject::ReadDouble(const char* name, double& value) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetDouble(value);
}
bool CMemDataObject::ReadFloat(const char* name, float& value) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetFloat(value);
}
bool CMemDataObject::ReadInt64(const char* name, std::int64_t& value) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetInt64(value);
}
bool CMemDataObject::ReadInt(const char* name, std::int32_t& value) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetInt(value);
}
bool CMemDataObject::ReadBool(const char* name, bool& value) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->GetBool(value);
}
bool CMemDataObject::ReadDataInto(const char* name, void* buffer, std::uint64_t& size) const {
  CDataBuffer* b = FindBuffer(name);
  return b != nullptr && b->CopyBytesTo(buffer, size);
}

// In this and the writes below, a null buffer means a null or empty name, and the value is then
// not looked at. The old value is already gone when the Set call runs, so a failure does not bring
// it back.
bool CMemDataObject::WriteObject(const char* name, const ISerialize& object) {
  CDataBuffer* b = NewEntry(name);
  return b == nullptr || b->SetObject(object);
}
bool CMemDataObject::WriteData(const char* name, const void* data, std::uint64_t size) {
  CDataBuffer* b = NewEntry(name);
  return b == nullptr || b->SetBytes(data, size);
}
bool CMemDataObject::WriteString(const char* name, const char* text) {
  CDataBuffer* b = NewEntry(name);
  return b == nullptr || b->SetString(text);
}
bool CMemDataObject::WriteDouble(const char* name, const double& value) {
  CDataBuffer* b = NewEntry(name);
  return b == nullptr || b->SetDouble(value);
}
bool CMemDataObject::WriteFloat(const char* name, const float& value) {
  CDataBuffer* b = NewEntry(name);
  return b == nullptr || b->SetFloat(value);
}
bool CMemDataObject::WriteInt64(const char* name, const std::int64_t& value) {
  CDataBuffer* b = NewEntry(name);
  return b == nullptr || b->SetInt64(value);
}
bool CMemDataObject::WriteInt(const char* name, const std::int32_t& value) {
  CDataBuffer* b = NewEntry(name);
  return b == nullptr || b->SetInt(value);
}
bool CMemDataObject::WriteBool(const char* name, const bool& value) {
  CDataBuffer* b = NewEntry(name);
  return b == nullptr || b->SetBool(value);
}

bool CMemDataObject::Serialize(IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  const std::vector<std::string> names = GetSortedNames();
  const bool ids = stream->WriteObject("ids", CNamesWriter(names));
  // Map order for "data" is as good as any: readers go by "ids".
  std::vector<std::string> mapOrder;
  mapOrder.reserve(mEntries.size());
  for (const auto& entry : mEntries)
    mapOrder.emplace_back(entry.first.CStr());
  // Written even when "ids" failed; both results count for the answer.
  const bool data = stream->WriteObject("data", CEntriesWriter(*this, mapOrder));
  return ids && data;
}

bool CMemDataObject::DeSerialize(IReadDataStream* stream) {
  if (stream == nullptr)
    return false;
  const bool partial = stream->IsPartial();
  // One unnamed place per present entry, so that a partial stream can leave places out and have
  // them filled from current below.
  std::vector<std::pair<bool, std::string>> listed(mEntries.size(), {false, std::string()});
  CNamesReader namesReader(listed);
  const bool ids = stream->ReadObject("ids", namesReader);
  const std::vector<std::string> current = GetSortedNames();

  // Holding a, b and c, a full stream listing b and d drops a and c, reads b in place and creates
  // d. A partial stream with no count and only id1 = "x" gives a, x, c, so b is dropped. A full
  // stream that yields no names leaves this list empty, and every entry is removed.
  std::vector<std::string> toRead;
  toRead.reserve(listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (listed[i].first)
      toRead.push_back(listed[i].second);
    else if (partial && i < current.size())
      toRead.push_back(current[i]);
  }

  // binary_search needs a list sorted by the same ByteLess; sorting a copy keeps toRead in its
  // listed order.
  std::vector<std::string> keep = toRead;
  std::sort(keep.begin(), keep.end(), ByteLess);
  for (const std::string& name : current)
    if (!std::binary_search(keep.begin(), keep.end(), name, ByteLess))
      Remove(name.c_str());

  CMemEntriesReader entries(*this, toRead, [](CMemDataObject& object, const char* name) {
    auto* buffer = new CDataBuffer(0, nullptr);
    object.Remove(name);
    object.mEntries.emplace(Core::CCharString(name), buffer);
    return buffer;
  });
  // The answer speaks for "ids" alone, so an entry that fails to read does not show in it.
  stream->ReadObject("data", entries);
  return ids;
}

// Replays the entries directly under their own names, without the "ids" and "data" pair that
// CMemDataObject::Serialize makes.
bool CMemDataObjectWriter::Serialize(IWriteDataStream* stream) const {
  return mObject != nullptr && stream != nullptr && mObject->WriteEntriesTo(*stream);
}

} // namespace Wicker::Serialization
