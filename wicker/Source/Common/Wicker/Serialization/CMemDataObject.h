#pragma once

#include <boost/unordered_map.hpp>
#include <string>
#include <vector>

#include "Wicker/Core/CCharString.h"
#include "Wicker/Core/CTextHash.h"
#include "Wicker/Serialization/CDataBuffer.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

/// The in-memory data stream: every value written is kept under its name in a
/// CDataBuffer, nested objects as nested memory objects, and handed back by
/// the read side without conversion between kinds. Never partial. Writing a
/// name again replaces its value and type; a null or empty name stores
/// nothing (and the write still answers true). The object is serialisable
/// itself: "ids" (the sorted names) and "data" (each value with its type
/// name), so a whole tree can be replayed into any other stream. One thread
/// at a time; no lock.
class CMemDataObject : public virtual IReadWriteDataStream, public virtual ISerializable {
public:
  explicit CMemDataObject(const Containers::IConstNamedAttributes* context = nullptr);
  /// A deep copy under the other's context. Entries that hold no value (None,
  /// a String without text, an Object without nested object) are not copied.
  CMemDataObject(const CMemDataObject& other);
  CMemDataObject& operator=(const CMemDataObject&) = delete;
  ~CMemDataObject() override;

  virtual bool Contains(const char* name) const;
  /// Destroys the entry; true also when it was absent.
  virtual bool Remove(const char* name);
  virtual void Clear();

  /// The buffer of name (owned by this object), or null.
  CDataBuffer* FindBuffer(const char* name) const;
  std::size_t GetCount() const { return mEntries.size(); }
  /// The entry names sorted by unsigned byte order.
  std::vector<std::string> GetSortedNames() const;
  /// Every entry in its own kind into stream (CDataBuffer::WriteTo), in map
  /// order; true only when every write was.
  bool WriteEntriesTo(IWriteDataStream& stream) const;

  // IReadDataStream
  bool IsPartial() const override { return false; }
  bool ReadObject(const char* name, IDeSerialize& object) const override;
  bool ReadData(const char* name, void*& data, std::uint64_t& size) const override;
  bool ReadData(const char* name, void*& data, std::int32_t& size) const override;
  bool ReadString(const char* name, char*& text) const override;
  bool ReadDouble(const char* name, double& value) const override;
  bool ReadFloat(const char* name, float& value) const override;
  bool ReadInt64(const char* name, std::int64_t& value) const override;
  bool ReadInt(const char* name, std::int32_t& value) const override;
  bool ReadBool(const char* name, bool& value) const override;
  bool ReadDataInto(const char* name, void* buffer, std::uint64_t& size) const override;
  const Containers::IConstNamedAttributes* GetContext() const override { return mContext; }

  // IWriteDataStream
  bool WriteObject(const char* name, const ISerialize& object) override;
  bool WriteData(const char* name, const void* data, std::uint64_t size) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteInt64(const char* name, const std::int64_t& value) override;
  bool WriteInt(const char* name, const std::int32_t& value) override;
  bool WriteBool(const char* name, const bool& value) override;

  bool Serialize(IWriteDataStream* stream) const override;
  bool DeSerialize(IReadDataStream* stream) override;

private:
  using CMap = boost::unordered_map<Core::CCharString, CDataBuffer*, Core::CTextHash, Core::CTextEqual>;
  /// Removes name and stores a fresh buffer under it; null for a null or
  /// empty name.
  CDataBuffer* NewEntry(const char* name);

  CMap mEntries;
  const Containers::IConstNamedAttributes* mContext;
};

/// Writes every entry of a memory object in its own kind (nested objects as
/// nested objects) into a stream: true only when every entry's write was;
/// false without an object.
class CMemDataObjectWriter : public virtual ISerialize {
public:
  explicit CMemDataObjectWriter(const CMemDataObject* object) : mObject(object) {}
  bool Serialize(IWriteDataStream* stream) const override;

private:
  const CMemDataObject* mObject;
};

} // namespace Wicker::Serialization
