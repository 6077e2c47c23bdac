#pragma once

#include <string>

#include "Wicker/Serialization/IDataStream.h"

namespace Wicker::Serialization {

/// The key of a polymorphic object's content: the name-safe base64 (A-Z,
/// a-z, 0-9, "." and "_", no padding) of "content" followed by its type id,
/// a valid element name whatever the id holds.
std::string MakeTypedContentKey(const char* typeId);

/// Reads the content of a polymorphic object: the encoded key, else the
/// plain "content"; what the last read answered.
bool ReadTypedContent(const IReadDataStream& stream, IDeSerialize& object, const char* typeId);

/// Writes one polymorphic object: "isNull", then (with an object that has a
/// type id) "type" and its own values under the content key. The object is
/// not owned and may be null. Short-lived.
class CTypeSerializer : public virtual ISerialize {
public:
  explicit CTypeSerializer(const ITypeSerializable* object) : mObject(object) {}
  bool Serialize(IWriteDataStream* stream) const override;

private:
  const ITypeSerializable* mObject;
};

} // namespace Wicker::Serialization
