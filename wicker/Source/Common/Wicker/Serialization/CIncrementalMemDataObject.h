#pragma once

#include "Wicker/Serialization/IDataStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Wicker::Serialization {

class CIncrementalMemDataObject;

/// One typed value of an incremental object: bool, int, int64, float,
/// double, text (with its terminating zero), raw bytes or a nested object.
class CIncrementalDataBuffer {
public:
  enum Type : std::int32_t {
    kNone = 0,
    kObject = 1,
    kBool = 2,
    kInt = 3,
    kFloat = 4,
    kDouble = 5,
    kString = 6,
    kData = 7,
    kInt64 = 8
  };
  explicit CIncrementalDataBuffer(const Containers::IConstNamedAttributes* context) : mContext(context) {}
  ~CIncrementalDataBuffer();

  Type GetType() const { return mType; }
  std::uint64_t GetLength() const { return mBytes.size(); }
  CIncrementalMemDataObject* GetObject() const { return mObject.get(); }

  void Write(Type type, const void* data, std::size_t size);
  /// Builds the nested object against base (may be null), lets object write
  /// itself into it; nestedUnchanged receives the nested unchanged flag.
  bool WriteObject(const ISerialize& object, const CIncrementalDataBuffer* base, bool& nestedUnchanged);
  void Attach(std::unique_ptr<CIncrementalMemDataObject> object);
  /// Copies out when type (and, for fixed sizes, length) match.
  bool Read(Type type, void* out, std::size_t size) const;
  bool ReadString(char*& text) const;
  bool ReadData(void*& data, std::uint64_t& size) const;
  bool ReadDataInto(void* buffer, std::uint64_t& size) const;
  bool ReadObject(IDeSerialize& object) const;
  /// Same type and bytes; nested objects only when they are the same object.
  bool Equals(const CIncrementalDataBuffer& other) const;
  bool EqualsValue(Type type, const void* data, std::size_t size) const;

private:
  Type mType = kNone;
  std::vector<std::uint8_t> mBytes;
  std::unique_ptr<CIncrementalMemDataObject> mObject;
  const Containers::IConstNamedAttributes* mContext;
};

/// An in-memory stream of named values written against a base object (the
/// previous snapshot): every value equal to the base's value of the same
/// name shares the base's record instead of storing it again, so a snapshot
/// costs only its changes, and the object knows whether anything differs
/// from its base. Two related objects give their difference as a third.
/// Records are shared by reference count. One thread at a time.
class CIncrementalMemDataObject : public virtual IReadWriteDataStream {
public:
  using Record = std::shared_ptr<CIncrementalDataBuffer>;

  CIncrementalMemDataObject(const CIncrementalMemDataObject* base, bool incremental,
                            const Containers::IConstNamedAttributes* context);
  ~CIncrementalMemDataObject() override;

  virtual bool HasEntry(const char* name) const { return mEntries.count(name) != 0; }
  virtual void ClearEntries();
  virtual bool RemoveEntry(const char* name);

  bool IsUnchanged() const { return mUnchanged; }
  void SetUnchanged(bool unchanged) { mUnchanged = unchanged; }
  const CIncrementalMemDataObject* GetBase() const { return mBase; }
  void SetBase(const CIncrementalMemDataObject* base) { mBase = base; }
  void SetIncremental(bool incremental) { mIncremental = incremental; }
  /// The record of a name (null when absent); its use count is the number
  /// of objects sharing it.
  Record FindRecord(const char* name) const;
  std::size_t GetEntryCount() const { return mEntries.size(); }

  /// D := the values of b that differ from a, where one of a and b is the
  /// other's base; false (d untouched) for unrelated objects.
  static bool Difference(const CIncrementalMemDataObject& a, const CIncrementalMemDataObject& b,
                         CIncrementalMemDataObject& d);

  bool IsPartial() const override { return mIncremental; }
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

  bool WriteObject(const char* name, const ISerialize& object) override;
  bool WriteData(const char* name, const void* data, std::uint64_t size) override;
  bool WriteString(const char* name, const char* text) override;
  bool WriteDouble(const char* name, const double& value) override;
  bool WriteFloat(const char* name, const float& value) override;
  bool WriteInt64(const char* name, const std::int64_t& value) override;
  bool WriteInt(const char* name, const std::int32_t& value) override;
  bool WriteBool(const char* name, const bool& value) override;

private:
  bool WriteValue(const char* name, CIncrementalDataBuffer::Type type, const void* data, std::size_t size);
  const CIncrementalDataBuffer* Find(const char* name) const;
  static bool DifferenceInto(const CIncrementalMemDataObject& a, const CIncrementalMemDataObject& b,
                             CIncrementalMemDataObject& d);

  const CIncrementalMemDataObject* mBase;
  std::unordered_map<std::string, Record> mEntries;
  bool mUnchanged;
  bool mIncremental;
  const Containers::IConstNamedAttributes* mContext;
};

} // namespace Wicker::Serialization
