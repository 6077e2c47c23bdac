#pragma once

#include <cstdint>

#include "Wicker/Runtime/TTypeInfo.h"
#include "Wicker/Serialization/IDataHolder.h"
#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

class CMemDataObject;

/// One typed value of a memory data object: nothing, a nested memory object,
/// a bool, 32- or 64-bit integer, 32- or 64-bit float, a text or a byte block.
/// Always exactly one type. Rewriting a fixed-width value or a byte block of
/// the same length reuses the storage. One thread at a time; no lock.
class CDataBuffer : public virtual IReadWriteDataHolder, public virtual ISerializable {
public:
  enum EType : std::int32_t {
    kNone = 0,
    kObject = 1,
    kBool = 2,
    kInt32 = 3,
    kFloat32 = 4,
    kFloat64 = 5,
    kString = 6,
    kBytes = 7,
    kInt64 = 8,
    kTypeCount = 9
  };
  static const char* GetClassId() { return "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}"; }
  /// The stream name of a type code ("None", "Object", "Bool", "Int32",
  /// "Float32", "Float64", "String", "Bytes", "Int64"); null outside 0..8.
  static const char* GetTypeName(std::int32_t type);
  /// The code of a type name (exact, case-sensitive), or -1.
  static std::int32_t FindTypeName(const char* name);

  /// A non-zero size reserves that much storage while the type stays None.
  explicit CDataBuffer(std::uint64_t initialSize = 0, const Containers::IConstNamedAttributes* context = nullptr);
  CDataBuffer(const CDataBuffer&) = delete;
  CDataBuffer& operator=(const CDataBuffer&) = delete;
  ~CDataBuffer() override;

  std::int32_t GetType() const { return mType; }
  std::uint64_t GetSize() const { return mSize; }
  /// The nested object of an Object buffer, else null.
  CMemDataObject* GetNestedObject() const;
  void Clear();

  /// Bytes only. A null buffer: size := stored size, true. A given size below
  /// the stored size: size := stored size, false. Else copies, true.
  virtual bool CopyBytesTo(void* buffer, std::uint64_t& size) const;
  virtual bool IsEqual(const void* bytes, std::uint64_t size) const;
  virtual bool IsEqual(const char* text) const;
  virtual bool IsEqual(double value) const;
  virtual bool IsEqual(float value) const;
  virtual bool IsEqual(std::int64_t value) const;
  virtual bool IsEqual(std::int32_t value) const;
  virtual bool IsEqual(bool value) const;
  virtual const char* GetTypeId() const { return GetClassId(); }
  /// Writes the value in its own kind under name; false for None, a String
  /// without text or an Object without nested object.
  virtual bool WriteTo(IWriteDataStream& stream, const char* name) const;

  // IReadDataHolder
  bool IsPartial() const override { return false; }
  bool GetObject(IDeSerialize& reader) const override;
  bool GetBytes(void*& data, std::uint64_t& size) const override;
  bool GetBytes(void*& data, std::int32_t& size) const override;
  bool GetString(char*& text) const override;
  bool GetDouble(double& value) const override;
  bool GetFloat(float& value) const override;
  bool GetInt64(std::int64_t& value) const override;
  bool GetInt(std::int32_t& value) const override;
  bool GetBool(bool& value) const override;
  const Containers::IConstNamedAttributes* GetContext() const override { return mContext; }

  // IWriteDataHolder: all answer true.
  bool SetObject(const ISerialize& writer) override;
  bool SetBytes(const void* data, std::uint64_t size) override;
  bool SetString(const char* text) override;
  bool SetDouble(const double& value) override;
  bool SetFloat(const float& value) override;
  bool SetInt64(const std::int64_t& value) override;
  bool SetInt(const std::int32_t& value) override;
  bool SetBool(const bool& value) override;

  /// Self-describing form: "type" (the type name) and "value".
  bool Serialize(IWriteDataStream* stream) const override;
  bool DeSerialize(IReadDataStream* stream) override;

private:
  template <class T> bool GetFixed(std::int32_t type, T& value) const;
  template <class T> void SetFixed(std::int32_t type, const T& value);
  template <class T> bool IsEqualFixed(std::int32_t type, const T& value) const;
  /// Takes a new[] block of size bytes as the Bytes content.
  void AdoptBytes(void* data, std::uint64_t size);

  std::uint64_t mSize = 0;
  std::int32_t mType = kNone;
  void* mData = nullptr;
  const Containers::IConstNamedAttributes* mContext;
};

} // namespace Wicker::Serialization

// The buffer is created through the registry with its class id as interface id.
WICKER_DECLARE_TYPE_INFO(Wicker::Serialization::CDataBuffer, "CDataBuffer", "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}")
