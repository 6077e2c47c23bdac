#pragma once

namespace Wicker::Serialization {

/// The named-value streams objects are written to and read from
/// (IDataStream.h).
class IWriteDataStream;
class IReadDataStream;

/// Writes the object's content as named values; true on success. A null
/// stream is a failure.
class ISerialize {
public:
  virtual bool Serialize(IWriteDataStream* stream) const = 0;
  virtual ~ISerialize() = default;
};

/// Reads the object's content; true on success. Reads only const operations
/// of the stream. A null stream is a failure.
class IDeSerialize {
public:
  virtual bool DeSerialize(IReadDataStream* stream) = 0;
  virtual ~IDeSerialize() = default;
};

class ISerializable : public virtual ISerialize, public virtual IDeSerialize {};

/// Serialisable, with the class id under which the registry recreates it.
class ITypeSerializable : public virtual ISerializable {
public:
  virtual const char* GetTypeId() const = 0;
};

} // namespace Wicker::Serialization
