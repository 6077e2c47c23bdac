#include "Wicker/Serialization/CTypeSerializer.h"

#include <cstring>
#include <memory>

#include "Wicker/Serialization/XmlTextEncoding.h"

namespace Wicker::Serialization {

std::string MakeTypedContentKey(const char* typeId) {
  const std::size_t length = typeId != nullptr ? std::strlen(typeId) : 0;
  std::unique_ptr<char[]> encoded(EncodeNameSafeBase64(typeId, length));
  return std::string("content") + encoded.get();
}

bool ReadTypedContent(const IReadDataStream& stream, IDeSerialize& object, const char* typeId) {
  if (stream.ReadObject(MakeTypedContentKey(typeId).c_str(), object))
    return true;
  return stream.ReadObject("content", object);
}

bool CTypeSerializer::Serialize(IWriteDataStream* stream) const {
  if (stream == nullptr)
    return false;
  if (!stream->WriteBool("isNull", mObject == nullptr))
    return false;
  if (mObject == nullptr)
    return true;
  const char* typeId = mObject->GetTypeId();
  if (typeId == nullptr)
    return true;
  if (!stream->WriteString("type", typeId))
    return false;
  return stream->WriteObject(MakeTypedContentKey(typeId).c_str(), *mObject);
}

} // namespace Wicker::Serialization
