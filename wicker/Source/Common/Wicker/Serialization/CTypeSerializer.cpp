/*
 * Writes an object together with its type id, and reads its content back under a key derived from
 * that id, with a plain key as fallback.
 */
#include "Wicker/Serialization/CTypeSerializer.h"

#include <cstring>
#include <memory>

#include "Wicker/Serialization/XmlTextEncoding.h"

namespace Wicker::Serialization {

std::string MakeTypedContentKey(const char* typeId) {
  // The whole text "content" + id is encoded: 60 characters for a 38-character
  // id, always beginning with a letter (the encoded "c").
  const std::string text = std::string("content") + (typeId != nullptr ? typeId : "");
  // For a 38-character id, 7 + 38 = 45 bytes make 15 groups of three, each giving four characters.
  std::unique_ptr<char[]> encoded(EncodeNameSafeBase64(text.data(), text.size()));
  return encoded.get();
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
  // An object without a type id leaves just "isNull" = false in the stream, and that counts as
  // success.
  if (typeId == nullptr)
    return true;
  if (!stream->WriteString("type", typeId))
    return false;
  return stream->WriteObject(MakeTypedContentKey(typeId).c_str(), *mObject);
}

} // namespace Wicker::Serialization
