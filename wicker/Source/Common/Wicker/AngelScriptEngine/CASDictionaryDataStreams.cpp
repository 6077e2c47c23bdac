/*
 * Carries the serializer's named values in and out of a script dictionary through one read stream
 * and one write stream that store entries in matching forms. Narrow types pass through the wide
 * ones: float through double, 32-bit integers through 64-bit. Byte blocks travel as base64 text,
 * and nested objects recurse by building another stream of the same kind over a nested dictionary.
 * Both streams look up the script type ids for strings and dictionary handles once, at
 * construction, and text and object calls depend on them.
 */
#include "Wicker/AngelScriptEngine/CASDictionaryDataStreams.h"

#include <cstring>
#include <memory>
#include <string>

#include <scriptdictionary.h>

#include "Wicker/Serialization/XmlTextEncoding.h"

namespace Wicker::AngelScriptEngine {

using namespace AngelScript;

namespace {

// AngelScript answers an unknown declaration with a negative id, and a null engine gives 0 here,
// so callers accept only ids above 0.
int TypeIdOf(asIScriptEngine* engine, const char* declaration) {
  return engine != nullptr ? engine->GetTypeIdByDecl(declaration) : 0;
}

} // namespace

// With a null engine both ids are 0: texts, byte blocks and nested objects then read false, while
// numbers and bools still work because they need no looked-up id.
CASDictionaryReadDataStream::CASDictionaryReadDataStream(asIScriptEngine* engine, const CScriptDictionary* dictionary)
    : mEngine(engine), mDictionary(dictionary), mStringTypeId(TypeIdOf(engine, "string")),
      mDictionaryHandleTypeId(TypeIdOf(engine, "dictionary@")) {}

bool CASDictionaryReadDataStream::GetText(const char* name, std::string& text) const {
  return name != nullptr && mDictionary != nullptr && mStringTypeId > 0 && mDictionary->Get(name, &text, mStringTypeId);
}

bool CASDictionaryReadDataStream::ReadObject(const char* name, Serialization::IDeSerialize& object) const {
  if (name == nullptr || mDictionary == nullptr || mDictionaryHandleTypeId <= 0)
    return false;
  CScriptDictionary* nested = nullptr;
  // The dictionary hands out the handle with a reference of ours.
  if (!mDictionary->Get(name, &nested, mDictionaryHandleTypeId) || nested == nullptr)
    return false;
  bool done = false;
  {
    // The inner scope ends the nested stream before the reference that keeps its dictionary alive
    // is released.
    CASDictionaryReadDataStream stream(mEngine, nested);
    done = object.DeSerialize(&stream);
  }
  nested->Release();
  return done;
}

bool CASDictionaryReadDataStream::ReadData(const char* name, void*& data, std::uint64_t& size) const {
  std::string text;
  if (!GetText(name, text))
    return false;
  std::size_t decoded = 0;
  data = Serialization::DecodeBase64(text.data(), text.size(), decoded);
  // An empty text sets size even when the block is null, which tells an empty entry from a
  // malformed one.
  if (data != nullptr || text.empty())
    size = decoded;
  return true;
}

bool CASDictionaryReadDataStream::ReadData(const char* name, void*& data, std::int32_t& size) const {
  std::string text;
  if (!GetText(name, text))
    return false;
  std::size_t decoded = 0;
  data = Serialization::DecodeBase64(text.data(), text.size(), decoded);
  size = data != nullptr ? static_cast<std::int32_t>(decoded) : 0;
  return true;
}

bool CASDictionaryReadDataStream::ReadString(const char* name, char*& text) const {
  std::string value;
  if (!GetText(name, value))
    return false;
  // The caller receives an array made with new[]. The extra byte copies the terminator, and zeros
  // inside the value are kept.
  text = new char[value.size() + 1];
  std::memcpy(text, value.c_str(), value.size() + 1);
  return true;
}

bool CASDictionaryReadDataStream::ReadDouble(const char* name, double& value) const {
  // Reading into a local keeps the caller's value untouched when the entry is missing or has
  // another type.
  double read = value;
  if (name == nullptr || mDictionary == nullptr || !mDictionary->Get(name, read))
    return false;
  value = read;
  return true;
}

bool CASDictionaryReadDataStream::ReadFloat(const char* name, float& value) const {
  double wide = value;
  if (!ReadDouble(name, wide))
    return false;
  value = static_cast<float>(wide);
  return true;
}

bool CASDictionaryReadDataStream::ReadInt64(const char* name, std::int64_t& value) const {
  // asINT64 and std::int64_t can be distinct types on some platforms, so the reference parameter
  // needs a local of the library's own type.
  asINT64 read = value;
  if (name == nullptr || mDictionary == nullptr || !mDictionary->Get(name, read))
    return false;
  value = read;
  return true;
}

bool CASDictionaryReadDataStream::ReadInt(const char* name, std::int32_t& value) const {
  std::int64_t wide = value;
  if (!ReadInt64(name, wide))
    return false;
  // Keeps the low 32 bits instead of rejecting large entries: 4294967297 reads as 1 and 4294967295
  // as -1, both returning true.
  value = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
  return true;
}

bool CASDictionaryReadDataStream::ReadBool(const char* name, bool& value) const {
  bool read = value;
  if (name == nullptr || mDictionary == nullptr || !mDictionary->Get(name, &read, asTYPEID_BOOL))
    return false;
  value = read;
  return true;
}

// Meant for two calls: a null buffer asks for the size, then a second call fills the buffer. For
// "QUJD" the needed size is 3; a buffer of size 2 returns false with size set to 3, whereas a
// missing entry returns false with size unchanged.
bool CASDictionaryReadDataStream::ReadDataInto(const char* name, void* buffer, std::uint64_t& size) const {
  std::string text;
  if (!GetText(name, text))
    return false;
  const std::size_t needed = Serialization::DecodedBase64Length(text.data(), text.size());
  if (buffer == nullptr) {
    size = needed;
    return true;
  }
  if (size < needed) {
    size = needed;
    return false;
  }
  // On success size becomes the count of bytes written, which may be less than the capacity passed
  // in.
  const long written = needed == 0 ? 0 : Serialization::DecodeBase64Into(text.data(), text.size(), buffer, size);
  size = written > 0 ? static_cast<std::uint64_t>(written) : 0;
  return true;
}

CASDictionaryWriteDataStream::CASDictionaryWriteDataStream(asIScriptEngine* engine, CScriptDictionary* dictionary)
    : mEngine(engine), mDictionary(dictionary), mStringTypeId(TypeIdOf(engine, "string")),
      mDictionaryHandleTypeId(TypeIdOf(engine, "dictionary@")) {}

bool CASDictionaryWriteDataStream::WriteObject(const char* name, const Serialization::ISerialize& object) {
  if (name == nullptr || mDictionary == nullptr || mEngine == nullptr || mDictionaryHandleTypeId <= 0)
    return false;
  // Create hands over one reference, which the Release below gives back on both outcomes. If
  // Serialize fails, that frees the nested dictionary and leaves an existing entry of this name as
  // it was.
  CScriptDictionary* nested = CScriptDictionary::Create(mEngine);
  if (nested == nullptr)
    return false;
  bool done = false;
  {
    CASDictionaryWriteDataStream stream(mEngine, nested);
    done = object.Serialize(&stream);
  }
  // The entry takes a reference of its own.
  if (done)
    mDictionary->Set(name, &nested, mDictionaryHandleTypeId);
  nested->Release();
  return done;
}

bool CASDictionaryWriteDataStream::WriteData(const char* name, const void* data, std::uint64_t size) {
  // A null block is accepted only with size 0.
  if (name == nullptr || mDictionary == nullptr || mStringTypeId <= 0 || (data == nullptr && size != 0))
    return false;
  std::unique_ptr<char[]> encoded(Serialization::EncodeBase64(data, static_cast<std::size_t>(size)));
  std::string text = encoded != nullptr ? std::string(encoded.get()) : std::string();
  mDictionary->Set(name, &text, mStringTypeId);
  return true;
}

bool CASDictionaryWriteDataStream::WriteString(const char* name, const char* text) {
  if (name == nullptr || mDictionary == nullptr || mStringTypeId <= 0)
    return false;
  // A null text is stored as an empty string, so it reads back as a found, empty entry rather than
  // a missing one.
  std::string value = text != nullptr ? text : "";
  mDictionary->Set(name, &value, mStringTypeId);
  return true;
}

bool CASDictionaryWriteDataStream::WriteDouble(const char* name, const double& value) {
  if (name == nullptr || mDictionary == nullptr)
    return false;
  mDictionary->Set(name, value);
  return true;
}

bool CASDictionaryWriteDataStream::WriteFloat(const char* name, const float& value) {
  // Widening is exact, so ReadFloat gets the same float back.
  const double wide = value;
  return WriteDouble(name, wide);
}

bool CASDictionaryWriteDataStream::WriteInt64(const char* name, const std::int64_t& value) {
  if (name == nullptr || mDictionary == nullptr)
    return false;
  const asINT64 stored = value;
  mDictionary->Set(name, stored);
  return true;
}

bool CASDictionaryWriteDataStream::WriteInt(const char* name, const std::int32_t& value) {
  // Widening keeps the sign, so -1 is stored as -1 and ReadInt's low 32 bits restore it.
  const std::int64_t wide = value;
  return WriteInt64(name, wide);
}

bool CASDictionaryWriteDataStream::WriteBool(const char* name, const bool& value) {
  if (name == nullptr || mDictionary == nullptr)
    return false;
  bool stored = value;
  mDictionary->Set(name, &stored, asTYPEID_BOOL);
  return true;
}

} // namespace Wicker::AngelScriptEngine
