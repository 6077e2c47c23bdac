#pragma once

#include <cstdint>

#include "Wicker/Containers/IConstNamedAttributes.h"
#include "Wicker/Serialization/ISerializable.h"

namespace Wicker::Serialization {

/// Read side of a stream of named, typed values. Every read answers true when
/// done; a missing name or a value of another kind is a plain false, and then
/// the out-arguments keep what they held (callers preset them). Names are
/// compared byte for byte. Buffers handed out by ReadData and ReadString are
/// new[] arrays that the caller delete[]s. One thread at a time; never throws.
class IReadDataStream {
public:
  /// True when the stream holds only part of the values: an absent entry then
  /// means "keep what you have" rather than a failure.
  virtual bool IsPartial() const = 0;
  /// False, without calling object, when there is no nested object of that
  /// name; else what object's DeSerialize answers on a reader over the nested
  /// entries, which reports the same partial flag.
  virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
  virtual bool ReadData(const char* name, void*& data, std::uint64_t& size) const = 0;
  virtual bool ReadData(const char* name, void*& data, std::int32_t& size) const = 0;
  virtual bool ReadString(const char* name, char*& text) const = 0;
  virtual bool ReadDouble(const char* name, double& value) const = 0;
  virtual bool ReadFloat(const char* name, float& value) const = 0;
  virtual bool ReadInt64(const char* name, std::int64_t& value) const = 0;
  virtual bool ReadInt(const char* name, std::int32_t& value) const = 0;
  virtual bool ReadBool(const char* name, bool& value) const = 0;
  /// Into the caller's memory (named apart from the allocating forms, which a
  /// void* argument would make ambiguous). A null buffer: size := bytes
  /// needed, true. A size below the need: size := need, false. Else copies,
  /// size := bytes written, true.
  virtual bool ReadDataInto(const char* name, void* buffer, std::uint64_t& size) const = 0;
  /// The attributes the stream was made under (not owned), or null.
  virtual const Containers::IConstNamedAttributes* GetContext() const = 0;
  virtual ~IReadDataStream() = default;
};

/// Write side. Every write first removes an earlier value of the same name.
class IWriteDataStream {
public:
  /// Creates a nested object entry and answers object's Serialize on a writer
  /// over it.
  virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
  virtual bool WriteData(const char* name, const void* data, std::uint64_t size) = 0;
  virtual bool WriteString(const char* name, const char* text) = 0;
  virtual bool WriteDouble(const char* name, const double& value) = 0;
  virtual bool WriteFloat(const char* name, const float& value) = 0;
  virtual bool WriteInt64(const char* name, const std::int64_t& value) = 0;
  virtual bool WriteInt(const char* name, const std::int32_t& value) = 0;
  virtual bool WriteBool(const char* name, const bool& value) = 0;
  virtual const Containers::IConstNamedAttributes* GetContext() const = 0;
  virtual ~IWriteDataStream() = default;
};

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream {
public:
  // Both sides answer the same context; one override serves both.
  const Containers::IConstNamedAttributes* GetContext() const override = 0;
};

} // namespace Wicker::Serialization
